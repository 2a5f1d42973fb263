#pragma once
// Snapshots a shared table object's Filter, Filtered, OnFilterRecord, IndexFieldNames,
// MasterSource, MasterFields and its data sources' Enabled, and puts them back when the guard
// goes out of scope, on every exit path, errors included. A job that changes the state on
// purpose when it succeeds dismisses the guard at its end: the guard then restores only when
// the job fails on the way.
#include "platform/db/TableObject.h"
#include <QPointer>
#include <utility>
#include <vector>

namespace db {

class StateGuard
{
public:
    explicit StateGuard(TableObject& table);
    ~StateGuard();
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

    // The job went through: keep the state it left.
    void dismiss() { table = nullptr; }

private:
    QPointer<TableObject> table;
    QString filter;
    bool filtered;
    TableObject::FilterRecordHandler filterRecord;
    QString indexFieldNames;
    QPointer<DataSource> masterSource;
    QString masterFields;
    std::vector<std::pair<QPointer<DataSource>, bool>> sourcesEnabled;
};

} // namespace db
