#include "platform/report/Render.h"

#include "platform/text/Error.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextOption>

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

const QImage& measureDevice()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(3780);   // 96 dpi
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return img;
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
    auto sides = [&](const QRectF& q) {
        if (fr.sides & Frame::Left) p.drawLine(q.topLeft(), q.bottomLeft());
        if (fr.sides & Frame::Right) p.drawLine(q.topRight(), q.bottomRight());
        if (fr.sides & Frame::Top) p.drawLine(q.topLeft(), q.topRight());
        if (fr.sides & Frame::Bottom) p.drawLine(q.bottomLeft(), q.bottomRight());
    };
    sides(r);
    if (fr.style == FrameStyle::Double) {
        const double d = fr.width * 2 + 1;
        sides(r.adjusted(d, d, -d, -d));
    }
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

void paintText(QPainter& p, const Item& it, double dpi)
{
    QFont f = makeFont(it.font, dpi);
    p.setFont(f);
    p.setPen(it.font.color);
    QTextOption opt(Qt::Alignment(alignFlags(it.halign, it.valign)));
    opt.setTextDirection(it.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    opt.setWrapMode(it.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    QRectF r = it.rect.adjusted(2, 1, -2, -1);
    p.save();
    if (it.rotation) {
        // A quarter turn: draw in a rectangle with width and height exchanged.
        const QPointF c = it.rect.center();
        p.translate(c);
        p.rotate(-it.rotation);
        if (it.rotation == 90 || it.rotation == 270)
            r = QRectF(-it.rect.height() / 2, -it.rect.width() / 2, it.rect.height(), it.rect.width()).adjusted(2, 1, -2, -1);
        else
            r.translate(-c);
    }
    p.setClipRect(r.adjusted(-2, -1, 2, 1));
    p.drawText(r, it.text, opt);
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

void drawAll(const Document& doc, QPagedPaintDevice& device, bool setLayouts)
{
    QPainter p;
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
        p.resetTransform();
        p.scale(dpi / 96.0, device.logicalDpiY() / 96.0);
        paintSheet(p, s, dpi);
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

double textHeight(const QString& text, const Font& f, double width, bool wrap)
{
    const QFontMetricsF fm(makeFont(f), &measureDevice());
    if (text.isEmpty())
        return 0;
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    return fm.boundingRect(QRectF(0, 0, std::max(1.0, width - 4), 1e6), flags, text).height() + 2;
}

void paintSheet(QPainter& p, const Sheet& s, double deviceDpi)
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
            paintText(p, it, deviceDpi);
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

void writePdf(const Document& doc, const QString& path)
{
    QPdfWriter w(path);
    w.setResolution(600);
    w.setCreator(u"Qasrel"_s);
    w.setTitle(doc.name);
    if (doc.sheets.empty()) {
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&w);
        return;
    }
    w.setPageLayout(layoutOf(doc.sheets.front()));
    drawAll(doc, w, true);
}

void printDocument(const Document& doc, QPagedPaintDevice& device)
{
    drawAll(doc, device, true);
}

} // namespace report
