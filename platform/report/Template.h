#pragma once
// The template model: pages of bands of objects, as read from our XML format.
// Geometry of objects and bands is in 1/96 inch; paper and margins in millimetres.
// A window keeps its Template for the whole run, so texts and switches set from code
// stay until code changes them or resets them (resetCodeFilled in Report).
#include "platform/report/Expression.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace report {

enum class HAlign { Right, Left, Center, Justify };
enum class VAlign { Top, Center, Bottom };
enum class FrameStyle { Solid, Double, Dot, Dash };
enum class ObjectKind { Text, Picture, Line, Shape, Table, CharBoxes, Chart, SubReport };
enum class BandKind {
    ReportTitle, PageHeader, ColumnHeader, Header, MasterData, DetailData, Footer,
    ColumnFooter, ReportSummary, PageFooter, Overlay
};

struct Font
{
    QString family = QStringLiteral("Naskh");   // Naskh, Sans, Serif or a family installed on the machine
    double size = 10;                           // points
    bool bold = false, italic = false, underline = false;
    QColor color = Qt::black;
};

struct Frame
{
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
    int sides = 0;
    FrameStyle style = FrameStyle::Solid;
    double width = 1;               // 1/96 inch
    QColor color = Qt::black;
    double radius = 0;              // rounded corners (full frame only)
    double shadow = 0;              // shadow offset, drawn right/below
    QColor shadowColor = Qt::black;
};

struct DisplayFormat
{
    // Quantity: a quantity with the decimals it holds, up to four, grouped, and one blank after
    // it (text::formatQuantity): "1,234.5 ", "0.125 ".
    enum Kind { None, Number, Date, Boolean, Quantity };
    Kind kind = None;
    QString pattern;                // "%2.2n", "#,##0.00", "dd-mm-yyyy", "x;  "
    QChar decimal;                  // null: the program's "."
};

struct Highlight
{
    QString condition;              // expression; `Value` is the object's value
    Expression compiled;
    QColor fontColor, fill;         // invalid: unchanged
};

struct Object
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF geom;                    // relative to the band (table cells: to the table)
    bool visible = true;

    // Text, table cell, character boxes
    QString text;
    bool codeSet = false;           // code-set texts print as they are, never evaluated
    Font font;
    HAlign halign = HAlign::Right;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    bool stretch = false;           // grow with the text
    bool growToBand = false;        // take the band's height once it has stretched
    bool rtl = true;
    int rotation = 0;               // 0, 90, 180, 270 (counter-clockwise)
    Frame frame;
    QColor fill;                    // invalid: transparent
    QColor gradientEnd;             // valid: horizontal gradient from `fill` to this
    DisplayFormat format;
    bool hideZeros = false;
    bool suppressRepeated = false;
    std::vector<Highlight> highlights;
    QString dataSet, field;         // a text or picture bound to one field
    int boxes = 0;                  // CharBoxes: number of boxes

    // Picture
    QImage image;
    bool keepAspect = true;

    // Table
    std::vector<double> columns, rows;
    std::vector<Object> cells;
    int row = 0, col = 0, rowSpan = 1, colSpan = 1;   // as a cell

    // Chart: bars of up to two series
    QString labelField;
    QStringList seriesFields, seriesTitles;
    int maxRows = 0;

    // Sub-report: the page design drawn inside this rectangle
    QString page;
    bool continueRows = false;      // rows that do not fit the rectangle continue after its band

    // Compiled text (rebuilt when the text changes)
    TextTemplate compiled;
};

struct Band
{
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 0;              // 1/96 inch; 0 = prints nothing, still walks its rows
    bool visible = true;
    QString dataSet;                // user name of the data set (data bands)
    int rowCount = 0;               // data band without data set: printed this many times
    int maxRows = 0;                // data band: at most this many rows that pass the filter; 0 = all
    QString filter;
    Expression compiledFilter;
    bool startNewPage = false;      // each row on a new sheet
    bool printIfDetailEmpty = true; // master printed even when its details have no row
    bool printWhenEmpty = false;    // footer/summary printed even when the data band has no row
    bool reprintOnNewPage = true;   // header repeated on every sheet its rows run onto
    bool continuation = false;      // header printed only on the sheets its rows run onto, not
                                    // above the first row (the name of whose rows they are)
    std::vector<Object> objects;
    std::vector<Band> children;     // of a data band: Header, DetailData, Footer
};

struct Page
{
    QString name;
    double width = 210, height = 297;       // mm, as printed (landscape already swapped)
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool visible = true;
    bool resetPageNumbers = false;          // numbering starts again at 1 on this page
    bool subReportOnly = false;             // drawn only inside a sub-report object
    std::vector<Band> bands;
};

struct Template
{
    QString name;
    QString title;                          // the document's title for the bursar (file names)
    int version = 1;
    QStringList dataSetPaths;               // "Form1.frxDBDataset7"
    QStringList variables;
    std::vector<Page> pages;

    // Objects, bands and pages by lower-case name; rebuilt by index().
    QHash<QString, Object*> objects;
    QHash<QString, Band*> bands;
    QHash<QString, Page*> pageByName;
    void index();
};

// Reads a template from our XML format; throws text::Error naming the file and line.
Template readTemplate(const QString& path);
Template parseTemplate(const QByteArray& xml, const QString& sourceName);

// Compiles an object's text (after code changed it or on load).
void compileText(Object& o);

QString bandKindName(BandKind k);

} // namespace report
