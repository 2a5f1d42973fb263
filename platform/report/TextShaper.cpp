#include "platform/report/TextShaper.h"

#include "platform/report/Render.h"
#include "platform/text/Bidi.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QRegularExpression>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QImage& pdfPage()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(23622);   // 600 dpi
        i.setDotsPerMeterY(23622);
        return i;
    }();
    return img;
}

int keyFlags(const Item& it)
{
    return int(it.halign) | int(it.valign) << 2 | int(it.wrap) << 4 | int(it.rtl) << 5 | int(it.font.bold) << 6
           | int(it.font.italic) << 7 | int(it.font.underline) << 8;
}

// Spaces a line broken before the end of its text ends with, as the line breaker counts them
// (no-break spaces are not); the last line keeps its spaces in its advance.
int trailingSpaces(const QString& text, const QTextLine& line)
{
    const int end = line.textStart() + line.textLength();
    if (end >= text.size())
        return 0;
    int n = 0;
    for (int i = end - 1; i >= line.textStart(); --i) {
        const QChar c = text.at(i);
        if (!c.isSpace() || c.decompositionTag() == QChar::NoBreak)
            break;
        ++n;
    }
    return n;
}

} // namespace

size_t qHash(const TextShaper::Key& k, size_t seed) noexcept
{
    return qHashMulti(seed, k.text, k.family, k.size, k.width, k.height, k.flags);
}

QRectF ShapedText::clipRect(const QRectF& inner) const { return inner.adjusted(-2, -1, 2, 1); }

QRectF ShapedText::ink() const
{
    if (exactKnown)
        return exactInk;
    QRectF all;
    for (const ShapedLine& l : lines)
        for (const QGlyphRun& run : l.runs) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QRectF g = font.pathForGlyph(glyphs[i]).boundingRect();
                if (!g.isEmpty())
                    all |= g.translated(at[i] + QPointF(l.x, y));
            }
        }
    exactInk = all;
    exactKnown = true;
    return all;
}

QString drawnText(const Item& it)
{
    return text::isolateValues(it.text, it.rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

QRectF innerTextBox(const Item& it)
{
    if (it.rotation == 90 || it.rotation == 270)
        return QRectF(-it.rect.height() / 2, -it.rect.width() / 2, it.rect.height(), it.rect.width()).adjusted(2, 1, -2, -1);
    if (it.rotation)
        return QRectF(-it.rect.width() / 2, -it.rect.height() / 2, it.rect.width(), it.rect.height()).adjusted(2, 1, -2, -1);
    return it.rect.adjusted(2, 1, -2, -1);
}

TextShaper::TextShaper(const QPaintDevice* device)
    : dpi(device ? device->logicalDpiX() : 600), device(device ? device : &pdfPage())
{
}

QFont TextShaper::font(const Font& f)
{
    const Key k{ {}, f.family, f.size, 0, 0, int(f.bold) | int(f.italic) << 1 | int(f.underline) << 2 };
    auto it = fonts.constFind(k);
    if (it == fonts.constEnd())
        it = fonts.insert(k, QFont(makeFont(f, dpi), device));   // as QPainter::setFont resolves it
    return *it;
}

double TextShaper::lineHeight(const Font& f)
{
    const Key k{ {}, f.family, f.size, 0, 0, int(f.bold) | int(f.italic) << 1 };
    auto it = lineHeights.constFind(k);
    if (it == lineHeights.constEnd()) {
        const QFontMetricsF fm(font(f));
        it = lineHeights.insert(k, fm.ascent() + fm.descent());
    }
    return *it;
}

const ShapedText& TextShaper::shape(const Item& it)
{
    const QSizeF box = innerTextBox(it).size();
    const Key k{ it.text, it.font.family, it.font.size, box.width(), box.height(), keyFlags(it) };
    auto found = cache.constFind(k);
    if (found == cache.constEnd())
        found = cache.insert(k, layOut(it, box));
    return *found;
}

// The lines of a text, as QPainter::drawText lays them out: broken at the inner box's width
// (or not at all), each placed on whole units below the last, the block aligned in the box and
// each line aligned on its own. Unlike drawText, a block that fits the object's box but not its
// inner box moves into the margin rather than being cut, and of a block too tall for the box
// only the whole lines that fit are drawn, from the top.
ShapedText TextShaper::layOut(const Item& it, const QSizeF& box)
{
    ShapedText s;
    if (it.text.isEmpty())
        return s;
    // Tabs, length variants, underlines and justified lines keep Qt's own drawing; so do
    // right-aligned right-to-left lines with line breaks, whose trailing spaces Qt measures on
    // the next line.
    const bool separators = it.text.contains(u'\n') || it.text.contains(QChar::LineSeparator);
    s.plain = it.halign == HAlign::Justify || it.font.underline || it.text.contains(u'\t') || it.text.contains(QChar(0x9c))
              || (separators && it.rtl && it.halign == HAlign::Right);
    // Values inside right-to-left text keep their stored order (text/Bidi.h).
    QString text = drawnText(it);
    for (QChar& c : text) {
        if (c == u'\r')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
        else if (c == QChar(0x9c))
            c = u' ';
    }
    const QFont f = font(it.font);
    const QFontMetricsF fm(f);
    QTextLayout layout(text, f);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(it.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(it.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const qreal lineWidth = it.wrap ? std::max<qreal>(0, box.width()) : 0x01000000;
    const qreal leading = fm.leading();
    qreal height = -leading;
    std::vector<qreal> bottoms, widths;   // of the block down to each line
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        height = qCeil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        bottoms.push_back(height);
        widths.push_back(std::max(widths.empty() ? 0 : widths.back(), line.naturalTextWidth()));
    }
    layout.endLayout();
    if (bottoms.empty())
        return s;
    s.height = bottoms.back();

    // From the top of the object's box, which is 1 above the inner box.
    const qreal outer = box.height() + 2, total = bottoms.back();
    qreal top;
    if (total <= outer) {
        s.drawn = int(bottoms.size());
        if (it.valign == VAlign::Bottom)
            top = outer - total - std::min<qreal>(1, outer - total);
        else if (it.valign == VAlign::Center)
            top = (outer - total) / 2;
        else
            top = std::min<qreal>(1, outer - total);
    } else {
        // The lines' heights exceed the box, but their glyphs may not: a French line under an
        // Arabic one needs far less than the Arabic font's height. Every first line whose glyphs
        // fit the box together with those above it is drawn, the block placed as its alignment
        // asks as far as that keeps those glyphs inside the box.
        std::vector<qreal> inkTop, inkBottom;   // of the block down to each line
        for (int i = 0; i < layout.lineCount(); ++i) {
            QRectF ink;
            for (const QGlyphRun& run : layout.lineAt(i).glyphRuns()) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> at = run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g) {
                    const QRectF r = font.boundingRect(glyphs[g]);
                    if (!r.isEmpty())
                        ink |= r.translated(at[g]);
                }
            }
            const qreal lineTop = layout.lineAt(i).y(), lineBottom = bottoms[size_t(i)];
            const qreal t = ink.isNull() ? lineTop + 0.5 * (lineBottom - lineTop) : ink.top();
            const qreal b = ink.isNull() ? t : ink.bottom();
            inkTop.push_back(i ? std::min(inkTop.back(), t) : t);
            inkBottom.push_back(i ? std::max(inkBottom.back(), b) : b);
        }
        s.drawn = int(bottoms.size());
        while (s.drawn > 1 && inkBottom[size_t(s.drawn - 1)] - inkTop[size_t(s.drawn - 1)] > outer + 1e-6)
            --s.drawn;
        const qreal drawnLines = bottoms[size_t(s.drawn - 1)];
        if (it.valign == VAlign::Bottom)
            top = outer - drawnLines;
        else if (it.valign == VAlign::Center)
            top = (outer - drawnLines) / 2;
        else
            top = std::clamp<qreal>(outer - bottoms.front(), 0, 1);
        const qreal lowest = -inkTop[size_t(s.drawn - 1)], highest = outer - inkBottom[size_t(s.drawn - 1)];
        top = lowest <= highest ? std::clamp(top, lowest, highest) : lowest;
    }
    const qreal drawnHeight = bottoms[size_t(s.drawn - 1)], drawnWidth = widths[size_t(s.drawn - 1)];
    qreal x = 0;
    if (it.halign == HAlign::Right)
        x = box.width() - drawnWidth;
    else if (it.halign == HAlign::Center)
        x = (box.width() - drawnWidth) / 2;
    s.y = top - 1;
    s.bounds = QRectF(x, s.y, drawnWidth, drawnHeight);

    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        ShapedLine l;
        if (it.halign == HAlign::Right) {
            // A right-to-left line's trailing spaces sit on its left, outside its advance.
            qreal spaces = 0;
            if (it.rtl)
                if (const int n = trailingSpaces(text, line))
                    spaces = fm.horizontalAdvance(text.mid(line.textStart() + line.textLength() - n, n));
            l.x = box.width() - advance - spaces;
        } else if (it.halign == HAlign::Center) {
            l.x = (box.width() - advance) / 2;
        }
        l.runs = line.glyphRuns();
        l.textStart = line.textStart();
        l.textLength = line.textLength();
        if (i < s.drawn)
            for (const QGlyphRun& run : std::as_const(l.runs)) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> at = run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g) {
                    const QRectF r = font.boundingRect(glyphs[g]);
                    if (!r.isEmpty())
                        s.approxInk |= r.translated(at[g] + QPointF(l.x, s.y));
                }
            }
        s.lines.push_back(std::move(l));
    }
    return s;
}

double lineHeight(const Font& f)
{
    static TextShaper shaper;
    return shaper.lineHeight(f);
}

QString ClippedText::describe() const
{
    QStringList why;
    auto past = [&](double by, const char* side) {
        if (by > 0.05)
            why << u"glyphs %1 past the %2"_s.arg(by, 0, 'f', 1).arg(QLatin1String(side));
    };
    if (!glyphs.isNull()) {
        past(clip.top() - glyphs.top(), "top");
        past(glyphs.bottom() - clip.bottom(), "bottom");
        past(clip.left() - glyphs.left(), "left");
        past(glyphs.right() - clip.right(), "right");
    }
    if (linesDrawn < lines)
        why << u"%1 of %2 lines left out"_s.arg(lines - linesDrawn).arg(lines);
    if (boxHeight + 0.005 < lineHeight)
        why << u"box lower than its font's %1"_s.arg(lineHeight, 0, 'f', 1);
    return u"sheet %1 %2 @%3,%4 %5x%6: %7 \"%8\""_s.arg(sheet)
        .arg(name.isEmpty() ? u"-"_s : name)
        .arg(box.x(), 0, 'f', 1)
        .arg(box.y(), 0, 'f', 1)
        .arg(box.width(), 0, 'f', 1)
        .arg(box.height(), 0, 'f', 1)
        .arg(why.join(u", "_s), text);
}

bool drawnWhole(const Item& it, TextShaper& shaper)
{
    if (it.kind != Item::Text || it.text.isEmpty())
        return true;
    const QRectF inner = innerTextBox(it);
    const ShapedText& s = shaper.shape(it);
    if (s.drawn != int(s.lines.size()) || inner.height() + 2 + 0.005 < shaper.lineHeight(it.font))
        return false;
    const QRectF clip = s.clipRect(inner).adjusted(-0.05, -0.05, 0.05, 0.05);
    // The cached bounds are never smaller than the outlines: inside the box, the glyphs are.
    const QRectF approx = s.approxInk.translated(inner.topLeft());
    if (s.approxInk.isNull() || clip.contains(approx))
        return true;
    const QRectF ink = s.ink();
    return ink.isNull() || clip.contains(ink.translated(inner.topLeft()));
}

bool isFigure(const QString& text)
{
    // One figure a line (a month book's prices, one line per price).
    static const QRegularExpression figure(u"^\\s*[-+]?[0-9][0-9,.]*(\\s*\\n\\s*[-+]?[0-9][0-9,.]*)*\\s*$"_s);
    return figure.match(text).hasMatch();
}

bool fitText(Item& it, TextShaper& shaper)
{
    if (drawnWhole(it, shaper))
        return true;
    const double size = it.font.size;
    for (double pt = std::ceil(size * 2 - 1) / 2; pt >= kLeastFontSize - 1e-9; pt -= 0.5) {
        it.font.size = pt;
        if (drawnWhole(it, shaper))
            return true;
    }
    // A figure is never left cut: it goes on shrinking until it is drawn whole.
    if (isFigure(it.text))
        for (double pt = std::min(size, kLeastFontSize) - 0.25; pt >= kLeastFigureSize - 1e-9; pt -= 0.25) {
            it.font.size = pt;
            if (drawnWhole(it, shaper))
                return true;
        }
    it.font.size = std::min(size, kLeastFontSize);
    return false;
}

std::vector<ClippedText> clippedTexts(const Document& doc)
{
    std::vector<ClippedText> out;
    TextShaper shaper;   // as on a PDF page
    for (size_t i = 0; i < doc.sheets.size(); ++i)
        for (const Item& it : doc.sheets[i].items) {
            if (it.kind != Item::Text || it.text.isEmpty())
                continue;
            const QRectF inner = innerTextBox(it);
            const QRectF box = inner.adjusted(-2, -1, 2, 1);   // in the text's own frame
            const ShapedText& s = shaper.shape(it);
            const QRectF clip = s.clipRect(inner);
            QRectF ink = s.ink();
            if (!ink.isNull())
                ink.translate(inner.topLeft());
            const double line = shaper.lineHeight(it.font);
            const bool outside = !ink.isNull() && !clip.adjusted(-0.05, -0.05, 0.05, 0.05).contains(ink);
            const bool low = box.height() + 0.005 < line;
            const int lines = int(s.lines.size());
            if (!outside && !low && s.drawn == lines)
                continue;
            QTransform toSheet;
            if (it.rotation) {
                toSheet.translate(it.rect.center().x(), it.rect.center().y());
                toSheet.rotate(-it.rotation);
            }
            ClippedText c;
            c.sheet = int(i) + 1;
            c.name = it.name;
            c.text = it.text;
            c.box = it.rect;
            c.clip = toSheet.mapRect(clip);
            c.glyphs = ink.isNull() ? QRectF() : toSheet.mapRect(ink);
            c.boxHeight = box.height();
            c.lineHeight = line;
            c.lines = lines;
            c.linesDrawn = s.drawn;
            out.push_back(std::move(c));
        }
    return out;
}

} // namespace report
