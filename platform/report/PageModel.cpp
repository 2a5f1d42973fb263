/*
 * Turns a prepared document into line-per-item text for golden tests. dump writes one line for the
 * document, one per sheet and one indented line per item, and the helpers format the parts:
 * numbers with one decimal, rectangles as @x,y wxh, colours as hex RGB, and texts quoted on one
 * line. Some attributes are written only when they leave their default, so most items' lines stay
 * short.
 */
#include "platform/report/PageModel.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace report {

namespace {

QString n(double v)
{
    // Rounds to one decimal and turns negative zero into zero: -0.04 becomes -0.4, rounds to -0,
    // and prints 0.0 rather than -0.0; 12.345 prints 12.3.
    const double r = std::round(v * 10) / 10;
    return QString::number(r == 0 ? 0.0 : r, 'f', 1);
}

QString rect(const QRectF& r)
{
    return u"@%1,%2 %3x%4"_s.arg(n(r.x()), n(r.y()), n(r.width()), n(r.height()));
}

QString color(const QColor& c) { return c.name(QColor::HexRgb); }

QString frame(const Frame& f)
{
    // No sides and no shadow writes nothing; a shadow alone still writes the frame part, with an
    // empty side list.
    if (!f.sides && f.shadow <= 0)
        return {};
    QStringList sides;
    if (f.sides == Frame::All) sides << u"All"_s;
    else {
        if (f.sides & Frame::Left) sides << u"Left"_s;
        if (f.sides & Frame::Top) sides << u"Top"_s;
        if (f.sides & Frame::Right) sides << u"Right"_s;
        if (f.sides & Frame::Bottom) sides << u"Bottom"_s;
    }
    // Indexed by the style's enum value, so this order must follow FrameStyle's; Left|Top, Solid,
    // width 0.5 and black give " frame=Left+Top/Solid/0.5/#000000".
    static const char* styles[] = { "Solid", "Double", "Dot", "Dash" };
    QString s = u" frame=%1/%2/%3/%4"_s.arg(sides.join(u'+'), QLatin1String(styles[int(f.style)]), n(f.width), color(f.color));
    if (f.radius > 0) s += u" radius=%1"_s.arg(n(f.radius));
    if (f.shadow > 0) s += u" shadow=%1"_s.arg(n(f.shadow));
    return s;
}

QString fill(const Item& it)
{
    QString s;
    if (it.fill.isValid()) s += u" fill=%1"_s.arg(color(it.fill));
    if (it.gradientEnd.isValid()) s += u" gradient=%1"_s.arg(color(it.gradientEnd));
    return s;
}

QString escaped(const QString& t)
{
    QString s = t;
    // Backslashes are doubled first, so the ones added for newlines and quotes are not doubled
    // again; carriage returns are dropped, and every text stays on its item's line.
    s.replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s).replace(u'\r', u""_s).replace(u'"', u"\\\""_s);
    return u'"' + s + u'"';
}

} // namespace

QString Document::dump() const
{
    QString out;
    QTextStream ts(&out);
    ts << "document " << name << " sheets=" << sheets.size() << '\n';
    for (size_t i = 0; i < sheets.size(); ++i) {
        const Sheet& s = sheets[i];
        // Sheets are numbered from 1 here, while page is the printed number the sheet carries.
        ts << "sheet " << (i + 1) << " design=" << s.design << " page=" << s.number << " size=" << n(s.widthMm) << 'x'
           << n(s.heightMm) << (s.landscape ? " Landscape" : " Portrait") << '\n';
        for (const Item& it : s.items) {
            switch (it.kind) {
            case Item::Text: {
                // Indexed by the alignment enums' values, so these orders must follow HAlign's and
                // VAlign's.
                static const char* h[] = { "Right", "Left", "Center", "Justify" };
                static const char* v[] = { "Top", "Center", "Bottom" };
                ts << "  text " << (it.name.isEmpty() ? u"-"_s : it.name) << ' ' << rect(it.rect) << " font=" << it.font.family
                   << '/' << n(it.font.size) << (it.font.bold ? "/b" : "") << (it.font.italic ? "/i" : "")
                   << (it.font.underline ? "/u" : "");
                // Colour, ltr, nowrap and rotation are written only when they differ from black,
                // right-to-left, wrapping and no turn.
                if (it.font.color != Qt::black) ts << " color=" << color(it.font.color);
                ts << " align=" << h[int(it.halign)] << '/' << v[int(it.valign)];
                if (!it.rtl) ts << " ltr";
                if (!it.wrap) ts << " nowrap";
                if (it.rotation) ts << " rotation=" << it.rotation;
                ts << fill(it) << frame(it.frame) << ' ' << escaped(it.text) << '\n';
                break;
            }
            case Item::Box:
                ts << "  box " << (it.name.isEmpty() ? u"-"_s : it.name) << ' ' << rect(it.rect) << fill(it) << frame(it.frame) << '\n';
                break;
            case Item::Line:
                ts << "  line " << (it.name.isEmpty() ? u"-"_s : it.name) << " (" << n(it.line.x1()) << ',' << n(it.line.y1())
                   << ")-(" << n(it.line.x2()) << ',' << n(it.line.y2()) << ')' << frame(it.frame) << '\n';
                break;
            case Item::Image:
                ts << "  image " << (it.name.isEmpty() ? u"-"_s : it.name) << ' ' << rect(it.rect) << " pixels="
                   << it.image.width() << 'x' << it.image.height() << frame(it.frame) << '\n';
                break;
            }
        }
    }
    return out;
}

} // namespace report
