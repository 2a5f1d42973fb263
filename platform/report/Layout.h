#pragma once
// The headless preparation step: template + data sets + values set by code -> page model.
#include "platform/report/DataSet.h"
#include "platform/report/PageModel.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <vector>

namespace report {

// C++ callbacks of the window that owns a report, by band or object name (lower case).
struct Events
{
    using Handler = std::function<void()>;
    std::vector<Handler> start;                          // each preparation begins
    QHash<QString, std::vector<Handler>> before, after;  // around each band or object print
    QHash<QString, std::vector<Handler>> afterRow;       // a data band's row and its details are done
    // A chart object drawn by its window's own drawing instead of the plain bars: the rows the
    // chart read from its data set, drawn as items inside the chart's rectangle (band units).
    struct ChartRows
    {
        QStringList labels;                              // one per row
        std::vector<std::vector<double>> values;         // values[series][row]
    };
    using ChartDrawer = std::function<void(const Object& chart, const ChartRows& rows, std::vector<Item>& out)>;
    QHash<QString, ChartDrawer> charts;
};

struct LayoutInput
{
    // Resolves a data set's user name; throws text::Error for a name the report does not list.
    std::function<DataSet*(const QString& userName)> dataSet;
    QHash<QString, Value> variables;                      // lower-case names
    const Events* events = nullptr;
    QDateTime now;                                        // [Date], Date
    QString documentName;
};

// Prepares the document. Runs twice when a text prints [TotalPages]. Throws text::Error.
Document layoutReport(Template& t, const LayoutInput& in);

// Text of a value under an object's display format (also used for code that formats like a cell).
QString formatValue(const Value& v, const DisplayFormat& f, bool hideZeros);

} // namespace report
