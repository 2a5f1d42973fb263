#include "accounting/Transfers.h"

#include "accounting/OperationNames.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace accounting {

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

bool exceedsBalance(double amount, double givingBalance)
{
    return amount > givingBalance;
}

namespace {

void appendRow(db::TableObject& table, const QString& number, const QString& date, double amount,
               const QDate& day, const QString& type, const QString& label, bool cleared)
{
    table.Append();
    try {
        table.FieldByName(u"Montant"_s)->setAsFloat(amount);
        table.FieldByName(number)->setAsString(QString());
        table.FieldByName(date)->setAsDateTime(QDateTime(day, QTime(0, 0)));
        table.FieldByName(u"Type_Op"_s)->setAsString(type);
        table.FieldByName(u"Nom"_s)->setAsString(label);
        table.FieldByName(u"Chapit"_s)->setAsString(names::transfer());
        if (cleared)
            table.FieldByName(u"Notif"_s)->setAsBoolean(true);
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

} // namespace

void recordTransfer(coredata::TDataModule1& dm, TransferDirection direction, double amount, const QDate& date)
{
    if (direction == TransferDirection::None)
        return;
    const bool toTreasury = direction == TransferDirection::CashToTreasury;
    const QString receiving = toTreasury ? names::treasury() : names::cash();
    const QString giving = toTreasury ? names::cash() : names::treasury();
    const QString label = transferLabel(direction);
    db::Transaction tx(*dm.ADOconnection1);
    appendRow(*dm.Recette, u"N°_Quit"_s, u"Date_Quit"_s, amount, date, receiving, label, toTreasury);
    appendRow(*dm.Depense, u"N°_Cheq"_s, u"Date_Cheq"_s, amount, date, giving, label, toTreasury);
    tx.commit();
}

} // namespace accounting
