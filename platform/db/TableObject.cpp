// Set-up, opening, the view (filter, order, link) and navigation of table objects.
#include "platform/db/TableObject.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/EditedFields.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/Statement.h"
#include "platform/db/TableNames.h"
#include "platform/text/Error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// Field types grouped for the compatibility check in buildFields. A field matches a column of the
// same family, or, with tolerant set, any two numeric families match.
enum class Family { Text, Integer, Real, Money, Date, Flag, Bytes };

Family familyOf(FieldType t)
{
    switch (t) {
    case FieldType::Text:
    case FieldType::Memo: return Family::Text;
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc: return Family::Integer;
    case FieldType::Double:
    case FieldType::Quantity: return Family::Real;
    case FieldType::Currency: return Family::Money;
    case FieldType::DateTime: return Family::Date;
    case FieldType::Boolean: return Family::Flag;
    case FieldType::Blob: return Family::Bytes;
    }
    // A type outside the listed enumerators is treated as Bytes.
    return Family::Bytes;
}

bool isNumericFamily(Family f)
{
    return f == Family::Integer || f == Family::Real || f == Family::Money;
}

} // namespace

TableObject::TableObject(QObject* parent) : QObject(parent) {}

TableObject::~TableObject()
{
    edited::end(this);
}

void TableObject::setConnection(db::Connection* connection)
{
    // The prepared statements and the kept rows belong to the old connection or table, so both are
    // dropped.
    if (Active())
        throw dataError(u"Opération non autorisée sur un ensemble de données ouvert"_s);
    statements.clear();
    forgetKeptRows();
    conn = connection;
}

void TableObject::setTableName(const QString& name)
{
    if (Active())
        throw dataError(u"Opération non autorisée sur un ensemble de données ouvert"_s);
    statements.clear();
    forgetKeptRows();
    tableName = name;
}

void TableObject::setTableDef(const TableDef& table)
{
    setTableName(table.name);
    setFieldDefs(table.fields);
}

void TableObject::setFieldDefs(const std::vector<FieldDef>& fields)
{
    if (Active())
        throw dataError(u"Opération non autorisée sur un ensemble de données ouvert"_s);
    // The filter program and the order hold indexes into the old field list, so they are reset.
    // Their texts stay and are compiled again at Open.
    declared = fields;
    forgetKeptRows();
    fieldList.clear();
    for (size_t i = 0; i < declared.size(); ++i)
        fieldList.push_back(std::make_unique<Field>(this, int(i), declared[i]));
    filterProgram.reset();
    order.clear();
}

Field* TableObject::FindField(const QString& name) const
{
    // Matching ignores case, and with duplicate names the first field wins.
    for (const auto& f : fieldList) {
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field* TableObject::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return f;
    throw dataError(objectName() + u" : Champ '"_s + name + u"' non trouvé"_s);
}

void TableObject::requireActive() const
{
    if (!Active())
        throw dataError(u"Opération non autorisée sur un ensemble de données fermé"_s);
}

// Checks the declared fields against the table's columns, or makes fields from the columns.
void TableObject::buildFields()
{
    if (!conn || !conn->isOpen())
        throw Error(u"Connexion fermée"_s);
    if (tableName.isEmpty())
        throw dataError(u"Nom de table manquant"_s);
    const std::vector<ColumnInfo> cols = conn->columns(tableName);
    auto column = [&](const QString& name) -> const ColumnInfo* {
        for (const ColumnInfo& c : cols) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    };
    storageColumns.clear();
    storageTypes.clear();
    storedFields.clear();
    keyStored = -1;
    keyColumn.clear();
    // When several primary-key columns exist, the last one in column order remains. The hidden key
    // column is never taken.
    for (const ColumnInfo& c : cols)
        if (c.primaryKey && c.name.compare(hiddenKeyColumn(), Qt::CaseInsensitive) != 0)
            keyColumn = c.name;
    // Only dynamic fields are remade here, one per column except the hidden key column. A declared
    // field list is kept as it is.
    if (declared.empty()) {
        std::vector<FieldDef> dynamic;
        for (const ColumnInfo& c : cols) {
            if (c.name.compare(hiddenKeyColumn(), Qt::CaseInsensitive) == 0)
                continue;
            FieldDef f;
            f.name = c.name;
            f.type = c.type;
            f.size = c.size;
            dynamic.push_back(f);
        }
        fieldList.clear();
        for (size_t i = 0; i < dynamic.size(); ++i)
            fieldList.push_back(std::make_unique<Field>(this, int(i), dynamic[i]));
    }
    for (const auto& f : fieldList) {
        // Calculated fields have no column. Every other field must find its column by
        // case-insensitive name.
        if (f->Calculated())
            continue;
        const ColumnInfo* c = column(f->FieldName());
        if (!c)
            throw dataError(objectName() + u" : Champ '"_s + f->FieldName() + u"' non trouvé"_s);
        const Family want = familyOf(f->DataType()), have = familyOf(c->type);
        // Example: a declared Double field on a Currency column (Real against Money) passes only
        // when tolerant is set. A Text field on an Int32 column always fails.
        const bool ok = want == have || (tolerant && isNumericFamily(want) && isNumericFamily(have));
        if (!ok)
            throw dataError(objectName() + u" : Type incompatible pour le champ '"_s + f->FieldName()
                            + u"' ("_s + c->declaredType + u')');
        if (!keyColumn.isEmpty() && c->name == keyColumn)
            keyStored = int(storageColumns.size());
        // The three vectors share one index. Storage column i is SELECT column i + 1, because
        // rowid is column 0.
        storageColumns.push_back(c->name);
        storageTypes.push_back(c->type);
        storedFields.push_back(f->Index());
    }
}

void TableObject::forgetKeptRows()
{
    keptValid = false;
    keptRows.clear();
    keptColumns.clear();
}

void TableObject::loadRows()
{
    rows.clear();
    // The link index holds positions into rows, which are replaced by the load.
    linkIndexValid = false;
    QString sql = u"SELECT rowid"_s;
    for (const QString& c : storageColumns)
        sql += u", "_s + quoteIdentifier(c);
    sql += u" FROM "_s + quoteIdentifier(tableName) + u" ORDER BY rowid"_s;
    Statement st(*conn, sql);
    const size_t nFields = fieldList.size();
    std::vector<Connection::UnreadableCell> unreadable;
    while (st.step()) {
        Row r;
        r.key = st.int64(0);
        // The values are sized for every field. Calculated slots stay empty until calcRow fills
        // them.
        r.values.resize(nFields);
        for (size_t i = 0; i < storedFields.size(); ++i) {
            bool bad = false;
            r.values[size_t(storedFields[i])] = readStored(st, int(i) + 1, i, &bad);
            // The key is left empty for now and filled once the whole row is read, because the key
            // column may come after the unreadable one. The backward walk below stops at the first
            // entry already named by an earlier row.
            if (bad)
                unreadable.push_back({QString(), storageColumns[i]});
        }
        // The row's key names it in the notice: its key column, else its rowid.
        for (auto it = unreadable.rbegin(); it != unreadable.rend() && it->key.isEmpty(); ++it)
            it->key = keyStored >= 0 && !isNull(r.values[size_t(storedFields[size_t(keyStored)])])
                          ? keyColumn + u' ' + toText(r.values[size_t(storedFields[size_t(keyStored)])])
                          : u"السطر "_s + QString::number(r.key);
        rows.push_back(std::move(r));
    }
    // The stamp is recorded so Open can later tell whether the file changed since this read.
    loadedStamp = conn->changeStamp();
    if (!unreadable.empty())
        conn->reportUnreadable(tableName, unreadable);
}

// A field may be declared with another type of the same family than its column (archive
// objects with other numeric types): the value is read and written in the column's own form
// and converted to the field's, so a stored currency keeps its value in a double field.
Value TableObject::readStored(Statement& st, int column, size_t stored, bool* unreadable) const
{
    const FieldType have = storageTypes[stored];
    const FieldType want = fieldList[size_t(storedFields[stored])]->DataType();
    const Value v = st.value(column, have, unreadable);
    // Example: a Currency column behind a Double field is read as Currency and then coerced. A
    // failed coercion reads as NULL and is flagged as unreadable.
    if (have == want)
        return v;
    try {
        return coerce(v, want);
    } catch (const text::ConversionError&) {
        if (unreadable)
            *unreadable = true;
        return {};
    }
}

Value TableObject::storedForm(const Value& v, size_t stored) const
{
    const FieldType have = storageTypes[stored];
    const FieldType want = fieldList[size_t(storedFields[stored])]->DataType();
    // The conversion runs in the other direction, from the field's type to the column's. Unlike
    // readStored, no conversion error is caught here.
    return toStorage(have == want ? v : coerce(v, have), have);
}

void TableObject::compileFilter()
{
    // Dynamic fields do not exist before buildFields, so compiling waits for Open.
    if (fieldList.empty() && declared.empty()) {
        filterProgram.reset();   // dynamic fields: compiled at Open
        return;
    }
    std::vector<FieldDef> defs;
    defs.reserve(fieldList.size());
    for (const auto& f : fieldList)
        defs.push_back(f->Def());
    filterProgram = FilterProgram::compile(filterText, defs);
}

void TableObject::compileOrder()
{
    std::vector<OrderKey> keys;
    for (const QString& part : splitNames(indexFieldNames)) {
        QString name = part;
        bool desc = false;
        // "Nom DESC" splits into two words and gives the field Nom, descending. A lone "DESC" has
        // one word and is looked up as a field name. For "Date Naissance ASC", lastIndexOf cuts
        // the name back to "Date Naissance".
        const QStringList words = part.split(u' ', Qt::SkipEmptyParts);
        if (words.size() >= 2 && (words.last().compare(u"DESC"_s, Qt::CaseInsensitive) == 0
                                  || words.last().compare(u"ASC"_s, Qt::CaseInsensitive) == 0)) {
            desc = words.last().compare(u"DESC"_s, Qt::CaseInsensitive) == 0;
            name = part.left(part.lastIndexOf(words.last())).trimmed();
        }
        Field* f = FindField(name);
        if (!f)
            throw dataError(objectName() + u" : Champ '"_s + name + u"' non trouvé"_s);
        keys.push_back({f->Index(), desc});
    }
    // The order is replaced only after every name resolves, so a throw leaves the previous order
    // in place.
    order = std::move(keys);
}

void TableObject::Open()
{
    if (Active())
        return;
    buildFields();
    compileFilter();
    compileOrder();
    // The rows kept at Close are reused only when they were loaded with the same columns and
    // nothing was written since. The generation bump makes their old calculated values stale.
    if (keptValid && keptColumns == storageColumns && conn->changeStamp() == loadedStamp) {
        rows = std::move(keptRows);
        linkIndexValid = false;
        ++calcGeneration;
    } else {
        loadRows();
    }
    // The kept rows are forgotten either way, whether they were taken over or are out of date.
    forgetKeptRows();
    dsState = DataSetState::Browse;
    modified = false;
    // -1 forces rebuildView to evaluate the link anew.
    lastLinkMode = -1;
    rebuildView(false);
    Q_EMIT activeChanged(true);
    notifyState();
}

void TableObject::Close()
{
    if (!Active())
        return;
    // Rows left in Browse are the stored ones (every post and delete wrote the file).
    if (dsState == DataSetState::Browse) {
        // Only Browse rows match the file. With a pending edit or insert, the rows differ from it
        // and are discarded.
        keptRows = std::move(rows);
        keptColumns = storageColumns;
        keptValid = true;
    } else {
        forgetKeptRows();
    }
    rows.clear();
    view.clear();
    editBackup.clear();
    edited::end(this);
    statements.clear();
    cursor = -1;
    eof = bof = true;
    modified = false;
    dsState = DataSetState::Inactive;
    // Dynamic fields are remade at the next Open, so the program built on them is dropped.
    if (declared.empty())
        filterProgram.reset();
    Q_EMIT activeChanged(false);
    // The view is now empty, and grids reset unless controls are disabled.
    notifyView();
    notifyState();
}

void TableObject::reload(qint64 keepKey)
{
    loadRows();
    rebuildView(false, keepKey);
}

void TableObject::Requery()
{
    requireActive();
    requireBrowse();
    // requireBrowse has settled the pending change before the key is read.
    reload(currentKey());
}

void TableObject::reopenAfterRollback()
{
    if (!Active())
        return;
    // The key is taken before the state resets. There is no requireBrowse here, so a pending
    // change is dropped, not posted, and the rows are read again from the file.
    const qint64 key = currentKey();
    if (dsState != DataSetState::Browse) {
        dsState = DataSetState::Browse;
        modified = false;
        notifyState();
    }
    reload(key);
}

} // namespace db
