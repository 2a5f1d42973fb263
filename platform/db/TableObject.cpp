// Set-up, opening, the view (filter, order, link) and navigation of table objects.
#include "platform/db/TableObject.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/Statement.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

namespace {

enum class Family { Text, Integer, Real, Money, Date, Flag, Bytes };

Family familyOf(FieldType t)
{
    switch (t) {
    case FieldType::Text:
    case FieldType::Memo: return Family::Text;
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc: return Family::Integer;
    case FieldType::Double: return Family::Real;
    case FieldType::Currency: return Family::Money;
    case FieldType::DateTime: return Family::Date;
    case FieldType::Boolean: return Family::Flag;
    case FieldType::Blob: return Family::Bytes;
    }
    return Family::Bytes;
}

bool isNumericFamily(Family f)
{
    return f == Family::Integer || f == Family::Real || f == Family::Money;
}

QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

} // namespace

// Ordering and link comparisons: numbers numerically, dates chronologically, text by code
// point; NULL before everything.
int compareValues(const Value& a, const Value& b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QStringView(a.toString()).compare(QStringView(b.toString()));
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isCurrency(a) && isCurrency(b)) {
        const qint64 x = a.value<text::Currency>().raw(), y = b.value<text::Currency>().raw();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QStringView(toText(a)).compare(QStringView(toText(b)));
    const double x = toDouble(a), y = toDouble(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

TableObject::TableObject(QObject* parent) : QObject(parent) {}

TableObject::~TableObject() = default;

void TableObject::setConnection(db::Connection* connection)
{
    if (Active())
        throw dataError(u"Opération non autorisée sur un ensemble de données ouvert"_s);
    conn = connection;
}

void TableObject::setTableName(const QString& name)
{
    if (Active())
        throw dataError(u"Opération non autorisée sur un ensemble de données ouvert"_s);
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
    declared = fields;
    fieldList.clear();
    for (size_t i = 0; i < declared.size(); ++i)
        fieldList.push_back(std::make_unique<Field>(this, int(i), declared[i]));
    filterProgram.reset();
    order.clear();
}

Field* TableObject::FindField(const QString& name) const
{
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
    storedFields.clear();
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
        if (f->Calculated())
            continue;
        const ColumnInfo* c = column(f->FieldName());
        if (!c)
            throw dataError(objectName() + u" : Champ '"_s + f->FieldName() + u"' non trouvé"_s);
        const Family want = familyOf(f->DataType()), have = familyOf(c->type);
        const bool ok = want == have || (tolerant && isNumericFamily(want) && isNumericFamily(have));
        if (!ok)
            throw dataError(objectName() + u" : Type incompatible pour le champ '"_s + f->FieldName()
                            + u"' ("_s + c->declaredType + u')');
        storageColumns.push_back(c->name);
        storedFields.push_back(f->Index());
    }
}

void TableObject::loadRows()
{
    rows.clear();
    linkIndexValid = false;
    QString sql = u"SELECT rowid"_s;
    for (const QString& c : storageColumns)
        sql += u", "_s + quoteIdentifier(c);
    sql += u" FROM "_s + quoteIdentifier(tableName) + u" ORDER BY rowid"_s;
    Statement st(*conn, sql);
    std::vector<FieldType> types;
    for (int f : storedFields)
        types.push_back(fieldList[size_t(f)]->DataType());
    const size_t nFields = fieldList.size();
    while (st.step()) {
        Row r;
        r.key = st.int64(0);
        r.values.resize(nFields);
        for (size_t i = 0; i < storedFields.size(); ++i)
            r.values[size_t(storedFields[i])] = st.value(int(i) + 1, types[i]);
        rows.push_back(std::move(r));
    }
}

void TableObject::compileFilter()
{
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
    order = std::move(keys);
}

void TableObject::Open()
{
    if (Active())
        return;
    buildFields();
    compileFilter();
    compileOrder();
    loadRows();
    dsState = DataSetState::Browse;
    modified = false;
    lastLinkMode = -1;
    rebuildView(false);
    Q_EMIT activeChanged(true);
    notifyState();
}

void TableObject::Close()
{
    if (!Active())
        return;
    rows.clear();
    view.clear();
    editBackup.clear();
    cursor = -1;
    eof = bof = true;
    modified = false;
    dsState = DataSetState::Inactive;
    if (declared.empty())
        filterProgram.reset();
    Q_EMIT activeChanged(false);
    notifyView();
    notifyState();
}

void TableObject::reload(qint64 keepKey)
{
    loadRows();
    rebuildView(false);
    if (keepKey != 0)
        gotoKey(keepKey);
}

void TableObject::Requery()
{
    requireActive();
    requireBrowse();
    reload(currentKey());
}

void TableObject::reopenAfterRollback()
{
    if (!Active())
        return;
    const qint64 key = currentKey();
    if (dsState != DataSetState::Browse) {
        dsState = DataSetState::Browse;
        modified = false;
        notifyState();
    }
    reload(key);
}

// --- filter, order, link --------------------------------------------------------------------

void TableObject::setFilter(const QString& text)
{
    const QString old = filterText;
    filterText = text;
    try {
        if (!fieldList.empty())
            compileFilter();
    } catch (...) {
        filterText = old;
        throw;
    }
    if (Active() && filtered) {
        requireBrowse();
        rebuildView(false);
    }
}

void TableObject::setFiltered(bool on)
{
    if (filtered == on)
        return;
    filtered = on;
    if (Active()) {
        requireBrowse();
        rebuildView(false);
    }
}

void TableObject::setOnFilterRecord(FilterRecordHandler handler)
{
    filterRecord = std::move(handler);
    if (Active() && filtered) {
        requireBrowse();
        rebuildView(false);
    }
}

void TableObject::setIndexFieldNames(const QString& names)
{
    const QString old = indexFieldNames;
    indexFieldNames = names;
    try {
        if (!fieldList.empty())
            compileOrder();
    } catch (...) {
        indexFieldNames = old;
        throw;
    }
    if (Active()) {
        requireBrowse();
        rebuildView(false);
    }
}

void TableObject::setMasterSource(DataSource* source)
{
    if (masterSource == source)
        return;
    for (auto& c : masterLinks)
        disconnect(c);
    masterSource = source;
    connectMaster();
    if (Active()) {
        requireBrowse();
        rebuildView(false);
    }
}

void TableObject::connectMaster()
{
    if (!masterSource)
        return;
    DataSource* s = masterSource;
    masterLinks[0] = connect(s, &DataSource::rowMoved, this, [this] { masterChanged(); });
    masterLinks[1] = connect(s, &DataSource::viewChanged, this, [this] { masterChanged(); });
    masterLinks[2] = connect(s, &DataSource::dataChange, this, [this](Field*) { masterChanged(); });
    masterLinks[3] = connect(s, &DataSource::stateChange, this, [this] { masterChanged(); });
    masterLinks[4] = connect(s, &DataSource::enabledChanged, this, [this](bool) { masterChanged(); });
}

void TableObject::setMasterFields(const QString& names)
{
    masterFields = names;
    if (Active()) {
        requireBrowse();
        rebuildView(false);
    }
}

void TableObject::setMaxRecords(int n)
{
    maxRecords = std::max(0, n);
    if (Active()) {
        requireBrowse();
        rebuildView(false);
    }
}

void TableObject::setOnCalcFields(Handler handler)
{
    calcFields = std::move(handler);
    for (Row& r : rows)
        r.calcValid = false;
}

// The master row's link values. mode: 0 released (no restriction), 1 linked, 2 no detail rows.
std::vector<std::pair<int, Value>> TableObject::linkValues(bool& linked, bool& empty) const
{
    std::vector<std::pair<int, Value>> out;
    linked = false;
    empty = false;
    const QStringList mfields = splitNames(masterFields);
    if (!masterSource || !masterSource->Enabled() || !masterSource->DataSet() || mfields.isEmpty())
        return out;
    TableObject* master = masterSource->DataSet();
    QStringList dfields = splitNames(indexFieldNames);
    for (QString& d : dfields)
        d = d.split(u' ', Qt::SkipEmptyParts).value(0);
    if (dfields.isEmpty())
        dfields = mfields;
    linked = true;
    if (!master->Active() || master->State() == DataSetState::Insert || master->RecordCount() == 0
        || master->cursor < 0) {
        empty = true;
        return out;
    }
    for (int i = 0; i < mfields.size() && i < dfields.size(); ++i) {
        const Field* mf = master->FieldByName(mfields.at(i));
        const Field* df = FieldByName(dfields.at(i));
        out.emplace_back(df->Index(), master->rows[size_t(master->view[size_t(master->cursor)])]
                                          .values[size_t(mf->Index())]);
    }
    return out;
}

bool TableObject::acceptRow(int rowIndex)
{
    const Row& r = rows[size_t(rowIndex)];
    if (filterProgram && !filterProgram->matches(r.values))
        return false;
    if (!filterRecord)
        return true;
    bool accept = true;
    const int savedRow = overrideRow, savedPos = overrideViewPos;
    overrideRow = rowIndex;
    overrideViewPos = -1;
    try {
        filterRecord(*this, accept);
    } catch (...) {
        accept = false;   // a record filter that fails to read a row rejects it
    }
    overrideRow = savedRow;
    overrideViewPos = savedPos;
    return accept;
}

void TableObject::rebuildView(bool keepKey)
{
    const qint64 key = keepKey ? currentKey() : 0;
    bool linked = false, noRows = false;
    const auto link = linkValues(linked, noRows);
    lastLinkMode = !linked ? 0 : (noRows ? 2 : 1);
    lastLink.clear();
    for (const auto& l : link)
        lastLink.push_back(l.second);

    view.clear();
    for (Row& r : rows)
        r.calcValid = false;
    if (!noRows) {
        view.reserve(link.empty() ? rows.size() : 16);
        const auto consider = [&](int i) {
            const Row& r = rows[size_t(i)];
            if (r.deleted)
                return;
            for (const auto& l : link) {
                if (isNull(l.second) || compareValues(r.values[size_t(l.first)], l.second) != 0)
                    return;
            }
            if (filtered && !acceptRow(i))
                return;
            view.push_back(i);
        };
        if (link.empty()) {
            for (size_t i = 0; i < rows.size(); ++i)
                consider(int(i));
        } else {
            std::vector<int> fieldsNow;
            std::vector<const Value*> wanted;
            for (const auto& l : link) {
                fieldsNow.push_back(l.first);
                wanted.push_back(&l.second);
            }
            if (!linkIndexValid || linkIndexFields != fieldsNow) {
                linkIndex.clear();
                linkIndexFields = fieldsNow;
                std::vector<const Value*> vals(fieldsNow.size());
                for (size_t i = 0; i < rows.size(); ++i) {
                    for (size_t k = 0; k < fieldsNow.size(); ++k)
                        vals[k] = &rows[i].values[size_t(fieldsNow[k])];
                    linkIndex[linkKey(vals)].push_back(int(i));
                }
                linkIndexValid = true;
            }
            const auto hit = linkIndex.constFind(linkKey(wanted));
            if (hit != linkIndex.constEnd()) {
                for (int i : hit.value())
                    consider(i);
            }
        }
    }
    if (!order.empty()) {
        std::stable_sort(view.begin(), view.end(), [this](int a, int b) {
            const Row& x = rows[size_t(a)];
            const Row& y = rows[size_t(b)];
            for (const OrderKey& k : order) {
                const int c = compareValues(x.values[size_t(k.field)], y.values[size_t(k.field)]);
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    if (maxRecords > 0 && int(view.size()) > maxRecords)
        view.resize(size_t(maxRecords));

    cursor = view.empty() ? -1 : 0;
    bof = true;
    eof = view.empty();
    if (key != 0)
        gotoKey(key);
    if (cursor >= 0)
        ensureCalc(cursor);
    notifyView();
}

void TableObject::masterChanged()
{
    if (!Active())
        return;
    bool linked = false, noRows = false;
    const auto link = linkValues(linked, noRows);
    const int mode = !linked ? 0 : (noRows ? 2 : 1);
    if (mode == lastLinkMode) {
        bool same = mode != 1 || link.size() == lastLink.size();
        for (size_t i = 0; same && mode == 1 && i < link.size(); ++i)
            same = compareValues(link[i].second, lastLink[i]) == 0
                   && isNull(link[i].second) == isNull(lastLink[i]);
        if (same)
            return;
    }
    requireBrowse();
    rebuildView(false);
}

// Link values as one text (the link compares values the same way: numbers by value, dates by
// their text); candidates are checked exactly afterwards.
QString TableObject::linkKey(const std::vector<const Value*>& values) const
{
    QString key;
    for (const Value* v : values) {
        key += isNull(*v) ? QStringLiteral("\u0001") : toText(*v);
        key += QChar(0x1f);
    }
    return key;
}

// --- calculated fields ------------------------------------------------------------------------

void TableObject::calcRow(int rowIndex, int viewPos)
{
    Row& r = rows[size_t(rowIndex)];
    if (!calcFields || inCalc) {
        r.calcValid = true;
        return;
    }
    for (const auto& f : fieldList) {
        if (f->Calculated())
            r.values[size_t(f->Index())] = Value();
    }
    const int savedRow = overrideRow, savedPos = overrideViewPos;
    overrideRow = rowIndex;
    overrideViewPos = viewPos;
    inCalc = true;
    r.calcValid = true;
    try {
        calcFields(*this);
    } catch (...) {
        inCalc = false;
        overrideRow = savedRow;
        overrideViewPos = savedPos;
        throw;
    }
    inCalc = false;
    overrideRow = savedRow;
    overrideViewPos = savedPos;
}

void TableObject::ensureCalc(int viewPos)
{
    if (viewPos < 0 || viewPos >= int(view.size()))
        return;
    calcRow(view[size_t(viewPos)], viewPos);
}

// --- navigation -------------------------------------------------------------------------------

void TableObject::setCursor(int viewPos, bool notify)
{
    cursor = viewPos;
    ensureCalc(cursor);
    if (notify) {
        if (disableCount > 0) {
            pendingNotify = true;
        } else {
            Q_EMIT rowMoved();
            Q_EMIT dataChanged(nullptr);
        }
    }
}

void TableObject::First()
{
    requireActive();
    requireBrowse();
    setCursor(view.empty() ? -1 : 0);
    bof = true;
    eof = view.empty();
}

void TableObject::Last()
{
    requireActive();
    requireBrowse();
    setCursor(int(view.size()) - 1);
    eof = true;
    bof = view.empty();
}

void TableObject::Next()
{
    requireActive();
    requireBrowse();
    if (cursor + 1 < int(view.size())) {
        setCursor(cursor + 1);
        eof = bof = false;
    } else {
        eof = true;
    }
}

void TableObject::Prior()
{
    requireActive();
    requireBrowse();
    if (cursor > 0) {
        setCursor(cursor - 1);
        eof = bof = false;
    } else {
        bof = true;
    }
}

int TableObject::MoveBy(int distance)
{
    requireActive();
    requireBrowse();
    if (view.empty() || distance == 0)
        return 0;
    const int target = std::clamp(cursor + distance, 0, int(view.size()) - 1);
    const int moved = target - cursor;
    if (moved != 0)
        setCursor(target);
    eof = distance > 0 && moved < distance;
    bof = distance < 0 && moved > distance;
    return moved;
}

int TableObject::RecNo() const
{
    if (overrideRow >= 0)
        return overrideViewPos >= 0 ? overrideViewPos + 1 : -1;
    if (dsState == DataSetState::Insert)
        return -1;
    return cursor + 1;
}

void TableObject::setRecNo(int recNo)
{
    requireActive();
    requireBrowse();
    if (recNo < 1 || recNo > int(view.size()))
        return;
    setCursor(recNo - 1);
    eof = bof = false;
}

int TableObject::RecordCount() const
{
    if (!Active())
        return 0;
    return int(view.size()) - (dsState == DataSetState::Insert ? 1 : 0);
}

bool TableObject::gotoKey(qint64 key)
{
    for (size_t i = 0; i < view.size(); ++i) {
        if (rows[size_t(view[i])].key == key) {
            setCursor(int(i));
            eof = bof = false;
            return true;
        }
    }
    return false;
}

qint64 TableObject::keyAt(int viewRow) const
{
    if (viewRow < 0 || viewRow >= int(view.size()))
        return 0;
    return rows[size_t(view[size_t(viewRow)])].key;
}

qint64 TableObject::currentKey() const
{
    return keyAt(cursor);
}

Value TableObject::valueAt(int viewRow, int field)
{
    if (viewRow < 0 || viewRow >= int(view.size()) || field < 0 || field >= FieldCount())
        return {};
    Row& r = rows[size_t(view[size_t(viewRow)])];
    if (!r.calcValid && fieldList[size_t(field)]->Calculated())
        calcRow(view[size_t(viewRow)], viewRow);
    return r.values[size_t(field)];
}

QString TableObject::displayTextAt(int viewRow, int field)
{
    if (field < 0 || field >= FieldCount())
        return {};
    return fieldList[size_t(field)]->displayTextOf(valueAt(viewRow, field));
}

// --- notifications ----------------------------------------------------------------------------

void TableObject::notifyData(Field* field)
{
    if (disableCount > 0) {
        pendingNotify = true;
        return;
    }
    Q_EMIT dataChanged(field);
}

void TableObject::notifyView()
{
    if (disableCount > 0) {
        pendingNotify = true;
        return;
    }
    Q_EMIT viewChanged();
    Q_EMIT rowMoved();
    Q_EMIT dataChanged(nullptr);
}

void TableObject::notifyState()
{
    Q_EMIT stateChanged();
}

void TableObject::DisableControls()
{
    ++disableCount;
}

void TableObject::EnableControls()
{
    if (disableCount == 0)
        return;
    if (--disableCount == 0 && pendingNotify) {
        pendingNotify = false;
        ensureCalc(cursor);
        notifyView();
    }
}

} // namespace db
