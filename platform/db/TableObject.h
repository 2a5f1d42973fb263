#pragma once
// A table object: a static snapshot of one table with a cursor, a filter, an order, a
// master-detail link, calculated fields and editing states, as the windows and reports use it.
//
// Naming: dataset and field members use the Delphi names the windows' code reads with
// (FieldByName, First, Eof, RecNo, Filter, IndexFieldNames, MasterSource ...). A property P is
// read with P() and written with setP(v); handlers are set with setOnX / setAfterX / setBeforeX.
// Qt signals are lowerCamel. The one exception: connection() / setConnection(), since
// `Connection` names the class.
//
// Rules in short:
// - Open loads every row (rowid order = stored order); a stored value that is not of its
//   column's type (a malformed date, a text that is no number) reads as empty, and the
//   connection gives one notice naming the table, the row's key and the column (once per cell).
//   The value stays in the file as it is until a post writes that column.
// - An object sees its own posts at once and other objects' changes after Close+Open.
//   Close discards a pending Edit/Insert. When nothing
//   was written to the file since the object last read it (Connection::changeStamp), Open takes
//   back the rows it closed on instead of reading them again; calculated values compute anew.
//   Filter, Filtered, OnFilterRecord, IndexFieldNames, MasterSource and MasterFields survive it.
// - Changing the filter, order or link re-evaluates the view over the loaded rows (no re-read)
//   and goes to the first row. A row edited or appended keeps its place until then.
// - Any move posts a pending Edit/Insert that holds changes and drops an unchanged new row; the
//   master moving is a move of its details. A view change never stores: changing the filter
//   or its switch, the record filter, the order, the link fields or source, or MaxRecords
//   cancels a pending Edit/Insert, as Close does. What must be kept is posted first, through
//   the rules that go with it.
// - Next on the last row sets Eof and stays there; Prior on the first sets Bof.
// - RecNo is 1-based in the view, -1 while inserting, 0 on an empty view. Inside a calc
//   handler it is the position of the row being computed (the pending new row included),
//   inside a record filter -1. The fields always read the row being computed or filtered.
// - Calc handlers run when a row becomes current, when a grid or reader asks for a row whose
//   calculated values are stale (after any view change), after Post, and with AutoCalcFields
//   after each change of a stored field. A handler never re-enters itself; it may open and
//   read other objects through ViewReader, which never moves a cursor a window stands on.
// - Insert/Append: a detail's new row first takes its master's link values, then AfterInsert
//   runs; what AfterInsert writes (the defaults) does not count as a change.
// - Edit on an empty view appends. Delete moves to the following row (or the new last one).
// - Declared fields live as long as their declaration; dynamic fields (no declaration) are
//   made anew at each Open.
// - Text longer than a field's size is refused on Post (db::Error of kind Data), in the columns
//   that the post writes: a text stored as it is, however long, does not stop a post of the row.
// - Inside an open db::Transaction, posts and deletes join it; a rollback reopens the object.
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Value.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace db {

class FilterProgram;
class Statement;

class TableObject : public QObject
{
    Q_OBJECT
public:
    enum class DataSetState { Inactive, Browse, Edit, Insert };

    using Handler = std::function<void(TableObject&)>;
    // Sets accept to false to hide the row; the fields read the candidate row.
    using FilterRecordHandler = std::function<void(TableObject&, bool& accept)>;

    explicit TableObject(QObject* parent = nullptr);
    ~TableObject() override;

    // --- set-up -------------------------------------------------------------------------------
    db::Connection* connection() const { return conn; }
    void setConnection(db::Connection* connection);   // only while closed
    QString TableName() const { return tableName; }
    void setTableName(const QString& name);            // only while closed
    // Table name and declared fields (calculated ones in their place) from a declaration.
    void setTableDef(const TableDef& table);
    // Declared fields; an empty list means dynamic fields: the table's columns as they are.
    void setFieldDefs(const std::vector<FieldDef>& fields);
    // Archive objects: declared numeric fields accept any numeric column, text any size.
    void setTolerantFields(bool on) { tolerant = on; }

    // --- open / close -------------------------------------------------------------------------
    // Throws db::Error when the table is missing or a declared field does not match its column.
    void Open();
    void Close();
    bool Active() const { return dsState != DataSetState::Inactive; }
    void setActive(bool on) { on ? Open() : Close(); }
    // Re-reads the table: a pending change is posted when modified, dropped when not; the
    // current row is kept by key when it is still there, else the first row.
    void Requery();
    void Refresh() { Requery(); }

    // --- fields -------------------------------------------------------------------------------
    int FieldCount() const { return int(fieldList.size()); }
    Field* Fields(int index) const { return fieldList.at(size_t(index)).get(); }
    Field* FieldByName(const QString& name) const;   // without regard to case; throws when missing
    Field* FindField(const QString& name) const;     // nullptr when missing

    // --- filter, order, link ------------------------------------------------------------------
    QString Filter() const { return filterText; }
    // Parsed at once when the fields are known (else at Open); a bad literal throws db::Error.
    void setFilter(const QString& text);
    bool Filtered() const { return filtered; }
    void setFiltered(bool on);
    const FilterRecordHandler& OnFilterRecord() const { return filterRecord; }
    void setOnFilterRecord(FilterRecordHandler handler);   // empty = none bound

    // "A;B DESC"; empty = stored order. Unknown fields throw (whitelist of declared fields).
    QString IndexFieldNames() const { return indexFieldNames; }
    void setIndexFieldNames(const QString& names);
    DataSource* MasterSource() const { return masterSource; }
    void setMasterSource(DataSource* source);
    QString MasterFields() const { return masterFields; }
    void setMasterFields(const QString& names);
    int MaxRecords() const { return maxRecords; }
    void setMaxRecords(int n);                          // 0 = no limit; applies to the view

    // --- handlers -----------------------------------------------------------------------------
    bool AutoCalcFields() const { return autoCalc; }
    void setAutoCalcFields(bool on) { autoCalc = on; }
    void setOnCalcFields(Handler handler);
    // Calculated values depend on something else that changed (another table, a mode): every
    // row computes again when next read, the current one at once. Moves nothing.
    void RefreshCalcFields();
    void setAfterInsert(Handler handler) { afterInsert = std::move(handler); }
    void setBeforePost(Handler handler) { beforePost = std::move(handler); }
    // Runs right after the row is written, inside one transaction with that write: what it
    // writes is stored together with the row, and an error in it undoes both (the objects
    // that posted are reopened as stored, as after any rollback).
    void setAfterPost(Handler handler) { afterPost = std::move(handler); }

    // --- navigation ---------------------------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);    // returns the distance moved
    bool Eof() const { return eof; }
    bool Bof() const { return bof; }
    int RecNo() const;
    void setRecNo(int recNo);
    int RecordCount() const;     // rows of the view, a pending new row left out
    bool IsEmpty() const { return RecordCount() == 0; }

    // --- editing ------------------------------------------------------------------------------
    DataSetState State() const { return dsState; }
    // A row is being edited or inserted (Edit or Insert).
    bool Editing() const { return dsState == DataSetState::Edit || dsState == DataSetState::Insert; }
    bool Modified() const { return modified; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    // Posts a row copied from another database of the program (a restore from an archive): its
    // texts are kept whole, also one longer than the column takes from typing (a database may
    // hold it: the engine does not bound a text), for a copy that cut them would lose what the
    // bursar wrote. Every other check of Post() holds.
    void PostCopied();
    // Drops what is pending: the edited row takes back its stored values, a new row goes. With
    // nothing pending (or the table closed) it does nothing, so it needs no test of the state.
    void Cancel();
    void Delete();
    // Deletes every row of the table, whatever the filter or link shows, then re-reads.
    int DeleteAll();

    // Exact, whole-value search of the view from its first row; "A;B" with a QVariantList.
    // Found: the row becomes current. Values convert to the field types or throw.
    bool Locate(const QString& fields, const QVariant& values);
    // Same search without moving; NULL when nothing matches.
    Value Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultField);

    // --- controls -----------------------------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount > 0; }
    const std::vector<DataSource*>& dataSources() const { return sources; }

    // --- a report walking the rows ------------------------------------------------------------
    // Every row the walk reaches becomes current as usual (calculated fields run, detail objects
    // follow), but grids are not told to follow it; when the walk ends the object stands again
    // on the row it stood on, so every grid keeps its current row and its place. Walks nest.
    // A detail object that follows the walked object (a move, a filter set and lifted while the
    // walk lasts) is walked with it: once its master stands again, it stands again on its own
    // row, and so on down the links.
    void beginWalk();
    void endWalk();

    // --- reading the view without moving (grids, readers) -------------------------------------
    int viewCount() const { return int(view.size()); }   // the pending new row included
    int currentViewRow() const { return cursor; }        // -1 when empty
    // Calculated fields are computed on demand for that row.
    Value valueAt(int viewRow, int field);
    QString displayTextAt(int viewRow, int field);
    qint64 keyAt(int viewRow) const;                     // rowid; 0 for a new row not yet stored
    qint64 currentKey() const;
    // Moves to the row with that key when it is in the view.
    bool gotoKey(qint64 key);

Q_SIGNALS:
    // field == nullptr: the current row changed or the whole view did.
    void dataChanged(db::Field* field);
    void rowMoved();                 // another row became current
    void viewChanged();              // the set or order of rows changed (grids reset)
    void stateChanged();             // Inactive/Browse/Edit/Insert
    void activeChanged(bool active);
    // Before a pending row is posted (or left by a move): data-aware controls write the text
    // they still hold into their fields now.
    void updateRecord();

private:
    friend class Field;
    friend class DataSource;
    friend class ViewReader;
    friend class TableReader;
    friend class StateGuard;
    friend class Connection;

    struct Row
    {
        qint64 key = 0;               // rowid; 0 while not stored
        std::vector<Value> values;    // one per field, calculated ones included
        quint64 calcStamp = 0;        // == calcGeneration while the calculated values hold
        bool deleted = false;
    };
    struct OrderKey
    {
        int field;
        bool descending;
    };

    // Row being read or written by the fields: the current one, or the one a calc handler or
    // record filter is looking at.
    int activeRowIndex() const;
    Row* activeRow();
    const Row* activeRow() const;
    Value fieldValue(int field) const;
    void setFieldValue(int field, const Value& v);   // from Field setters

    void requireActive() const;
    void requireBrowse();          // posts or drops a pending change (every move)
    void buildFields();
    void loadRows();
    void forgetKeptRows();
    void compileFilter();
    void compileOrder();
    std::vector<std::pair<int, Value>> linkValues(bool& linked, bool& empty) const;
    // The view built again, on the current row (keepKey) or on the row of `key` when it is
    // still shown, else on the first: one move, so that details follow only where it ends.
    void rebuildView(bool keepKey, qint64 key = 0);
    bool acceptRow(int rowIndex);
    void calcRow(int rowIndex, int viewPos);
    void ensureCalc(int viewPos);
    void setCursor(int viewPos, bool notify = true);
    void afterMove();
    void notifyData(Field* field);
    void notifyView();
    void notifyState();
    void masterChanged();
    void connectMaster();
    void updateLinkNames();
    void startInsert(int viewPos);
    void reload(qint64 keepKey);
    QString linkKey(const std::vector<const Value*>& values) const;
    void writeRow(Row& row, bool isNew);
    int matchRow(const QStringList& names, const QVariantList& values);
    Statement& cachedStatement(const std::string& key, const std::function<QString()>& makeSql);
    // A stored value that is not of its column's type reads as NULL and sets `unreadable`.
    Value readStored(Statement& st, int column, size_t stored, bool* unreadable = nullptr) const;
    Value storedForm(const Value& v, size_t stored) const;
    void reopenAfterRollback();

    db::Connection* conn = nullptr;
    QString tableName;
    std::vector<FieldDef> declared;
    bool tolerant = false;
    std::vector<std::unique_ptr<Field>> fieldList;
    std::vector<QString> storageColumns;   // stored field names in load order
    std::vector<FieldType> storageTypes;   // their column types in the file
    std::vector<int> storedFields;         // field index per storage column
    QString keyColumn;                     // the table's key column (not the hidden one), if any
    int keyStored = -1;                    // its storage column, -1 when not loaded

    QString filterText;
    bool filtered = false;
    std::shared_ptr<const FilterProgram> filterProgram;
    FilterRecordHandler filterRecord;
    QString indexFieldNames;
    std::vector<OrderKey> order;
    QPointer<DataSource> masterSource;
    QString masterFields;
    std::vector<Value> lastLink;
    int lastLinkMode = -1;            // -1 unknown, 0 released, 1 linked, 2 master empty/inserting
    QMetaObject::Connection masterLinks[3];
    QStringList linkMasterNames, linkDetailNames;   // MasterFields and IndexFieldNames, split
    // Rows by their link values, so that following a master move does not scan every row.
    QHash<QString, std::vector<int>> linkIndex;
    std::vector<int> linkIndexFields;
    bool linkIndexValid = false;
    int maxRecords = 0;
    bool autoCalc = true;
    Handler calcFields, afterInsert, beforePost, afterPost;

    DataSetState dsState = DataSetState::Inactive;
    bool modified = false;
    bool eof = true, bof = true;
    std::vector<Row> rows;
    // The rows of the last Close while they still match the file as read (see Open).
    std::vector<Row> keptRows;
    std::vector<QString> keptColumns;
    Connection::ChangeStamp loadedStamp;
    bool keptValid = false;
    std::vector<int> view;            // indexes into rows
    int cursor = -1;                  // position in view
    int overrideRow = -1;             // row read by a running calc handler / record filter
    int overrideViewPos = -1;
    bool inCalc = false;
    quint64 calcGeneration = 1;       // bumped when every row's calculated values go stale
    std::vector<Value> editBackup;
    bool postingCopy = false; // PostCopied(): texts kept whole
    int disableCount = 0;
    bool pendingNotify = false;
    int walkDepth = 0;
    qint64 walkKey = 0; // the row the walk started from; 0: none
    std::vector<QPointer<TableObject>> walkFollowers; // detail objects walked with this one
    bool followsWalk = false;                          // walked with its master
    void standAgain();  // back on the row the walk started from
    void followMasterWalk();
    std::vector<DataSource*> sources;
    // Prepared writes by kind and changed columns: a walk-and-edit posts the same UPDATE often.
    // Cleared when the table name or connection changes.
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements;
    quint64 statementsGeneration = 0;
};

} // namespace db
