#include "platform/report/Render.h"

#include "platform/report/TextShaper.h"
#include "platform/sys/Files.h"
#include "platform/text/Error.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextOption>
#include <QVarLengthArray>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace report {

namespace {

QStringList families(const QString& family)
{
    if (family == u"Naskh")
        return { u"Noto Naskh Arabic"_s, u"DejaVu Sans"_s };
    if (family == u"Sans")
        return { u"DejaVu Sans"_s, u"Noto Naskh Arabic"_s };
    if (family == u"Serif")
        return { u"DejaVu Serif"_s, u"Noto Naskh Arabic"_s };
    return { family, u"Noto Naskh Arabic"_s, u"DejaVu Sans"_s };
}

int alignFlags(HAlign h, VAlign v)
{
    int f = Qt::AlignAbsolute;
    switch (h) {
    case HAlign::Left: f |= Qt::AlignLeft; break;
    case HAlign::Right: f |= Qt::AlignRight; break;
    case HAlign::Center: f |= Qt::AlignHCenter; break;
    case HAlign::Justify: f |= Qt::AlignJustify; break;
    }
    switch (v) {
    case VAlign::Top: f |= Qt::AlignTop; break;
    case VAlign::Center: f |= Qt::AlignVCenter; break;
    case VAlign::Bottom: f |= Qt::AlignBottom; break;
    }
    return f;
}

QPen framePen(const Frame& fr)
{
    QPen pen(fr.color, fr.width);
    pen.setCapStyle(Qt::FlatCap);
    if (fr.style == FrameStyle::Dot)
        pen.setStyle(Qt::DotLine);
    else if (fr.style == FrameStyle::Dash)
        pen.setStyle(Qt::DashLine);
    return pen;
}

void paintFrame(QPainter& p, const QRectF& r, const Frame& fr)
{
    if (!fr.sides)
        return;
    p.setBrush(Qt::NoBrush);
    p.setPen(framePen(fr));
    if (fr.sides == Frame::All && fr.radius > 0) {
        p.drawRoundedRect(r, fr.radius, fr.radius);
        return;
    }
    // The sides as one stroke of separate lines: one path in a PDF instead of four.
    QVarLengthArray<QLineF, 8> lines;
    auto sides = [&](const QRectF& q) {
        if (fr.sides & Frame::Left) lines.append(QLineF(q.topLeft(), q.bottomLeft()));
        if (fr.sides & Frame::Right) lines.append(QLineF(q.topRight(), q.bottomRight()));
        if (fr.sides & Frame::Top) lines.append(QLineF(q.topLeft(), q.topRight()));
        if (fr.sides & Frame::Bottom) lines.append(QLineF(q.bottomLeft(), q.bottomRight()));
    };
    sides(r);
    if (fr.style == FrameStyle::Double) {
        const double d = fr.width * 2 + 1;
        sides(r.adjusted(d, d, -d, -d));
    }
    p.drawLines(lines.constData(), int(lines.size()));
}

void paintBox(QPainter& p, const Item& it)
{
    const QRectF& r = it.rect;
    if (it.frame.shadow > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(it.frame.shadowColor);
        p.drawRect(r.translated(it.frame.shadow, it.frame.shadow));
    }
    if (it.fill.isValid() || it.frame.shadow > 0) {
        QBrush brush(it.fill.isValid() ? it.fill : QColor(Qt::white));
        if (it.gradientEnd.isValid()) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, it.fill.isValid() ? it.fill : QColor(Qt::white));
            g.setColorAt(1, it.gradientEnd);
            brush = QBrush(g);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        if (it.frame.radius > 0)
            p.drawRoundedRect(r, it.frame.radius, it.frame.radius);
        else
            p.drawRect(r);
    }
    paintFrame(p, r, it.frame);
}

// Sets a pen of the text's colour unless the painter already has one: text takes only the
// colour of the pen, and every pen change costs a graphics state in a PDF.
void usePenColour(QPainter& p, const QColor& c)
{
    const QPen& pen = p.pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern || pen.color() != c)
        p.setPen(c);
}

// Draws a text from its shaped lines: whole lines only, and a clip to its box only where some
// glyph would leave it.
void paintText(QPainter& p, const Item& it, TextShaper& shaper)
{
    if (it.text.isEmpty())
        return;
    usePenColour(p, it.font.color);
    const QRectF r = innerTextBox(it);
    if (it.rotation) {
        // A quarter turn: draw in a rectangle with width and height exchanged.
        p.save();
        p.translate(it.rect.center());
        p.rotate(-it.rotation);
    }
    const ShapedText& s = shaper.shape(it);
    const QRectF clip = s.clipRect(r);
    const QRectF ink = s.approxInk.translated(r.topLeft());
    const bool cut = s.plain || (!ink.isNull() && !clip.contains(ink));   // Qt places plain lines itself
    if (cut) {
        p.save();
        p.setClipRect(clip);
    }
    if (s.plain) {
        // Qt lays out and draws the lines itself, in the height of the lines to draw.
        p.save();
        p.setFont(shaper.font(it.font));
        QTextOption opt(Qt::Alignment(alignFlags(it.halign, VAlign::Top)));
        opt.setTextDirection(it.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        opt.setWrapMode(it.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        p.drawText(QRectF(r.x(), r.y() + s.bounds.y(), r.width(), s.bounds.height()), drawnText(it), opt);
        p.restore();
    } else {
        // Line origins on Qt's 1/64 grid, cut towards zero as the text engine does.
        auto grid = [](double v) { return std::trunc(v * 64) / 64; };
        for (int i = 0; i < s.drawn; ++i) {
            const ShapedLine& l = s.lines[size_t(i)];
            const QPointF at(grid(r.x() + l.x), grid(r.y() + s.y));
            for (const QGlyphRun& run : l.runs)
                p.drawGlyphRun(at, run);
        }
    }
    if (cut)
        p.restore();
    if (it.rotation)
        p.restore();
}

void paintImage(QPainter& p, const Item& it)
{
    if (it.image.isNull())
        return;
    QRectF r = it.rect;
    if (it.keepAspect) {
        const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
    }
    p.drawImage(r, it.image);
}

QPageLayout layoutOf(const Sheet& s)
{
    const QSizeF portrait(std::min(s.widthMm, s.heightMm), std::max(s.widthMm, s.heightMm));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintItems(QPainter& p, const Sheet& s, TextShaper& shaper)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Item& it : s.items) {
        switch (it.kind) {
        case Item::Box:
            paintBox(p, it);
            break;
        case Item::Text:
            if (it.fill.isValid() || it.frame.sides || it.frame.shadow > 0)
                paintBox(p, it);
            paintText(p, it, shaper);
            break;
        case Item::Line:
            p.setPen(framePen(it.frame));
            p.drawLine(it.line);
            break;
        case Item::Image:
            paintImage(p, it);
            paintFrame(p, it.rect, it.frame);
            break;
        }
    }
}

void drawAll(const Document& doc, QPagedPaintDevice& device, bool setLayouts)
{
    QPainter p;
    std::optional<TextShaper> shaper;   // one per document: its texts are shaped once
    for (size_t i = 0; i < doc.sheets.size(); ++i) {
        const Sheet& s = doc.sheets[i];
        if (setLayouts)
            device.setPageLayout(layoutOf(s));
        if (i == 0) {
            if (!p.begin(&device))
                throw text::Error(u"تعذر بدء الطباعة"_s, text::Error::Kind::File);
        } else {
            device.newPage();
        }
        const double dpi = device.logicalDpiX();
        if (!shaper)
            shaper.emplace(&device);
        p.resetTransform();
        p.scale(dpi / 96.0, device.logicalDpiY() / 96.0);
        paintItems(p, s, *shaper);
    }
    if (p.isActive())
        p.end();
}

} // namespace

QFont makeFont(const Font& f, double deviceDpi)
{
    QFont font;
    font.setFamilies(families(f.family));
    // Point sizes resolve against the device; the painter is scaled to 1/96 inch.
    font.setPointSizeF(f.size * 96.0 / deviceDpi);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintSheet(QPainter& p, const Sheet& s, double)
{
    TextShaper shaper(p.device());
    paintItems(p, s, shaper);
}

void writePdf(const Document& doc, const QString& path)
{
    // Drawn whole in memory, then written beside the target and put in its place: a full disk
    // or a failed write is reported and leaves no empty or partial file under its name.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&buffer);
        w.setResolution(600);
        w.setCreator(u"Qasrel"_s);
        w.setTitle(doc.name);
        if (doc.sheets.empty()) {
            w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter p(&w);
        } else {
            w.setPageLayout(layoutOf(doc.sheets.front()));
            drawAll(doc, w, true);
        }
    }
    sys::writeFile(path, bytes);
}

void printDocument(const Document& doc, QPagedPaintDevice& device)
{
    drawAll(doc, device, true);
}

} // namespace report
