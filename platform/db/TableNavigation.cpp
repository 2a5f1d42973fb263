// Calculated fields, navigation and notifications of table objects.
#include "platform/db/TableObject.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/TableNames.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace db {

// --- calculated fields ------------------------------------------------------------------------

void TableObject::calcRow(int rowIndex, int viewPos)
{
    Row& r = rows[size_t(rowIndex)];
    // With no calc handler bound, or while a handler is already running, the row is only stamped
    // as current for this generation. valueAt then does not ask for it again, and a handler that
    // reads another row never re-enters itself.
    if (!calcFields || inCalc) {
        r.calcStamp = calcGeneration;
        return;
    }
    for (const auto& f : fieldList) {
        // Calculated slots are emptied before the handler runs, so a value the handler does not
        // set reads as empty instead of keeping what an earlier generation computed.
        if (f->Calculated())
            r.values[size_t(f->Index())] = Value();
    }
    // The override makes the fields and RecNo read this row instead of the current one. The
    // previous pair is saved so that a calc run nested inside a record filter or another calc gets
    // it back.
    const int savedRow = overrideRow, savedPos = overrideViewPos;
    overrideRow = rowIndex;
    overrideViewPos = viewPos;
    inCalc = true;
    // The row is stamped before the call, so valueAt calls the handler makes on this same row do
    // not start a second computation.
    r.calcStamp = calcGeneration;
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

void TableObject::RefreshCalcFields()
{
    // Bumping the generation makes every row's calcStamp stale at once, without touching the rows.
    // Other rows recompute lazily when valueAt reads them.
    ++calcGeneration;
    if (!Active())
        return;
    ensureCalc(cursor);
    notifyData(nullptr);
}

void TableObject::ensureCalc(int viewPos)
{
    // A position outside the view does nothing, including cursor -1 on an empty view.
    if (viewPos < 0 || viewPos >= int(view.size()))
        return;
    calcRow(view[size_t(viewPos)], viewPos);
}

// --- navigation -------------------------------------------------------------------------------

void TableObject::setCursor(int viewPos, bool notify)
{
    cursor = viewPos;
    ensureCalc(cursor);
    // While controls are disabled, every signal collapses into pendingNotify, which EnableControls
    // flushes. During a walk only rowMoved is held back, so grids stay put while dataChanged still
    // fires.
    if (notify) {
        if (disableCount > 0) {
            pendingNotify = true;
        } else {
            if (walkDepth == 0)
                Q_EMIT rowMoved();
            Q_EMIT dataChanged(nullptr);
        }
    }
}

void TableObject::First()
{
    requireActive();
    requireBrowse();
    // On an empty view the cursor goes to -1 and both Bof and Eof end up true.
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
    // Example with 3 rows and the cursor on 2: 3 < 3 fails, so the cursor stays and only Eof is
    // set.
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
    // Example with 5 rows and the cursor on 3: distance 4 clamps to 4, so moved is 1 and Eof is
    // set because 1 < 4. Distance -10 clamps to 0, so moved is -3 and Bof is set because -3 > -10.
    // A full move clears both flags.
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
    // Inside a calc handler this is the computed row's 1-based position. Inside a record filter
    // overrideViewPos is -1, so the result is -1. On an empty view the cursor is -1, which gives
    // 0.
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
    // requireBrowse has already settled any pending change, so an out-of-range number is ignored
    // silently without a throw.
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
    requireActive();
    requireBrowse();
    // The scan is linear over the view, so a row hidden by the filter or link is not found.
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
    // Only a calculated field triggers the calc. Because calcRow stamps the row, the other
    // calculated fields of that row are then read without computing again.
    if (r.calcStamp != calcGeneration && fieldList[size_t(field)]->Calculated())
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
    // State changes are never held back by DisableControls.
    Q_EMIT stateChanged();
}

void TableObject::beginWalk()
{
    // Only the outermost beginWalk records the row to return to. On a closed object the key is 0,
    // which means there is no row to go back to.
    if (walkDepth++ == 0)
        walkKey = Active() ? currentKey() : 0;
}

void TableObject::endWalk()
{
    // An unbalanced endWalk is ignored, and only the outermost one does any work.
    if (walkDepth == 0 || --walkDepth > 0)
        return;
    // The master stands again first, since its move can move the details. The details then go back
    // to their own rows.
    standAgain();
    // The details walked with this object, once it stands on its row again.
    const std::vector<QPointer<TableObject>> following = std::exchange(walkFollowers, {});
    for (const QPointer<TableObject>& detail : following) {
        if (!detail || !detail->followsWalk)
            continue;
        detail->followsWalk = false;
        detail->endWalk();
    }
}

// A detail whose master is walked joins the walk before it follows the master's first move.
void TableObject::followMasterWalk()
{
    TableObject* master = masterSource ? masterSource->DataSet() : nullptr;
    // A detail joins only once per walk, and only while its master is being walked.
    if (followsWalk || !master || master->walkDepth == 0)
        return;
    followsWalk = true;
    master->walkFollowers.emplace_back(this);
    beginWalk();
}

void TableObject::standAgain()
{
    // A closed object, or one with a pending edit or insert, stays where it is.
    if (!Active() || State() != DataSetState::Browse)
        return;
    // Back on the row the walk started from; the grids, told nothing during the walk, are
    // told where the object stands now (the same row: they do not move).
    if (walkKey != 0 && currentKey() != walkKey && gotoKey(walkKey))
        return;
    if (walkKey != 0 && currentKey() == walkKey)
        eof = bof = false;
    if (disableCount > 0)
        pendingNotify = true;
    else
        Q_EMIT rowMoved();
}

void TableObject::DisableControls()
{
    ++disableCount;
}

void TableObject::EnableControls()
{
    if (disableCount == 0)
        return;
    // Only reaching zero flushes anything. Which signals were skipped is not recorded, so the
    // current row is computed and the full view notification is sent.
    if (--disableCount == 0 && pendingNotify) {
        pendingNotify = false;
        ensureCalc(cursor);
        notifyView();
    }
}

} // namespace db
