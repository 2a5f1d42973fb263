#pragma once
// The data source over one table object: what data-aware controls and detail objects follow.
// Disabled: bound controls show nothing, and details linked to it show all their rows.
#include "platform/db/Field.h"
#include <QObject>
#include <QPointer>

namespace db {

class TableObject;

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    TableObject* DataSet() const { return dataSet; }
    void setDataSet(TableObject* table);
    bool Enabled() const { return enabled; }
    void setEnabled(bool on);

Q_SIGNALS:
    // OnDataChange: row moved or view changed (field == nullptr), or one field changed.
    void dataChange(db::Field* field);
    void rowMoved();
    void viewChanged();
    void stateChange();
    void enabledChanged(bool enabled);
    // The object is about to post: bound controls push their pending text into their fields.
    void updateData();

private:
    QPointer<TableObject> dataSet;
    bool enabled = true;
    QMetaObject::Connection links[6];
};

} // namespace db
