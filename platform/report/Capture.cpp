#include "platform/report/Capture.h"

#include "platform/report/Render.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace report {

namespace {
struct State
{
    bool on = false;
    bool pdf = true;
    QString folder;
    std::vector<CapturedDocument> docs;
};
State& state()
{
    static State s;
    return s;
}
}

QStringList CapturedDocument::texts(const QString& objectName) const
{
    QStringList out;
    for (const Sheet& s : document.sheets)
        for (const Item& it : s.items)
            if (it.kind == Item::Text && it.name == objectName)
                out << it.text;
    return out;
}

QStringList CapturedDocument::clippedTexts() const
{
    QStringList out;
    for (const ClippedText& c : report::clippedTexts(document))
        out << c.describe();
    return out;
}

void Capture::enable(const QString& folder, bool writePdf)
{
    State& s = state();
    s.on = true;
    s.pdf = writePdf;
    s.folder = folder;
    s.docs.clear();
    QDir().mkpath(folder);
}

void Capture::disable() { state().on = false; }
bool Capture::enabled() { return state().on; }
const std::vector<CapturedDocument>& Capture::documents() { return state().docs; }
void Capture::clear() { state().docs.clear(); }

void Capture::record(const Document& doc)
{
    State& s = state();
    CapturedDocument c;
    c.name = doc.name;
    c.dump = doc.dump();
    c.sheets = int(doc.sheets.size());
    c.document = doc;
    const QString base = s.folder + u'/' + u"%1-%2"_s.arg(s.docs.size() + 1, 2, 10, QChar(u'0')).arg(doc.name);
    QFile f(base + u".txt"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write(c.dump.toUtf8());
    if (s.pdf) {
        c.pdfPath = base + u".pdf"_s;
        writePdf(doc, c.pdfPath);
    }
    s.docs.push_back(std::move(c));
}

} // namespace report
