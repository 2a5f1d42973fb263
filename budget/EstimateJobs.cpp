#include "budget/EstimateJobs.h"

#include "budget/Execution.h"
#include "budget/Nomenclature.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace budget {

namespace {

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

// UPDATE table SET c1 = 0, c2 = 0 ... on every row.
void zero(db::Connection& c, const QString& table, const QStringList& columns)
{
    QString sql = u"UPDATE "_s + q(table) + u" SET "_s;
    for (qsizetype i = 0; i < columns.size(); ++i)
        sql += (i ? u", "_s : QString()) + q(columns[i]) + u" = 0"_s;
    db::Statement(c, sql).exec();
}

db::Value cur(Currency v)
{
    return db::currencyValue(v);
}

} // namespace

EstimateStep::EstimateStep(db::Connection& connection) : tx(connection), floor(connection), cover(connection) {}

QString EstimateStep::commit()
{
    if (const QString below = floor.refusal(); !below.isEmpty()) {
        tx.rollback();
        return below;
    }
    if (const std::optional<Uncovered> u = cover.uncovered()) {
        tx.rollback();
        return estimateSpentCreditMessage(u->now.number, u->now.code, u->now.spent);
    }
    tx.commit();
    return {};
}

QString estimateSpentCreditMessage(const QString& article, const QString& code, Currency spent)
{
    return u"لا يمكن تخفيض اعتماد المادة "_s + article + u" من الباب "_s + code +
           u" إلى أقل من المبلغ المستهلك : "_s + text::formatCurrency(u"#,##0.00"_s, spent);
}

void deleteRevenueEstimates(db::Connection& c)
{
    const QStringList amounts{u"Montant"_s,     u"Montant+"_s,    u"Montant-"_s,        u"Total"_s,
                              u"Droit_Const"_s, u"Recett_Real"_s, u"Plus_Moin_Value"_s, u"Reste_Recouv"_s};
    db::Transaction tx(c);
    zero(c, u"chap_recette"_s, {u"Montant"_s});
    zero(c, u"article_recette"_s, amounts);
    zero(c, u"Group_Art"_s, amounts);
    tx.commit();
}

void deleteExpenditureEstimates(db::Connection& c)
{
    db::Transaction tx(c);
    zero(c, u"Chapitre"_s,
         {u"Montant"_s, u"Total_G"_s, u"Depense"_s, u"Reste"_s, u"Montant_sup"_s, u"Montant_Autor"_s});
    zero(c, u"Article"_s,
         {u"Montant"_s, u"Montant+"_s, u"Montant-"_s, u"Total"_s, u"Montant_sup"_s, u"Montant_supr"_s,
          u"Depence"_s, u"Reste"_s, u"Total_G"_s, u"Budjet_Anul"_s, u"Budjet_Rest"_s});
    zero(c, u"Restoration"_s,
         {u"Montant"_s, u"Montant+"_s, u"Montant-"_s, u"Total"_s, u"Budjet_Anul"_s, u"Budjet_Rest"_s});
    // No transfer is left, nor its tie to a decision.
    db::deleteRows(c, u"Transfert"_s);
    tx.commit();
}

namespace {

// What the deletion of the expenditure estimates leaves and takes, in its question.
QString ordersStayMessage(int orders, Currency charged)
{
    return u"تبقى %1 حوالة دفع مسجلة على مواد الميزانية بمبلغ %2 : تصبح اعتمادات المواد 0.00 و هي أقل من المبالغ المستهلكة"_s
        .arg(orders)
        .arg(text::formatCurrency(u"#,##0.00"_s, charged));
}

QString transfersGoMessage()
{
    return u"و تحذف كل التحويلات بين الأبواب و بين المواد"_s;
}

} // namespace

ExpenditureLeft expenditureLeft(db::Connection& c)
{
    ExpenditureLeft left;
    for (const PaymentOrder& o : storedPaymentOrders(c))
        if (drawsOnCredit(o.chap)) {
            ++left.orders;
            left.charged += o.montant;
        }
    left.transfers = db::countRows(c, u"Transfert"_s) > 0;
    for (db::TableReader r(c, u"Article"_s); r.next() && !left.transfers;)
        left.transfers = db::toCurrency(r.value(u"Montant_sup"_s)) != Currency()
                         || db::toCurrency(r.value(u"Montant_supr"_s)) != Currency();
    return left;
}

QString deleteExpenditureQuestion(const ExpenditureLeft& left)
{
    QString question = u"حذاري !..سيتم حذف جميع نفقات الميزانية "_s;
    if (left.orders > 0)
        question += u"\n"_s + ordersStayMessage(left.orders, left.charged);
    if (left.transfers)
        question += u"\n"_s + transfersGoMessage();
    return question;
}

ArticleAmounts rewriteMealsArticle(db::Connection& c)
{
    auto amounts = [](const db::TableReader& r) {
        ArticleAmounts a;
        a.montant = db::toCurrency(r.value(u"Montant"_s));
        a.plus = db::toCurrency(r.value(u"Montant+"_s));
        a.minus = db::toCurrency(r.value(u"Montant-"_s));
        a.total = db::toCurrency(r.value(u"Total"_s));
        a.budjetAnul = db::toCurrency(r.value(u"Budjet_Anul"_s));
        a.budjetRest = db::toCurrency(r.value(u"Budjet_Rest"_s));
        a.totalAutor = db::toCurrency(r.value(u"Total_Autor"_s));
        return a;
    };
    db::Transaction tx(c);
    std::vector<ArticleAmounts> meals;
    for (db::TableReader r(c, u"Restoration"_s); r.next();)
        meals.push_back(amounts(r));

    ArticleAmounts article;
    db::TableReader r(c, u"Article"_s, [](const db::TableReader& row) {
        return db::toInteger(row.value(u"N°"_s)) == kMealsArticle;
    });
    if (r.next()) {
        article = amounts(r);
        article.montantSup = db::toCurrency(r.value(u"Montant_sup"_s));
        article.montantSupr = db::toCurrency(r.value(u"Montant_supr"_s));
    }
    setFromMeals(article, meals);
    db::Statement(c, u"UPDATE "_s + q(u"Article"_s) + u" SET "_s + q(u"Montant"_s) + u" = ?, "_s +
                         q(u"Montant+"_s) + u" = ?, "_s + q(u"Montant-"_s) + u" = ?, "_s + q(u"Total"_s) +
                         u" = ?, "_s + q(u"Budjet_Anul"_s) + u" = ?, "_s + q(u"Budjet_Rest"_s) + u" = ?, "_s +
                         q(u"Total_Autor"_s) + u" = ?, "_s + q(u"Total_G"_s) + u" = ? WHERE "_s + q(u"N°"_s) +
                         u" = ?"_s)
        .bindAll({cur(article.montant), cur(article.plus), cur(article.minus), cur(article.total),
                  cur(article.budjetAnul), cur(article.budjetRest), cur(article.totalAutor),
                  cur(article.totalG), kMealsArticle})
        .exec();
    tx.commit();
    return article;
}

RevenueArticleResult rewriteRevenueArticle(db::Connection& c, int article)
{
    db::Transaction tx(c);
    std::vector<SubLineAmounts> lines;
    for (db::TableReader r(
             c, u"Group_Art"_s,
             [article](const db::TableReader& row) { return db::toInteger(row.value(u"N°"_s)) == article; });
         r.next();) {
        SubLineAmounts l;
        l.montant = db::toCurrency(r.value(u"Montant"_s));
        l.plus = db::toCurrency(r.value(u"Montant+"_s));
        l.minus = db::toCurrency(r.value(u"Montant-"_s));
        l.total = db::toCurrency(r.value(u"Total"_s));
        l.droitConst = db::toCurrency(r.value(u"Droit_Const"_s));
        lines.push_back(l);
    }
    RevenueArticleResult result;
    const RevenueSums s = sumSubLines(lines);
    db::Statement(c, u"UPDATE "_s + q(u"article_recette"_s) + u" SET "_s + q(u"Montant"_s) + u" = ?, "_s +
                         q(u"Montant+"_s) + u" = ?, "_s + q(u"Montant-"_s) + u" = ?, "_s + q(u"Total"_s) +
                         u" = ?, "_s + q(u"Droit_Const"_s) + u" = ? WHERE "_s + q(u"N°"_s) + u" = ?"_s)
        .bindAll({cur(s.montant), cur(s.plus), cur(s.minus), cur(s.total), cur(s.droitConst), article})
        .exec();
    result.article = s;

    // The article's chapter, by its keys, from all of that chapter's articles.
    QString section, chapter;
    for (db::TableReader r(c, u"article_recette"_s); r.next();)
        if (db::toInteger(r.value(u"N°"_s)) == article) {
            section = db::toText(r.value(u"N°_Br"_s));
            chapter = db::toText(r.value(u"N°_chap"_s));
        }
    Currency montant;
    for (db::TableReader r(c, u"article_recette"_s); r.next();)
        if (db::toText(r.value(u"N°_Br"_s)) == section && db::toText(r.value(u"N°_chap"_s)) == chapter)
            montant += db::toCurrency(r.value(u"Total"_s));
    db::Statement(c, u"UPDATE "_s + q(u"chap_recette"_s) + u" SET "_s + q(u"Montant"_s) + u" = ? WHERE "_s +
                         q(u"N°_Br"_s) + u" = ? AND "_s + q(u"N°_chap"_s) + u" = ?"_s)
        .bindAll({cur(montant), section, chapter})
        .exec();
    result.chapterMontant = montant;
    tx.commit();
    return result;
}

} // namespace budget
