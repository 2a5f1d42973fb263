// Operations, payment orders, invoices, year-change balances and reconciliation tables.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

// Every free-text label column of these tables is 255 characters long. The names go through
// fromUtf8 because some carry "°" or accents.
FieldDef label(const char* name)
{
    return text(QString::fromUtf8(name), 255);
}

// A revenue or an expense of the books: above zero, whatever the window that writes it.
Domain operationAmount()
{
    return positiveAmountOf(QStringLiteral("مبلغ العملية"));
}
// One domain shared by Dépense.N°_Mond, Mondat.N° and Facture.N°, the columns that carry a payment
// order's number.
Domain orderNumber()
{
    return keyOf(QStringLiteral("رقم الحوالة"));
}
// Shared by the N°_Trf column of Recette and of Dépense.
Domain transferNumber()
{
    return keyOf(QStringLiteral("رقم التحويل"));
}

TableDef recette()
{
    TableDef d;
    d.name = QStringLiteral("Recette");
    // The fields list the file's columns in order. N°_Trf is one of the columns addedAtStart names
    // for Recette.
    d.fields = {
        autoInc(QStringLiteral("N°id")),
        with(real(QStringLiteral("Montant"), money()), operationAmount()),
        with(dateTime(QStringLiteral("Date_Quit")), dayOf(QStringLiteral("تاريخ الوصل"))),
        label("Type_Op"),
        label("Nom"),
        label("Chapit"),
        boolean(QStringLiteral("Notif")),
        text(QStringLiteral("N°_Quit"), 40),
        // The number that ties the two rows of a cash/treasury transfer; 0 for any other row.
        with(int32(QStringLiteral("N°_Trf")), transferNumber()),
    };
    return d;
}

TableDef depense()
{
    TableDef d;
    d.name = QStringLiteral("Dépense");
    // addedAtStart names both N°_Mond and N°_Trf of Dépense, so older files gain them at start.
    d.fields = {
        autoInc(QStringLiteral("N°_id")),
        with(real(QStringLiteral("Montant"), money()), operationAmount()),
        with(dateTime(QStringLiteral("Date_Cheq")), dayOf(QStringLiteral("تاريخ الصك"))),
        label("Type_Op"),
        label("Nom"),
        label("Chapit"),
        boolean(QStringLiteral("Notif")),
        text(QStringLiteral("N°_Cheq"), 40),
        with(int32(QStringLiteral("N°_Mond")), orderNumber()),
        with(int32(QStringLiteral("N°_Trf")), transferNumber()),
    };
    // Payment orders look their expense up by N°_Mond.
    d.indexes = {index(d.name, {QStringLiteral("N°_Mond")})};
    return d;
}

TableDef mondat()
{
    TableDef d;
    d.name = QStringLiteral("Mondat");
    // Montant_R takes the domain for a typed amount, while Montant_F takes totalOf with true, like
    // the computed budget amounts. The two calculated fields at the end are left out of the DDL by
    // storedOnly.
    d.fields = {
        autoInc(QStringLiteral("N°_id")),
        with(int32(QStringLiteral("N°")), orderNumber()),
        text(QStringLiteral("Chap"), 60),
        label("Art"),
        text(QStringLiteral("Fourn"), 100),
        label("Obj"),
        with(real(QStringLiteral("Montant"), money()), positiveAmountOf(QStringLiteral("المبلغ"))),
        text(QStringLiteral("Num_Cheq"), 40),
        with(dateTime(QStringLiteral("Date_Cheq")), dayOf(QStringLiteral("تاريخ الصك"))),
        text(QStringLiteral("Op"), 80),
        with(real(QStringLiteral("Montant_R"), money()), amountOf(QStringLiteral("المبلغ المحسوم"))),
        // Gross less withheld: what an order of an earlier version holds may be below zero.
        with(real(QStringLiteral("Montant_F"), money()), totalOf(QStringLiteral("المبلغ الصافي"), true)),
        memo(QStringLiteral("Doc")),
        with(int16(QStringLiteral("Tot_doc"), QStringLiteral("00")), countOf(QStringLiteral("مجموع الوثائق"), 32767)),
        boolean(QStringLiteral("check")),
        calculated(real(QStringLiteral("Montant_D"), money())),
        calculated(int32(QStringLiteral("N°_Mond"))),
    };
    // An index on the order number, matching the lookups by N° that facture and Dépense's N°_Mond
    // index serve.
    d.indexes = {index(d.name, {QStringLiteral("N°")})};
    return d;
}

// Shared by facture and comptF, so both list the same stored columns in the same order.
std::vector<FieldDef> factureStored()
{
    return {
        autoInc(QStringLiteral("N°_id")),
        label("N°_Fac"),
        with(int32(QStringLiteral("N°")), orderNumber()),
        boolean(QStringLiteral("check")),
        text(QStringLiteral("Fourn"), 200),
    };
}

TableDef facture()
{
    TableDef d;
    d.name = QStringLiteral("Facture");
    d.fields = factureStored();
    d.indexes = {index(d.name, {QStringLiteral("N°")})};
    return d;
}

// Recet_31_12 and the three HSB account columns pass true to totalOf, as Mondat's Montant_F does,
// while ESP_31_12 and CCT_31_12 do not. Only the three HSB columns default to zero.
TableDef solde3112()
{
    TableDef d;
    d.name = QStringLiteral("Solde_31_12");
    const QString m = money();
    d.fields = {
        autoInc(QStringLiteral("N°")),
        with(currency(QStringLiteral("Recet_31_12"), m, m), totalOf(QStringLiteral("فائض الميزانية"), true)),
        with(zeroDefault(currency(QStringLiteral("HSB_31_12_511"), m, m)), totalOf(QStringLiteral("الحساب 511"), true)),
        with(zeroDefault(currency(QStringLiteral("HSB_31_12_512"), m, m)), totalOf(QStringLiteral("الحساب 512"), true)),
        with(zeroDefault(currency(QStringLiteral("HSB_31_12_513"), m, m)), totalOf(QStringLiteral("الحساب 513"), true)),
        // Neither the cash box nor the treasury account ever stands below zero.
        with(currency(QStringLiteral("ESP_31_12"), m, m), totalOf(QStringLiteral("النقود في المؤسسة"))),
        with(currency(QStringLiteral("CCT_31_12"), m, m), totalOf(QStringLiteral("الحساب الجاري للخزينة"))),
    };
    // Six calculated reals follow the seven stored columns, so the DDL holds seven columns.
    for (const char* name :
         {"Recette_511", "Recette_512", "Recette_513", "Depence_511", "Depence_512", "Depence_513"})
        d.fields.push_back(calculated(real(QString::fromUtf8(name), m)));
    return d;
}

TableDef depenseT()
{
    TableDef d;
    d.name = QStringLiteral("Depense_T");
    // The autoincrement column sits sixth here, not first: the order follows the file's columns,
    // not the usual key-first order.
    d.fields = {
        with(dateTime(QStringLiteral("Date")), dayOf(QStringLiteral("التاريخ"))),
        label("Nom"),
        with(real(QStringLiteral("Montant_D"), money()), copiedAmountOf(QStringLiteral("مبلغ النفقة"))),
        with(real(QStringLiteral("Montant_R"), money()), copiedAmountOf(QStringLiteral("مبلغ الإيراد"))),
        boolean(QStringLiteral("Check")),
        autoInc(QStringLiteral("N°_id")),
        text(QStringLiteral("N°_Quit"), 40),
        text(QStringLiteral("N°_Cheq"), 40),
        with(int32(QStringLiteral("N°")), keyOf(QStringLiteral("الرقم"))),
        with(dateTime(QStringLiteral("Date_N")), dayOf(QStringLiteral("تاريخ التحيين"))),
    };
    return d;
}

TableDef etatRap()
{
    TableDef d;
    d.name = QStringLiteral("Etat_Rap_31_12");
    // Same columns as Depense_T for the amounts, but typed currency where Depense_T uses real.
    d.fields = {
        autoInc(QStringLiteral("N°id")),
        boolean(QStringLiteral("Check")),
        with(dateTime(QStringLiteral("Date")), dayOf(QStringLiteral("التاريخ"))),
        label("Nom"),
        with(currency(QStringLiteral("Montant_D"), money()), copiedAmountOf(QStringLiteral("مبلغ النفقة"))),
        with(currency(QStringLiteral("Montant_R"), money()), copiedAmountOf(QStringLiteral("مبلغ الإيراد"))),
        text(QStringLiteral("N°_Quit"), 40),
        text(QStringLiteral("N°_Cheq"), 40),
        with(int32(QStringLiteral("N°")), keyOf(QStringLiteral("الرقم"))),
    };
    return d;
}

// madeAtStart lists HSP, so a file without it gets it from this declaration.
TableDef hsp()
{
    TableDef d;
    d.name = QStringLiteral("HSP");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Nom_chap"),
        label("Designation"),
        with(currency(QStringLiteral("Montant"), money()), amountOf(QStringLiteral("المبلغ"))),
        label("N°_Quit"),
        with(dateTime(QStringLiteral("Annee")), dayOf(QStringLiteral("السنة"))),
        label("Obs"),
    };
    return d;
}

TableDef restRecouv()
{
    TableDef d;
    d.name = QStringLiteral("Rest_recouv");
    // Annee is a 16-bit integer bounded 0 to 2100, unlike the date-typed Annee of HSP.
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Chap"),
        label("Art"),
        label("Débiteur"),
        with(real(QStringLiteral("Montant"), money()), amountOf(QStringLiteral("المبلغ"))),
        label("Procedure"),
        with(currency(QStringLiteral("Anul"), money()), amountOf(QStringLiteral("المبلغ الملغى"))),
        with(int16(QStringLiteral("Annee"), QStringLiteral("####")), numberOf(QStringLiteral("السنة"), 0, 2100)),
    };
    return d;
}

} // namespace

QString transferChapter()
{
    return QString::fromUtf8("تحويل");
}

std::vector<TableDef> accountingTables()
{
    // This order is the order of these tables within mainTables.
    return {recette(),  depense(), mondat(), facture(),   solde3112(),
            depenseT(), etatRap(), hsp(),    restRecouv()};
}

const TableDef& comptF()
{
    // Built once. The copy of facture() keeps the name Facture and its N° index, then gets twelve
    // fields: five calculated, Facture's five stored ones, then two more calculated. storedOnly on
    // it gives back exactly Facture's five columns.
    static const TableDef def = [] {
        TableDef d = facture();
        const QString m = money();
        std::vector<FieldDef> fields;
        for (const char* name : {"Sold_31-12", "Recette", "Depence", "CCT", "ESP"})
            fields.push_back(calculated(real(QString::fromUtf8(name), m)));
        for (const FieldDef& f : factureStored())
            fields.push_back(f);
        fields.push_back(calculated(real(QStringLiteral("Recett_CCt"), m)));
        fields.push_back(calculated(real(QStringLiteral("Depence_CCT"), m)));
        d.fields = std::move(fields);
        return d;
    }();
    return def;
}

} // namespace coredata::schema
