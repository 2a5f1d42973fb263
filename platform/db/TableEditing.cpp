// Editing states, field access, Locate and Lookup of table objects.
#include "platform/db/Connection.h"
#include "platform/db/EditedFields.h"
#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/PostRefusal.h"
#include "platform/db/Statement.h"
#include "platform/db/TableNames.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace db {

namespace {
PostRefusalListener& postRefusalListener()
{
    // Made on first use and never destroyed, like fieldsGiven below; it starts as an empty
    // function, so no one is told.
    static auto* const listener = new PostRefusalListener();
    return *listener;
}
} // namespace

void setPostRefusalListener(PostRefusalListener listener)
{
    postRefusalListener() = std::move(listener);
}

void detail::refuseField(TableObject& table, Field& field, const std::function<void()>& check)
{
    try {
        // Whatever check throws is rethrown unchanged after the listener has seen table and field.
        check();
    } catch (...) {
        if (const PostRefusalListener& listener = postRefusalListener())
            listener(table, field);
        throw;
    }
}

namespace edited {

namespace {

// One row is edited at a time in an object: its fields given a value, by object. Never
// destroyed: table objects that outlive the statics (a data module ended at exit) still end.
QHash<const TableObject*, std::vector<bool>>& fieldsGiven()
{
    static auto* const given = new QHash<const TableObject*, std::vector<bool>>();
    return *given;
}

} // namespace

// Starts a fresh set of flags, all false, replacing any the object still had.
void begin(const TableObject* table, std::size_t fields)
{
    fieldsGiven().insert(table, std::vector<bool>(fields, false));
}

void give(const TableObject* table, int field)
{
    const auto found = fieldsGiven().find(table);
    // Ignored when begin was never called for the object or the field is out of range.
    if (found != fieldsGiven().end() && size_t(field) < found->size())
        (*found)[size_t(field)] = true;
}

bool given(const TableObject* table, int field)
{
    const auto found = fieldsGiven().constFind(table);
    // False for an object with no flags and for an out-of-range field.
    return found != fieldsGiven().constEnd() && size_t(field) < found->size() && (*found)[size_t(field)];
}

void end(const TableObject* table)
{
    // Removing the entry also keeps the static map from keeping stale table pointers.
    fieldsGiven().remove(table);
}

} // namespace edited

namespace {

QString notEditing()
{
    return u"L'ensemble de données n'est pas en mode Edition ou Insertion"_s;
}

} // namespace

// overrideRow, when set, takes precedence over the cursor. Otherwise the index into rows is the
// one under the cursor, and -1 when the cursor lies outside the view.
int TableObject::activeRowIndex() const
{
    if (overrideRow >= 0)
        return overrideRow;
    if (cursor < 0 || cursor >= int(view.size()))
        return -1;
    return view[size_t(cursor)];
}

TableObject::Row* TableObject::activeRow()
{
    const int i = activeRowIndex();
    return i < 0 ? nullptr : &rows[size_t(i)];
}

const TableObject::Row* TableObject::activeRow() const
{
    const int i = activeRowIndex();
    return i < 0 ? nullptr : &rows[size_t(i)];
}

Value TableObject::fieldValue(int field) const
{
    // With no active row, every field reads as NULL.
    const Row* r = activeRow();
    if (!r)
        return {};
    return r->values[size_t(field)];
}

void TableObject::setFieldValue(int field, const Value& v)
{
    // Calculated fields are handled first, so they are written in any state. Stored fields need
    // Edit or Insert, and an AutoInc field is refused.
    Field* f = fieldList[size_t(field)].get();
    Row* r = activeRow();
    if (f->Calculated()) {
        // Calculated values may be written at any time (handlers, the payroll engine).
        if (!r)
            return;
        r->values[size_t(field)] = v;
        if (!inCalc)
            notifyData(f);
        return;
    }
    if (!Editing())
        throw dataError(notEditing());
    if (f->DataType() == FieldType::AutoInc)
        throw dataError(u"لا يغير هذا الحقل : يكتبه البرنامج نفسه"_s);
    if (!r)
        throw dataError(notEditing());
    r->values[size_t(field)] = v;
    // Marks the field as given, so writeRow writes it even when the new value equals the backup.
    edited::give(this, field);
    if (overrideRow >= 0)
        return;   // written by an AfterInsert default or a handler reading this row
    // Only writes made under the cursor count as the user's change that requireBrowse will post.
    modified = true;
    if (autoCalc)
        calcRow(activeRowIndex(), cursor);
    notifyData(f);
}

// Every move first leaves the editing state: a changed row is posted, an untouched new row
// is dropped.
void TableObject::requireBrowse()
{
    if (Editing()) {
        // Controls write back text still being typed before the choice between Post and Cancel is
        // made.
        Q_EMIT updateRecord();
        if (modified)
            Post();
        else
            Cancel();
    }
}

void TableObject::Edit()
{
    requireActive();
    if (Editing())
        return;
    // Editing an empty view starts a new appended row instead.
    if (view.empty()) {
        Append();
        return;
    }
    // The backup is what Cancel restores and what Post and writeRow compare against to find
    // changes.
    editBackup = rows[size_t(view[size_t(cursor)])].values;
    edited::begin(this, fieldList.size());
    dsState = DataSetState::Edit;
    modified = false;
    notifyState();
}

void TableObject::Insert()
{
    requireActive();
    requireBrowse();
    // Inserts before the current row, or at position 0 when there is no cursor.
    startInsert(cursor < 0 ? 0 : cursor);
}

void TableObject::Append()
{
    requireActive();
    requireBrowse();
    // The new row's position is the view's size, so it lands after the last row.
    startInsert(int(view.size()));
}

void TableObject::startInsert(int viewPos)
{
    Row r;
    r.values.resize(fieldList.size());
    // A new detail row takes the master row's link values before AfterInsert runs.
    bool linked = false, noRows = false;
    for (const auto& l : linkValues(linked, noRows))
        r.values[size_t(l.first)] = coerce(l.second, fieldList[size_t(l.first)]->DataType());
    // The new row goes at the end of rows; only its index is placed at viewPos in the view.
    rows.push_back(std::move(r));
    // The link index is marked stale because rows grew.
    linkIndexValid = false;
    view.insert(view.begin() + viewPos, int(rows.size()) - 1);
    cursor = viewPos;
    eof = bof = false;
    dsState = DataSetState::Insert;
    modified = false;
    // Calculated fields are computed before AfterInsert, so the handler reads them.
    calcRow(view[size_t(cursor)], cursor);
    if (afterInsert) {
        try {
            afterInsert(*this);
        } catch (...) {
            // A failing AfterInsert leaves no half-made row: Cancel removes it, still in Insert
            // state, and the error goes on.
            Cancel();
            throw;
        }
    }
    // Defaults written by AfterInsert are not the user's changes: an untouched new row is dropped.
    modified = false;
    if (autoCalc)
        calcRow(view[size_t(cursor)], cursor);
    notifyView();
    notifyState();
}

void TableObject::writeRow(Row& row, bool isNew)
{
    // Holds positions in storedFields, not field indices.
    std::vector<int> changed;
    for (size_t i = 0; i < storedFields.size(); ++i) {
        const int f = storedFields[i];
        const Value& v = row.values[size_t(f)];
        if (isNew) {
            // A new row writes only its non-null columns, so the others take the column defaults
            // that are read back below.
            if (!isNull(v))
                changed.push_back(int(i));
        } else {
            // A value given again is written too: the file may no longer hold it.
            const Value& old = editBackup[size_t(f)];
            if (edited::given(this, f) || isNull(v) != isNull(old)
                || compareValues(v, old) != 0 || v.typeId() != old.typeId())
                changed.push_back(int(i));
        }
    }
    // An edit that changed nothing runs no statement and does not note a post.
    if (!isNew && changed.empty())
        return;
    // One prepared statement per kind of write and set of changed columns.
    std::string key(1, isNew ? 'I' : 'U');
    for (int i : changed)
        key += std::to_string(i) + ',';
    const auto makeSql = [&] {
        if (isNew) {
            QStringList cols, marks;
            for (int i : changed) {
                cols << quoteIdentifier(storageColumns[size_t(i)]);
                marks << u"?"_s;
            }
            // An insert with no non-null column still makes a row, from its defaults.
            return cols.isEmpty()
                       ? u"INSERT INTO "_s + quoteIdentifier(tableName) + u" DEFAULT VALUES"_s
                       : u"INSERT INTO "_s + quoteIdentifier(tableName) + u" ("_s
                             + cols.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')';
        }
        QStringList sets;
        for (int i : changed)
            sets << quoteIdentifier(storageColumns[size_t(i)]) + u" = ?"_s;
        return u"UPDATE "_s + quoteIdentifier(tableName) + u" SET "_s + sets.join(u", "_s)
               + u" WHERE rowid = ?"_s;
    };
    Statement& st = cachedStatement(key, makeSql);
    int n = 1;
    for (int i : changed)
        st.bind(n++, storedForm(row.values[size_t(storedFields[size_t(i)])], size_t(i)));
    if (!isNew)
        st.bind(n, row.key);
    st.exec();
    // Reset right after exec so the cached statement is not left in progress.
    st.reset();
    if (isNew) {
        // The engine's new rowid becomes the row's key, which later updates and deletes use.
        row.key = conn->lastInsertRowId();
        // Read the stored row back: column defaults and the automatic number.
        Statement& back = cachedStatement("S", [this] {
            QString select = u"SELECT "_s;
            for (size_t i = 0; i < storageColumns.size(); ++i)
                select += (i ? u", "_s : QString()) + quoteIdentifier(storageColumns[i]);
            return select + u" FROM "_s + quoteIdentifier(tableName) + u" WHERE rowid = ?"_s;
        });
        back.bind(1, row.key);
        if (back.step()) {
            // The row is replaced by the stored forms, so the object shows what the file holds.
            for (size_t i = 0; i < storedFields.size(); ++i)
                row.values[size_t(storedFields[i])] = readStored(back, int(i), i);
        }
        back.reset();   // a SELECT left open would hold the file's read lock
    }
    conn->notePosted(this);
}

Statement& TableObject::cachedStatement(const std::string& key,
                                        const std::function<QString()>& makeSql)
{
    // Statements prepared under an earlier connection generation are all dropped and prepared
    // again.
    if (statementsGeneration != conn->generation()) {
        statements.clear();
        statementsGeneration = conn->generation();
    }
    auto it = statements.find(key);
    if (it == statements.end())
        it = statements.emplace(key, std::make_unique<Statement>(*conn, makeSql())).first;
    // Reset on every fetch, so each caller starts from a statement that is not in progress.
    it->second->reset();
    return *it->second;
}

void TableObject::Post()
{
    if (!Editing())
        throw dataError(notEditing());
    Q_EMIT updateRecord();
    if (!Editing())
        throw dataError(notEditing());   // a control's write-back cancelled the row
    // beforePost runs before the checks, so values it writes are checked too.
    if (beforePost)
        beforePost(*this);
    Row& r = rows[size_t(view[size_t(cursor)])];
    const bool editing = dsState == DataSetState::Edit;
    for (const auto& f : fieldList) {
        // Length is checked only for sized, stored Text fields, and not during PostCopied.
        // Example: Size 10 and a 12-character text is refused.
        if (f->DataType() != FieldType::Text || f->Size() <= 0 || f->Calculated() || postingCopy)
            continue;
        const Value& v = r.values[size_t(f->Index())];
        // Only what this post writes is checked: a text already stored as it is stays.
        if (editing && size_t(f->Index()) < editBackup.size()) {
            const Value& old = editBackup[size_t(f->Index())];
            if (isNull(v) == isNull(old) && compareValues(v, old) == 0)
                continue;
        }
        if (!isNull(v) && v.toString().size() > f->Size()) {
            const Error refused = dataError(u"لا يحفظ هذا الحقل أكثر من %1 حرفا، و النص المكتوب فيه %2 حرفا"_s
                                                .arg(f->Size())
                                                .arg(v.toString().size()));
            // The error is built outside the lambda, which only throws it. Going through
            // refuseField lets the listener claim the field.
            detail::refuseField(*this, *f, [&] { throw refused; });
        }
    }
    // Every value this post writes lies in its column's domain. Only what the post changes is
    // checked: a value stored as it is (a file of an earlier version) stays, and the row's other
    // columns can still be changed.
    for (const auto& f : fieldList) {
        if (f->Calculated() || !f->Def().domain.declared())
            continue;
        const Value& v = r.values[size_t(f->Index())];
        if (editing && size_t(f->Index()) < editBackup.size()) {
            const Value& old = editBackup[size_t(f->Index())];
            if (isNull(v) == isNull(old) && compareValues(v, old) == 0)
                continue;
        }
        detail::refuseField(*this, *f, [&] { requireInDomain(f->Def(), v); });
    }
    const bool isNew = dsState == DataSetState::Insert;
    // With an AfterPost handler, the write and the handler share one transaction, committed only
    // after the handler returns.
    std::optional<Transaction> tx;
    if (afterPost)
        tx.emplace(*conn);
    writeRow(r, isNew);
    linkIndexValid = false;
    // Browse state is set before AfterPost runs, so the handler sees a posted row.
    dsState = DataSetState::Browse;
    modified = false;
    editBackup.clear();
    edited::end(this);
    // Calculated fields are recomputed from the values read back or written.
    calcRow(view[size_t(cursor)], cursor);
    notifyState();
    notifyData(nullptr);
    if (afterPost) {
        afterPost(*this);
        tx->commit();
    }
}

void TableObject::PostCopied()
{
    // The flag turns off only the text-length check, and it is cleared on both the normal and the
    // failing exit.
    postingCopy = true;
    try {
        Post();
    } catch (...) {
        postingCopy = false;
        throw;
    }
    postingCopy = false;
}

void TableObject::Cancel()
{
    if (dsState == DataSetState::Edit) {
        // Puts the row back exactly as it was when Edit began.
        rows[size_t(view[size_t(cursor)])].values = editBackup;
        editBackup.clear();
        edited::end(this);
        dsState = DataSetState::Browse;
        modified = false;
        calcRow(view[size_t(cursor)], cursor);
        notifyState();
        notifyData(nullptr);
    } else if (dsState == DataSetState::Insert) {
        // The row stays in rows, marked deleted, so indices held in the view stay valid; only its
        // view position goes.
        rows[size_t(view[size_t(cursor)])].deleted = true;
        view.erase(view.begin() + cursor);
        dsState = DataSetState::Browse;
        modified = false;
        // Example: a view of 3 with the new row at cursor 2 becomes a view of 2 with the cursor at
        // 1. An empty view leaves cursor -1 and eof and bof both true.
        if (cursor >= int(view.size()))
            cursor = int(view.size()) - 1;
        eof = bof = view.empty();
        ensureCalc(cursor);
        notifyState();
        notifyView();
    }
}

void TableObject::Delete()
{
    requireActive();
    // An unposted new row is only dropped: nothing is in the file to delete.
    if (dsState == DataSetState::Insert) {
        Cancel();
        return;
    }
    // A pending edit is abandoned, and then the row is deleted from the file.
    if (dsState == DataSetState::Edit)
        Cancel();
    if (view.empty() || cursor < 0)
        throw dataError(u"لا سطر هنا تجرى عليه هذه العملية"_s);
    Row& r = rows[size_t(view[size_t(cursor)])];
    Statement& st = cachedStatement("D", [this] {
        return u"DELETE FROM "_s + quoteIdentifier(tableName) + u" WHERE rowid = ?"_s;
    });
    st.bind(1, r.key);
    st.exec();
    st.reset();
    conn->notePosted(this);
    r.deleted = true;
    view.erase(view.begin() + cursor);
    // After the erase, the cursor points at the row that followed the deleted one, or at the new
    // last row when the last was deleted.
    const bool wasLast = cursor >= int(view.size());
    if (wasLast)
        cursor = int(view.size()) - 1;
    eof = wasLast || view.empty();
    bof = view.empty();
    ensureCalc(cursor);
    notifyView();
}

int TableObject::DeleteAll()
{
    requireActive();
    if (Editing())
        Cancel();
    // Deletes every row in the file, whatever the filter or link shows, then reloads.
    Statement st(*conn, u"DELETE FROM "_s + quoteIdentifier(tableName));
    const int n = st.exec();
    conn->notePosted(this);
    reload(0);
    return n;
}

int TableObject::matchRow(const QStringList& names, const QVariantList& values)
{
    // Raised for no names or for a count of values that differs from the count of names.
    if (names.isEmpty() || names.size() != values.size())
        throw dataError(u"Nombre de valeurs incorrect pour la recherche"_s);
    std::vector<std::pair<int, Value>> wanted;
    for (int i = 0; i < names.size(); ++i) {
        const Field* f = FieldByName(names.at(i));
        // Sought values are coerced to each field's type, so the comparison is type-to-type.
        wanted.emplace_back(f->Index(), coerce(values.at(i), f->DataType()));
    }
    for (int pos = 0; pos < int(view.size()); ++pos) {
        const int ri = view[size_t(pos)];
        // An unposted new row is never found.
        if (dsState == DataSetState::Insert && pos == cursor)
            continue;
        const Row& r = rows[size_t(ri)];
        bool ok = true;
        for (const auto& w : wanted) {
            const Value& v = r.values[size_t(w.first)];
            // NULL matches only NULL; otherwise compareValues must find the values equal.
            if (isNull(v) != isNull(w.second) || compareValues(v, w.second) != 0) {
                ok = false;
                break;
            }
        }
        // The first match in view order wins.
        if (ok)
            return pos;
    }
    return -1;
}

static QVariantList valueList(const QStringList& names, const QVariant& values)
{
    // A list is split across fields only when there are several names. With one name, even a list
    // is the single sought value.
    if (names.size() > 1 && (values.typeId() == QMetaType::QVariantList
                             || values.typeId() == QMetaType::QStringList))
        return values.toList();
    return QVariantList{values};
}

bool TableObject::Locate(const QString& fields, const QVariant& values)
{
    requireActive();
    // A pending edit is posted or dropped before the search, so the move starts from Browse.
    requireBrowse();
    const QStringList names = splitNames(fields);
    const int pos = matchRow(names, valueList(names, values));
    if (pos < 0)
        return false;
    setCursor(pos);
    eof = bof = false;
    return true;
}

Value TableObject::Lookup(const QString& keyFields, const QVariant& keyValues,
                          const QString& resultField)
{
    // Unlike Locate, Lookup neither moves the cursor nor leaves the editing state. No match gives
    // NULL.
    requireActive();
    const QStringList names = splitNames(keyFields);
    const int pos = matchRow(names, valueList(names, keyValues));
    if (pos < 0)
        return {};
    return valueAt(pos, FieldByName(resultField)->Index());
}

} // namespace db
