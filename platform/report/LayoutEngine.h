#pragma once
// One preparation of a template: walks pages, bands and rows and places their objects.
#include "platform/report/Layout.h"
#include "platform/report/TextShaper.h"

#include <QSet>

namespace report {

void forEachExpression(Template& t, const std::function<void(const Expression&)>& fn);

class LayoutEngine : public EvalContext
{
public:
    LayoutEngine(Template& t, const LayoutInput& in, int totalPages);
    Document run();

    Value field(const QString& dataSet, const QString& field) override;
    Value name(const QString& ident) override;
    Value objectText(const QString& object) override;
    Value aggregate(const Aggregate& a) override;

private:
    struct Acc
    {
        double sum = 0, carry = 0;   // compensated sum
        qint64 count = 0;
    };

    void runPage(const Page& p);
    // `resumeAt` >= 0: the walk goes on from that row, as the continuation of rows a
    // sub-report's rectangle did not hold (its aggregates and line numbers carry on).
    void runData(const Band& b, int resumeAt = -1);
    bool passes(const Band& b);
    bool anyDetailRow(const Band& b);
    void advance(const Band& b, DataSet* ds, int& i);

    void newSheet(bool first);
    void finishSheet();
    void flushHeader();
    double heightOf(BandKind k) const;
    void printFixed(const Band& b, double atY);
    void printBand(const Band& b, bool mayBreak = true);
    double renderObjects(const Band& b, std::vector<Item>& out);
    void renderText(const Object& o, const QPointF& at, std::vector<Item>& out, double& bottom);
    void renderTable(const Object& o, std::vector<Item>& out, double& bottom);
    void renderChart(const Object& o, std::vector<Item>& out);
    void renderSubReport(const Band& holder, const Object& o, std::vector<Item>& out, double& bottom);
    void continueSubReports(const Band* holder);
    QString evalText(const Object& o, Value* single = nullptr);
    void applyHighlights(const Object& o, const Value& v, Item& it);
    void noteCut(const Item& it);   // a text drawn cut all the same

    void fire(const QHash<QString, std::vector<Events::Handler>>& map, const QString& name);
    void accumulate(const Band& b);
    void resetAggregates(const Band& b);
    DataSet* dataSet(const QString& userName);

    Template& t;
    const LayoutInput& in;
    Document doc;
    const Page* design = nullptr;
    double ox = 0, oy = 0, pageW = 0, pageH = 0;   // printable area in 1/96 inch
    double y = 0, limit = 0;
    int pageNo = 0, totalPages = 0;
    bool headerPending = false, sheetOpen = false;
    double headerY = 0;
    bool placedData = false;                        // a row already sits on this sheet
    std::vector<const Band*> repeatHeaders;
    // What stands on the current sheet, in the order it was placed: the tail that opens the
    // next sheet is taken from it (a heading never ends a sheet, nor a group's row without its
    // first line, and a total takes the last row along).
    struct Shown
    {
        size_t item = 0;                            // the item on its sheet (in its band, while rendered)
        const Object* object = nullptr;
        QString text;                               // the value, also where it was suppressed
    };
    struct Placed
    {
        enum Kind { Heading, Row, Total, Other };
        Kind kind = Other;
        size_t begin = 0, end = 0;                  // its items on the sheet
        double top = 0;
        const Band* band = nullptr;
        const Band* heading = nullptr;              // a row's heading on further sheets
        std::vector<Shown> values;                  // its values that may be suppressed as repeated
        std::vector<std::pair<DataSet*, int>> masters;   // a row's master rows, where they stood
    };
    std::vector<Placed> onSheet;
    std::vector<const Band*> walking;               // the data bands whose rows are being walked
    std::vector<Shown>* recording = nullptr;        // the values of the band being rendered
    const Band* tableHeading = nullptr;            // the heading of the rows being walked
    void breakSheet(const Band& b);
    double renderBand(const Band& b, std::vector<Item>& items, std::vector<Shown>& values);
    const Band* curBand = nullptr;
    QHash<const Band*, int> lines;
    QHash<const Aggregate*, Acc> acc;
    // Bands whose rows for the current master row are not walked yet: a SUM over them
    // (printed in the master or in a header, before the rows) looks ahead through their rows.
    QSet<const Band*> pending;
    double lookAhead(const Aggregate& a, const Band& b);
    QHash<QString, std::vector<const Aggregate*>> aggByBand;
    // Keeps the parsed texts holding those aggregates alive when code replaces a text mid-run.
    std::vector<Expression> keep;
    QHash<const Object*, QString> printed;          // last text printed, for name.text
    QHash<const Object*, QString> shown;            // last text shown, for SuppressRepeated
    Value highlightValue;
    TextShaper shaper;                              // measures texts as the PDF draws them
    int textDepth = 0;
    // Sub-report: items go to `target`, offset by subX, never breaking the sheet.
    std::vector<Item>* target = nullptr;
    double subX = 0;
    // A sub-report that keeps to its rectangle (`continueRows`): the page it draws and the bottom
    // its rows reach; the first row of one of its page's data bands that did not fit, walked on
    // in the flow right after the band that holds the sub-report, at the rectangle's left.
    const Page* subPage = nullptr;
    double subBottom = 0;
    struct LeftOver
    {
        const Object* subReport = nullptr;
        const Band* holder = nullptr;
        const Page* page = nullptr;
        const Band* band = nullptr;
        int position = 0;
        double x = 0;
    };
    std::vector<LeftOver> leftOvers;
    QHash<const Band*, double> bandX;               // bands placed right of the printable area's left
};

} // namespace report
