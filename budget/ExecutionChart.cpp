/*
 * Lays out and paints a bar chart of the chapters' credits and spending, one series each. shapes()
 * computes the whole picture as a list of Shape records in drawing order: background, title, foot,
 * walls, grid, bars, marks, chapter labels and legend. paint() only replays that list on a
 * QPainter. Text is measured on one fixed image, so the layout does not depend on the device that
 * draws it. windowLook and documentLook are two preset styles, clear() empties the points and
 * keeps the style, and series[0]'s points give the chapter labels.
 */
#include "budget/ExecutionChart.h"

#include "platform/text/Numbers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace budget {

namespace {

constexpr double kArrow = 20; // length of a mark's arrow
constexpr double kDepth = 8;  // the back wall's shift when the chart shows depth

const QImage& measureDevice()
{
    // The image is built once, on the first call. Measuring against it rather than a screen or
    // printer gives the same sizes everywhere.
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(3780); // 96 dpi: one unit a pixel
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return device;
}

QSizeF textSize(const ChartFont& f, const QString& text)
{
    const QFontMetricsF m(ExecutionChart::font(f), &measureDevice());
    // A text's box is its rounded-up advance plus 8 across and its height plus 4 down.
    return {std::ceil(m.horizontalAdvance(text)) + 8, std::ceil(m.height()) + 4};
}

// Aims at about five steps, rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. Example: range
// 1234 gives raw 246.8 and power 100, so the step is 250.
double niceStep(double range)
{
    if (range <= 0)
        return 1;
    const double raw = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

// These helpers fill only the fields their kind uses. A default QColor is invalid, which paint()
// draws as no brush or no pen.
ExecutionChart::Shape text(const QRectF& r, const QString& s, const ChartFont& f, const QString& role,
                           const QColor& fill = {}, const QColor& pen = {})
{
    ExecutionChart::Shape t;
    t.kind = ExecutionChart::Shape::Text;
    t.rect = r;
    t.text = s;
    t.font = f;
    t.role = role;
    t.fill = fill;
    t.pen = pen;
    return t;
}

ExecutionChart::Shape rect(const QRectF& r, const QColor& fill, const QColor& pen, const QString& role)
{
    ExecutionChart::Shape s;
    s.kind = ExecutionChart::Shape::Rect;
    s.rect = r;
    s.fill = fill;
    s.pen = pen;
    s.role = role;
    return s;
}

ExecutionChart::Shape polygon(const QPolygonF& p, const QColor& fill, const QColor& pen, const QString& role)
{
    ExecutionChart::Shape s;
    s.kind = ExecutionChart::Shape::Polygon;
    s.polygon = p;
    s.fill = fill;
    s.pen = pen;
    s.role = role;
    return s;
}

ExecutionChart::Shape line(const QLineF& l, const QColor& pen, const QString& role)
{
    ExecutionChart::Shape s;
    s.kind = ExecutionChart::Shape::Line;
    s.line = l;
    s.pen = pen;
    s.role = role;
    return s;
}

} // namespace

QColor seriesPointColour(int series)
{
    // Series are numbered from 1, and any other number gets black.
    switch (series) {
    case 1: return QColor(255, 0, 0);
    case 2: return QColor(205, 235, 0);
    default: return QColor(0, 0, 0);
    }
}

ExecutionChart ExecutionChart::windowLook()
{
    ExecutionChart c;
    c.title = u"تنفيــــــــــذ ميزانيـــــــــة التسييـــــــــــر"_s;
    c.titleFont = {13, false, false, true, QColor(0, 0, 255)};
    c.foot = u"أبـــواب الميزانيــــة"_s;
    c.footFont = {11, false, false, false, QColor(255, 0, 0)};
    c.axisTitleFont = {9, false, false, false, Qt::black};
    c.axisLabelFont = {8, false, false, false, Qt::black};
    c.markFont = {7, false, false, false, Qt::black};
    c.background = QColor(255, 255, 225);
    c.backWall = Qt::white;
    c.depth = true;
    // A zoom strictly between 0 and 1 shrinks the plot about its centre. 1 leaves it whole.
    c.zoom = 0.98;
    c.legendBox = 15;
    ChartSeries& credit = c.series[0];
    credit.title = u"الإعتمادات المفتوحة"_s;
    credit.colour = QColor(255, 0, 0);
    credit.barWidth = 0.25;
    credit.offset = 0.90;
    ChartSeries& spent = c.series[1];
    spent.title = u"النفقات"_s;
    spent.colour = QColor(0, 128, 0);
    spent.barWidth = 0.30;
    spent.offset = 0.40;
    // The spending marks show the chapter label instead of the value.
    spent.marksShowLabel = true;
    spent.markFill = QColor(221, 255, 221);
    return c;
}

ExecutionChart ExecutionChart::documentLook()
{
    ExecutionChart c;
    c.title = u"حوصلة تنفيذ الميزانية"_s;
    c.titleFont = {14, true, true, true, QColor(0, 0, 255)};
    c.bottomAxisTitle = u"أبواب الميزانية"_s;
    c.axisTitleFont = {10, false, false, false, QColor(128, 0, 0)};
    c.axisLabelFont = {8, true, false, false, Qt::black};
    c.markFont = {7, false, false, false, Qt::black};
    c.background = Qt::white;
    c.backWall = Qt::white;
    c.depth = false;
    c.zoom = 1;
    ChartSeries& credit = c.series[0];
    credit.title = u"الإعتمادات المفتوحة "_s;
    credit.colour = QColor(255, 0, 0);
    credit.barWidth = 0.25;
    credit.offset = 0.90;
    credit.markText = QColor(255, 0, 0);
    ChartSeries& spent = c.series[1];
    spent.title = u"النفقات"_s;
    spent.colour = QColor(170, 255, 170);
    spent.barWidth = 0.30;
    spent.offset = 0.40;
    spent.markText = QColor(0, 128, 0);
    return c;
}

QColor ChartSeries::legendColour() const
{
    // The legend box takes the series colour, unless every point carries the same valid colour of
    // its own.
    if (points.empty() || !points.front().colour.isValid())
        return colour;
    for (const Point& p : points)
        if (p.colour != points.front().colour)
            return colour;
    return points.front().colour;
}

void ExecutionChart::clear()
{
    // Only the points go; titles, fonts and colours stay for the next fill.
    for (ChartSeries& s : series)
        s.points.clear();
}

QFont ExecutionChart::font(const ChartFont& f)
{
    QFont font;
    font.setFamilies({u"DejaVu Sans"_s, u"Noto Naskh Arabic"_s});
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

QString ExecutionChart::valueText(double v)
{
    return text::formatFloat(u"#,##0.00"_s, v);
}

std::vector<ExecutionChart::Shape> ExecutionChart::shapes(const QRectF& area) const
{
    std::vector<Shape> out;
    out.push_back(rect(area, background, {}, u"background"_s));
    // The layout works inside a 6-unit margin. Title and foot take their heights off the top and
    // bottom.
    const QRectF r = area.adjusted(6, 6, -6, -6);
    double top = r.top(), bottom = r.bottom();
    if (!title.isEmpty()) {
        const double h = textSize(titleFont, title).height();
        out.push_back(text(QRectF(r.left(), top, r.width(), h), title, titleFont, u"title"_s));
        top += h + 4;
    }
    if (!foot.isEmpty()) {
        const double h = textSize(footFont, foot).height();
        out.push_back(text(QRectF(r.left(), bottom - h, r.width(), h), foot, footFont, u"foot"_s));
        bottom -= h + 4;
    }
    double bottomTitleTop = bottom;
    if (!bottomAxisTitle.isEmpty()) {
        const double h = textSize(axisTitleFont, bottomAxisTitle).height();
        // bottomTitleTop remembers where the axis title goes. It is drawn after the labels, below
        // them.
        bottomTitleTop = bottom - h;
        bottom -= h + 2;
    }
    // The legend on the right.
    double legendWidth = 0;
    // The width is the widest title plus the box plus 14. It stays 0 when no series has a title,
    // and then there is no legend and the plot reaches the right margin.
    for (const ChartSeries& s : series)
        if (!s.title.isEmpty())
            legendWidth = std::max(legendWidth, textSize(axisLabelFont, s.title).width() + legendBox + 14);

    // The chapter labels on one line, or on two staggered lines when they would touch.
    const double labelHeight = textSize(axisLabelFont, u"0"_s).height();
    double widestLabel = 0;
    for (const ChartSeries::Point& p : series[0].points)
        widestLabel = std::max(widestLabel, textSize(axisLabelFont, p.label).width());
    const size_t labelCount = series[0].points.size();
    // Example: width 600, legend 100, 20 labels gives (600−100−8)/20×0.9 ≈ 22.1. A label 30 wide
    // then puts odd-numbered labels on a second row.
    const bool staggered =
        labelCount > 1 && widestLabel + 4 > (r.width() - legendWidth - 8) / double(labelCount) * 0.9;
    bottom -= labelHeight * (staggered ? 2 : 1) + 4;

    // The value axis: from the lowest to the highest value, 0 included.
    double low = 0, high = 0;
    size_t points = 0;
    for (const ChartSeries& s : series) {
        points = std::max(points, s.points.size());
        for (const ChartSeries::Point& p : s.points) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
    }
    // When every value is zero the axis runs from 0 to 1, which keeps yOf from dividing by zero.
    if (high <= low)
        high = low + 1;
    const double step = niceStep(high - low);
    // The small epsilon stops a value already on a step from being pushed one step out. Example:
    // values 0 to 1234 with step 250 give an axis from 0 to 1250.
    low = std::floor(low / step + 1e-9) * step;
    high = std::ceil(high / step - 1e-9) * step;
    std::vector<std::pair<double, QString>> ticks;
    double tickWidth = 0;
    // Going up to high + step/2 keeps the last tick despite rounding error. A value within
    // step/1000 of zero prints as 0.
    for (double v = low; v <= high + step / 2; v += step) {
        const QString t = text::formatFloat(u"#,##0"_s, std::abs(v) < step / 1000 ? 0.0 : v);
        ticks.emplace_back(v, t);
        tickWidth = std::max(tickWidth, textSize(axisLabelFont, t).width());
    }
    double left = r.left();
    if (!leftAxisTitle.isEmpty()) {
        const QSizeF s = textSize(axisTitleFont, leftAxisTitle);
        Shape t = text(QRectF(left, top, s.height(), bottom - top), leftAxisTitle, axisTitleFont, u"axis"_s);
        t.rotation = 90;
        out.push_back(t);
        left += s.height() + 2;
    }
    // The plot starts after the rotated axis title and the widest tick text.
    left += tickWidth + 2;

    // The plot's width leaves room for the legend and an 8-unit gap.
    QRectF plot(left, top, r.right() - (legendWidth > 0 ? legendWidth + 8 : 0) - left, bottom - top);
    if (zoom > 0 && zoom < 1) {
        const QPointF c = plot.center();
        plot.setSize(plot.size() * zoom);
        plot.moveCenter(c);
    }
    const double d = depth ? kDepth : 0;
    // Example: a plot at (0,0) sized 400×300 with depth gives a front face at (0,8) sized 392×292,
    // and a back wall at (8,0).
    const QRectF front = plot.adjusted(0, d, -d, 0);
    const QRectF back = front.translated(d, -d);
    // A mark stands on end above its bar, read from the bottom up: as narrow as a line of text,
    // so that the marks of twenty chapters stand side by side. The values' scale leaves room
    // for the marks under the plot's top, first for the one over the highest bar.
    const auto markText = [](const ChartSeries& ser, const ChartSeries::Point& p) {
        return ser.marksShowLabel ? p.label : valueText(p.value);
    };
    // highestValue starts at low, so the last point with the greatest value decides the first room
    // left for marks.
    double highestMark = 0, highestValue = low;
    for (const ChartSeries& ser : series)
        for (const ChartSeries::Point& p : ser.points)
            if (p.value >= highestValue) {
                highestValue = p.value;
                highestMark = textSize(markFont, markText(ser, p)).width();
            }
    double markRoom = kArrow + highestMark + 4;
    double usable = std::max(1.0, front.height() - markRoom);
    // The value low sits on the front's bottom and high sits usable units above it, so the top
    // markRoom stays free for marks.
    auto yOf = [&](double v) { return front.bottom() - (v - low) / (high - low) * usable; };

    // Walls, grid and value axis.
    if (depth) {
        out.push_back(polygon(QPolygonF({front.bottomLeft(), back.bottomLeft(), back.bottomRight(), front.bottomRight()}),
                              QColor(224, 224, 224), QColor(128, 128, 128), u"floor"_s));
        out.push_back(polygon(QPolygonF({front.topLeft(), back.topLeft(), back.bottomLeft(), front.bottomLeft()}),
                              QColor(236, 236, 236), QColor(128, 128, 128), u"wall"_s));
    }
    // The back wall, the grid and the ticks go here once the marks have settled the scale.
    const size_t wallsEnd = out.size();

    // Bars, then their marks above them, then the chapter labels.
    const double slot = points ? front.width() / double(points) : front.width();
    const double barDepth = d / 2;
    struct Mark
    {
        double x, top;
        QString text;
        const ChartSeries* series;
        int index;
        QRectF box;   // where its text goes
    };
    // Marks keep left of the legend.
    const double markRight = legendWidth > 0 ? r.right() - legendWidth - 4 : area.right();
    // A bar's left edge and width: the series' share of its chapter's slot.
    const auto barSpan = [&](const ChartSeries& ser, size_t i) {
        const double centre = front.left() + slot * (double(i) + 0.5);
        const double w = ser.barWidth * slot;
        // Example: slot 40 gives the credit bar width 10 and a left edge at centre−5+9 = centre+4.
        // The spending bar gets width 12 and a left edge at centre−6+4.8 = centre−1.2.
        return std::pair{centre - w / 2 + ser.offset * w, w};
    };
    // Each mark sits on its 20-pixel arrow above its bar. The two marks of a chapter lean away
    // from each other (the left one ends where the right one begins, halfway between their
    // arrows), so that neither covers the other nor the other's arrow. A mark that would still
    // cover one already placed goes up until it covers none; the marks stay inside the area:
    // one that would leave it makes the bars lower.
    const auto placeMarks = [&](std::vector<Mark>& marks) {
        std::vector<QRectF> placed;
        double highest = front.top();
        for (size_t k = 0; k < marks.size(); ++k) {
            Mark& m = marks[k];
            ChartFont f = markFont;
            f.colour = m.series->markText;
            const QSizeF lying = textSize(f, m.text);
            // Width and height are swapped because the text stands on end.
            const QSizeF size(lying.height(), lying.width());
            double x = m.x - size.width() / 2;
            // Two marks pair when they are neighbours in x order, come from different series, and
            // their arrows are closer than the mark's width.
            const bool pairedRight = k + 1 < marks.size() && marks[k + 1].index != m.index &&
                                     marks[k + 1].x - m.x < size.width();
            const bool pairedLeft = k > 0 && marks[k - 1].index != m.index && m.x - marks[k - 1].x < size.width();
            if (pairedRight)
                x = std::min(x, (m.x + marks[k + 1].x) / 2 - 0.5 - size.width());
            else if (pairedLeft)
                x = std::max(x, (m.x + marks[k - 1].x) / 2 + 0.5);
            // Clamped between the area's left edge and the legend's side.
            x = std::clamp(x, area.left(), markRight - size.width());
            QRectF box(x, m.top - kArrow - size.height(), size.width(), size.height());
            const auto covers = [&](const QRectF& b) {
                for (const QRectF& other : placed)
                    if (b.adjusted(-1, -1, 1, 1).intersects(other))
                        return true;
                return false;
            };
            // A box steps up by its height plus 2 until it clears every earlier box by at least 1
            // unit.
            while (covers(box))
                box.translate(0, -(size.height() + 2));
            placed.push_back(box);
            m.box = box;
            highest = std::min(highest, box.top());
        }
        // Seeded with front.top(), so a result below that means no mark rose above the front.
        return highest;
    };
    std::vector<Mark> marks;
    // At most four passes. Each time the marks rise above the front by `over`, markRoom grows by
    // that amount, which lowers the scale and the bars, and the marks are placed again. After the
    // fourth pass they may still rise above it.
    for (int pass = 0; pass < 4; ++pass) {
        marks.clear();
        for (size_t s = 0; s < series.size(); ++s) {
            const ChartSeries& ser = series[s];
            for (size_t i = 0; i < ser.points.size(); ++i) {
                const ChartSeries::Point& p = ser.points[i];
                const auto [x, w] = barSpan(ser, i);
                // The arrow stands at the bar's centre, moved over by half the bar's depth. It
                // starts at the bar's top face, or at the zero line when the value is negative.
                marks.push_back({x + w / 2 + barDepth / 2, std::min(yOf(0), yOf(p.value)) - barDepth,
                                 markText(ser, p), &ser, int(s), {}});
            }
        }
        // Sorting by x makes neighbours in the vector neighbours on the chart, which the pairing
        // tests need.
        std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.x < b.x; });
        const double over = front.top() - placeMarks(marks);
        if (over <= 0.5 || usable <= 1)
            break;
        markRoom += over;
        usable = std::max(1.0, front.height() - markRoom);
    }
    std::vector<Shape> grid;
    grid.push_back(rect(back, backWall, QColor(128, 128, 128), u"backWall"_s));
    for (const auto& [v, t] : ticks) {
        const double y = yOf(v);
        // Grid lines are raised by d so they lie on the back wall.
        grid.push_back(line(QLineF(back.left(), y - d, back.right(), y - d), QColor(200, 200, 200), u"grid"_s));
        const QSizeF s = textSize(axisLabelFont, t);
        // Tick texts end 2 units left of the front face, centred on their value.
        grid.push_back(text(QRectF(front.left() - s.width() - 2, y - s.height() / 2, s.width(), s.height()), t,
                            axisLabelFont, u"tick"_s));
    }
    out.insert(out.begin() + std::ptrdiff_t(wallsEnd), grid.begin(), grid.end());
    for (size_t s = 0; s < series.size(); ++s) {
        const ChartSeries& ser = series[s];
        for (size_t i = 0; i < ser.points.size(); ++i) {
            const ChartSeries::Point& p = ser.points[i];
            const auto [x, w] = barSpan(ser, i);
            const double y0 = yOf(0), y1 = yOf(p.value);
            // A bar spans from the zero line to its value, so negative values hang below zero.
            const QRectF bar(x, std::min(y0, y1), w, std::abs(y1 - y0));
            const QColor colour = p.colour.isValid() ? p.colour : ser.colour;
            const QString role = u"bar"_s + QString::number(s + 1);
            // With depth, the side and top faces are drawn before the front, so the front's
            // rectangle covers their seam.
            if (barDepth > 0) {
                out.push_back(polygon(QPolygonF({bar.topRight(), bar.topRight() + QPointF(barDepth, -barDepth),
                                                 bar.bottomRight() + QPointF(barDepth, -barDepth), bar.bottomRight()}),
                                      colour.darker(140), colour.darker(180), role));
                out.push_back(polygon(QPolygonF({bar.topLeft(), bar.topLeft() + QPointF(barDepth, -barDepth),
                                                 bar.topRight() + QPointF(barDepth, -barDepth), bar.topRight()}),
                                      colour.lighter(120), colour.darker(180), role));
            }
            out.push_back(rect(bar, colour, colour.darker(180), role));
        }
    }
    for (const Mark& m : marks) {
        const QString role = u"mark"_s + QString::number(m.index + 1);
        // The arrow runs from the bar's top up to the bottom of its mark's box.
        out.push_back(line(QLineF(m.x, m.top, m.x, m.box.bottom()), QColor(96, 96, 96), role + u"arrow"_s));
        ChartFont f = markFont;
        f.colour = m.series->markText;
        Shape mark = text(m.box, m.text, f, role, m.series->markFill, QColor(128, 128, 128));
        mark.rotation = 90;
        out.push_back(mark);
    }
    for (size_t i = 0; i < series[0].points.size(); ++i) {
        const QString& label = series[0].points[i].label;
        const double centre = front.left() + slot * (double(i) + 0.5);
        const double w = std::max(slot, textSize(axisLabelFont, label).width());
        // Labels come from series[0] only. Each is centred on its slot and widened to its text.
        // When staggered, odd indices drop one row.
        const double y = front.bottom() + 4 + (staggered && i % 2 ? labelHeight : 0);
        out.push_back(text(QRectF(centre - w / 2, y, w, labelHeight), label, axisLabelFont, u"label"_s));
    }
    if (!bottomAxisTitle.isEmpty())
        out.push_back(text(QRectF(front.left(), bottomTitleTop, front.width(), textSize(axisTitleFont, bottomAxisTitle).height()),
                           bottomAxisTitle, axisTitleFont, u"axis"_s));

    // Legend: a colour box to the right of each series' title.
    if (legendWidth > 0) {
        const double rowHeight = textSize(axisLabelFont, u"0"_s).height();
        int rows = 0;
        for (const ChartSeries& s : series)
            rows += !s.title.isEmpty();
        // The legend's frame lines up with the plot's top and is 8 taller than its rows.
        const QRectF box(r.right() - legendWidth, plot.top(), legendWidth, rowHeight * rows + 8);
        out.push_back(rect(box, Qt::white, QColor(128, 128, 128), u"legendFrame"_s));
        double y = box.top() + 4;
        for (const ChartSeries& s : series) {
            if (s.title.isEmpty())
                continue;
            // The colour box, 10 high, sits at the right end of its row, centred on the row's
            // height.
            out.push_back(rect(QRectF(box.right() - 4 - legendBox, y + (rowHeight - 10) / 2, legendBox, 10),
                               s.legendColour(), Qt::black, u"legendBox"_s));
            out.push_back(text(QRectF(box.left() + 2, y, box.width() - legendBox - 8, rowHeight), s.title,
                               axisLabelFont, u"legend"_s));
            y += rowHeight;
        }
    }
    return out;
}

void ExecutionChart::paint(QPainter& p, const QRectF& area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Shape& s : shapes(area)) {
        // An invalid colour means no pen or no brush for this shape.
        p.setPen(s.pen.isValid() ? QPen(s.pen) : QPen(Qt::NoPen));
        p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        switch (s.kind) {
        case Shape::Rect:
            p.drawRect(s.rect);
            break;
        case Shape::Polygon:
            p.drawPolygon(s.polygon);
            break;
        case Shape::Line:
            p.drawLine(s.line);
            break;
        case Shape::Text: {
            // Only texts with a fill or pen, such as the marks, get a framed box.
            if (s.fill.isValid() || s.pen.isValid())
                p.drawRect(s.rect);
            p.save();
            p.setFont(font(s.font));
            p.setPen(s.font.colour);
            QRectF box = s.rect;
            // The text is turned counter-clockwise about the box's centre, in a box of swapped
            // sides, so it reads from the bottom up.
            if (s.rotation) {
                p.translate(s.rect.center());
                p.rotate(-s.rotation);
                box = QRectF(-s.rect.height() / 2, -s.rect.width() / 2, s.rect.height(), s.rect.width());
            }
            QTextOption o(Qt::AlignCenter);
            o.setWrapMode(QTextOption::NoWrap);
            p.drawText(box, s.text, o);
            p.restore();
            break;
        }
        }
    }
    // Restores the caller's pen, brush and render hints.
    p.restore();
}

} // namespace budget
