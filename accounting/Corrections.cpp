/*
 * Reads, checks, writes and deletes the current row of the revenue or expense table behind the
 * correction window, and filters and sorts that table. Each routine takes an OperationSide because
 * the two tables differ only in their number and date columns. A row whose chapter is
 * names::transfer() is one side of a cash/treasury transfer. writeCorrection and deleteOperation
 * find its partner with transferOf and reach it through OtherTable on the opposite table. They
 * make every change inside one db::Transaction, whose BalanceGuard is asked for a refusal before
 * commit.
 */
#include "accounting/Corrections.h"

#include "accounting/OperationNames.h"
#include "accounting/OperationRules.h"
#include "accounting/Situation.h"
#include "accounting/Transfers.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace accounting {

QString numberColumn(OperationSide side)
{
    return side == OperationSide::Revenue ? u"N°_Quit"_s : u"N°_Cheq"_s;
}

QString dateColumn(OperationSide side)
{
    return side == OperationSide::Revenue ? u"Date_Quit"_s : u"Date_Cheq"_s;
}

// Returns a default ShownOperation (empty texts, null date, not cleared) when the table is closed
// or shows no row. The amount comes back as "#0.00" text, e.g. 1234.5 becomes "1234.50", and
// deleteQuestion parses it back with strToCurr.
ShownOperation currentOperation(db::TableObject& table, OperationSide side)
{
    ShownOperation c;
    if (!table.Active() || table.viewCount() == 0)
        return c;
    c.amount = text::formatCurrency(u"#0.00"_s, table.FieldByName(u"Montant"_s)->AsCurrency());
    c.number = table.FieldByName(numberColumn(side))->AsString();
    c.date = table.FieldByName(dateColumn(side))->AsDateTime().date();
    c.type = table.FieldByName(u"Type_Op"_s)->AsString();
    c.name = table.FieldByName(u"Nom"_s)->AsString();
    c.chapter = table.FieldByName(u"Chapit"_s)->AsString();
    c.cleared = table.FieldByName(u"Notif"_s)->AsBoolean();
    return c;
}

// Number, date, name and cleared flag are not required; only the amount, the type and the chapter
// are.
bool isComplete(const Correction& c)
{
    return c.amount.has_value() && !c.type.isEmpty() && !c.chapter.isEmpty();
}

QString transferSideRefusal()
{
    return u"هذه العملية طرف من تحويل بين الصندوق و حساب الخزينة: لا يغير نوع حسابها و لا بابها هنا. "
           u"استعمل نافذة التحويلات"_s;
}

QString transferPartnerMissing()
{
    return u"لم يعثر على الطرف الآخر لهذا التحويل بين الصندوق و حساب الخزينة: لا يغير مبلغه و لا تاريخه "
           u"و لا نوع حسابه و لا بابه. احذفه ثم سجل التحويل من نافذة التحويلات"_s;
}

QString halfTransferDeleteQuestion(OperationSide side, const QString& type, text::Currency amount, const QDate& day)
{
    return u"لم يعثر على الطرف الآخر لهذا التحويل بين الصندوق و حساب الخزينة : %1 %2 بمبلغ %3 يوم %4 . "
           u"أتريد حذف هذا الطرف وحده ؟"_s.arg(side == OperationSide::Revenue ? u"إيراد"_s : u"نفقة"_s, type,
                                                text::formatCurrency(u"#,##0.00"_s, amount), text::dateToStr(day));
}

QString transferMadeHereRefusal()
{
    return u"التحويل بين الصندوق و حساب الخزينة يسجل من نافذة التحويلات وحدها"_s;
}

QString transferDeleteQuestion()
{
    return u"هذه العملية طرف من تحويل بين الصندوق و حساب الخزينة: يحذف طرفاه معا. أتريد حذف التحويل ؟"_s;
}

namespace {

const QString kTransferNumber = u"N°_Trf"_s;

bool isRevenue(OperationSide side)
{
    return side == OperationSide::Revenue;
}

bool isTransferRow(db::TableObject& table)
{
    return table.FieldByName(u"Chapit"_s)->AsString() == names::transfer();
}

// The other table of a transfer, opened on its own: its row is reached whatever the window's
// filters show.
struct OtherTable
{
    db::TableObject object;
    // For a Revenue side the partner is in the expense table, and the other way round. If its key
    // is not found the constructor throws the partner-missing message, so the caller's commit is
    // never reached.
    OtherTable(db::Connection& connection, OperationSide side, qint64 key)
    {
        object.setConnection(&connection);
        object.setTableName(isRevenue(side) ? u"Dépense"_s : u"Recette"_s);
        object.Open();
        if (!object.gotoKey(key))
            throw text::Error(transferPartnerMissing());
    }
};

// Edits, overwrites every field and posts. On any exception the edit is cancelled before
// rethrowing, so the table is not left in edit mode. A transfer of 0 leaves N°_Trf untouched.
void writeFields(db::TableObject& table, OperationSide side, const Correction& c, qint64 transfer)
{
    table.Edit();
    try {
        table.FieldByName(u"Montant"_s)->setAsCurrency(*c.amount);
        table.FieldByName(numberColumn(side))->setAsString(c.number);
        table.FieldByName(dateColumn(side))->setAsDateTime(QDateTime(c.date, QTime(0, 0)));
        table.FieldByName(u"Type_Op"_s)->setAsString(c.type);
        table.FieldByName(u"Nom"_s)->setAsString(c.name);
        table.FieldByName(u"Chapit"_s)->setAsString(c.chapter);
        table.FieldByName(u"Notif"_s)->setAsBoolean(c.cleared);
        if (transfer != 0)
            table.FieldByName(kTransferNumber)->setAsInteger(transfer);
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

} // namespace

QString writeCorrection(db::Connection& connection, db::TableObject& table, OperationSide side, const Correction& c)
{
    // An empty amount box throws rather than returning a refusal; every later check returns its
    // message instead.
    if (!c.amount)
        throw text::Error(missingFieldsMessage());
    const bool transferRow = isTransferRow(table);
    if (const QString refusal = operationRefusal(*c.amount, c.chapter, transferRow); !refusal.isEmpty())
        return refusal;
    // The partner is looked up only for a transfer row; for an ordinary row found stays empty and
    // the single-row branch below runs.
    const std::optional<TransferRows> found =
        transferRow ? transferOf(connection, isRevenue(side), table.currentKey()) : std::nullopt;
    // For a transfer row, any chapter other than the transfer chapter counts as a side change, as
    // does a new account type.
    const bool sideChanges =
        c.type != table.FieldByName(u"Type_Op"_s)->AsString() || c.chapter != names::transfer();
    // Example: a transfer row of 500.00 corrected to 600.00 on the same day keeps sideChanges
    // false but sets moves, so both rows get 600.00. Changing only the number sets neither, and
    // the current row is written alone.
    const bool moves = *c.amount != table.FieldByName(u"Montant"_s)->AsCurrency() ||
                       c.date != table.FieldByName(dateColumn(side))->AsDateTime().date();
    // Half a transfer (its other row missing) keeps its amount, day, account and chapter: it is
    // only deleted.
    if (transferRow && !found && (moves || sideChanges))
        return transferPartnerMissing();
    if (transferRow && sideChanges)
        return transferSideRefusal();
    // The guard is created once the transaction is open and is asked for its refusal only after
    // every write, so a refusal returns before commit.
    db::Transaction tx(connection);
    const BalanceGuard guard(connection);
    if (!found) {
        // An operation, or its number, name or cleared flag on a lone transfer row: the row's own.
        writeFields(table, side, c, 0);
    } else {
        const TransferRows rows = tieTransfer(connection, *found);
        writeFields(table, side, c, rows.number);
        // Only amount and day are copied to the partner, into its own date column; its number,
        // name and cleared flag stay as they were.
        if (moves) {
            const OperationSide otherSide = isRevenue(side) ? OperationSide::Expense : OperationSide::Revenue;
            OtherTable other(connection, side, isRevenue(side) ? rows.expense : rows.revenue);
            other.object.Edit();
            other.object.FieldByName(u"Montant"_s)->setAsCurrency(*c.amount);
            other.object.FieldByName(dateColumn(otherSide))->setAsDateTime(QDateTime(c.date, QTime(0, 0)));
            other.object.Post();
        }
    }
    if (const QString refusal = guard.refusal(); !refusal.isEmpty())
        return refusal; // rolled back
    tx.commit();
    return QString();
}

QString deleteQuestion(db::Connection& connection, db::TableObject& table, OperationSide side)
{
    // An empty view skips the transfer test, whose field read needs a current row, and falls back
    // to the side's own question.
    if (table.viewCount() > 0 && isTransferRow(table)) {
        if (!transferOf(connection, isRevenue(side), table.currentKey())) {
            const ShownOperation half = currentOperation(table, side);
            return halfTransferDeleteQuestion(side, half.type, text::strToCurr(half.amount), half.date);
        }
        return transferDeleteQuestion();
    }
    return isRevenue(side) ? u"أتريد حذف الإيراد ؟"_s : u"أتريد حذف النفقة ؟"_s;
}

QString deleteOperation(db::Connection& connection, db::TableObject& table, OperationSide side)
{
    if (table.viewCount() == 0)
        return QString();
    // A transfer row goes with its other row; half a transfer whose other row is missing goes alone.
    std::optional<TransferRows> rows;
    if (isTransferRow(table))
        rows = transferOf(connection, isRevenue(side), table.currentKey());
    db::Transaction tx(connection);
    const BalanceGuard guard(connection);
    if (rows) {
        // The partner is deleted first, through a table opened apart from the window's filters. If
        // it cannot be reached, OtherTable throws and commit is never reached.
        OtherTable other(connection, side, isRevenue(side) ? rows->expense : rows->revenue);
        other.object.Delete();
    }
    table.Delete();
    if (const QString refusal = guard.refusal(); !refusal.isEmpty())
        return refusal; // rolled back
    tx.commit();
    return QString();
}

void removeFilter(db::TableObject& table)
{
    table.setFiltered(false);
    table.setFilter(QString());
}

// Clearing first makes a number search replace any day filter instead of combining with it.
void filterByNumber(db::TableObject& table, OperationSide side, const QString& typed)
{
    removeFilter(table);
    if (typed.isEmpty())
        return;
    table.setFilter(db::FilterBuilder().where(numberColumn(side), u"="_s, typed).text());
    table.setFiltered(true);
}

// op goes to the filter unchanged, e.g. "=" for that day or "<=" for it and before; any earlier
// filter is replaced.
void filterByDay(db::TableObject& table, OperationSide side, const QString& op, const QDate& day)
{
    removeFilter(table);
    table.setFilter(db::FilterBuilder().where(dateColumn(side), op, day).text());
    table.setFiltered(true);
}

// Starting from an empty lastField: clicking "Montant" gives "Montant", again gives "Montant
// DESC", and again gives "Montant". Clicking "Nom" next gives "Nom" ascending.
QString SortMemory::click(const QString& field)
{
    if (field != lastField) {
        lastField = field;
        ascending = true;
    } else {
        ascending = !ascending;
    }
    return ascending ? field : field + u" DESC"_s;
}

} // namespace accounting
