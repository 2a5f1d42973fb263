// Suppliers, stock, vouchers, work tables and canteen tables.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

QString quantity()
{
    return QStringLiteral("#0.##");
}
QString quantityEdit()
{
    return QStringLiteral("0#.##");
}
QString plain()
{
    return QStringLiteral("#0.00");
}
FieldDef ord()
{
    return calculated(int32(QStringLiteral("Ord")));
}

TableDef bonL()
{
    const QString t = QStringLiteral("Bon_L");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        dateTime(QStringLiteral("Date_BL")),
        text(QStringLiteral("Fourn"), 255),
        int32(QStringLiteral("N°_BL")),
    };
    d.indexes = {index(t, {QStringLiteral("N°_BL")})};
    return d;
}

TableDef bonLigne()
{
    const QString t = QStringLiteral("Bon_Ligne");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        text(QStringLiteral("Ref"), 30),
        text(QStringLiteral("Categ"), 100),
        text(QStringLiteral("Désignation"), 120),
        int32(QStringLiteral("N°")),
        ord(),
        dateTime(QStringLiteral("Date_BL")),
        real(QStringLiteral("Quantite"), quantity()),
        currency(QStringLiteral("Prix_U"), money()),
        int32(QStringLiteral("N°_BL")),
    };
    d.indexes = {index(t, {QStringLiteral("N°_BL")})};
    return d;
}

TableDef bonSort()
{
    const QString t = QStringLiteral("Bon_Sort");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        int32(QStringLiteral("N°_BS")),
        dateTime(QStringLiteral("Date_BS")),
        text(QStringLiteral("Fonc"), 150),
    };
    d.indexes = {index(t, {QStringLiteral("N°_BS")})};
    return d;
}

TableDef bonSortLigne()
{
    const QString t = QStringLiteral("Bon_Sort_Ligne");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        int32(QStringLiteral("N°_BS")),
        text(QStringLiteral("Ref"), 60),
        text(QStringLiteral("Categ"), 150),
        text(QStringLiteral("Désignation"), 150),
        ord(),
        dateTime(QStringLiteral("Date_BS")),
        real(QStringLiteral("Quantite"), quantity()),
        text(QStringLiteral("Dist"), 255),
    };
    d.indexes = {index(t, {QStringLiteral("N°_BS")})};
    return d;
}

TableDef bonSortLigne2()
{
    TableDef d;
    d.name = QStringLiteral("Bon_Sort_ligne2");
    d.hiddenKey = true;
    d.fields = {
        int32(QStringLiteral("N°_BS")),
        text(QStringLiteral("Ref"), 60),
        text(QStringLiteral("Categ"), 150),
        text(QStringLiteral("Désignation"), 150),
        ord(),
        real(QStringLiteral("Quantite"), quantityEdit()),
        currency(QStringLiteral("Prix_U"), money()),
        text(QStringLiteral("fourn"), 255),
        dateTime(QStringLiteral("Date_BS")),
    };
    return d;
}

TableDef stock()
{
    TableDef d;
    d.name = QStringLiteral("Stock");
    d.hiddenKey = true;
    d.fields = {
        int32(QStringLiteral("N°")),
        text(QStringLiteral("Ref"), 30),
        text(QStringLiteral("Désignation"), 150),
        text(QStringLiteral("Categ"), 100),
        ord(),
        real(QStringLiteral("Quantite"), quantity(), quantityEdit()),
        currency(QStringLiteral("Prix"), money()),
    };
    d.indexes = {index(d.name, {QStringLiteral("Désignation")})};
    return d;
}

TableDef stock3112()
{
    TableDef d;
    d.name = QStringLiteral("Stock 31-12");
    d.fields = {
        autoInc(QStringLiteral("id_N°")),
        int32(QStringLiteral("N°")),
        text(QStringLiteral("Ref"), 30),
        text(QStringLiteral("Désignation"), 150),
        text(QStringLiteral("Categ"), 100),
        ord(),
        real(QStringLiteral("Quantite"), quantityEdit()),
        currency(QStringLiteral("Prix"), money()),
    };
    return d;
}

TableDef ficheStock()
{
    TableDef d;
    d.name = QStringLiteral("Fiche_stock");
    d.hiddenKey = true;
    d.fields = {
        text(QStringLiteral("Ref"), 40),
        text(QStringLiteral("Désignation"), 160),
        dateTime(QStringLiteral("Date_F")),
        text(QStringLiteral("N°_BL"), 40),
        text(QStringLiteral("N°_BS"), 40),
        text(QStringLiteral("Nom"), 160),
        ord(),
        currency(QStringLiteral("Total"), plain()),
        currency(QStringLiteral("Prix_L"), plain()),
        real(QStringLiteral("Quantite_L"), quantityEdit()),
        real(QStringLiteral("Quantite_S"), quantityEdit()),
        real(QStringLiteral("Reste"), quantityEdit()),
        real(QStringLiteral("Reste_31_12"), quantityEdit()),
        currency(QStringLiteral("Prix_U"), plain()),
        real(QStringLiteral("Total_S"), plain()),
    };
    return d;
}

TableDef fourn()
{
    TableDef d;
    d.name = QStringLiteral("Fourn");
    d.fields = {
        autoInc(QStringLiteral("id_N°")),
        text(QStringLiteral("Adresse"), 255),
        text(QStringLiteral("N°_RC"), 255),
        text(QStringLiteral("Bank"), 255),
        calculated(real(QStringLiteral("Montant_G"), money())),
        text(QStringLiteral("NIF"), 20),
        text(QStringLiteral("RIB"), 20),
        text(QStringLiteral("Nom Fourn"), 150),
        text(QStringLiteral("Prénom Fourn"), 255),
        text(QStringLiteral("Raison Social"), 255),
        text(QStringLiteral("Fourn"), 255),
        zeroDefault(real(QStringLiteral("TVA"))),
        text(QStringLiteral("Produit"), 255),
        memo(QStringLiteral("Titre")),
    };
    return d;
}

TableDef efective()
{
    TableDef d;
    d.name = QStringLiteral("Efective");
    d.hiddenKey = true;
    d.fields = {
        dateTime(QStringLiteral("Date")),
        int32(QStringLiteral("Nbr_elev")),
        currency(QStringLiteral("Montant_ouv"), money()),
        currency(QStringLiteral("Montant_cons"), money()),
        int32(QStringLiteral("Petit_déj")),
        int32(QStringLiteral("Déjener")),
        int32(QStringLiteral("Diner")),
    };
    for (const char* name : {"Pens", "d_pens", "Surv_Pens", "Surv_d_pens", "maitre", "agent_1-6",
                             "agent_7-10", "invit_educ", "invit", "autre"})
        d.fields.push_back(int32(QString::fromUtf8(name), plain()));
    d.fields.push_back(boolean(QStringLiteral("Check")));
    // The day's counts by meal and diner class (1 to 10, in the count panel's order), so that a
    // saved day opens again as it was entered.
    for (const char* meal : {"Petit_déj_", "Déjener_", "Diner_"})
        for (int k = 1; k <= 10; ++k)
            d.fields.push_back(int32(QString::fromUtf8(meal) + QString::number(k)));
    // The ten tariffs the day was saved at, so that saving it again after a tariff changed
    // prices it as before.
    for (int k = 1; k <= 10; ++k)
        d.fields.push_back(currency(QStringLiteral("Tarif_") + QString::number(k), money()));
    return d;
}

void addDayMarks(TableDef& d)
{
    for (int day = 1; day <= 31; ++day)
        d.fields.push_back(boolean(QString::number(day)));
}

TableDef tableCom()
{
    TableDef d;
    d.name = QStringLiteral("table_com");
    d.hiddenKey = true;
    d.fields = {
        int32(QStringLiteral("Num")),
        dateTime(QStringLiteral("Date")),
        text(QStringLiteral("Nom_prénom"), 255),
        text(QStringLiteral("Fonction"), 255),
        currency(QStringLiteral("Montant"), plain(), plain()),
        boolean(QStringLiteral("Check")),
        boolean(QStringLiteral("Petit déj")),
        boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),
    };
    addDayMarks(d);
    d.fields.push_back(int32(QStringLiteral("Mois")));
    return d;
}

TableDef tableCom1()
{
    const QString t = QStringLiteral("table_com1");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        dateTime(QStringLiteral("Date")),     text(QStringLiteral("Nom_Prénom"), 255),
        int32(QStringLiteral("Num")),         text(QStringLiteral("Fonction"), 255),
        boolean(QStringLiteral("Petit déj")), boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),     currency(QStringLiteral("Montant"), money()),
        boolean(QStringLiteral("Check")),
    };
    addDayMarks(d);
    d.fields.push_back(int32(QStringLiteral("Mois")));
    d.fields.push_back(centred(calculated(int32(QStringLiteral("NN")))));
    d.fields.push_back(currency(QStringLiteral("Montant_G"), money()));
    d.fields.push_back(currency(QStringLiteral("Vers"), money()));
    d.fields.push_back(currency(QStringLiteral("Reste"), money()));
    d.indexes = {index(t, {QStringLiteral("Date")})};
    return d;
}

// What each save of a canteen day posted into the month book, one row per row of the day's list:
// saving the day again takes out exactly that, and the day opens again with its members and
// their meals.
TableDef tableComJour()
{
    const QString t = QStringLiteral("table_com_jour");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        dateTime(QStringLiteral("Date")),
        int32(QStringLiteral("Num")),
        text(QStringLiteral("Nom_prénom"), 255),
        text(QStringLiteral("Fonction"), 255),
        currency(QStringLiteral("Montant"), plain(), plain()),
        currency(QStringLiteral("Montant_G"), plain(), plain()),
        boolean(QStringLiteral("Check")),
        boolean(QStringLiteral("Petit déj")),
        boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),
        boolean(QStringLiteral("Jour")),
    };
    d.indexes = {index(t, {QStringLiteral("Date")})};
    return d;
}

TableDef prixTableCom()
{
    TableDef d;
    d.name = QStringLiteral("prix_table_com");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        text(QStringLiteral("Désignation"), 255),
        currency(QStringLiteral("Montant"), money()),
        text(QStringLiteral("code"), 255),
    };
    return d;
}

} // namespace

std::vector<TableDef> stockTables()
{
    return {bonL(),     bonLigne(),  bonSort(),      bonSortLigne(), bonSortLigne2(),
            stock(),    stock3112(), ficheStock(),   fourn(),        efective(),
            tableCom(), tableCom1(), tableComJour(), prixTableCom()};
}

} // namespace coredata::schema
