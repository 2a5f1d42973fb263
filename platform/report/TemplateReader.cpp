// Reads our template XML. Unknown elements, attributes with bad values and unknown enum
// names are errors, so a typo in a template fails at load rather than printing wrong.
#include "platform/report/Template.h"

#include "platform/text/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// These macros splice one set of attribute names into several allow-lists; they are undefined
// right after use.
#define REPORT_GEOMETRY "name", "left", "top", "width", "height", "visible", "dataset", "field"
#define REPORT_FRAME "fill", "frame", "frameStyle", "frameWidth", "frameColor", "radius", "shadow", "shadowColor"
// The allow-list for picture, line, rect and table elements: the geometry names plus fill and
// frame, and no font or format names.
const std::initializer_list<const char*> kFrameAttributes = { REPORT_GEOMETRY, REPORT_FRAME };
// The allow-list for text, charboxes and chart elements and for table cells; each caller adds its
// own element-specific names through the second argument of allow().
const std::initializer_list<const char*> kTextAttributes = {
    REPORT_GEOMETRY, REPORT_FRAME, "font", "size", "bold", "italic", "underline", "color", "halign", "valign", "wrap",
    "stretch", "growToBand", "rtl", "rotation", "gradientEnd", "hideZeros", "suppressRepeated", "format", "pattern", "decimal"
};
#undef REPORT_GEOMETRY
#undef REPORT_FRAME

// Each element method is called with the stream on that element's start tag. It reads and checks
// the attributes first, then consumes the children up to and including the matching end tag, so
// the caller's next readNextStartElement() lands on the following sibling.
class Reader
{
public:
    Reader(const QByteArray& xml, const QString& source) : x(xml), source(source)
    {
        const QFileInfo fi(source);
        // Relative picture paths are resolved against this directory. It is set only when the
        // source names an existing file or a Qt resource (leading ':'); otherwise it stays empty
        // and QImage::load resolves the path against the working directory.
        dir = fi.exists() || source.startsWith(u':') ? fi.absolutePath() : QString();
    }

    Template run()
    {
        Template t;
        if (!x.readNextStartElement() || x.name() != u"report")
            fail(u"the root element must be <report>"_s);
        allow({ "name", "version", "title" });
        t.name = str(u"name"_s);
        t.title = str(u"title"_s);
        // The version defaults to 1 when absent, and any other value is rejected, so version="2"
        // fails here.
        t.version = int(num(u"version"_s, 1));
        if (t.version != 1)
            fail(u"unsupported version"_s);
        while (x.readNextStartElement()) {
            if (x.name() == u"datasets") {
                while (x.readNextStartElement()) {
                    expect(u"dataset");
                    allow({ "path" });
                    t.dataSetPaths << str(u"path"_s);
                    // skipCurrentElement() consumes the rest of the element, including any
                    // children or text inside it, which are ignored without an error.
                    x.skipCurrentElement();
                }
            } else if (x.name() == u"variables") {
                while (x.readNextStartElement()) {
                    expect(u"variable");
                    allow({ "name" });
                    t.variables << str(u"name"_s);
                    x.skipCurrentElement();
                }
            } else if (x.name() == u"page") {
                t.pages.push_back(page());
            } else {
                fail(u"unknown element <%1>"_s.arg(x.name()));
            }
        }
        // readNextStartElement() also returns false on malformed XML. Without this check, a
        // truncated file would load as a partial template.
        if (x.hasError())
            fail(x.errorString());
        // Runs only after every page is read, because a sub-report may name a page that comes
        // later in the file.
        for (Page& p : t.pages)
            for (Band& b : p.bands)
                markSubReports(t, b);
        // index() must run before the check below, which compares the number of names against the
        // sizes of the hashes it fills.
        t.index();
        // Code fills objects by name: two objects (or bands, or pages) with one name would
        // leave one of them unreachable.
        qsizetype objects = 0, bands = 0;
        // A duplicate key replaces the earlier entry in the hash, so the hash ends up smaller than
        // the count. Objects "Memo1" and "MEMO1" count 2 but index as one key "memo1". Every page
        // is indexed, even an unnamed one, so two unnamed pages also fail here.
        for (const Page& p : t.pages)
            for (const Band& b : p.bands)
                countNamed(b, objects, bands);
        if (objects != t.objects.size() || bands != t.bands.size() || qsizetype(t.pages.size()) != t.pageByName.size())
            fail(u"two objects, bands or pages bear the same name (names ignore case)"_s);
        return t;
    }

private:
    // Throws a text::Error of kind File whose message carries the source name, the reader's
    // current line and the reason. It never returns, so callers need no value after it.
    [[noreturn]] void fail(const QString& what)
    {
        throw text::Error(u"قالب تقرير غير صالح %1 (السطر %2): %3"_s.arg(source).arg(x.lineNumber()).arg(what),
                          text::Error::Kind::File);
    }
    void expect(QStringView name)
    {
        if (x.name() != name)
            fail(u"unexpected <%1>"_s.arg(x.name()));
    }
    bool has(const QString& a) const { return x.attributes().hasAttribute(a); }
    // A misspelt attribute would silently print wrong: every attribute must be known.
    void allow(std::initializer_list<const char*> names, std::initializer_list<const char*> more = {})
    {
        for (const QXmlStreamAttribute& a : x.attributes()) {
            bool ok = false;
            for (const char* n : names)
                ok = ok || a.name() == QLatin1String(n);
            for (const char* n : more)
                ok = ok || a.name() == QLatin1String(n);
            if (!ok)
                fail(u"unknown attribute %1 on <%2>"_s.arg(a.name(), x.name()));
        }
    }
    // Only an absent attribute yields `def`. A present but empty attribute yields an empty string.
    QString str(const QString& a, const QString& def = {}) const
    {
        return has(a) ? x.attributes().value(a).toString() : def;
    }
    // A value that is present but not numeric, such as "12px", fails. Callers that store an int
    // truncate the result, so rowCount="2.7" becomes 2.
    double num(const QString& a, double def = 0)
    {
        if (!has(a))
            return def;
        bool ok = false;
        const double v = x.attributes().value(a).toDouble(&ok);
        if (!ok)
            fail(u"attribute %1 is not a number"_s.arg(a));
        return v;
    }
    // Only the exact lowercase words are accepted, so "True" or "1" fails.
    bool flag(const QString& a, bool def = false)
    {
        if (!has(a))
            return def;
        const QString v = str(a);
        if (v != u"true" && v != u"false")
            fail(u"attribute %1 must be true or false"_s.arg(a));
        return v == u"true";
    }
    // Without the attribute the result is `def`. The default `def` is an invalid QColor, which the
    // model treats as unchanged or transparent. A present value that QColor cannot parse fails.
    QColor color(const QString& a, const QColor& def = {})
    {
        if (!has(a))
            return def;
        const QColor c = QColor::fromString(str(a));
        if (!c.isValid())
            fail(u"attribute %1 is not a colour"_s.arg(a));
        return c;
    }
    // The names are matched in order and with case, and the first match wins. An unknown value
    // reaches fail(), which never returns, so the function needs no final return.
    template <typename E>
    E choice(const QString& a, std::initializer_list<std::pair<const char*, E>> names, E def)
    {
        if (!has(a))
            return def;
        const QString v = str(a);
        for (const auto& [n, e] : names)
            if (v == QLatin1String(n))
                return e;
        fail(u"attribute %1 has an unknown value %2"_s.arg(a, v));
    }

    // The paper must be A4 or Custom, but it does not set the size: width and height default to
    // 210×297 either way.
    Page page()
    {
        allow({ "name", "paper", "width", "height", "orientation", "margins", "visible", "resetPageNumbers" });
        Page p;
        p.name = str(u"name"_s);
        const QString paper = str(u"paper"_s, u"A4"_s);
        if (paper != u"A4" && paper != u"Custom")
            fail(u"unknown paper"_s);
        double w = num(u"width"_s, 210), h = num(u"height"_s, 297);
        p.landscape = choice<bool>(u"orientation"_s, { { "Portrait", false }, { "Landscape", true } }, false);
        // The swap applies only when the page is landscape and narrower than it is tall. The
        // defaults with orientation="Landscape" become 297×210, and a template that already gives
        // 297×210 is kept as it is.
        if (p.landscape && w < h)
            std::swap(w, h);
        p.width = w;
        p.height = h;
        const QStringList m = str(u"margins"_s, u"10"_s).split(u' ', Qt::SkipEmptyParts);
        std::vector<double> mv;
        for (const QString& s : m) {
            bool ok = false;
            mv.push_back(s.toDouble(&ok));
            if (!ok)
                fail(u"margins must be numbers"_s);
        }
        // "10" gives all four margins 10. "5 8" gives left 5, top 8, right 5, bottom 8. Three
        // values, or an empty attribute (zero values), fail.
        if (mv.size() == 1)
            mv = { mv[0], mv[0], mv[0], mv[0] };
        else if (mv.size() == 2)
            mv = { mv[0], mv[1], mv[0], mv[1] };
        else if (mv.size() != 4)
            fail(u"margins take 1, 2 or 4 values (left top right bottom)"_s);
        p.marginLeft = mv[0];
        p.marginTop = mv[1];
        p.marginRight = mv[2];
        p.marginBottom = mv[3];
        p.visible = flag(u"visible"_s, true);
        p.resetPageNumbers = flag(u"resetPageNumbers"_s);
        // A page holds nothing but bands; any other child element fails in expect().
        while (x.readNextStartElement()) {
            expect(u"band");
            p.bands.push_back(band());
        }
        return p;
    }

    Band band()
    {
        allow({ "kind", "name", "height", "visible", "dataset", "rowCount", "maxRows", "filter", "startNewPage",
                "printIfDetailEmpty", "printWhenEmpty", "reprintOnNewPage", "continuation" });
        Band b;
        // choice() runs before the presence check, so an unknown kind fails on its value and a
        // missing kind fails just below. The MasterData default never reaches the model.
        b.kind = choice<BandKind>(u"kind"_s, {
            { "ReportTitle", BandKind::ReportTitle }, { "PageHeader", BandKind::PageHeader },
            { "ColumnHeader", BandKind::ColumnHeader }, { "Header", BandKind::Header },
            { "MasterData", BandKind::MasterData }, { "DetailData", BandKind::DetailData },
            { "Footer", BandKind::Footer }, { "ColumnFooter", BandKind::ColumnFooter },
            { "ReportSummary", BandKind::ReportSummary }, { "PageFooter", BandKind::PageFooter },
            { "Overlay", BandKind::Overlay } }, BandKind::MasterData);
        if (!has(u"kind"_s))
            fail(u"a band needs a kind"_s);
        b.name = str(u"name"_s);
        b.height = num(u"height"_s);
        b.visible = flag(u"visible"_s, true);
        b.dataSet = str(u"dataset"_s);
        b.rowCount = int(num(u"rowCount"_s));
        b.maxRows = int(num(u"maxRows"_s));
        if (b.maxRows < 0)
            fail(u"maxRows is 0 or more"_s);
        b.filter = str(u"filter"_s);
        // An empty filter leaves compiledFilter in its default state. A non-empty one is compiled
        // once here at load.
        if (!b.filter.isEmpty())
            b.compiledFilter = Expression::parse(b.filter);
        b.startNewPage = flag(u"startNewPage"_s);
        b.printIfDetailEmpty = flag(u"printIfDetailEmpty"_s, true);
        b.printWhenEmpty = flag(u"printWhenEmpty"_s);
        b.reprintOnNewPage = flag(u"reprintOnNewPage"_s, true);
        b.continuation = flag(u"continuation"_s);
        if (b.continuation && b.kind != BandKind::Header)
            fail(u"only a Header band is a continuation"_s);
        // Only MasterData and DetailData bands take child bands. Every other child element of any
        // band is read as an object, and object() rejects unknown element names.
        const bool data = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
        while (x.readNextStartElement()) {
            if (x.name() == u"band") {
                if (!data)
                    fail(u"only data bands hold bands"_s);
                // The child band is read completely, including its own children, before its kind
                // is checked, so a DetailData child can itself hold Header, DetailData and Footer
                // bands.
                Band c = band();
                if (c.kind != BandKind::Header && c.kind != BandKind::Footer && c.kind != BandKind::DetailData)
                    fail(u"a data band holds only Header, DetailData and Footer bands"_s);
                // This allows at most one plain Header and one continuation Header per data band.
                // Footer and DetailData children are not limited here.
                for (const Band& other : b.children)
                    if (other.kind == BandKind::Header && c.kind == BandKind::Header && other.continuation == c.continuation)
                        fail(u"a data band holds one Header and one continuation Header at most"_s);
                b.children.push_back(std::move(c));
            } else {
                b.objects.push_back(object());
            }
        }
        return b;
    }

    // Every attribute that is absent is reset to its default here (bold false, colour black,
    // alignment Right/Top). The font family and size fall back to the values the Font struct
    // starts with.
    void textAttributes(Object& o)
    {
        o.font.family = str(u"font"_s, o.font.family);
        o.font.size = num(u"size"_s, o.font.size);
        o.font.bold = flag(u"bold"_s);
        o.font.italic = flag(u"italic"_s);
        o.font.underline = flag(u"underline"_s);
        o.font.color = color(u"color"_s, Qt::black);
        o.halign = choice<HAlign>(u"halign"_s, { { "Right", HAlign::Right }, { "Left", HAlign::Left },
                                                 { "Center", HAlign::Center }, { "Justify", HAlign::Justify } },
                                  HAlign::Right);
        o.valign = choice<VAlign>(u"valign"_s, { { "Top", VAlign::Top }, { "Center", VAlign::Center },
                                                 { "Bottom", VAlign::Bottom } }, VAlign::Top);
        o.wordWrap = flag(u"wrap"_s, true);
        o.stretch = flag(u"stretch"_s);
        o.growToBand = flag(u"growToBand"_s);
        o.rtl = flag(u"rtl"_s, true);
        o.rotation = int(num(u"rotation"_s));
        // The check runs after truncation to int, so "90.5" becomes 90 and passes, while -90 and
        // 360 fail.
        if (o.rotation % 90 != 0 || o.rotation < 0 || o.rotation >= 360)
            fail(u"rotation is 0, 90, 180 or 270"_s);
        o.gradientEnd = color(u"gradientEnd"_s);
        o.hideZeros = flag(u"hideZeros"_s);
        o.suppressRepeated = flag(u"suppressRepeated"_s);
        o.format.kind = choice<DisplayFormat::Kind>(u"format"_s, {
            { "None", DisplayFormat::None }, { "Number", DisplayFormat::Number },
            { "Date", DisplayFormat::Date }, { "Boolean", DisplayFormat::Boolean },
            { "Quantity", DisplayFormat::Quantity } }, DisplayFormat::None);
        o.format.pattern = str(u"pattern"_s);
        const QString dec = str(u"decimal"_s);
        // An absent or empty attribute gives a null QChar, which the model reads as the program's
        // ".". Two or more characters fail.
        if (dec.size() > 1)
            fail(u"decimal is one character"_s);
        o.format.decimal = dec.isEmpty() ? QChar() : dec[0];
    }

    // `defaultSides` applies only when there is no frame attribute. A present one starts from no
    // sides and ORs in each comma-separated name: "Left, Top" gives 1|2 = 3, and an empty value or
    // "None" gives 0.
    void frameAttributes(Object& o, int defaultSides)
    {
        o.fill = color(u"fill"_s);
        int sides = defaultSides;
        if (has(u"frame"_s)) {
            sides = 0;
            for (const QString& s : str(u"frame"_s).split(u',', Qt::SkipEmptyParts)) {
                const QString t = s.trimmed();
                if (t == u"All") sides |= Frame::All;
                else if (t == u"Left") sides |= Frame::Left;
                else if (t == u"Top") sides |= Frame::Top;
                else if (t == u"Right") sides |= Frame::Right;
                else if (t == u"Bottom") sides |= Frame::Bottom;
                else if (t != u"None") fail(u"unknown frame side %1"_s.arg(t));
            }
        }
        o.frame.sides = sides;
        o.frame.style = choice<FrameStyle>(u"frameStyle"_s, { { "Solid", FrameStyle::Solid }, { "Double", FrameStyle::Double },
                                                              { "Dot", FrameStyle::Dot }, { "Dash", FrameStyle::Dash } },
                                           FrameStyle::Solid);
        o.frame.width = num(u"frameWidth"_s, 1);
        o.frame.color = color(u"frameColor"_s, Qt::black);
        o.frame.radius = num(u"radius"_s);
        o.frame.shadow = num(u"shadow"_s);
        o.frame.shadowColor = color(u"shadowColor"_s, Qt::black);
    }

    // Missing left, top, width or height default to 0.
    void geometry(Object& o)
    {
        o.name = str(u"name"_s);
        o.geom = QRectF(num(u"left"_s), num(u"top"_s), num(u"width"_s), num(u"height"_s));
        o.visible = flag(u"visible"_s, true);
        o.dataSet = str(u"dataset"_s);
        o.field = str(u"field"_s);
    }

    // Character data of the element; whitespace runs that only indent child elements are dropped.
    QString content(Object* o)
    {
        QString out;
        bool children = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isCharacters()) {
                const QString s = x.text().toString();
                if (!(x.isWhitespace() && s.contains(u'\n')))
                    out += s;
            } else if (x.isStartElement()) {
                if (x.name() == u"highlight" && o) {
                    allow({ "condition", "color", "fill" });
                    children = true;
                    Highlight h;
                    h.condition = str(u"condition"_s);
                    // The condition is compiled at load; an absent condition attribute compiles
                    // the empty string.
                    h.compiled = Expression::parse(h.condition);
                    h.fontColor = color(u"color"_s);
                    h.fill = color(u"fill"_s);
                    o->highlights.push_back(std::move(h));
                    x.skipCurrentElement();
                } else {
                    fail(u"unexpected <%1>"_s.arg(x.name()));
                }
            } else if (x.isEndElement()) {
                break;
            }
        }
        // With child elements the text sits on its own lines: drop that indentation.
        return children ? out.trimmed() : out;
    }

    Object object()
    {
        Object o;
        const auto n = x.name();
        // The element name selects both the allow-list and the kind. An unknown name skips allow()
        // here, then fails at the end of the chain below.
        if (n == u"text" || n == u"charboxes")
            allow(kTextAttributes, { "boxes" });
        else if (n == u"picture")
            allow(kFrameAttributes, { "keepAspect", "src" });
        else if (n == u"line" || n == u"rect" || n == u"table")
            allow(kFrameAttributes);
        else if (n == u"chart")
            allow(kTextAttributes, { "labelField", "series", "titles", "maxRows" });
        else if (n == u"subreport")
            allow({ "name", "left", "top", "width", "height", "visible", "page", "continueRows" });
        // A subreport's allow-list excludes dataset and field, so for subreports these two always
        // stay empty.
        geometry(o);
        if (n == u"text" || n == u"charboxes") {
            o.kind = n == u"text" ? ObjectKind::Text : ObjectKind::CharBoxes;
            o.boxes = int(num(u"boxes"_s));
            textAttributes(o);
            // Character boxes get a full frame by default, while text gets none.
            frameAttributes(o, o.kind == ObjectKind::CharBoxes ? Frame::All : 0);
            o.text = content(&o);
        } else if (n == u"picture") {
            o.kind = ObjectKind::Picture;
            frameAttributes(o, 0);
            o.keepAspect = flag(u"keepAspect"_s, true);
            if (has(u"src"_s)) {
                QString path = str(u"src"_s);
                // Relative paths are joined to the template's directory. Resource and absolute
                // paths are used unchanged, and so is any path when `dir` is empty.
                if (!path.startsWith(u':') && !QFileInfo(path).isAbsolute() && !dir.isEmpty())
                    path = dir + u'/' + path;
                // The image is loaded while the template is read, so a missing picture fails the
                // whole load rather than printing blank.
                if (!o.image.load(path))
                    fail(u"picture %1 cannot be read"_s.arg(path));
            }
            x.skipCurrentElement();
        } else if (n == u"line" || n == u"rect") {
            o.kind = n == u"line" ? ObjectKind::Line : ObjectKind::Shape;
            frameAttributes(o, o.kind == ObjectKind::Shape ? Frame::All : 0);
            x.skipCurrentElement();
        } else if (n == u"table") {
            o.kind = ObjectKind::Table;
            frameAttributes(o, 0);
            table(o);
        } else if (n == u"chart") {
            o.kind = ObjectKind::Chart;
            o.labelField = str(u"labelField"_s);
            o.seriesFields = str(u"series"_s).split(u';', Qt::SkipEmptyParts);
            o.seriesTitles = str(u"titles"_s).split(u';', Qt::SkipEmptyParts);
            o.maxRows = int(num(u"maxRows"_s));
            textAttributes(o);
            frameAttributes(o, 0);
            x.skipCurrentElement();
        } else if (n == u"subreport") {
            o.kind = ObjectKind::SubReport;
            o.page = str(u"page"_s);
            o.continueRows = flag(u"continueRows"_s, false);
            x.skipCurrentElement();
        } else {
            fail(u"unknown object <%1>"_s.arg(n));
        }
        // Called for every object; only Text and CharBoxes compile, and the call returns at once
        // for any other kind.
        compileText(o);
        return o;
    }

    // Column, row and cell elements may come in any order, because bounds are checked only after
    // all of them are read.
    void table(Object& t)
    {
        while (x.readNextStartElement()) {
            if (x.name() == u"column" || x.name() == u"row")
                allow({ "width", "height" });
            if (x.name() == u"column") {
                t.columns.push_back(num(u"width"_s));
                x.skipCurrentElement();
            } else if (x.name() == u"row") {
                t.rows.push_back(num(u"height"_s));
                x.skipCurrentElement();
            } else if (x.name() == u"cell") {
                allow(kTextAttributes, { "row", "col", "rowSpan", "colSpan" });
                Object c;
                geometry(c);
                c.row = int(num(u"row"_s));
                c.col = int(num(u"col"_s));
                c.rowSpan = int(num(u"rowSpan"_s, 1));
                c.colSpan = int(num(u"colSpan"_s, 1));
                textAttributes(c);
                // Table cells get a full frame by default.
                frameAttributes(c, Frame::All);
                c.text = content(&c);
                compileText(c);
                t.cells.push_back(std::move(c));
            } else {
                fail(u"unexpected <%1> in a table"_s.arg(x.name()));
            }
        }
        // The table's size comes from its columns and rows and overrides any width or height
        // attribute: columns 50 and 50 with one row of 20 give 100×20.
        double w = 0, h = 0;
        for (double c : t.columns) w += c;
        for (double r : t.rows) h += r;
        t.geom.setSize({ w, h });
        // A cell must fit inside the grid. With 2 rows, a cell at row 1 with rowSpan 2 reaches 3 >
        // 2 and fails.
        for (const Object& c : t.cells)
            if (c.row < 0 || c.col < 0 || c.row + c.rowSpan > int(t.rows.size()) || c.col + c.colSpan > int(t.columns.size()))
                fail(u"cell %1 lies outside its table"_s.arg(c.name));
    }

    // This counts exactly the names that indexBand() inserts: named bands, named objects and named
    // cells. If the two functions diverge, the duplicate check above misfires.
    static void countNamed(const Band& b, qsizetype& objects, qsizetype& bands)
    {
        bands += b.name.isEmpty() ? 0 : 1;
        for (const Object& o : b.objects) {
            objects += o.name.isEmpty() ? 0 : 1;
            for (const Object& c : o.cells)
                objects += c.name.isEmpty() ? 0 : 1;
        }
        for (const Band& c : b.children)
            countNamed(c, objects, bands);
    }

    // The page is matched by name without regard to case. A sub-report naming a page that does not
    // exist marks nothing and raises no error here.
    void markSubReports(Template& t, const Band& b)
    {
        for (const Object& o : b.objects)
            if (o.kind == ObjectKind::SubReport)
                for (Page& p : t.pages)
                    if (p.name.compare(o.page, Qt::CaseInsensitive) == 0)
                        p.subReportOnly = true;
        for (const Band& c : b.children)
            markSubReports(t, c);
    }

    QXmlStreamReader x;
    QString source, dir;
};

// Keys are lower-case and the values point into the template's own vectors. Any later push_back
// into pages, bands, objects or cells can move those elements and leave the pointers dangling, so
// index() must run again after such a change.
void indexBand(Template& t, Band& b)
{
    if (!b.name.isEmpty())
        t.bands.insert(b.name.toLower(), &b);
    for (Object& o : b.objects) {
        if (!o.name.isEmpty())
            t.objects.insert(o.name.toLower(), &o);
        for (Object& c : o.cells)
            if (!c.name.isEmpty())
                t.objects.insert(c.name.toLower(), &c);
    }
    for (Band& c : b.children)
        indexBand(t, c);
}

} // namespace

// The hashes are cleared first so a rebuild drops stale pointers. Unnamed pages are inserted too,
// under the empty key.
void Template::index()
{
    objects.clear();
    bands.clear();
    pageByName.clear();
    for (Page& p : pages) {
        pageByName.insert(p.name.toLower(), &p);
        for (Band& b : p.bands)
            indexBand(*this, b);
    }
}

void compileText(Object& o)
{
    if (o.kind != ObjectKind::Text && o.kind != ObjectKind::CharBoxes)
        return;
    // Code-set text is kept as a literal; any other text is parsed as a template with expressions.
    o.compiled = o.codeSet ? TextTemplate::literal(o.text) : TextTemplate::parse(o.text);
}

Template parseTemplate(const QByteArray& xml, const QString& sourceName)
{
    return Reader(xml, sourceName).run();
}

// A file that cannot be opened throws its own File error before parsing starts. The path becomes
// the source name, so relative pictures resolve against the template's directory.
Template readTemplate(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw text::Error(u"تعذر فتح قالب التقرير %1"_s.arg(path), text::Error::Kind::File);
    return parseTemplate(f.readAll(), path);
}

QString bandKindName(BandKind k)
{
    // The array is indexed by int(k), so its order must match the declaration order of BandKind
    // exactly.
    static const char* names[] = { "ReportTitle", "PageHeader", "ColumnHeader", "Header", "MasterData", "DetailData",
                                   "Footer", "ColumnFooter", "ReportSummary", "PageFooter", "Overlay" };
    return QLatin1String(names[int(k)]);
}

} // namespace report
