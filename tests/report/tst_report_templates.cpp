// Every shipped template, every text filled with its longest realistic value
// (cases/templates/longest.json): no text is cut or leaves a line out, and the values inside
// Arabic text are drawn in their stored order.
#include "tst_report.h"

#include "core/data/Csv.h"
#include "platform/report/Placement.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateTexts.h"
#include "platform/report/TextShaper.h"
#include "platform/text/Error.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

QJsonObject longestData(const QString& source)
{
    QFile f(source + u"/tests/report/cases/templates/longest.json"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The longest entry of a column of a shipped table ("tables/Fonction.csv Fonction").
QString longestOfTable(const QString& source, const QString& tableAndColumn)
{
    const QString table = tableAndColumn.section(u' ', 0, 0);
    const QString column = tableAndColumn.section(u' ', 1);
    const std::vector<QStringList> rows = coredata::readCsv(source + u"/data/"_s + table);
    const qsizetype col = rows.empty() ? -1 : rows.front().indexOf(column);
    if (col < 0)
        throw text::Error(u"no column %1 in %2"_s.arg(column, table));
    QString longest;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].value(col).size() > longest.size())
            longest = rows[i].value(col);
    return longest;
}

// Values for every expression of a template: each field, variable and system value at its
// longest; a total eight rows of its longest value, a count 250 rows.
class LongestValues : public EvalContext
{
public:
    LongestValues(const QJsonObject& data, const QString& source)
    {
        auto read = [&](const QJsonValue& v) -> Value {
            if (v.isDouble())
                return v.toDouble();
            if (v.isBool())
                return v.toBool();
            const QString s = v.toString();
            if (s.startsWith(u"table:"))
                return longestOfTable(source, s.mid(6));
            const QDate d = QDate::fromString(s, Qt::ISODate);
            return d.isValid() ? Value(d) : Value(s);
        };
        const QJsonObject f = data.value(u"fields"_s).toObject();
        for (auto it = f.begin(); it != f.end(); ++it)
            fields.insert(it.key().toLower(), read(it.value()));
        const QJsonObject v = data.value(u"variables"_s).toObject();
        for (auto it = v.begin(); it != v.end(); ++it)
            variables.insert(it.key().toLower(), read(it.value()));
    }

    const Template* tpl = nullptr;

    Value field(const QString& dataSet, const QString& name) override
    {
        const auto it = fields.constFind((dataSet + u'.' + name).toLower());
        if (it == fields.constEnd())
            throw text::Error(u"no longest value for %1.\"%2\" in longest.json"_s.arg(dataSet, name));
        return *it;
    }
    Value name(const QString& ident) override
    {
        const QString n = ident.toLower();
        if (n == u"page" || n == u"page#" || n == u"totalpages")
            return 88.0;
        if (n == u"line" || n == u"line#")
            return 250.0;
        if (n == u"date")
            return QDate(2026, 12, 28);
        if (n == u"now")
            return QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59));
        if (n == u"time")
            return u"23:59:59"_s;
        const auto it = variables.constFind(n);
        if (it == variables.constEnd())
            throw text::Error(u"no longest value for the variable %1 in longest.json"_s.arg(ident));
        return *it;
    }
    Value objectText(const QString& object) override
    {
        const Object* o = tpl ? tpl->objects.value(object.toLower()) : nullptr;
        if (!o || depth > 8)
            throw text::Error(u"no object %1"_s.arg(object));
        ++depth;
        const QString s = evaluateText(*o, *this);
        --depth;
        return s;
    }
    Value aggregate(const Aggregate& a) override
    {
        if (a.count || !a.argument)
            return 250.0;
        return toNumber(Expression::evaluateNode(*a.argument, *this)) * 8;
    }

private:
    QHash<QString, Value> fields, variables;
    int depth = 0;
};

// Every template the program carries: the XML files of the subsystems' folders.
QStringList shippedTemplates(const QString& source)
{
    QStringList out;
    for (const QString& folder : { u"core"_s, u"payroll"_s, u"stock"_s, u"budget"_s, u"accounting"_s, u"annual"_s, u"archive"_s }) {
        QDirIterator it(source + u'/' + folder, { u"*.xml"_s }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly) && f.read(64).trimmed().startsWith("<report"))
                out << path.mid(source.size() + 1);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every template laid out with its longest values and code-filled texts.
struct PlacedTemplate
{
    QString path;
    Document document;
    QString error;
};

std::vector<PlacedTemplate> placeShippedTemplates(const QString& source)
{
    const QJsonObject data = longestData(source);
    LongestValues values(data, source);
    const QJsonObject texts = data.value(u"texts"_s).toObject();
    std::vector<PlacedTemplate> out;
    for (const QString& path : shippedTemplates(source)) {
        PlacedTemplate p{ path, {}, {} };
        try {
            // Pictures play no part in the texts (the seals are made when the program is built).
            QFile f(source + u'/' + path);
            if (!f.open(QIODevice::ReadOnly))
                throw text::Error(u"cannot read"_s);
            static const QRegularExpression picture(uR"(<picture\b[^>]*/>)"_s);
            Report r(parseTemplate(QString::fromUtf8(f.readAll()).remove(picture).toUtf8(), path));
            const QJsonObject code = texts.value(path).toObject();
            for (auto it = code.begin(); it != code.end(); ++it)
                r.setText(it.key(), it.value().toString());
            values.tpl = &r.model();
            p.document = placeEveryText(r.model(), values);
        } catch (const text::Error& e) {
            p.error = e.message();
        }
        out.push_back(std::move(p));
    }
    return out;
}

// The digits, Latin letters and separators of a shaped line as drawn, left to right.
QString drawnLeftToRight(const ShapedLine& line)
{
    static const QString probe = u"0123456789-/:.,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
    std::vector<std::pair<double, QChar>> glyphs;
    for (const QGlyphRun& run : line.runs) {
        const QList<quint32> known = run.rawFont().glyphIndexesForString(probe);
        const QList<quint32> ids = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < ids.size(); ++i)
            if (const qsizetype k = known.indexOf(ids[i]); k >= 0)
                glyphs.emplace_back(at[i].x(), probe[k]);
    }
    std::sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString s;
    for (const auto& g : glyphs)
        s += g.second;
    return s;
}

} // namespace

void TstReport::everyTemplateShowsItsLongestTexts()
{
    const std::vector<PlacedTemplate> placed = placeShippedTemplates(source);
    QVERIFY(placed.size() >= 30);
    QStringList problems;
    for (const PlacedTemplate& p : placed) {
        if (!p.error.isEmpty())
            problems << p.path + u": "_s + p.error;
        for (const ClippedText& c : report::clippedTexts(p.document))
            problems << p.path + u": "_s + c.describe();
    }
    for (const QString& p : problems)
        qWarning().noquote() << p;
    QVERIFY2(problems.isEmpty(), "texts cut or lines left out: see the warnings above");
}

void TstReport::valuesReadInStoredOrder()
{
    const QJsonArray samples = longestData(source).value(u"readInOrder"_s).toArray();
    QVERIFY(!samples.isEmpty());
    TextShaper shaper;
    QStringList problems;
    QSet<QString> seen;
    for (const PlacedTemplate& p : placeShippedTemplates(source))
        for (const Sheet& s : p.document.sheets)
            for (const Item& it : s.items)
                for (const QJsonValue& v : samples) {
                    const QString value = v.toString();
                    if (!it.text.contains(value))
                        continue;
                    seen.insert(value);
                    const QString wanted = QString(value).remove(u' ');
                    const ShapedText& shaped = shaper.shape(it);
                    QStringList drawn;
                    for (const ShapedLine& l : shaped.lines)
                        drawn << drawnLeftToRight(l);
                    if (!std::any_of(drawn.begin(), drawn.end(), [&](const QString& d) { return d.contains(wanted); }))
                        problems << u"%1 %2: \"%3\" drawn as %4"_s.arg(p.path, it.name, it.text, drawn.join(u" / "_s));
                }
    for (const QString& p : problems)
        qWarning().noquote() << p;
    QVERIFY2(problems.isEmpty(), "values drawn out of their order: see the warnings above");
    // Every sample is met in some template, so that none of them checks nothing.
    for (const QJsonValue& v : samples)
        QVERIFY2(seen.contains(v.toString()), qPrintable(v.toString()));
}
