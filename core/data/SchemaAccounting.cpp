// Operations, payment orders, invoices, year-change balances and reconciliation tables.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

FieldDef label(const char* name)
{
    return text(QString::fromUtf8(name), 255);
}

TableDef recette()
{
    TableDef d;
    d.name = QStringLiteral("Recette");
    d.fields = {
        autoInc(QStringLiteral("N°id")),
        real(QStringLiteral("Montant"), money()),
        dateTime(QStringLiteral("Date_Quit")),
        label("Type_Op"),
        label("Nom"),
        label("Chapit"),
        boolean(QStringLiteral("Notif")),
        text(QStringLiteral("N°_Quit"), 40),
        // The number that ties the two rows of a cash/treasury transfer; 0 for any other row.
        int32(QStringLiteral("N°_Trf")),
    };
    return d;
}

TableDef depense()
{
    TableDef d;
    d.name = QStringLiteral("Dépense");
    d.fields = {
        autoInc(QStringLiteral("N°_id")),
        real(QStringLiteral("Montant"), money()),
        dateTime(QStringLiteral("Date_Cheq")),
        label("Type_Op"),
        label("Nom"),
        label("Chapit"),
        boolean(QStringLiteral("Notif")),
        text(QStringLiteral("N°_Cheq"), 40),
        int32(QStringLiteral("N°_Mond")),
        int32(QStringLiteral("N°_Trf")),
    };
    // Payment orders look their expense up by N°_Mond.
    d.indexes = {index(d.name, {QStringLiteral("N°_Mond")})};
    return d;
}

TableDef mondat()
{
    TableDef d;
    d.name = QStringLiteral("Mondat");
    d.fields = {
        autoInc(QStringLiteral("N°_id")),
        int32(QStringLiteral("N°")),
        text(QStringLiteral("Chap"), 60),
        label("Art"),
        text(QStringLiteral("Fourn"), 100),
        label("Obj"),
        real(QStringLiteral("Montant"), money()),
        text(QStringLiteral("Num_Cheq"), 40),
        dateTime(QStringLiteral("Date_Cheq")),
        text(QStringLiteral("Op"), 80),
        real(QStringLiteral("Montant_R"), money()),
        real(QStringLiteral("Montant_F"), money()),
        memo(QStringLiteral("Doc")),
        int16(QStringLiteral("Tot_doc"), QStringLiteral("00")),
        boolean(QStringLiteral("check")),
        calculated(real(QStringLiteral("Montant_D"), money())),
        calculated(int32(QStringLiteral("N°_Mond"))),
    };
    d.indexes = {index(d.name, {QStringLiteral("N°")})};
    return d;
}

std::vector<FieldDef> factureStored()
{
    return {
        autoInc(QStringLiteral("N°_id")),   label("N°_Fac"),
        int32(QStringLiteral("N°")),        boolean(QStringLiteral("check")),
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

TableDef solde3112()
{
    TableDef d;
    d.name = QStringLiteral("Solde_31_12");
    const QString m = money();
    d.fields = {
        autoInc(QStringLiteral("N°")),
        currency(QStringLiteral("Recet_31_12"), m, m),
        zeroDefault(currency(QStringLiteral("HSB_31_12_511"), m, m)),
        zeroDefault(currency(QStringLiteral("HSB_31_12_512"), m, m)),
        zeroDefault(currency(QStringLiteral("HSB_31_12_513"), m, m)),
        currency(QStringLiteral("ESP_31_12"), m, m),
        currency(QStringLiteral("CCT_31_12"), m, m),
    };
    for (const char* name :
         {"Recette_511", "Recette_512", "Recette_513", "Depence_511", "Depence_512", "Depence_513"})
        d.fields.push_back(calculated(real(QString::fromUtf8(name), m)));
    return d;
}

TableDef depenseT()
{
    TableDef d;
    d.name = QStringLiteral("Depense_T");
    d.fields = {
        dateTime(QStringLiteral("Date")),
        label("Nom"),
        real(QStringLiteral("Montant_D"), money()),
        real(QStringLiteral("Montant_R"), money()),
        boolean(QStringLiteral("Check")),
        autoInc(QStringLiteral("N°_id")),
        text(QStringLiteral("N°_Quit"), 40),
        text(QStringLiteral("N°_Cheq"), 40),
        int32(QStringLiteral("N°")),
        dateTime(QStringLiteral("Date_N")),
    };
    return d;
}

TableDef etatRap()
{
    TableDef d;
    d.name = QStringLiteral("Etat_Rap_31_12");
    d.fields = {
        autoInc(QStringLiteral("N°id")),
        boolean(QStringLiteral("Check")),
        dateTime(QStringLiteral("Date")),
        label("Nom"),
        currency(QStringLiteral("Montant_D"), money()),
        currency(QStringLiteral("Montant_R"), money()),
        text(QStringLiteral("N°_Quit"), 40),
        text(QStringLiteral("N°_Cheq"), 40),
        int32(QStringLiteral("N°")),
    };
    return d;
}

TableDef hsp()
{
    TableDef d;
    d.name = QStringLiteral("HSP");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Nom_chap"),
        label("Designation"),
        currency(QStringLiteral("Montant"), money()),
        label("N°_Quit"),
        dateTime(QStringLiteral("Annee")),
        label("Obs"),
    };
    return d;
}

TableDef restRecouv()
{
    TableDef d;
    d.name = QStringLiteral("Rest_recouv");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Chap"),
        label("Art"),
        label("Débiteur"),
        real(QStringLiteral("Montant"), money()),
        label("Procedure"),
        currency(QStringLiteral("Anul"), money()),
        int16(QStringLiteral("Annee"), QStringLiteral("####")),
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
    return {recette(),  depense(), mondat(), facture(),   solde3112(),
            depenseT(), etatRap(), hsp(),    restRecouv()};
}

const TableDef& comptF()
{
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
