// Suppliers, stock, vouchers, work tables and canteen tables.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

// A quantity shows the decimals it holds, up to the four its column keeps.
QString quantity()
{
    return QStringLiteral("#0.####");
}
QString quantityEdit()
{
    return QStringLiteral("0#.####");
}
QString plain()
{
    return QStringLiteral("#0.00");
}
// A canteen price (a tariff, the price a day charges), kept with up to four decimals and shown with
// those it holds: "50.00", "91.2345".
QString price()
{
    return QStringLiteral("#,##0.00##");
}
FieldDef ord()
{
    return calculated(int32(QStringLiteral("Ord")));
}

// ---- domains ----
// A quantity typed for a voucher line carries two decimals; the stock and what the program
// computes from it keep the four of their columns, exactly.
constexpr double kLargestQuantity = 1000000000;

Domain quantityOf(const QString& label)
{
    return numberOf(label, 0, kLargestQuantity, 2);
}
// A voucher line moves some of an article: above zero.
Domain lineQuantity()
{
    Domain d = quantityOf(QStringLiteral("الكمية"));
    d.aboveLeast = true;
    return d;
}
// An article's stock, the sum of its movements: below zero too (a file of an earlier version);
// the stock rules decide what a movement may leave.
Domain stockQuantity()
{
    // The stock is the sum of its movements: a line of an earlier version may have carried more
    // than two decimals into it.
    return numberOf(QStringLiteral("الكمية في المخزون"), -kLargestQuantity, kLargestQuantity, 4);
}
// What the program copies or computes from stored quantities (the year-end stock, the stock
// card, the search views): as the stock is, or as an earlier version left it.
Domain workQuantity(const QString& label)
{
    return numberOf(label, -kLargestQuantity, kLargestQuantity, 4);
}
Domain unitPrice()
{
    return positiveAmountOf(QStringLiteral("سعر الوحدة"));
}
Domain designation()
{
    return wordsOf(QStringLiteral("التعيين"));
}
Domain articleNumber()
{
    return keyOf(QStringLiteral("رقم المادة"));
}
Domain voucherNumber()
{
    return keyOf(QStringLiteral("رقم الوصل"));
}
Domain personNumber()
{
    return keyOf(QStringLiteral("الرقم"));
}
Domain monthNumber()
{
    return numberOf(QStringLiteral("الشهر"), 0, 12);
}
// The diners of a day in one class or meal.
Domain mealCount(const QString& label)
{
    return countOf(label, 100000);
}

TableDef bonL()
{
    const QString t = QStringLiteral("Bon_L");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        with(dateTime(QStringLiteral("Date_BL")), dayOf(QStringLiteral("تاريخ الوصل"))),
        text(QStringLiteral("Fourn"), 255),
        with(int32(QStringLiteral("N°_BL")), voucherNumber()),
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
        with(text(QStringLiteral("Désignation"), 120), designation()),
        with(int32(QStringLiteral("N°")), articleNumber()),
        ord(),
        with(dateTime(QStringLiteral("Date_BL")), dayOf(QStringLiteral("تاريخ الوصل"))),
        with(quantityField(QStringLiteral("Quantite"), quantity()), lineQuantity()),
        with(currency(QStringLiteral("Prix_U"), money()), unitPrice()),
        with(int32(QStringLiteral("N°_BL")), voucherNumber()),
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
        with(int32(QStringLiteral("N°_BS")), voucherNumber()),
        with(dateTime(QStringLiteral("Date_BS")), dayOf(QStringLiteral("تاريخ الوصل"))),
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
        with(int32(QStringLiteral("N°_BS")), voucherNumber()),
        text(QStringLiteral("Ref"), 60),
        text(QStringLiteral("Categ"), 150),
        with(text(QStringLiteral("Désignation"), 150), designation()),
        ord(),
        with(dateTime(QStringLiteral("Date_BS")), dayOf(QStringLiteral("تاريخ الوصل"))),
        with(quantityField(QStringLiteral("Quantite"), quantity()), lineQuantity()),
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
        with(int32(QStringLiteral("N°_BS")), voucherNumber()),
        text(QStringLiteral("Ref"), 60),
        text(QStringLiteral("Categ"), 150),
        with(text(QStringLiteral("Désignation"), 150), designation()),
        ord(),
        with(quantityField(QStringLiteral("Quantite"), quantityEdit()), workQuantity(QStringLiteral("الكمية"))),
        with(currency(QStringLiteral("Prix_U"), money()), copiedAmountOf(QStringLiteral("سعر الوحدة"))),
        text(QStringLiteral("fourn"), 255),
        with(dateTime(QStringLiteral("Date_BS")), dayOf(QStringLiteral("التاريخ"))),
    };
    return d;
}

TableDef stock()
{
    TableDef d;
    d.name = QStringLiteral("Stock");
    d.hiddenKey = true;
    d.fields = {
        with(int32(QStringLiteral("N°")), articleNumber()),
        text(QStringLiteral("Ref"), 30),
        with(text(QStringLiteral("Désignation"), 150), designation()),
        text(QStringLiteral("Categ"), 100),
        ord(),
        // The stock of an article follows its movements: a file of an earlier version may hold
        // one below zero, which a delivery raises.
        with(quantityField(QStringLiteral("Quantite"), quantity(), quantityEdit()), stockQuantity()),
        with(currency(QStringLiteral("Prix"), money()), unitPrice()),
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
        with(int32(QStringLiteral("N°")), articleNumber()),
        text(QStringLiteral("Ref"), 30),
        with(text(QStringLiteral("Désignation"), 150), designation()),
        text(QStringLiteral("Categ"), 100),
        ord(),
        with(quantityField(QStringLiteral("Quantite"), quantityEdit()), workQuantity(QStringLiteral("الكمية في 31-12"))),
        with(currency(QStringLiteral("Prix"), money()), copiedAmountOf(QStringLiteral("سعر الوحدة"))),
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
        with(dateTime(QStringLiteral("Date_F")), dayOf(QStringLiteral("التاريخ"))),
        text(QStringLiteral("N°_BL"), 40),
        text(QStringLiteral("N°_BS"), 40),
        text(QStringLiteral("Nom"), 160),
        ord(),
        with(currency(QStringLiteral("Total"), plain()), totalOf(QStringLiteral("المبلغ"), true)),
        with(currency(QStringLiteral("Prix_L"), plain()), totalOf(QStringLiteral("مبلغ الدخول"), true)),
        with(quantityField(QStringLiteral("Quantite_L"), quantityEdit()), workQuantity(QStringLiteral("الكمية الداخلة"))),
        with(quantityField(QStringLiteral("Quantite_S"), quantityEdit()), workQuantity(QStringLiteral("الكمية الخارجة"))),
        with(quantityField(QStringLiteral("Reste"), quantityEdit()), workQuantity(QStringLiteral("الباقي"))),
        with(quantityField(QStringLiteral("Reste_31_12"), quantityEdit()), workQuantity(QStringLiteral("الباقي في 31-12"))),
        with(currency(QStringLiteral("Prix_U"), plain()), totalOf(QStringLiteral("سعر الوحدة"), true)),
        with(quantityField(QStringLiteral("Total_S"), quantityEdit()), totalOf(QStringLiteral("مبلغ الخروج"), true)),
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
        with(zeroDefault(real(QStringLiteral("TVA"))), rateOf(QStringLiteral("رسم T.V.A %"))),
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
        with(dateTime(QStringLiteral("Date")), dayOf(QStringLiteral("اليوم"))),
        with(int32(QStringLiteral("Nbr_elev")), mealCount(QStringLiteral("عدد التلاميذ"))),
        with(currency(QStringLiteral("Montant_ouv"), money()), copiedAmountOf(QStringLiteral("المبلغ"))),
        with(currency(QStringLiteral("Montant_cons"), money()), copiedAmountOf(QStringLiteral("استهلاك اليوم"))),
        with(int32(QStringLiteral("Petit_déj")), mealCount(QStringLiteral("وجبات الفطور"))),
        with(int32(QStringLiteral("Déjener")), mealCount(QStringLiteral("وجبات الغداء"))),
        with(int32(QStringLiteral("Diner")), mealCount(QStringLiteral("وجبات العشاء"))),
    };
    for (const char* name : {"Pens", "d_pens", "Surv_Pens", "Surv_d_pens", "maitre", "agent_1-6",
                             "agent_7-10", "invit_educ", "invit", "autre"})
        d.fields.push_back(with(int32(QString::fromUtf8(name), plain()), mealCount(QStringLiteral("عدد المستفيدين"))));
    d.fields.push_back(boolean(QStringLiteral("Check")));
    // The day's counts by meal and diner class (1 to 10, in the count panel's order), so that a
    // saved day opens again as it was entered.
    for (const char* meal : {"Petit_déj_", "Déjener_", "Diner_"})
        for (int k = 1; k <= 10; ++k)
            d.fields.push_back(
                with(int32(QString::fromUtf8(meal) + QString::number(k)), mealCount(QStringLiteral("عدد الوجبات"))));
    // The ten tariffs the day was saved at, so that saving it again after a tariff changed
    // prices it as before.
    for (int k = 1; k <= 10; ++k)
        d.fields.push_back(
            with(currency(QStringLiteral("Tarif_") + QString::number(k), price()), copiedAmountOf(QStringLiteral("السعر"))));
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
        with(int32(QStringLiteral("Num")), personNumber()),
        with(dateTime(QStringLiteral("Date")), dayOf(QStringLiteral("اليوم"))),
        text(QStringLiteral("Nom_prénom"), 255),
        text(QStringLiteral("Fonction"), 255),
        // The day's price of the row: the tariff as kept, every decimal of it.
        with(currency(QStringLiteral("Montant"), QStringLiteral("#0.00##"), QStringLiteral("#0.00##")),
             copiedAmountOf(QStringLiteral("المبلغ"))),
        boolean(QStringLiteral("Check")),
        boolean(QStringLiteral("Petit déj")),
        boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),
    };
    addDayMarks(d);
    d.fields.push_back(with(int32(QStringLiteral("Mois")), monthNumber()));
    return d;
}

TableDef tableCom1()
{
    const QString t = QStringLiteral("table_com1");
    TableDef d;
    d.name = t;
    d.hiddenKey = true;
    d.fields = {
        with(dateTime(QStringLiteral("Date")), dayOf(QStringLiteral("الشهر"))),
        text(QStringLiteral("Nom_Prénom"), 255),
        with(int32(QStringLiteral("Num")), personNumber()),
        text(QStringLiteral("Fonction"), 255),
        boolean(QStringLiteral("Petit déj")),
        boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),
        // The day price of the first posting, as the day charged it.
        with(currency(QStringLiteral("Montant"), price()), copiedAmountOf(QStringLiteral("المبلغ"))),
        boolean(QStringLiteral("Check")),
    };
    addDayMarks(d);
    d.fields.push_back(with(int32(QStringLiteral("Mois")), monthNumber()));
    d.fields.push_back(centred(calculated(int32(QStringLiteral("NN")))));
    d.fields.push_back(with(currency(QStringLiteral("Montant_G"), money()), totalOf(QStringLiteral("المبلغ المستحق"))));
    // A payment of 0 (or none) is no payment; the largest is what the book's column and its
    // month's totals print (999,999,999.99).
    Domain paid = amountOf(QStringLiteral("المبلغ المدفوع"));
    paid.most = Currency::fromRaw(Q_INT64_C(9999999999900));
    d.fields.push_back(with(currency(QStringLiteral("Vers"), money()), paid));
    d.fields.push_back(with(currency(QStringLiteral("Reste"), money()), totalOf(QStringLiteral("الباقي"), true)));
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
        with(dateTime(QStringLiteral("Date")), dayOf(QStringLiteral("اليوم"))),
        with(int32(QStringLiteral("Num")), personNumber()),
        text(QStringLiteral("Nom_prénom"), 255),
        text(QStringLiteral("Fonction"), 255),
        with(currency(QStringLiteral("Montant"), plain(), plain()), copiedAmountOf(QStringLiteral("المبلغ"))),
        with(currency(QStringLiteral("Montant_G"), plain(), plain()), copiedAmountOf(QStringLiteral("المبلغ المستحق"))),
        boolean(QStringLiteral("Check")),
        boolean(QStringLiteral("Petit déj")),
        boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),
        boolean(QStringLiteral("Jour")),
        // The diner class a member by the meal was counted in (5, 6 or 7), so that the day opened
        // again counts and prices him there whatever his category becomes; 0 on the other rows
        // (empty on the postings of earlier versions).
        with(int32(QStringLiteral("Classe")), numberOf(QStringLiteral("الفئة"), 0, 10)),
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
        // A tariff keeps the four decimals it is typed with, and shows them.
        with(currency(QStringLiteral("Montant"), price()), copiedAmountOf(QStringLiteral("السعر"))),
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
