#pragma once
// The execution chart: two bar series over the budget chapters (the opened credit and the
// expenditure), each bar at its own width and offset inside its chapter's slot, with marks on
// 20-pixel arrows above the bars, the titles, the legend and, on screen, a shallow depth.
//
// The marks stand on end, the two of a chapter leaning away from each other: none covers
// another or lies across another's arrow, all inside the area; every amount shows its
// centimes. The legend shows the colour the bars are drawn in.
//
// One drawing for the chart window and for the chart document: shapes() lays the chart out as
// plain shapes (rectangles, polygons, lines, texts) in the area's units (1/96 inch, as pixels on
// screen and report units on paper); paint() draws them with a QPainter. The document turns the
// same shapes into report items.
#include <QColor>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

class QFont;
class QPainter;

namespace budget {

// colorTchart: the colour of a point of series 1 (red) or 2 (yellow-green); black otherwise.
QColor seriesPointColour(int series);

struct ChartFont
{
    double size = 8; // points
    bool bold = false, italic = false, underline = false;
    QColor colour = Qt::black;
};

struct ChartSeries
{
    struct Point
    {
        double value = 0;
        QString label;  // series 1: the chapter code under the axis; series 2: the amount's text
        QColor colour;  // invalid: the series' colour
    };
    QString title;
    QColor colour;                // legend box, and points without their own colour
    double barWidth = 0.25;       // part of the chapter's slot
    double offset = 0.9;          // shift to the right, as a part of the bar's width
    bool marksShowLabel = false;  // marks show the point's label instead of its value
    QColor markFill = Qt::white;
    QColor markText = Qt::black;
    std::vector<Point> points;

    // The colour the legend shows: the bars' own when they all share one, else the series'.
    QColor legendColour() const;
};

class ExecutionChart
{
public:
    // The chart window's look and the chart document's.
    static ExecutionChart windowLook();
    static ExecutionChart documentLook();

    QString title;
    ChartFont titleFont;
    QString foot;
    ChartFont footFont;
    QString leftAxisTitle, bottomAxisTitle;
    ChartFont axisTitleFont;
    ChartFont axisLabelFont;
    ChartFont markFont;
    QColor background = Qt::white;
    QColor backWall = Qt::white;
    bool depth = false; // the shallow 3-D effect
    double zoom = 1;    // the plot's share of its room
    int legendBox = 15; // width of a legend colour box
    std::array<ChartSeries, 2> series;

    // Both series emptied (their looks kept).
    void clear();

    struct Shape
    {
        enum Kind { Rect, Polygon, Line, Text };
        Kind kind = Rect;
        QRectF rect;        // Rect, Text (for a turned text: its box on the page)
        QPolygonF polygon;  // Polygon
        QLineF line;        // Line
        QColor fill;        // invalid: none
        QColor pen;         // frame or line colour; invalid: none
        QString text;
        ChartFont font;
        int rotation = 0;   // 0 or 90 (counter-clockwise)
        QString role;       // "title", "foot", "legend", "axis", "label", "mark1", "mark2", "bar1", "bar2" ...
    };
    std::vector<Shape> shapes(const QRectF& area) const;
    void paint(QPainter& painter, const QRectF& area) const;

    // The typeface of the chart's texts (the program's sans-serif face, Arabic beside it).
    static QFont font(const ChartFont& f);
    // Text of a value mark: grouped, with two decimals.
    static QString valueText(double v);
};

} // namespace budget
