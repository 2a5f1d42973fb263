/*
 * Records, judges and pairs transfers between the treasury and the cash box. A transfer is one
 * Recette row for the receiving account and one Dépense row for the giving account, both with the
 * transfer chapter and a shared N°_Trf number. judgeTransferEntry decides, before anything is
 * written, whether an entered amount is nothing, refused, to be recounted or to be recorded.
 * recordTransfer then writes both rows in one guarded transaction. transferOf finds a transfer
 * row's partner, by number or, for an unnumbered row, by a mirror row, and tieTransfer gives such
 * an unnumbered pair a fresh number.
 */
#include "accounting/Transfers.h"

#include "accounting/OperationNames.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// N°_Trf is the column name in both tables, and its shared value ties a transfer's two rows.
const QString kNumber = u"N°_Trf"_s;

QString tableOf(bool revenue)
{
    return revenue ? u"Recette"_s : u"Dépense"_s;
}

QString dateColumnOf(bool revenue)
{
    return revenue ? u"Date_Quit"_s : u"Date_Cheq"_s;
}

} // namespace

QString transferLabel(TransferDirection direction)
{
    return direction == TransferDirection::TreasuryToCash ? u"تحويل من ح.خ إلى ح.ص"_s : u"تحويل من ح.ص إلى ح.خ"_s;
}

QString transferRefusal(TransferDirection direction)
{
    return direction == TransferDirection::TreasuryToCash
               ? u"المبلغ الذي تريد تحويله أكبر من المبلغ الموجود في حساب الخزينة ! رجاءا أعد إدخال المبلغ الصحيح"_s
               : u"المبلغ الذي تريد تحويله أكبر من المبلغ الموجود في الصندوق ! رجاءا أعد إدخال المبلغ الصحيح"_s;
}

QString noDirectionRefusal()
{
    return u"قم بتحديد اتجاه التحويل أولا"_s;
}

QString countMismatchRefusal(text::Currency counted, text::Currency amount)
{
    return u"مجموع عد النقود %1 لا يساوي المبلغ الذي تريد تحويله %2 ! رجاءا أعد عد النقود"_s.arg(
        text::formatCurrency(u"#,##0.00"_s, counted), text::formatCurrency(u"#,##0.00"_s, amount));
}

TransferEntry judgeTransferEntry(TransferDirection direction, text::Currency amount,
                                 const std::optional<text::Currency>& counted)
{
    using Kind = TransferEntry::Kind;
    // The checks run in order: zero is Nothing with no message, a negative amount is refused
    // before the direction is looked at, and only then is a missing direction refused.
    if (amount == text::Currency())
        return {Kind::Nothing, {}};
    if (amount < text::Currency())
        return {Kind::Refused, amountNotPositiveRefusal()};
    if (direction == TransferDirection::None)
        return {Kind::Refused, noDirectionRefusal()};
    // The count is compared only for cash going to the treasury, and only when one was given. A
    // count of 95.00 against 100.00 asks for a recount, while no count at all records.
    if (direction == TransferDirection::CashToTreasury && counted && *counted != amount)
        return {Kind::Recount, countMismatchRefusal(*counted, amount)};
    return {Kind::Record, {}};
}

namespace {

qint64 nextTransferNumber(db::Connection& connection)
{
    // The new number is the larger of the two tables' maxPlusOne values, so it is not below the
    // value either table gives.
    return std::max(db::maxPlusOne(connection, tableOf(true), kNumber),
                    db::maxPlusOne(connection, tableOf(false), kNumber));
}

void appendRow(db::TableObject& table, const QString& number, const QString& date, text::Currency amount,
               const QDate& day, const QString& type, const QString& label, bool cleared, qint64 transfer)
{
    table.Append();
    try {
        table.FieldByName(u"Montant"_s)->setAsCurrency(amount);
        // The receipt or cheque number column is left as an empty text on a transfer row.
        table.FieldByName(number)->setAsString(QString());
        table.FieldByName(date)->setAsDateTime(QDateTime(day, QTime(0, 0)));
        table.FieldByName(u"Type_Op"_s)->setAsString(type);
        table.FieldByName(u"Nom"_s)->setAsString(label);
        table.FieldByName(u"Chapit"_s)->setAsString(names::transfer());
        // Notif is set only when `cleared`. Otherwise it keeps the insertion default.
        if (cleared)
            table.FieldByName(u"Notif"_s)->setAsBoolean(true);
        table.FieldByName(kNumber)->setAsInteger(transfer);
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

// One operation row as the pairing compares it.
struct Operation
{
    qint64 key = 0;
    // 0 marks an unnumbered row in the pairing below.
    qint64 number = 0;
    QString chapter, type, label;
    QDate day;
    text::Currency amount;
};

Operation operationOf(const db::TableReader& row, bool revenue)
{
    Operation o;
    o.key = row.key();
    o.number = db::toInteger(row.value(kNumber));
    o.chapter = db::toText(row.value(u"Chapit"_s));
    o.type = db::toText(row.value(u"Type_Op"_s));
    o.label = db::toText(row.value(u"Nom"_s));
    // Only the day is kept, so two rows of the same day pair whatever their times.
    o.day = db::toDateTime(row.value(dateColumnOf(revenue))).date();
    o.amount = db::toCurrency(row.value(u"Montant"_s));
    return o;
}

std::optional<Operation> readOperation(db::Connection& connection, bool revenue, qint64 key)
{
    db::TableReader rows(connection, tableOf(revenue), [key](const db::TableReader& r) { return r.key() == key; });
    // No row with that rowid gives no operation.
    if (!rows.next())
        return std::nullopt;
    return operationOf(rows, revenue);
}

// The account a row of the other table must carry to mirror `type`: a transfer's revenue row
// is the receiving account, its expense row the giving one.
QString crossed(const QString& type)
{
    if (type == names::treasury())
        return names::cash();
    if (type == names::cash())
        return names::treasury();
    return QString();
}

} // namespace

RecordedTransfer recordTransfer(coredata::TDataModule1& dm, TransferDirection direction, text::Currency amount,
                                const QDate& date)
{
    // No direction records nothing and returns an empty result before any check.
    if (direction == TransferDirection::None)
        return {};
    // A refused amount throws before the transaction opens, so nothing is begun.
    if (const QString refusal = operationRefusal(amount, names::transfer(), true); !refusal.isEmpty())
        throw text::Error(refusal);
    const bool toTreasury = direction == TransferDirection::CashToTreasury;
    const QString receiving = toTreasury ? names::treasury() : names::cash();
    const QString giving = toTreasury ? names::cash() : names::treasury();
    const QString label = transferLabel(direction);
    db::Transaction tx(*dm.ADOconnection1);
    const BalanceGuard guard(*dm.ADOconnection1);
    // The number is taken inside the transaction that writes both rows carrying it.
    const qint64 number = nextTransferNumber(*dm.ADOconnection1);
    // Both rows take `toTreasury` as their cleared flag, so a transfer into the treasury is
    // written with Notif set on both rows.
    appendRow(*dm.Recette, u"N°_Quit"_s, u"Date_Quit"_s, amount, date, receiving, label, toTreasury, number);
    appendRow(*dm.Depense, u"N°_Cheq"_s, u"Date_Cheq"_s, amount, date, giving, label, toTreasury, number);
    // An overdraft is reported before any other refusal. Either way tx leaves scope uncommitted
    // and number 0 is returned.
    if (std::optional<Overdraft> overdraft = guard.overdraft())
        return {0, overdraft, {}}; // rolled back
    if (QString refusal = guard.refusal(); !refusal.isEmpty())
        return {0, std::nullopt, refusal}; // rolled back
    tx.commit();
    return {number, std::nullopt, {}};
}

std::optional<TransferRows> transferOf(db::Connection& connection, bool revenue, qint64 key)
{
    const std::optional<Operation> row = readOperation(connection, revenue, key);
    if (!row || row->chapter != names::transfer())
        return std::nullopt;
    // Puts the two keys in (revenue, expense) order whichever table `row` came from.
    const auto rows = [revenue, &row](qint64 other, qint64 number) {
        return revenue ? TransferRows{row->key, other, number} : TransferRows{other, row->key, number};
    };
    db::TableReader others(connection, tableOf(!revenue), [](const db::TableReader& r) {
        return db::toText(r.value(u"Chapit"_s)) == names::transfer();
    });
    std::optional<qint64> mirror;
    while (others.next()) {
        const Operation o = operationOf(others, !revenue);
        // A numbered row pairs only with the first row of the other table that carries the same
        // number. If none does, it has no partner, even when a mirror row exists.
        if (row->number != 0) {
            if (o.number == row->number)
                return rows(o.key, o.number);
            continue;
        }
        // An unnumbered row takes the first unnumbered row of the other table with the same day,
        // amount, label and crossed account type. When `row` is of neither account, crossed gives
        // an empty type, which no row matches.
        if (!mirror && o.number == 0 && o.day == row->day && o.amount == row->amount && o.label == row->label &&
            !o.type.isEmpty() && o.type == crossed(row->type))
            mirror = o.key;
    }
    // A mirror pair comes back with number 0, for tieTransfer to number.
    if (mirror)
        return rows(*mirror, 0);
    return std::nullopt;
}

TransferRows tieTransfer(db::Connection& connection, TransferRows rows)
{
    // A pair that already has a number is returned unchanged.
    if (rows.number != 0)
        return rows;
    rows.number = nextTransferNumber(connection);
    // The same fresh number is written by rowid into each side with a direct UPDATE.
    for (const bool revenue : {true, false}) {
        db::Statement st(connection, u"UPDATE \""_s + tableOf(revenue) + u"\" SET \""_s + kNumber +
                                         u"\" = ? WHERE rowid = ?"_s);
        st.bind(1, db::Value(rows.number));
        st.bind(2, db::Value(revenue ? rows.revenue : rows.expense));
        st.step();
    }
    return rows;
}

} // namespace accounting
