// Budget chapters and articles, their transfer copies, revenue lines and catering sub-articles.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

FieldDef amount(const char* name)
{
    return currency(QString::fromUtf8(name), money());
}
FieldDef amountZero(const char* name)
{
    return zeroDefault(amount(name));
}
FieldDef label(const char* name)
{
    return text(QString::fromUtf8(name), 255);
}

QStringList chapterLink()
{
    return {QStringLiteral("Branche"), QStringLiteral("N°_chap")};
}
QStringList revenueLink()
{
    return {QStringLiteral("N°_Br"), QStringLiteral("N°_chap")};
}

TableDef chapitre()
{
    TableDef d;
    d.name = QStringLiteral("Chapitre");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Branche"),
        label("N°_chap"),
        label("Nom_Chap"),
        amountZero("Montant"),
        boolean(QStringLiteral("check")),
        amountZero("Montant_sup"),
        label("Nom_Br"),
        label("code"),
        amount("Depense"),
        amount("Reste"),
        amount("Total_G"),
        amount("Montant_Autor"),
        amount("Montant+"),
        amount("Montant-"),
    };
    d.indexes = {index(d.name, chapterLink())};
    return d;
}

TableDef article()
{
    TableDef d;
    d.name = QStringLiteral("Article");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Branche"),
        label("N°_chap"),
        label("N°_art"),
        label("Nom_art"),
        amountZero("Montant"),
        boolean(QStringLiteral("check")),
        amountZero("Montant_sup"),
        label("Code"),
        currency(QStringLiteral("Depence"), QStringLiteral("#0.00 دج"), QStringLiteral("#0.00 ")),
        amount("Reste"),
        label("Pourc"),
        amount("Montant+"),
        amount("Montant-"),
        amount("Total"),
        amount("Montant_supr"),
        amount("Total_G"),
        amount("Budjet_Anul"),
        amount("Budjet_Rest"),
        amount("Total_Autor"),
        // The source tick of the transfer windows as they stored it, apart from `check`, which
        // the execution also sets: a decision cut before it was printed is found by it.
        boolean(QStringLiteral("Source_Trf")),
    };
    d.indexes = {index(d.name, chapterLink())};
    return d;
}

TableDef chapitre1()
{
    TableDef d;
    d.name = QStringLiteral("Chapitre1");
    d.hiddenKey = true;
    d.fields = {
        label("Branche"),      label("N°_chap"),          label("Nom_Chap"),
        amountZero("Montant"), amountZero("Montant_sup"), boolean(QStringLiteral("check")),
        label("Nom_Br"),
    };
    d.indexes = {index(d.name, chapterLink())};
    return d;
}

TableDef article1()
{
    TableDef d;
    d.name = QStringLiteral("Article1");
    d.hiddenKey = true;
    d.fields = {
        label("Branche"),
        label("N°_chap"),
        label("N°_art"),
        label("Nom_art"),
        amountZero("Montant"),
        amountZero("Montant_sup"),
        boolean(QStringLiteral("check")),
    };
    d.indexes = {index(d.name, chapterLink())};
    return d;
}

// Each transfer's part on one article, tied to its decision: the reduction the decision took
// from its source (Montant_supr) or the increase it placed on a destination (Montant_sup).
TableDef transfert()
{
    TableDef d;
    d.name = QStringLiteral("Transfert");
    d.hiddenKey = true;
    d.fields = {
        int32(QStringLiteral("Decision")),
        int32(QStringLiteral("Article")),
        amountZero("Montant_sup"),
        amountZero("Montant_supr"),
    };
    d.indexes = {index(d.name, {QStringLiteral("Decision")})};
    return d;
}

TableDef chapRecette()
{
    TableDef d;
    d.name = QStringLiteral("chap_recette");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        amount("Montant"),
        amount("Montant_sup"),
        boolean(QStringLiteral("check")),
        label("N°_Br"),
        label("Nom_chap"),
        label("N°_chap"),
        label("Nom_Br"),
        amount("Recett_Real"),
    };
    d.indexes = {index(d.name, revenueLink())};
    return d;
}

TableDef articleRecette()
{
    TableDef d;
    d.name = QStringLiteral("article_recette");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Nom_art"),
        amountZero("Montant"),
        boolean(QStringLiteral("check")),
        label("N°_Br"),
        label("N°_chap"),
        label("N°_art"),
        amount("Montant+"),
        amount("Montant-"),
        amount("Total"),
        amount("Droit_Const"),
        amount("Recett_Real"),
        amount("Plus_Moin_Value"),
        amount("Reste_Recouv"),
    };
    d.indexes = {index(d.name, revenueLink())};
    return d;
}

TableDef groupArt()
{
    TableDef d;
    d.name = QStringLiteral("Group_Art");
    d.fields = {
        autoInc(QStringLiteral("N°_ind")),
        int32(QStringLiteral("N°")),
        label("Nom_Art"),
        zeroDefault(real(QStringLiteral("Montant"), money())),
        zeroDefault(real(QStringLiteral("Montant+"), money())),
        zeroDefault(real(QStringLiteral("Montant-"), money())),
        zeroDefault(real(QStringLiteral("Total"), money())),
        amount("Droit_Const"),
        amount("Recett_Real"),
        amount("Plus_Moin_Value"),
        amount("Reste_Recouv"),
    };
    d.indexes = {index(d.name, {QStringLiteral("N°")})};
    return d;
}

TableDef restoration()
{
    TableDef d;
    d.name = QStringLiteral("Restoration");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Nom_art"),
        amount("Montant"),
        amount("Montant+"),
        amount("Montant-"),
        amount("Total"),
        amount("Budjet_Anul"),
        amount("Budjet_Rest"),
        amount("Total_Autor"),
    };
    return d;
}

} // namespace

std::vector<TableDef> budgetTables()
{
    return {chapitre(),    article(),        chapitre1(), article1(),   transfert(),
            chapRecette(), articleRecette(), groupArt(),  restoration()};
}

} // namespace coredata::schema
