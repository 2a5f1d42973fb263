/*
 * Relays a table object's signals to the controls and details that follow one data source, gated
 * by an enabled flag. setDataSet cuts the connections to the previous table and drops this source
 * from that table's sources list before it joins the new one, so at most one table lists it. The
 * destructor detaches the same way. While disabled nothing is passed on. Enabling again sends a
 * view change and a whole-row data change so that followers catch up on what they missed.
 */
#include "platform/db/DataSource.h"

#include "platform/db/TableObject.h"

#include <algorithm>

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    // Without this, the table's sources list would keep a pointer to a destroyed source.
    setDataSet(nullptr);
}

void DataSource::setDataSet(TableObject* table)
{
    // Returning early keeps the same table from listing this source twice.
    if (dataSet == table)
        return;
    for (auto& c : links)
        disconnect(c);
    // dataSet is a QPointer, so a table already destroyed reads as null and there is no list to
    // clean.
    if (dataSet) {
        auto& list = dataSet->sources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    dataSet = table;
    if (!table)
        return;
    table->sources.push_back(this);
    // A disabled source passes nothing on: controls and details stop following.
    links[0] = connect(table, &TableObject::dataChanged, this, [this](Field* f) {
        if (enabled)
            Q_EMIT dataChange(f);
    });
    links[1] = connect(table, &TableObject::rowMoved, this, [this] {
        if (enabled)
            Q_EMIT rowMoved();
    });
    links[2] = connect(table, &TableObject::viewChanged, this, [this] {
        if (enabled)
            Q_EMIT viewChanged();
    });
    links[3] = connect(table, &TableObject::stateChanged, this, [this] {
        if (enabled)
            Q_EMIT stateChange();
    });
    links[5] = connect(table, &TableObject::updateRecord, this, [this] {
        if (enabled)
            Q_EMIT updateData();
    });
    // A table opened or closed means a new view and new values, so followers get both refreshes.
    links[4] = connect(table, &TableObject::activeChanged, this, [this](bool) {
        if (enabled) {
            Q_EMIT viewChanged();
            Q_EMIT dataChange(nullptr);
        }
    });
}

void DataSource::setEnabled(bool on)
{
    if (enabled == on)
        return;
    enabled = on;
    Q_EMIT enabledChanged(on);
    // Nothing is sent on disabling; bound controls and details react to enabledChanged instead.
    if (on) {
        Q_EMIT viewChanged();
        Q_EMIT dataChange(nullptr);
    }
}

} // namespace db
