#pragma once
// The report's cursor over a live table object of the data module: it walks the object's
// own view (its filter, record filter, order and master link), so calculated fields run as
// each row is reached, and it leaves the object on the row it stood on before the report:
// the grids that show the object neither follow the walk nor lose their place.
#include "platform/report/DataSet.h"

namespace db {
class TableObject;
}

namespace report {

class TableObjectDataSet : public DataSet
{
public:
    explicit TableObjectDataSet(db::TableObject& table) : table(table) {}

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    bool hasField(const QString& field) const override;
    int rowCount() const override;
    int position() const override;
    void setPosition(int row) override;
    void beginReport() override;
    void endReport() override;

private:
    db::TableObject& table;
};

} // namespace report
