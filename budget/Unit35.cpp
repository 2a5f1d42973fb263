/*
 * Displays the execution chart that TForm34 fills, and prints it through a report whose chart
 * object is drawn by drawChart. TChart holds an ExecutionChart and paints it over the whole
 * widget. chartChanged only schedules a repaint, so callers fill the chart's series first. For
 * print, drawChart rebuilds the chart in its document look from the report's rows and turns each
 * of its shapes into a report item.
 */
#include "budget/Unit35.h"

#include "ui_Unit35.h"

#include "platform/media/Sounds.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Guarded.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

TForm35* Form35 = nullptr;

// Q_INIT_RESOURCE cannot be called inside a namespace, hence this file-level wrapper.
static void initChartResources()
{
    Q_INIT_RESOURCE(budget_execution);
}

namespace {

// The family is always Sans, and only size, style and colour come from the chart font.
report::Font reportFont(const budget::ChartFont& f)
{
    report::Font font;
    font.family = u"Sans"_s;
    font.size = f.size;
    font.bold = f.bold;
    font.italic = f.italic;
    font.underline = f.underline;
    font.color = f.colour;
    return font;
}

// The document's chart object drawn as the window draws its chart, in the document's look.
void drawChart(const report::Object& object, const report::Events::ChartRows& rows, std::vector<report::Item>& out)
{
    budget::ExecutionChart chart = budget::ExecutionChart::documentLook();
    // Point i of series s takes values[s][i] with label i. Series beyond the smaller of the two
    // counts are left empty.
    for (int i = 0; i < rows.labels.size(); ++i)
        for (size_t s = 0; s < chart.series.size() && s < rows.values.size(); ++s)
            chart.series[s].points.push_back({rows.values[s][size_t(i)], rows.labels[i], QColor()});
    for (const budget::ExecutionChart::Shape& shape : chart.shapes(object.geom)) {
        report::Item it;
        // Each item is named after the chart object and the shape's role, for example
        // "Chart1.<role>".
        it.name = object.name + u'.' + shape.role;
        switch (shape.kind) {
        case budget::ExecutionChart::Shape::Rect:
            it.kind = report::Item::Box;
            it.rect = shape.rect;
            it.fill = shape.fill;
            if (shape.pen.isValid()) {
                it.frame.sides = report::Frame::All;
                it.frame.color = shape.pen;
            }
            break;
        case budget::ExecutionChart::Shape::Line:
            it.kind = report::Item::Line;
            it.line = shape.line;
            // Normalizing keeps a positive width and height even when the line runs right to left
            // or upward.
            it.rect = QRectF(shape.line.p1(), shape.line.p2()).normalized();
            it.frame.sides = report::Frame::All;
            it.frame.color = shape.pen;
            break;
        case budget::ExecutionChart::Shape::Text:
            it.kind = report::Item::Text;
            it.rect = shape.rect;
            it.text = shape.text;
            it.font = reportFont(shape.font);
            it.halign = report::HAlign::Center;
            it.valign = report::VAlign::Center;
            it.wrap = false;
            it.rotation = shape.rotation;
            it.fill = shape.fill;
            if (shape.pen.isValid()) {
                it.frame.sides = report::Frame::All;
                it.frame.color = shape.pen;
            }
            break;
        case budget::ExecutionChart::Shape::Polygon:
            // continue skips the push_back below, so polygons produce no item.
            continue; // the document's look has no depth
        }
        out.push_back(std::move(it));
    }
}

} // namespace

TChart::TChart(QWidget* parent) : QWidget(parent)
{
    // The window's chart takes the palette's tooltip colour as its background.
    chart.background = QApplication::palette().color(QPalette::ToolTipBase);
}

void TChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    chart.paint(p, QRectF(rect()));
}

TForm35::TForm35(QWidget* parent)
    : ui::Form(parent), frxReport1([] {
          initChartResources();
          return u":/budget/Unit35_frxReport1.xml"_s;
      }()),
      form(std::make_unique<Ui::TForm35>())
{
    form->setupUi(this);
    setObjectName(u"Form35"_s);
    Chart1 = form->Chart1;
    BitBtn2 = form->BitBtn2;
    setFixedSize(1152, 521);
    // The report's Chart1 object is drawn through drawChart whenever the document is rendered.
    frxReport1.onDrawChart(u"Chart1"_s, &drawChart);
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TForm35::~TForm35() = default;

void TForm35::chartChanged()
{
    // Only schedules a repaint; TChart::paintEvent then draws the chart as it stands.
    Chart1->update();
}

void TForm35::FormActivate()
{
    media::PlayOpenSound();
}

void TForm35::FormClose()
{
    media::PlayCloseSound();
}

void TForm35::BitBtn2Click()
{
    frxReport1.showPreview();
}
