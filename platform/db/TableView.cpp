// The view of table objects: filter, record filter, order and master-detail link.
#include "platform/db/TableObject.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/TableNames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

// --- filter, order, link --------------------------------------------------------------------

void TableObject::setFilter(const QString& text)
{
    // The old text is kept so that a filter that fails to compile leaves the object as it was
    // before rethrowing. Compiling waits until the field list exists.
    const QString old = filterText;
    filterText = text;
    try {
        if (!fieldList.empty())
            compileFilter();
    } catch (...) {
        filterText = old;
        throw;
    }
    // New filter text changes the visible rows only while filtering is on. Cancel drops a pending
    // edit, and the view is then rebuilt without keeping a key.
    if (Active() && filtered) {
        Cancel();
        rebuildView(false);
    }
}

void TableObject::setFiltered(bool on)
{
    // Setting the same state again does nothing, so no pending edit is cancelled and no rebuild
    // happens.
    if (filtered == on)
        return;
    filtered = on;
    if (Active()) {
        Cancel();
        rebuildView(false);
    }
}

void TableObject::setOnFilterRecord(FilterRecordHandler handler)
{
    // The record filter runs only while filtered is on, so replacing it with filtering off just
    // stores it.
    filterRecord = std::move(handler);
    if (Active() && filtered) {
        Cancel();
        rebuildView(false);
    }
}

void TableObject::setIndexFieldNames(const QString& names)
{
    // Same rollback as setFilter: if compileOrder fails, the old names are restored and the error
    // is rethrown.
    const QString old = indexFieldNames;
    indexFieldNames = names;
    try {
        if (!fieldList.empty())
            compileOrder();
    } catch (...) {
        indexFieldNames = old;
        throw;
    }
    // The detail link names come from the index field names, so they are recomputed even when
    // inactive. An active view is rebuilt whether or not it is filtered, since the order always
    // applies.
    updateLinkNames();
    if (Active()) {
        Cancel();
        rebuildView(false);
    }
}

void TableObject::setMasterSource(DataSource* source)
{
    if (masterSource == source)
        return;
    // Drops the three connections to the old master before connecting the new one. masterLinks
    // holds one slot per signal connected in connectMaster.
    for (auto& c : masterLinks)
        disconnect(c);
    masterSource = source;
    connectMaster();
    if (Active()) {
        Cancel();
        rebuildView(false);
    }
}

void TableObject::connectMaster()
{
    // A null source leaves the object unlinked, and linkValues then reports no restriction.
    if (!masterSource)
        return;
    DataSource* s = masterSource;
    // Every move and view change comes with a dataChange; a changed field matters only when it
    // is a link field.
    masterLinks[0] = connect(s, &DataSource::dataChange, this, [this](Field* f) {
        // A null field means a whole-record change such as a move, so it always reaches
        // masterChanged. masterChanged itself skips the rebuild when the link values are
        // unchanged.
        if (!f || linkMasterNames.contains(f->FieldName(), Qt::CaseInsensitive))
            masterChanged();
    });
    masterLinks[1] = connect(s, &DataSource::stateChange, this, [this] { masterChanged(); });
    masterLinks[2] = connect(s, &DataSource::enabledChanged, this, [this](bool) { masterChanged(); });
}

void TableObject::updateLinkNames()
{
    linkMasterNames = splitNames(masterFields);
    linkDetailNames = splitNames(indexFieldNames);
    // An index entry may carry further words after a space; only the first word names the detail
    // field, so an entry "Code X" gives "Code".
    for (QString& d : linkDetailNames)
        d = d.split(u' ', Qt::SkipEmptyParts).value(0);
}

void TableObject::setMasterFields(const QString& names)
{
    masterFields = names;
    updateLinkNames();
    if (Active()) {
        Cancel();
        rebuildView(false);
    }
}

void TableObject::setMaxRecords(int n)
{
    // Negative counts become 0, which rebuildView reads as no limit.
    maxRecords = std::max(0, n);
    if (Active()) {
        Cancel();
        rebuildView(false);
    }
}

void TableObject::setOnCalcFields(Handler handler)
{
    calcFields = std::move(handler);
    // Bumping the generation marks every row's calculated fields as out of date, so the new
    // handler runs on the next read.
    ++calcGeneration;
}

// The master row's link values. mode: 0 released (no restriction), 1 linked, 2 no detail rows.
std::vector<std::pair<int, Value>> TableObject::linkValues(bool& linked, bool& empty) const
{
    std::vector<std::pair<int, Value>> out;
    linked = false;
    empty = false;
    const QStringList& mfields = linkMasterNames;
    // With no master, a disabled source, no data set or no master field names, both flags stay
    // false: the detail is released and unrestricted.
    if (!masterSource || !masterSource->Enabled() || !masterSource->DataSet() || mfields.isEmpty())
        return out;
    TableObject* master = masterSource->DataSet();
    // With no index field names, the detail fields are looked up under the master field names.
    const QStringList& dfields = linkDetailNames.isEmpty() ? mfields : linkDetailNames;
    linked = true;
    // An inactive master, a master inserting a record, an empty master, or a master with no
    // current row all leave the detail linked but with no rows.
    if (!master->Active() || master->State() == DataSetState::Insert || master->RecordCount() == 0
        || master->cursor < 0) {
        empty = true;
        return out;
    }
    // Pairs are taken position by position and stop at the shorter list. For example, two master
    // names and one detail name give one pair.
    for (int i = 0; i < mfields.size() && i < dfields.size(); ++i) {
        const Field* mf = master->FieldByName(mfields.at(i));
        const Field* df = FieldByName(dfields.at(i));
        // The master's current record is rows[view[cursor]]; view holds indexes into rows.
        out.emplace_back(df->Index(), master->rows[size_t(master->view[size_t(master->cursor)])]
                                          .values[size_t(mf->Index())]);
    }
    return out;
}

bool TableObject::acceptRow(int rowIndex)
{
    const Row& r = rows[size_t(rowIndex)];
    // The compiled text filter is checked first, so the record filter runs only for rows that
    // already pass it.
    if (filterProgram && !filterProgram->matches(r.values))
        return false;
    if (!filterRecord)
        return true;
    bool accept = true;
    // overrideRow points field reads at the row under test while the handler runs. The previous
    // override is restored afterwards, including after an exception.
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

void TableObject::rebuildView(bool keepKey, qint64 wanted)
{
    // With keepKey, the current record's key is sought again after the rebuild. Otherwise the
    // caller's wanted key is used, where 0 leaves the cursor on the first row.
    const qint64 key = keepKey ? currentKey() : wanted;
    bool linked = false, noRows = false;
    const auto link = linkValues(linked, noRows);
    // lastLinkMode and lastLink record what this view was built from, so masterChanged can tell
    // whether a rebuild is needed.
    lastLinkMode = !linked ? 0 : (noRows ? 2 : 1);
    lastLink.clear();
    for (const auto& l : link)
        lastLink.push_back(l.second);

    view.clear();
    ++calcGeneration;   // positions changed: every row computes again when read
    if (!noRows) {
        view.reserve(link.empty() ? rows.size() : 16);
        const auto consider = [&](int i) {
            const Row& r = rows[size_t(i)];
            // Deleted rows never appear. A null master link value matches no row, so a master with
            // a null link field shows no detail rows.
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
        // An unlinked view scans every row in storage order; a linked view looks only at rows
        // whose link key matches.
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
            // linkIndex maps each row's link key, deleted rows included, to row indexes. It is
            // built once per set of link field indexes and reused while linkIndexValid holds.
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
            // Text keys can join values that differ, so each candidate still passes the exact
            // compareValues test in consider.
            const auto hit = linkIndex.constFind(linkKey(wanted));
            if (hit != linkIndex.constEnd()) {
                for (int i : hit.value())
                    consider(i);
            }
        }
    }
    if (!order.empty()) {
        // stable_sort keeps storage order among rows equal on every key. descending flips only its
        // own key.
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
    // The limit is applied after sorting, so the first maxRecords rows in order are kept.
    if (maxRecords > 0 && int(view.size()) > maxRecords)
        view.resize(size_t(maxRecords));

    // The cursor starts on the first row with bof set; eof is set only for an empty view.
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
    // An inactive detail ignores its master.
    if (!Active())
        return;
    bool linked = false, noRows = false;
    const auto link = linkValues(linked, noRows);
    const int mode = !linked ? 0 : (noRows ? 2 : 1);
    // With the same mode, and in mode 1 the same count, values and nullness, the detail rows
    // cannot differ, so nothing is redone. In modes 0 and 2 the mode alone decides.
    if (mode == lastLinkMode) {
        bool same = mode != 1 || link.size() == lastLink.size();
        for (size_t i = 0; same && mode == 1 && i < link.size(); ++i)
            same = compareValues(link[i].second, lastLink[i]) == 0
                   && isNull(link[i].second) == isNull(lastLink[i]);
        if (same)
            return;
    }
    // The master moving is a move of the detail too: a pending detail row is posted (the
    // program stores a detail row typed with its master this way), as every move does.
    followMasterWalk();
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

} // namespace db
