// Calculated fields and insertion defaults of the data module's table objects. Handlers that
// need other tables read them through independent readers over their current views, so no
// cursor that a window or a report stands on ever moves.
#include "core/data/ModeFlags.h"
#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/text/Dates.h"
#include "platform/text/Rounding.h"

namespace coredata {

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Opens the table object only when it is not yet active, so its view can be read by a reader.
void openIfClosed(db::TableObject* table)
{
    if (!table->Active())
        table->Open();
}

QString treasury()
{
    return u("حساب خزينة");
}
QString cash()
{
    return u("نـــــقــــــــدا");
}
// The chapter name is a fixed prefix followed by i + 1, so i = 0, 1, 2 gives the prefix with 1, 2
// or 3 appended; the balance fields pair these with 511, 512 and 513.
QString offBudgetChapter(int i)
{
    return u("الباب 51") + QString::number(i + 1);
}

} // namespace

void TDataModule1::bindHandlers()
{
    using namespace std::placeholders;
    // Builds one row-number handler for each field name; the closure keeps its own copy of the
    // name.
    auto rowNumber = [this](const QString& field) {
        return [this, field](db::TableObject& t) { RowNumberCalcFields(t, field); };
    };
    const QString ord = QStringLiteral("Ord");
    // These six tables show their row position in Ord; the annual table uses NN instead.
    for (db::TableObject* t : {Bon_ligne, Bon_sort_ligne, Bon_sort_ligne2, Fiche_S, Stock, Stock31_12})
        t->setOnCalcFields(rowNumber(ord));
    Table_com_an->setOnCalcFields(rowNumber(QStringLiteral("NN")));
    ADOTable1->setOnCalcFields([this](db::TableObject& t) { ADOTable1CalcFields(t); });
    Fourn->setOnCalcFields([this](db::TableObject& t) { FournCalcFields(t); });
    Mondat->setOnCalcFields([this](db::TableObject& t) { MondatCalcFields(t); });
    Solde_31_12->setOnCalcFields([this](db::TableObject& t) { Solde_31_12CalcFields(t); });
    Compt_F->setOnCalcFields([this](db::TableObject& t) { Compt_FCalcFields(t); });
    Nomen->setOnCalcFields([this](db::TableObject& t) {
        // Nomen's handler is looked up on each calculation, so `nomenCalcFields` can be assigned
        // or left empty after binding; when it is empty, nothing is calculated.
        if (nomenCalcFields)
            nomenCalcFields(t);
    });

    // Each listed table fills empty fields with typed defaults after an insert and refuses blob
    // fields; ADOTable1 and ADOTable3 have their own handlers below.
    for (db::TableObject* t : {Fiche_S,      ADOTable4,      ATS,       Bon_L,          Bon_ligne,
                               Fourn,        Stock,          Bon_sort,  Bon_sort_ligne, Bon_sort_ligne2,
                               Efective,     Depense,        Depense_T, Mondat,         Etat_Rap,
                               Stock31_12,   Prix_table_com, Table_com, Table_com_an,   article_sup,
                               chapitre_sup, Recette,        Group_Art, art_recette,    chapitre,
                               article,      Chap_recette,   ADOTable5, Solde_31_12,    Compt_F,
                               Resto,        Rest_recouv})
        t->setAfterInsert(&TDataModule1::CommonAfterInsert);
    ADOTable1->setAfterInsert([this](db::TableObject& t) { ADOTable1AfterInsert(t); });
    ADOTable3->setAfterInsert([this](db::TableObject& t) { ADOTable3AfterInsert(t); });
}

// --- row numbers -------------------------------------------------------------------------------

namespace {

// The row being calculated is the new row not yet posted.
bool isPendingNewRow(db::TableObject& table)
{
    // True only while inserting and when the calculated record is the current view row, that is,
    // the unposted new row.
    return table.State() == db::TableObject::DataSetState::Insert &&
           table.RecNo() - 1 == table.currentViewRow();
}

} // namespace

void TDataModule1::RowNumberCalcFields(db::TableObject& table, const QString& field)
{
    // A row being inserted has no position yet: 1.
    const int position = isPendingNewRow(table) ? -1 : table.RecNo();
    // Any other row shows its record number, so the third row gets 3; a record number of 0 or less
    // also shows 1.
    table.FieldByName(field)->setAsInteger(position > 0 ? position : 1);
}

void TDataModule1::ADOTable1CalcFields(db::TableObject& table)
{
    // A new employee keeps the number its insertion gave (employees + 1) until a stored column
    // changes; from then on the row-number rule applies.
    if (isPendingNewRow(table) && !table.Modified()) {
        // With 40 employees stored, the new row shows 41, the same value that
        // `ADOTable1AfterInsert` stores.
        table.FieldByName(QStringLiteral("Num"))->setAsInteger(table.RecordCount() + 1);
        return;
    }
    RowNumberCalcFields(table, QStringLiteral("Num"));
}

// --- suppliers ----------------------------------------------------------------------------------

SupplierOrders TDataModule1::supplierOrders(const QString& supplier)
{
    openIfClosed(Mondat);
    SupplierOrders out;
    db::ViewReader orders(*Mondat);
    while (orders.next()) {
        // Only orders of this supplier whose check mark is set count.
        if (db::toText(orders.value(QStringLiteral("Fourn"))) != supplier ||
            !db::toBoolean(orders.value(QStringLiteral("check"))))
            continue;
        // Net amount in currency arithmetic, as the payment list adds it.
        out.net += text::Currency::fromDouble(db::toDouble(orders.value(QStringLiteral("Montant")))) -
                   text::Currency::fromDouble(db::toDouble(orders.value(QStringLiteral("Montant_R"))));
        // Each document is added with a leading space: documents A and B give " A B".
        out.documents += u' ' + db::toText(orders.value(QStringLiteral("Doc")));
    }
    return out;
}

void TDataModule1::FournCalcFields(db::TableObject& table)
{
    // Outside payment-list mode, Montant_G is left untouched and Mondat is not read.
    if (!Modes.PaymentListMode)
        return;
    const SupplierOrders orders = supplierOrders(table.FieldByName(QStringLiteral("Fourn"))->AsString());
    table.FieldByName(QStringLiteral("Montant_G"))->setAsFloat(orders.net.toDouble());
}

// --- payment orders -----------------------------------------------------------------------------

void TDataModule1::MondatCalcFields(db::TableObject& table)
{
    db::Field* number = table.FieldByName(QStringLiteral("N°_Mond"));
    db::Field* paid = table.FieldByName(QStringLiteral("Montant_D"));
    // Both fields are reset first, so an order with no N° or with no matching expense shows 0 and
    // 0.
    number->setAsInteger(0);
    paid->setAsFloat(0);
    const db::Value order = table.FieldByName(QStringLiteral("N°"))->value();
    if (db::isNull(order))
        return;
    const qint64 orderNumber = db::toInteger(order);
    openIfClosed(Depense);
    db::ViewReader expenses(*Depense);
    // The first expense whose N°_Mond equals the order's N° marks it as paid; rows with a null
    // number are skipped.
    while (expenses.next()) {
        const db::Value v = expenses.value(QStringLiteral("N°_Mond"));
        if (!db::isNull(v) && db::toInteger(v) == orderNumber) {
            number->setAsInteger(orderNumber);
            paid->setAsFloat(
                text::roundHalfEven(table.FieldByName(QStringLiteral("Montant_F"))->AsFloat(), 0));
            return;
        }
    }
}

// --- year-change balances -----------------------------------------------------------------------

OffBudgetSums TDataModule1::offBudgetSums()
{
    openIfClosed(Recette);
    openIfClosed(Depense);
    OffBudgetSums out;
    // Each row's amount goes to the slot of its off-budget chapter; rows of any other chapter add
    // nothing.
    auto walk = [](db::TableObject* table, double(&sums)[3]) {
        db::ViewReader rows(*table);
        while (rows.next()) {
            const QString chapter = db::toText(rows.value(QStringLiteral("Chapit")));
            for (int i = 0; i < 3; ++i)
                if (chapter == offBudgetChapter(i))
                    sums[i] += db::toDouble(rows.value(QStringLiteral("Montant")));
        }
    };
    walk(Recette, out.recette);
    walk(Depense, out.depence);
    return out;
}

void TDataModule1::Solde_31_12CalcFields(db::TableObject& table)
{
    // Both operation tables are walked again on every calculation of a balance row.
    const OffBudgetSums sums = offBudgetSums();
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(511 + i);
        table.FieldByName(QStringLiteral("Recette_") + n)->setAsFloat(sums.recette[i]);
        table.FieldByName(QStringLiteral("Depence_") + n)->setAsFloat(sums.depence[i]);
    }
}

AccountTotals TDataModule1::accountTotals()
{
    openIfClosed(Recette);
    openIfClosed(Depense);
    openIfClosed(Solde_31_12);
    AccountTotals out;
    // Opening balances from the shown balance row; an empty table reads as zero.
    if (Solde_31_12->viewCount() > 0) {
        out.CCT = Solde_31_12->FieldByName(QStringLiteral("CCT_31_12"))->AsFloat();
        out.ESP = Solde_31_12->FieldByName(QStringLiteral("ESP_31_12"))->AsFloat();
    }
    // The transfer chapter and the three off-budget chapters are kept out of the budget sums.
    const QStringList outsideBudget = {schema::transferChapter(), offBudgetChapter(0), offBudgetChapter(1),
                                       offBudgetChapter(2)};
    auto walk = [&](db::TableObject* table, int sign, double& budget, double& treasurySum) {
        db::ViewReader rows(*table);
        while (rows.next()) {
            const double amount = db::toDouble(rows.value(QStringLiteral("Montant")));
            const QString type = db::toText(rows.value(QStringLiteral("Type_Op")));
            // Treasury rows move CCT by the signed amount and also add the unsigned amount to that
            // table's treasury sum. With an opening CCT of 1000, a treasury revenue of 200 and a
            // treasury expense of 50, CCT is 1150, Recett_CCt is 200 and Depence_CCT is 50.
            if (type == treasury()) {
                out.CCT += sign * amount;
                treasurySum += amount;
            }
            if (type == cash())
                out.ESP += sign * amount;
            // The budget sum takes every row outside the excluded chapters, whatever its operation
            // type.
            if (!outsideBudget.contains(db::toText(rows.value(QStringLiteral("Chapit")))))
                budget += amount;
        }
    };
    walk(Recette, +1, out.Recette, out.Recett_CCt);
    walk(Depense, -1, out.Depence, out.Depence_CCT);
    return out;
}

void TDataModule1::Compt_FCalcFields(db::TableObject& table)
{
    const AccountTotals totals = accountTotals();
    table.FieldByName(QStringLiteral("Sold_31-12"))->setAsFloat(totals.Sold_31_12);
    table.FieldByName(QStringLiteral("Recette"))->setAsFloat(totals.Recette);
    table.FieldByName(QStringLiteral("Depence"))->setAsFloat(totals.Depence);
    table.FieldByName(QStringLiteral("CCT"))->setAsFloat(totals.CCT);
    table.FieldByName(QStringLiteral("ESP"))->setAsFloat(totals.ESP);
    table.FieldByName(QStringLiteral("Recett_CCt"))->setAsFloat(totals.Recett_CCt);
    table.FieldByName(QStringLiteral("Depence_CCT"))->setAsFloat(totals.Depence_CCT);
}

// --- insertion defaults -------------------------------------------------------------------------

namespace {

// Empty by the rule of the defaults: NULL, or an empty text.
bool isEmptyValue(db::Field* f)
{
    // Only NULL and empty text count as empty; a stored 0 or false is kept.
    if (f->IsNull())
        return true;
    const db::FieldType t = f->DataType();
    return (t == db::FieldType::Text || t == db::FieldType::Memo) && f->AsString().isEmpty();
}

// Fills every empty field with the zero of its type. A blob field either gets an empty byte array
// or, when `withBinary` is false, makes the insertion fail with the field's name.
void applyDefaults(db::TableObject& table, bool withBinary)
{
    for (int i = 0; i < table.FieldCount(); ++i) {
        db::Field* f = table.Fields(i);
        if (!isEmptyValue(f))
            continue; // a detail's link taken from its master is kept
        switch (f->DataType()) {
        case db::FieldType::Text:
        case db::FieldType::Memo:
            f->setValue(db::Value(QStringLiteral("")));
            break;
        case db::FieldType::Int16:
        case db::FieldType::Int32:
            f->setAsInteger(0);
            break;
        case db::FieldType::Double:
        case db::FieldType::Quantity:
            f->setAsFloat(0);
            break;
        case db::FieldType::Currency:
            f->setAsCurrency(text::Currency());
            break;
        case db::FieldType::DateTime:
            f->setAsDateTime(text::zeroDateTime());
            break;
        case db::FieldType::Boolean:
            f->setAsBoolean(false);
            break;
        case db::FieldType::AutoInc:
            break; // the database assigns it
        case db::FieldType::Blob:
            // Under `CommonAfterInsert`, an empty blob field on a new row raises an error naming
            // the field.
            if (!withBinary)
                throw text::Error(f->FieldName() + QStringLiteral(" type ?"));
            f->setAsBytes(QByteArray());
            break;
        }
    }
}

} // namespace

void TDataModule1::CommonAfterInsert(db::TableObject& table)
{
    applyDefaults(table, false);
}

void TDataModule1::ADOTable1AfterInsert(db::TableObject& table)
{
    // Employees may hold blob fields, which get an empty value; the number is then set after the
    // defaults, so it is not overwritten with 0.
    applyDefaults(table, true);
    table.FieldByName(QStringLiteral("Num"))->setAsInteger(table.RecordCount() + 1);
}

// No defaults are applied here, so every other field of the new spouse row stays empty or NULL.
void TDataModule1::ADOTable3AfterInsert(db::TableObject&)
{
    // A new spouse row keeps only its link to the employee.
}

} // namespace coredata
