#pragma once
// Data for rendering a template outside the program (golden tests, tools/render-report):
// a JSON file {"datasets": {"frxDBDataset1": [{...}, ...]}, "variables": {...},
// "texts": {"Memo12": "..."}, "now": "2024-03-15T10:00:00"} or one CSV file per data set.
#include "platform/report/DataSet.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace report {

class Report;

struct DataFile
{
    std::vector<std::unique_ptr<DataSet>> dataSets;

    // Binds the data sets, sets variables and code texts; throws text::Error on bad JSON.
    void applyJson(Report& r, const QByteArray& json);
    void applyCsv(Report& r, const QString& userName, const QByteArray& csv);
};

} // namespace report
