// Budget chapters and articles, their transfer copies, revenue lines and catering sub-articles.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

// An amount the user types (a credit, a supplement, a cancelled credit): 0 or above.
FieldDef amount(const char* name, const char* label)
{
    // money() supplies the display format for every budget amount built here except Article's
    // Depence.
    return with(currency(QString::fromUtf8(name), money()), amountOf(QString::fromUtf8(label)));
}
// The commitment authorisations, typed, run over several years' credits: 0 up to a total's bound.
FieldDef authorisations()
{
    // Starts from the total's domain and forces two decimals on it, whatever totalOf set.
    Domain d = totalOf(QStringLiteral("رخص الالتزام"));
    d.decimals = 2;
    return with(currency(QStringLiteral("Total_Autor"), money()), d);
}
FieldDef amountZero(const char* name, const char* label)
{
    // zeroDefault wraps the finished field, so the domain of amount is kept.
    return zeroDefault(amount(name, label));
}
// An amount the program computes from others (a total, what is left, a difference): it may fall
// below zero in a file of an earlier version, and must still be written back.
FieldDef computed(const char* name, const char* label)
{
    // The true passed to totalOf is what separates these computed amounts from the typed ones
    // built by amount.
    return with(currency(QString::fromUtf8(name), money()), totalOf(QString::fromUtf8(label), true));
}
FieldDef computedZero(const char* name, const char* label)
{
    return zeroDefault(computed(name, label));
}
FieldDef label(const char* name)
{
    return text(QString::fromUtf8(name), 255);
}

// The two-column key (branch, chapter number) indexed on Chapitre, Article, Chapitre1 and
// Article1. Both columns are 255-character labels.
QStringList chapterLink()
{
    return {QStringLiteral("Branche"), QStringLiteral("N°_chap")};
}
// The same key for the revenue side, with the branch column named N°_Br, indexed on chap_recette
// and article_recette.
QStringList revenueLink()
{
    return {QStringLiteral("N°_Br"), QStringLiteral("N°_chap")};
}

TableDef chapitre()
{
    TableDef d;
    d.name = QStringLiteral("Chapitre");
    // In Chapitre, Montant, Montant+ and Montant- are all computed, while Article types them.
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Branche"),
        label("N°_chap"),
        label("Nom_Chap"),
        computedZero("Montant", "اعتماد الباب"),
        boolean(QStringLiteral("check")),
        computedZero("Montant_sup", "الاعتمادات الملغاة"),
        label("Nom_Br"),
        label("code"),
        computed("Depense", "النفقات"),
        computed("Reste", "الباقي"),
        computed("Total_G", "الاعتماد المفتوح"),
        computed("Montant_Autor", "رخص الالتزام"),
        computed("Montant+", "الزيادة"),
        computed("Montant-", "التخفيض"),
    };
    d.indexes = {index(d.name, chapterLink())};
    return d;
}

TableDef article()
{
    TableDef d;
    d.name = QStringLiteral("Article");
    // Depence alone carries its own display strings, not money(), yet keeps the domain that lets
    // it fall below zero. Montant+ and Montant- take typed amounts at or above zero.
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Branche"),
        label("N°_chap"),
        label("N°_art"),
        label("Nom_art"),
        amountZero("Montant", "الإعتماد الأولي"),
        boolean(QStringLiteral("check")),
        computedZero("Montant_sup", "ما أضافته التحويلات"),
        label("Code"),
        with(currency(QStringLiteral("Depence"), QStringLiteral("#0.00 دج"), QStringLiteral("#0.00 ")),
             totalOf(QStringLiteral("النفقات"), true)),
        computed("Reste", "الباقي"),
        label("Pourc"),
        amount("Montant+", "الزيادة"),
        amount("Montant-", "التخفيض"),
        computed("Total", "الإعتماد المعدل"),
        computed("Montant_supr", "ما أخذته التحويلات"),
        computed("Total_G", "الاعتماد المفتوح"),
        amount("Budjet_Anul", "الاعتمادات الملغاة"),
        computed("Budjet_Rest", "الاعتماد النهائي"),
        authorisations(),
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
    // Chapitre1, Article1 and Transfert declare no autoincrement column and set hiddenKey.
    d.hiddenKey = true;
    d.fields = {
        label("Branche"),
        label("N°_chap"),
        label("Nom_Chap"),
        computedZero("Montant", "الاعتماد المفتوح"),
        computedZero("Montant_sup", "مبلغ التحويل"),
        boolean(QStringLiteral("check")),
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
        computedZero("Montant", "الاعتماد المفتوح"),
        computedZero("Montant_sup", "مبلغ التحويل"),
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
    // Both amounts share one label and default to zero, so whichever of the two a row does not set
    // reads as 0.
    d.fields = {
        with(int32(QStringLiteral("Decision")), keyOf(QStringLiteral("رقم المقرر"))),
        with(int32(QStringLiteral("Article")), keyOf(QStringLiteral("المادة"))),
        amountZero("Montant_sup", "مبلغ التحويل"),
        amountZero("Montant_supr", "مبلغ التحويل"),
    };
    // Indexed by Decision only, so all rows of one decision are found together. Transfert is also
    // among the tables madeAtStart creates.
    d.indexes = {index(d.name, {QStringLiteral("Decision")})};
    return d;
}

TableDef chapRecette()
{
    TableDef d;
    d.name = QStringLiteral("chap_recette");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        computed("Montant", "تقديرات الباب"),
        computed("Montant_sup", "الزيادة"),
        boolean(QStringLiteral("check")),
        label("N°_Br"),
        label("Nom_chap"),
        label("N°_chap"),
        label("Nom_Br"),
        computed("Recett_Real", "الإيرادات المحققة"),
    };
    // Only chap_recette and article_recette use the revenue key.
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
        computedZero("Montant", "التقديرات"),
        boolean(QStringLiteral("check")),
        label("N°_Br"),
        label("N°_chap"),
        label("N°_art"),
        computed("Montant+", "الزيادة"),
        computed("Montant-", "التخفيض"),
        computed("Total", "الإيرادات المعدلة"),
        computed("Droit_Const", "الحقوق المثبتة"),
        computed("Recett_Real", "الإيرادات المحققة"),
        computed("Plus_Moin_Value", "الفائض أو العجز"),
        computed("Reste_Recouv", "الباقي للتحصيل"),
    };
    d.indexes = {index(d.name, revenueLink())};
    return d;
}

TableDef groupArt()
{
    TableDef d;
    d.name = QStringLiteral("Group_Art");
    // N° takes the key domain and is indexed. The first four amounts are real with a zero default,
    // not currency, and Total alone may fall below zero.
    d.fields = {
        autoInc(QStringLiteral("N°_ind")),
        with(int32(QStringLiteral("N°")), keyOf(QStringLiteral("المادة"))),
        label("Nom_Art"),
        with(zeroDefault(real(QStringLiteral("Montant"), money())), amountOf(QStringLiteral("التقديرات"))),
        with(zeroDefault(real(QStringLiteral("Montant+"), money())), amountOf(QStringLiteral("الزيادة"))),
        with(zeroDefault(real(QStringLiteral("Montant-"), money())), amountOf(QStringLiteral("التخفيض"))),
        with(zeroDefault(real(QStringLiteral("Total"), money())), totalOf(QStringLiteral("الإيرادات المعدلة"), true)),
        amount("Droit_Const", "الحقوق المثبتة"),
        computed("Recett_Real", "الإيرادات المحققة"),
        computed("Plus_Moin_Value", "الفائض أو العجز"),
        computed("Reste_Recouv", "الباقي للتحصيل"),
    };
    d.indexes = {index(d.name, {QStringLiteral("N°")})};
    return d;
}

TableDef restoration()
{
    TableDef d;
    d.name = QStringLiteral("Restoration");
    // Restoration has the same typed and computed amounts as the end of Article, but no chapter
    // key and no index.
    d.fields = {
        autoInc(QStringLiteral("N°")),
        label("Nom_art"),
        amount("Montant", "الإعتماد الأولي"),
        amount("Montant+", "الزيادة"),
        amount("Montant-", "التخفيض"),
        computed("Total", "الإعتماد المعدل"),
        amount("Budjet_Anul", "الاعتمادات الملغاة"),
        computed("Budjet_Rest", "الاعتماد النهائي"),
        authorisations(),
    };
    return d;
}

} // namespace

std::vector<TableDef> budgetTables()
{
    // This order is the order of the budget tables within mainTables.
    return {chapitre(),    article(),        chapitre1(), article1(),   transfert(),
            chapRecette(), articleRecette(), groupArt(),  restoration()};
}

} // namespace coredata::schema
