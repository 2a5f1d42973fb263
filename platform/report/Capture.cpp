/*
 * Records shown documents for tests instead of previewing them. enable resets one process-wide
 * State and creates the folder. Each call to record then writes a numbered text dump, and a PDF
 * when asked, and keeps a copy of the Document. The CapturedDocument helpers search that copy for
 * printed texts, texts that do not fit and items outside the margins. Every static Capture method
 * works on the same State.
 */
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
    // Function-local static, created on first use and shared by every Capture call in the process.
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

QStringList CapturedDocument::outsideMargins(double mm) const
{
    QStringList out;
    // The margin in layout units, less 0.05, so an item lying exactly on the margin passes despite
    // rounding.
    const double m = mm * kUnitsPerMm - 0.05;
    for (size_t i = 0; i < document.sheets.size(); ++i) {
        const Sheet& s = document.sheets[i];
        const double right = s.widthMm * kUnitsPerMm - m, bottom = s.heightMm * kUnitsPerMm - m;
        for (const Item& it : s.items) {
            // A line's box is built from its end points and normalized. A line drawn right to left
            // or bottom up therefore still gets a positive width and height.
            const QRectF r = it.kind == Item::Line ? QRectF(it.line.p1(), it.line.p2()).normalized() : it.rect;
            if (r.left() >= m && r.top() >= m && r.right() <= right && r.bottom() <= bottom)
                continue;
            // Each report line gives the sheet number counted from 1, the item name or "-", its
            // position and size to one decimal, and its text.
            out << u"sheet %1 %2 @%3,%4 %5x%6 \"%7\""_s.arg(i + 1)
                       .arg(it.name.isEmpty() ? u"-"_s : it.name)
                       .arg(r.x(), 0, 'f', 1)
                       .arg(r.y(), 0, 'f', 1)
                       .arg(r.width(), 0, 'f', 1)
                       .arg(r.height(), 0, 'f', 1)
                       .arg(it.text);
        }
    }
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

// disable keeps the captured documents; only enable and clear drop them.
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
    // Files are numbered from the count already captured, as two zero-padded digits. The third
    // document named Invoice becomes 03-Invoice.txt (and .pdf).
    const QString base = s.folder + u'/' + u"%1-%2"_s.arg(s.docs.size() + 1, 2, 10, QChar(u'0')).arg(doc.name);
    QFile f(base + u".txt"_s);
    // A dump that cannot be opened is skipped silently, and the document is still recorded.
    if (f.open(QIODevice::WriteOnly))
        f.write(c.dump.toUtf8());
    if (s.pdf) {
        c.pdfPath = base + u".pdf"_s;
        writePdf(doc, c.pdfPath);
    }
    s.docs.push_back(std::move(c));
}

} // namespace report
