// Every shipped template, every text filled with its longest realistic value
// (cases/templates/longest.json): no text is cut or leaves a line out, and the values inside
// Arabic text are drawn in their stored order.
#include "tst_report.h"

#include "core/data/Csv.h"
#include "core/data/Schema.h"
#include "platform/db/Domain.h"
#include "platform/db/Field.h"
#include "platform/report/Capture.h"
#include "platform/report/Placement.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateTexts.h"
#include "platform/report/TextShaper.h"
#include "platform/text/Bidi.h"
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
#include <cmath>
#include <functional>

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
    // `french`: the school's suppliers with French names, addresses and bank lines.
    LongestValues(const QJsonObject& data, const QString& source, bool french = false)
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
        if (french) {
            const QJsonObject fr = data.value(u"french"_s).toObject();
            for (auto it = fr.begin(); it != fr.end(); ++it)
                fields.insert(it.key().toLower(), read(it.value()));
        }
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


// A data set whose every row holds each field at its longest value.
class LongestRows : public DataSet
{
public:
    LongestRows(LongestValues& values, QString name, int rows) : values(values), name(std::move(name)), rows(rows) {}
    void first() override { cur = 0; }
    void next() override { cur = std::min(cur + 1, rows); }
    bool eof() const override { return cur >= rows; }
    QVariant value(const QString& field) const override { return values.field(name, field); }
    bool hasField(const QString&) const override { return true; }
    int rowCount() const override { return rows; }
    int position() const override { return cur; }
    void setPosition(int row) override { cur = row; }

private:
    LongestValues& values;
    QString name;
    int rows;
    int cur = 0;
};

// The bands of a template by name, with the band that holds each.
struct BandTree
{
    QHash<QString, const Band*> byName;
    QHash<const Band*, const Band*> parent;
    QHash<const Band*, const Page*> page;

    explicit BandTree(const Template& t)
    {
        for (const Page& p : t.pages)
            for (const Band& b : p.bands)
                add(b, nullptr, p);
    }
    void add(const Band& b, const Band* holder, const Page& p)
    {
        byName.insert(b.name, &b);
        parent.insert(&b, holder);
        page.insert(&b, &p);
        for (const Band& c : b.children)
            add(c, &b, p);
    }
};

bool isRowBand(const Band* b)
{
    return b && (b->kind == BandKind::MasterData || b->kind == BandKind::DetailData);
}

bool flows(const Band* b)
{
    return b && b->kind != BandKind::PageHeader && b->kind != BandKind::PageFooter && b->kind != BandKind::ColumnFooter
        && b->kind != BandKind::Overlay;
}

// What breaks a document's tables across sheets wrongly: a value suppressed as repeated missing
// from a sheet's first row, rows on a sheet without the heading they had on their first, a
// heading or a group's row (a master row over its details) ending a sheet.
QStringList sheetBreakProblems(const Template& t, const Document& d)
{
    const BandTree tree(t);
    std::vector<const Object*> suppressed;
    for (const auto* o : t.objects)
        if (o->suppressRepeated)
            suppressed.push_back(o);
    QStringList problems;
    QSet<const Band*> tables;   // data bands whose first sheet shows them a heading
    QSet<const Band*> seen;
    for (size_t k = 0; k < d.sheets.size(); ++k) {
        const Sheet& s = d.sheets[k];
        const QString where = u"sheet %1"_s.arg(k + 1);
        QSet<const Band*> here;
        for (const Item& it : s.items)
            here.insert(tree.byName.value(it.band));
        for (const Object* o : suppressed)
            for (const Item& it : s.items)
                if (it.name == o->name) {
                    if (it.text.isEmpty())
                        problems << where + u": "_s + o->name + u" suppressed on the sheet's first row"_s;
                    break;
                }
        for (const Band* b : here) {
            if (!isRowBand(b))
                continue;
            bool heading = here.contains(tree.parent.value(b));
            for (const Band* h : here)
                heading = heading || (h && (tree.parent.value(h) == b && h->kind == BandKind::Header))
                          || (h && tree.page.value(h) == tree.page.value(b)
                              && (h->kind == BandKind::PageHeader || h->kind == BandKind::ColumnHeader
                                  || h->kind == BandKind::ReportTitle));
            if (!seen.contains(b)) {
                seen.insert(b);
                if (heading)
                    tables.insert(b);
            } else if (tables.contains(b) && !heading) {
                problems << where + u": rows of "_s + b->name + u" without their heading"_s;
            }
        }
        // What ends a sheet that the same design continues on the next.
        if (k + 1 >= d.sheets.size() || d.sheets[k + 1].design != s.design)
            continue;
        const Item* last = nullptr;
        for (const Item& it : s.items)
            if (flows(tree.byName.value(it.band)) && (!last || it.rect.bottom() > last->rect.bottom() + 0.01))
                last = &it;
        const Band* lastBand = last ? tree.byName.value(last->band) : nullptr;
        if (!lastBand)
            continue;
        if (lastBand->kind == BandKind::Header && !lastBand->continuation)
            problems << where + u": the heading "_s + lastBand->name + u" ends the sheet"_s;
        const auto linesOn = [&](const Sheet& next) {
            return std::any_of(lastBand->children.begin(), lastBand->children.end(), [&](const Band& c) {
                return c.kind == BandKind::DetailData
                    && std::any_of(next.items.begin(), next.items.end(), [&](const Item& it) { return it.band == c.name; });
            });
        };
        if (isRowBand(lastBand) && linesOn(d.sheets[k + 1]))
            problems << where + u": the group's row "_s + lastBand->name + u" ends the sheet, its lines on the next"_s;
    }
    return problems;
}

// Every template laid out with its longest values and code-filled texts.
struct PlacedTemplate
{
    QString path;
    Document document;
    QString error;
};

// A shipped template without its pictures (they play no part in the texts; the seals are made
// when the program is built), with the texts its window sets.
Template shippedTemplate(const QString& source, const QString& path)
{
    QFile f(source + u'/' + path);
    if (!f.open(QIODevice::ReadOnly))
        throw text::Error(u"cannot read"_s);
    static const QRegularExpression picture(uR"(<picture\b[^>]*/>)"_s);
    return parseTemplate(QString::fromUtf8(f.readAll()).remove(picture).toUtf8(), path);
}

void setCodeTexts(Report& r, const QJsonObject& data, const QString& path)
{
    const QJsonObject code = data.value(u"texts"_s).toObject().value(path).toObject();
    for (auto it = code.begin(); it != code.end(); ++it)
        r.setText(it.key(), it.value().toString());
}

std::vector<PlacedTemplate> placeShippedTemplates(const QString& source, bool french = false,
                                                  const QJsonObject& given = {})
{
    const QJsonObject data = given.isEmpty() ? longestData(source) : given;
    LongestValues values(data, source, french);
    std::vector<PlacedTemplate> out;
    for (const QString& path : shippedTemplates(source)) {
        PlacedTemplate p{ path, {}, {} };
        try {
            Report r(shippedTemplate(source, path));
            setCodeTexts(r, data, path);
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
    static const QString probe = u"0123456789-/:.,()ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzéèàç"_s;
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

// Every word of every text is drawn: no line left out, no glyph cut, on every template, once
// with the suppliers' names, addresses and bank lines in Arabic and once in French, 90
// characters long (a text whose box cannot grow takes a smaller font, down to the least).
void TstReport::everyTemplateShowsItsLongestTexts()
{
    QVERIFY(longestData(source).value(u"french"_s).toObject().size() >= 10);
    QStringList problems;
    for (const bool french : { false, true }) {
        const std::vector<PlacedTemplate> placed = placeShippedTemplates(source, french);
        QVERIFY(placed.size() >= 30);
        for (const PlacedTemplate& p : placed) {
            const QString where = p.path + (french ? u" (French)"_s : QString());
            if (!p.error.isEmpty())
                problems << where + u": "_s + p.error;
            for (const ClippedText& c : report::clippedTexts(p.document))
                problems << where + u": "_s + c.describe();
        }
    }
    for (const QString& p : problems)
        qWarning().noquote() << p;
    QVERIFY2(problems.isEmpty(), "texts cut or lines left out: see the warnings above");
}

namespace {

// The tables behind the report data sets, as the data module's table objects show them
// (platform/report/Registry.cpp: frxDBDataset40 is Compt_F over Facture, frxDBDataset35 the
// revenue articles).
const QHash<QString, QString>& dataSetTables()
{
    static const QHash<QString, QString> tables = [] {
        const char* names[] = {
            "Employé", "Fonction", "conjoin", "S_famil", "Etablissement", "IRG", "Noménation", "Prime_Doc",
            "Prime_For", "Prime_Qualif", "Baréme", "ATS", "Bon_Sort", "Bon_Sort_Ligne", "Bon_Sort_ligne2",
            "Solde_31_12", "Stock", "Bon_L", "Bon_Ligne", "Fiche_stock", "Depense_T", "Mondat", "Facture", "Fourn",
            "table_com1", "Efective", "prix_table_com", "table_com", "Chapitre", "Chapitre1", "Article", "Article1",
            "Group_Art", "chap_recette", "article_recette", "Restoration", "Group_Art", "Rest_recouv",
            "Restoration", "Facture", "Stock 31-12", "Recette", "Dépense", "HSP", "Mondat"};
        QHash<QString, QString> t;
        for (int i = 0; i < 45; ++i)
            t.insert(u"frxDBDataset%1"_s.arg(i + 1), QString::fromUtf8(names[i]));
        return t;
    }();
    return tables;
}

// The longest figure a domain holds: its bound farthest from zero, less one step of its last
// decimal ("-999999999.9999" for quantities from -1,000,000,000 to 1,000,000,000 at four).
double largestFigure(const db::Domain& d)
{
    const double step = std::pow(10.0, -std::max(d.decimals, 0));
    const double most = d.most.toDouble(), least = d.least.toDouble();
    return -least > most ? least + step : most - step;
}

// The fields the bands' filters of the shipped templates read ("frxDBDataset31.N°_chap").
QSet<QString> filteredFields(const QString& source)
{
    static const QRegularExpression field(uR"re((frxDBDataset\d+)\."([^"]+)")re"_s);
    QSet<QString> out;
    for (const QString& path : shippedTemplates(source)) {
        const Template t = shippedTemplate(source, path);
        for (const Band* b : t.bands) {
            auto it = field.globalMatch(b->filter);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                out.insert((m.captured(1) + u'.' + m.captured(2)).toLower());
            }
        }
    }
    return out;
}

// longest.json with every field bound to a stored column of a declared domain (a number or an
// amount) at the longest figure its domain holds, and every text a window fills and the file
// does not give (counts, totals, costs) at the longest total, grouped. The fields a band's
// filter reads keep their values, so that the bands that print them print. `figures` counts
// the fields set.
QJsonObject largestFigures(const QString& source, int* figures = nullptr)
{
    QJsonObject data = longestData(source);
    QJsonObject fields = data.value(u"fields"_s).toObject();
    const QSet<QString> filtered = filteredFields(source);
    int set = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString table = dataSetTables().value(it.key().section(u'.', 0, 0));
        if (table.isEmpty() || !it.value().isDouble() || filtered.contains(it.key().toLower()))
            continue;
        try {
            const db::FieldDef& f = coredata::schema::field(table, it.key().section(u'.', 1));
            if (f.domain.kind != db::Domain::Kind::Number && f.domain.kind != db::Domain::Kind::Money)
                continue;
            it.value() = largestFigure(f.domain);
            ++set;
        } catch (const text::Error&) {
            // not a stored column (a calculated one)
        }
    }
    if (figures)
        *figures = set;
    data.insert(u"fields"_s, fields);
    QJsonObject texts = data.value(u"texts"_s).toObject();
    const QString longestTotal = u"-99,999,999,999,999.99"_s;
    for (const QString& path : shippedTemplates(source)) {
        const Template t = shippedTemplate(source, path);
        QJsonObject filled = texts.value(path).toObject();
        for (const Object* o : t.objects)
            if (o->kind == ObjectKind::Text && o->text.isEmpty() && o->dataSet.isEmpty() && !filled.contains(o->name))
                filled.insert(o->name, longestTotal);
        texts.insert(path, filled);
    }
    data.insert(u"texts"_s, texts);
    return data;
}

} // namespace

// Every figure a document prints is drawn whole at the largest its column holds: each field
// bound to a column of a declared domain at its longest figure, each text the window fills
// (counts, totals, costs) at the longest total, in every template. A figure its cell cannot
// hold at the least size of a text takes a smaller font still.
void TstReport::everyFigureWholeAtItsLargest()
{
    int figures = 0;
    const QJsonObject data = largestFigures(source, &figures);
    QVERIFY(figures >= 60);
    QStringList problems;
    int placed = 0;
    for (const PlacedTemplate& p : placeShippedTemplates(source, false, data)) {
        ++placed;
        if (!p.error.isEmpty())
            problems << p.path + u": "_s + p.error;
        for (const ClippedText& c : report::clippedTexts(p.document))
            problems << p.path + u": "_s + c.describe();
    }
    for (const QString& p : problems)
        qWarning().noquote() << p;
    QVERIFY(placed >= 30);
    QVERIFY2(problems.isEmpty(), "figures cut: see the warnings above");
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

// Every text field of every template holding an account number with its key, "0012345678 clé
// 90", a value that mixes digits, Latin letters and blanks: wherever a template prints it (alone,
// after an Arabic label, inside an Arabic sentence, wrapped over lines), its digits and letters
// are drawn left to right in their stored order, never "clé 90 0012345678".
void TstReport::everyTextFieldReadsInStoredOrder()
{
    const QString mixed = u"0012345678 clé 90"_s;
    const QString wanted = QString(mixed).remove(u' ');
    QJsonObject data = longestData(source);
    QJsonObject fields = data.value(u"fields"_s).toObject();
    int texts = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.value().isString() && !QDate::fromString(it.value().toString(), Qt::ISODate).isValid()) {
            it.value() = mixed;
            ++texts;
        }
    QVERIFY(texts > 100);
    data.insert(u"fields"_s, fields);
    TextShaper shaper;
    QStringList problems;
    int printed = 0, held = 0; // the values printed; those a line holds whole
    QSet<QString> templates;
    for (const PlacedTemplate& p : placeShippedTemplates(source, false, data)) {
        if (!p.error.isEmpty())
            problems << p.path + u": "_s + p.error;
        for (const Sheet& s : p.document.sheets)
            for (const Item& it : s.items) {
                if (!it.text.contains(mixed))
                    continue;
                ++printed;
                templates.insert(p.path);
                // Each line as drawn left to right holds whole every value that the line holds
                // whole (a value wrapped onto the next line reads on in that line's order).
                const QString text = drawnText(it);
                const ShapedText& shaped = shaper.shape(it);
                QStringList drawn;
                bool inOrder = true;
                for (const ShapedLine& l : shaped.lines) {
                    const QString line = text::withoutIsolates(text.mid(l.textStart, l.textLength));
                    drawn << drawnLeftToRight(l);
                    inOrder = inOrder && drawn.back().count(wanted) >= line.count(mixed);
                    held += int(line.count(mixed));
                }
                if (!inOrder)
                    problems << u"%1 %2: \"%3\" drawn as %4"_s.arg(p.path, it.name, it.text, drawn.join(u" / "_s));
            }
    }
    for (const QString& p : problems)
        qWarning().noquote() << p;
    QVERIFY2(problems.isEmpty(), "values drawn out of their order: see the warnings above");
    // The pay slip, the bonus statement, the personal form, the nominal lists and the others
    // that print an employee's or a supplier's texts.
    for (const QString& path : {u"payroll/Unit7_frxReport1.xml"_s, u"payroll/Unit7_frxReport2.xml"_s,
                                u"payroll/Unit4_frxReport1.xml"_s, u"payroll/Unit4_frxReport2.xml"_s,
                                u"payroll/Unit4_frxReport3.xml"_s})
        QVERIFY2(templates.contains(path), qPrintable(path));
    QVERIFY(templates.size() >= 25);
    QVERIFY(printed > 500);
    QVERIFY(held > printed * 3 / 4);
}

namespace {

// The rows of a shipped table (data/seed, data/tables) less its heading.
int seededRows(const QString& source, const QString& file)
{
    return int(coredata::readCsv(source + u"/data/"_s + file).size()) - 1;
}

// The longest list a school holds in a data set, where something bounds it; 0 where nothing
// does. Tables of a fixed number of rows keep it.
int boundedList(const QString& source, const QString& dataSet)
{
    static const QHash<QString, int> bounds = [&] {
        // The pay elements of the job code that has the most (a pay slip's lines).
        QHash<QString, int> perCode;
        int elements = 0;
        const std::vector<QStringList> nomenclature = coredata::readCsv(source + u"/data/tables/Noménation.csv"_s);
        for (size_t i = 1; i < nomenclature.size(); ++i)
            elements = std::max(elements, ++perCode[nomenclature[i].value(0)]);
        const int articles = seededRows(source, u"seed/Article.csv"_s);
        const int chapters = seededRows(source, u"seed/Chapitre.csv"_s);
        const int meals = seededRows(source, u"seed/Restoration.csv"_s);
        const int groups = seededRows(source, u"seed/Group_Art.csv"_s);
        return QHash<QString, int>{
            {u"frxDBDataset1"_s, 150},   // every employee of a large school
            // An employee's children: as many as his file counts.
            {u"frxDBDataset4"_s, int(coredata::schema::field(u"Employé"_s, u"Nbr_Enf"_s).domain.most.toDouble())},
            {u"frxDBDataset5"_s, 1},     // the institution
            {u"frxDBDataset7"_s, elements},
            {u"frxDBDataset12"_s, 13},   // a certificate's months: 12, and model 2's extra row
            {u"frxDBDataset25"_s, 60},   // a month book's rows
            {u"frxDBDataset26"_s, 31},   // the days of a month
            {u"frxDBDataset27"_s, 10},   // the canteen's tariffs
            {u"frxDBDataset28"_s, 30},   // the staff at the common table
            // The budget's nomenclature, seeded with the file.
            {u"frxDBDataset29"_s, chapters},
            {u"frxDBDataset30"_s, chapters},
            {u"frxDBDataset31"_s, articles},
            {u"frxDBDataset32"_s, articles},
            {u"frxDBDataset33"_s, groups},
            {u"frxDBDataset34"_s, seededRows(source, u"seed/chap_recette.csv"_s)},
            {u"frxDBDataset35"_s, seededRows(source, u"seed/article_recette.csv"_s)},
            {u"frxDBDataset36"_s, meals},
            {u"frxDBDataset37"_s, groups},
            {u"frxDBDataset39"_s, meals}};
    }();
    return bounds.value(dataSet);
}

// How many rows of a data set a template's bands fill: for each band that walks it, `lines`
// (a detail's lines), 4 groups (a master over details), `lines` + 20 rows (a table); or, for
// the longest lists (`lines` 0), the list a school holds at its longest, and where nothing bounds
// it, rows enough to fill three sheets.
QHash<QString, int> rowsOf(const QString& source, const Template& t, int lines)
{
    QHash<QString, int> rows;
    std::function<void(const Band&, const Page&, bool)> count = [&](const Band& b, const Page& p, bool nested) {
        const bool details = std::any_of(b.children.begin(), b.children.end(),
                                         [](const Band& c) { return c.kind == BandKind::DetailData; });
        if (!b.dataSet.isEmpty()) {
            int n = nested ? lines : details ? 4 : lines + 20;
            if (lines == 0) {
                const double sheet = (p.height - p.marginTop - p.marginBottom) * kUnitsPerMm;
                n = boundedList(source, b.dataSet);
                if (n == 0)
                    n = b.height > 0 ? int(2 * sheet / b.height) + 1 : 44;
            }
            rows[b.dataSet] = std::max(rows.value(b.dataSet), n);
        }
        for (const Band& c : b.children)
            count(c, p, true);
    };
    for (const Page& p : t.pages)
        for (const Band& b : p.bands)
            count(b, p, false);
    for (const QString& wrapper : t.dataSetPaths) {
        const QString name = wrapper.section(u'.', -1);
        const bool fixed = name == u"frxDBDataset5"_s || name == u"frxDBDataset12"_s || name == u"frxDBDataset27"_s;
        if (fixed || (lines == 0 && boundedList(source, name) > 0))
            rows[name] = boundedList(source, name);
        else
            rows[name] = std::max(rows.value(name), 1);
    }
    return rows;
}

// The texts of a table's rows drawn over a text of another band (a list run over the totals
// under it).
QStringList rowsOverOtherTexts(const Template& t, const Document& d)
{
    const BandTree tree(t);
    QStringList out;
    for (size_t k = 0; k < d.sheets.size(); ++k) {
        const std::vector<Item>& items = d.sheets[k].items;
        for (const Item& row : items) {
            if (row.kind != Item::Text || row.text.isEmpty() || !isRowBand(tree.byName.value(row.band)))
                continue;
            for (const Item& other : items) {
                if (other.kind != Item::Text || other.text.isEmpty() || other.band == row.band)
                    continue;
                const QRectF both = row.rect.intersected(other.rect);
                if (both.width() > 0.5 && both.height() > 0.5) {
                    out << u"sheet %1: the row's %2 \"%3\" over %4 \"%5\""_s.arg(k + 1).arg(row.name, row.text,
                                                                                     other.name, other.text);
                    break;
                }
            }
        }
    }
    return out;
}

} // namespace

// Every shipped template prepared over data that runs its tables onto further sheets, each field
// at its longest value: four groups of 4, 9, 13 or 24 lines where rows hold details, 20 rows
// more in the other tables, so that rows, groups and totals fall at every height of a sheet; then
// once more with the longest lists a school holds (every employee, all the children an
// employee's file counts, a slip's pay elements, the budget's nomenclature, 30 at the common
// table, 60 month-book rows; three sheets of rows where nothing bounds a list) and every figure
// at the largest its column's domain holds, every page shown. No table breaks wrongly, nothing
// of any document is placed past the paper, where no sheet draws it, and no row is drawn over
// another band's text.
void TstReport::everyTemplateAcrossSheets()
{
    const QJsonObject data = longestData(source);
    const QJsonObject largest = largestFigures(source);
    LongestValues values(data, source), largestValues(largest, source);
    QStringList problems;
    int sheets = 0;
    for (const QString& path : shippedTemplates(source))
        for (const int lines : { 4, 9, 13, 24, 0 }) {
            const QString variant = lines ? u"groups of %1 lines"_s.arg(lines) : u"longest lists"_s;
            try {
                Report r(shippedTemplate(source, path));
                setCodeTexts(r, lines ? data : largest, path);
                Template& t = r.model();
                // The pages a window shows only for some documents (the reasons of a certificate)
                // are shown too.
                for (const Page& p : t.pages)
                    if (!p.subReportOnly)
                        r.setPageVisible(p.name, true);
                LongestValues& v = lines ? values : largestValues;
                v.tpl = &t;
                for (const QString& name : t.variables)
                    r.setVariable(name, v.name(name));
                const QHash<QString, int> rows = rowsOf(source, t, lines);
                std::vector<std::unique_ptr<LongestRows>> sets;
                for (auto it = rows.begin(); it != rows.end(); ++it) {
                    sets.push_back(std::make_unique<LongestRows>(v, it.key(), it.value()));
                    r.setDataSet(it.key(), sets.back().get());
                }
                r.setNow(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
                const Document d = r.prepare();
                sheets += int(d.sheets.size());
                for (const QString& p : sheetBreakProblems(t, d))
                    problems << u"%1 (%2): %3"_s.arg(path, variant, p);
                // Nothing is placed where no sheet draws it: past the paper's edge.
                CapturedDocument printed;
                printed.document = d;
                for (const QString& p : printed.outsideMargins(0))
                    problems << u"%1 (%2): placed past the paper: %3"_s.arg(path, variant, p);
                for (const QString& p : rowsOverOtherTexts(t, d))
                    problems << u"%1 (%2): %3"_s.arg(path, variant, p);
            } catch (const text::Error& e) {
                problems << u"%1 (%2): %3"_s.arg(path, variant, e.message());
            }
        }
    for (const QString& p : problems)
        qWarning().noquote() << p;
    QVERIFY2(problems.isEmpty(), "tables broken across sheets or placed past the paper: see the warnings above");
    QVERIFY(sheets > 100);
}
