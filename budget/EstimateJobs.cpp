/*
 * Runs whole jobs on the budget estimates against the database. An EstimateStep opens a
 * transaction and takes three snapshots when it is built: the credit floor, the credit cover and
 * the estimate figures. commit() tests them in that order, then rolls back with the first refusal
 * or commits. The delete jobs zero the amount columns of whole tables in one transaction, and
 * expenditureLeft and deleteExpenditureQuestion tell beforehand what the expenditure deletion
 * leaves. rewriteMealsArticle and rewriteRevenueArticle rewrite an article from its sub-rows, and
 * estimateFigures recomputes the same derived values for db::sumsRefusal.
 */
#include "budget/EstimateJobs.h"

#include "budget/Execution.h"
#include "budget/Nomenclature.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Numbers.h"

#include "core/data/Schema.h"

#include <map>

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
    // There is no WHERE clause, so every row is zeroed: zero(c, table, {Montant, Total}) runs
    // UPDATE table SET Montant = 0, Total = 0, with the names quoted.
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

EstimateStep::EstimateStep(db::Connection& connection_)
    : connection(connection_), tx(connection_), floor(connection_), cover(connection_),
      figures(estimateFigures(connection_))
{
}

// An empty result means the step was committed; any other result is the refusal message, and the
// transaction has then been rolled back.
QString EstimateStep::commit()
{
    if (const QString below = floor.refusal(); !below.isEmpty()) {
        tx.rollback();
        return below;
    }
    // The figures taken when the step began and those recomputed from the file now both go to
    // db::sumsRefusal, and a non-empty answer refuses the step.
    if (QString beyond = db::sumsRefusal(figures, estimateFigures(connection)); !beyond.isEmpty()) {
        tx.rollback();
        return beyond;
    }
    if (const std::optional<Uncovered> u = cover.uncovered()) {
        tx.rollback();
        // Only the first uncovered line is reported, with its article number, its chapter code and
        // what it spent after the step.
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
    // The same eight columns are zeroed on the revenue articles and on their sub-lines, while the
    // revenue chapters carry only Montant.
    const QStringList amounts{u"Montant"_s,     u"Montant+"_s,    u"Montant-"_s,        u"Total"_s,
                              u"Droit_Const"_s, u"Recett_Real"_s, u"Plus_Moin_Value"_s, u"Reste_Recouv"_s};
    // One transaction, so the three tables are zeroed and committed together.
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
    // Total_Autor is not among the article columns, so earlier years' commitment authorisations
    // stay, although the chapters' Montant_Autor is zeroed.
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
    // Only orders that draw on credit are counted and summed, so orders of off-budget chapters
    // play no part in the question.
    for (const PaymentOrder& o : storedPaymentOrders(c))
        if (drawsOnCredit(o.chap)) {
            ++left.orders;
            left.charged += o.montant;
        }
    left.transfers = db::countRows(c, u"Transfert"_s) > 0;
    // Transfers count as present when the Transfert table has any row or, failing that, when any
    // article holds a non-zero received or given amount. The loop stops at the first such article.
    for (db::TableReader r(c, u"Article"_s); r.next() && !left.transfers;)
        left.transfers = db::toCurrency(r.value(u"Montant_sup"_s)) != Currency()
                         || db::toCurrency(r.value(u"Montant_supr"_s)) != Currency();
    return left;
}

QString deleteExpenditureQuestion(const ExpenditureLeft& left)
{
    QString question = u"حذاري !..سيتم حذف جميع نفقات الميزانية "_s;
    // Each part is appended on its own line only when it applies, so with no orders and no
    // transfers the question is just its first sentence.
    if (left.orders > 0)
        question += u"\n"_s + ordersStayMessage(left.orders, left.charged);
    if (left.transfers)
        question += u"\n"_s + transfersGoMessage();
    return question;
}

namespace {

// The transfer columns and Total_G are left at zero here; Restoration rows have none, and
// mealsArticle reads the transfer columns separately for the Article row.
ArticleAmounts amountsOf(const db::TableReader& r)
{
    ArticleAmounts a;
    a.montant = db::toCurrency(r.value(u"Montant"_s));
    a.plus = db::toCurrency(r.value(u"Montant+"_s));
    a.minus = db::toCurrency(r.value(u"Montant-"_s));
    a.total = db::toCurrency(r.value(u"Total"_s));
    a.budjetAnul = db::toCurrency(r.value(u"Budjet_Anul"_s));
    a.budjetRest = db::toCurrency(r.value(u"Budjet_Rest"_s));
    a.totalAutor = db::toCurrency(r.value(u"Total_Autor"_s));
    return a;
}

SubLineAmounts subLineOf(const db::TableReader& r)
{
    SubLineAmounts l;
    l.montant = db::toCurrency(r.value(u"Montant"_s));
    l.plus = db::toCurrency(r.value(u"Montant+"_s));
    l.minus = db::toCurrency(r.value(u"Montant-"_s));
    l.total = db::toCurrency(r.value(u"Total"_s));
    l.droitConst = db::toCurrency(r.value(u"Droit_Const"_s));
    return l;
}

// The meals article as its four sub-articles make it (its transfers kept), with its number and
// chapter code.
struct MealsArticle
{
    ArticleAmounts amounts;
    QString number, code;
};

MealsArticle mealsArticle(db::Connection& c)
{
    std::vector<ArticleAmounts> meals;
    for (db::TableReader r(c, u"Restoration"_s); r.next();)
        meals.push_back(amountsOf(r));
    MealsArticle out;
    // The meals article is the Article row whose N° equals kMealsArticle. If no such row exists,
    // its amounts, number and code stay empty, and only the sub-article sums remain.
    db::TableReader r(c, u"Article"_s, [](const db::TableReader& row) {
        return db::toInteger(row.value(u"N°"_s)) == kMealsArticle;
    });
    if (r.next()) {
        out.amounts = amountsOf(r);
        out.amounts.montantSup = db::toCurrency(r.value(u"Montant_sup"_s));
        out.amounts.montantSupr = db::toCurrency(r.value(u"Montant_supr"_s));
        out.number = db::toText(r.value(u"N°_art"_s));
        out.code = db::toText(r.value(u"Code"_s));
    }
    // setFromMeals replaces the summed columns and applies the article rule again, keeping the
    // Montant_sup and Montant_supr read above, so the credit after transfers still reflects them.
    setFromMeals(out.amounts, meals);
    return out;
}

} // namespace

ArticleAmounts rewriteMealsArticle(db::Connection& c)
{
    db::Transaction tx(c);
    const ArticleAmounts article = mealsArticle(c).amounts;
    // Eight columns are written, but Montant_sup and Montant_supr are not, so the transfers stay.
    // With Total 1000, Montant_sup 200 and Montant_supr 50, the row gets Total_G 1150.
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

std::vector<db::SumFigure> estimateFigures(db::Connection& c)
{
    std::vector<db::SumFigure> out;
    const auto add = [&out](const QString& table, const QString& column, const QString& key, const QString& whose,
                            Currency value) {
        // Each figure points at the schema field and carries a row key, a description of the row
        // for messages, and the value that the rules say the column should hold.
        out.push_back({&coredata::schema::field(table, column), key, whose, value});
    };
    {
        const MealsArticle meals = mealsArticle(c);
        const ArticleAmounts& a = meals.amounts;
        const QString whose = u" للمادة "_s + meals.number + u" من الباب "_s + meals.code;
        const std::pair<QString, Currency> columns[] = {
            {u"Montant"_s, a.montant},       {u"Montant+"_s, a.plus},           {u"Montant-"_s, a.minus},
            {u"Total"_s, a.total},           {u"Budjet_Anul"_s, a.budjetAnul}, {u"Budjet_Rest"_s, a.budjetRest},
            {u"Total_Autor"_s, a.totalAutor}, {u"Total_G"_s, a.totalG}};
        // The meals article is a single row, so its key is empty.
        for (const auto& [column, value] : columns)
            add(u"Article"_s, column, QString(), whose, value);
    }
    // Revenue articles from their sub-lines.
    {
        std::map<qint64, std::vector<SubLineAmounts>> lines;
        for (db::TableReader r(c, u"Group_Art"_s); r.next();)
            lines[db::toInteger(r.value(u"N°"_s))].push_back(subLineOf(r));
        for (db::TableReader r(c, u"article_recette"_s); r.next();) {
            const qint64 number = db::toInteger(r.value(u"N°"_s));
            const auto found = lines.find(number);
            // A revenue article without sub-lines yields no figure at all, not figures of zero.
            if (found == lines.end())
                continue;
            const RevenueSums sums = sumSubLines(found->second);
            const QString key = QString::number(number);
            const QString whose = u" للمادة "_s + db::toText(r.value(u"N°_art"_s)) + u" من باب الإيرادات "_s +
                                  db::toText(r.value(u"N°_chap"_s));
            const std::pair<QString, Currency> columns[] = {{u"Montant"_s, sums.montant},
                                                            {u"Montant+"_s, sums.plus},
                                                            {u"Montant-"_s, sums.minus},
                                                            {u"Total"_s, sums.total},
                                                            {u"Droit_Const"_s, sums.droitConst}};
            for (const auto& [column, value] : columns)
                add(u"article_recette"_s, column, key, whose, value);
        }
    }
    // Chapters from their articles, as RecomputeChapterTotals writes them.
    const auto chapters = [&](const QString& articles, const QString& section, const QStringList& from,
                              const QString& table, const QStringList& to, const QString& codeColumn,
                              const QString& name) {
        // Like writeChapters, this sums articles by section and N°_chap and gives every chapter
        // row its sums, with zeros when no article points at it. from and to must have the same
        // length, as both calls below do (four columns and one).
        std::map<std::pair<QString, QString>, std::vector<Currency>> sums;
        for (db::TableReader r(c, articles); r.next();) {
            std::vector<Currency>& s = sums[{db::toText(r.value(section)), db::toText(r.value(u"N°_chap"_s))}];
            s.resize(size_t(from.size()));
            for (qsizetype i = 0; i < from.size(); ++i)
                s[size_t(i)] += db::toCurrency(r.value(from[i]));
        }
        for (db::TableReader r(c, table); r.next();) {
            const std::pair<QString, QString> link{db::toText(r.value(section)), db::toText(r.value(u"N°_chap"_s))};
            std::vector<Currency> s = sums[link];
            s.resize(size_t(from.size()));
            // The chapter is named by its code column: code for expenditure and N°_chap for
            // revenue.
            const QString whose = name + db::toText(r.value(codeColumn));
            for (qsizetype i = 0; i < to.size(); ++i)
                add(table, to[i], link.first + u'\x1f' + link.second, whose, s[size_t(i)]);
        }
    };
    chapters(u"Article"_s, u"Branche"_s, {u"Total"_s, u"Total_G"_s, u"Budjet_Anul"_s, u"Total_Autor"_s},
             u"Chapitre"_s, {u"Montant"_s, u"Total_G"_s, u"Montant_sup"_s, u"Montant_Autor"_s}, u"code"_s,
             u" للباب "_s);
    chapters(u"article_recette"_s, u"N°_Br"_s, {u"Total"_s}, u"chap_recette"_s, {u"Montant"_s}, u"N°_chap"_s,
             u" لباب الإيرادات "_s);
    return out;
}

RevenueArticleResult rewriteRevenueArticle(db::Connection& c, int article)
{
    db::Transaction tx(c);
    std::vector<SubLineAmounts> lines;
    // Only the sub-lines whose N° equals the article are read and summed.
    for (db::TableReader r(
             c, u"Group_Art"_s,
             [article](const db::TableReader& row) { return db::toInteger(row.value(u"N°"_s)) == article; });
         r.next();)
        lines.push_back(subLineOf(r));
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
    // The article's section and chapter come from its own row. If several rows share that N°, the
    // last one wins; if none does, both stay empty.
    for (db::TableReader r(c, u"article_recette"_s); r.next();)
        if (db::toInteger(r.value(u"N°"_s)) == article) {
            section = db::toText(r.value(u"N°_Br"_s));
            chapter = db::toText(r.value(u"N°_chap"_s));
        }
    Currency montant;
    // These Totals are read after the UPDATE above and inside the same transaction, so the
    // article's new Total is counted: articles of 300 and a rewritten 200 give a Montant of 500.
    for (db::TableReader r(c, u"article_recette"_s); r.next();)
        if (db::toText(r.value(u"N°_Br"_s)) == section && db::toText(r.value(u"N°_chap"_s)) == chapter)
            montant += db::toCurrency(r.value(u"Total"_s));
    // The chapter row is found by both keys, the same pair RecomputeChapterTotals uses to link
    // articles to chapters.
    db::Statement(c, u"UPDATE "_s + q(u"chap_recette"_s) + u" SET "_s + q(u"Montant"_s) + u" = ? WHERE "_s +
                         q(u"N°_Br"_s) + u" = ? AND "_s + q(u"N°_chap"_s) + u" = ?"_s)
        .bindAll({cur(montant), section, chapter})
        .exec();
    result.chapterMontant = montant;
    tx.commit();
    return result;
}

} // namespace budget
