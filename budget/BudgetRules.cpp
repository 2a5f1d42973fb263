/*
 * Budget amount rules on plain structs. They derive the totals of articles, meals and sub-lines,
 * fold meals into their article, and sum sub-lines into revenue sums. The read and write functions
 * move these amounts between a table object's current fields and the structs by column name. A row
 * read into a struct can have a rule applied and then be written back.
 */
#include "budget/BudgetRules.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace budget {

void applyArticleRule(ArticleAmounts& a)
{
    // Total must be computed first because the next two lines use it. For example, montant 1000,
    // plus 200 and minus 50 give total 1150. With montantSup 300 and montantSupr 100, totalG is
    // 1350, and with budjetAnul 150, budjetRest is 1000.
    a.total = a.montant + a.plus - a.minus;
    a.totalG = a.total + a.montantSup - a.montantSupr;
    a.budjetRest = a.total - a.budjetAnul;
}

void applyMealRule(ArticleAmounts& a)
{
    // Unlike the article rule, leaves totalG and the transfer amounts untouched.
    a.total = a.montant + a.plus - a.minus;
    a.budjetRest = a.total - a.budjetAnul;
}

bool hasTransfers(const ArticleAmounts& a)
{
    // Compares only the totals, so equal added and removed transfers (for example 100 and 100)
    // count as none.
    return a.totalG != a.total;
}

void clearTransfers(ArticleAmounts& a)
{
    a.montantSupr = {};
    a.budjetAnul = {};
    a.montantSup = {};
    // After this, totalG and budjetRest both equal total, matching applyArticleRule's result with
    // zero transfers and cancellations.
    a.totalG = a.total;
    a.budjetRest = a.total;
}

void setFromMeals(ArticleAmounts& article, const std::vector<ArticleAmounts>& meals)
{
    ArticleAmounts sum;
    for (const ArticleAmounts& m : meals) {
        sum.montant += m.montant;
        sum.plus += m.plus;
        sum.minus += m.minus;
        sum.total += m.total;
        sum.budjetAnul += m.budjetAnul;
        sum.budjetRest += m.budjetRest;
        sum.totalAutor += m.totalAutor;
    }
    article.montant = sum.montant;
    article.plus = sum.plus;
    article.minus = sum.minus;
    article.total = sum.total;
    article.budjetAnul = sum.budjetAnul;
    article.budjetRest = sum.budjetRest;
    article.totalAutor = sum.totalAutor;
    // The article's own montantSup and montantSupr are not summed from the meals; totalG is
    // rebuilt from the new total with them.
    article.totalG = article.total + article.montantSup - article.montantSupr;
}

void applySubLineRule(SubLineAmounts& line, bool droitConstConfirmed)
{
    line.total = line.montant + line.plus - line.minus;
    // Once the constant right is confirmed, the stored droitConst is kept even when total changes.
    if (!droitConstConfirmed)
        line.droitConst = line.total;
}

RevenueSums sumSubLines(const std::vector<SubLineAmounts>& lines)
{
    RevenueSums s;
    for (const SubLineAmounts& l : lines) {
        s.montant += l.montant;
        s.plus += l.plus;
        s.minus += l.minus;
        s.total += l.total;
        s.droitConst += l.droitConst;
    }
    return s;
}

namespace {

bool oneOf(const QString& field, const QStringList& names)
{
    // Column names match case-insensitively, so "montant+" counts as "Montant+".
    return names.contains(field, Qt::CaseInsensitive);
}

Currency cur(const db::TableObject& t, const QString& name)
{
    // A missing column reads as a default Currency and is skipped on write, so article rows work
    // on tables lacking some of these columns.
    const db::Field* f = t.FindField(name);
    return f ? f->AsCurrency() : Currency();
}

void setCur(db::TableObject& t, const QString& name, Currency v)
{
    if (db::Field* f = t.FindField(name))
        f->setAsCurrency(v);
}

} // namespace

bool isTypedArticleColumn(const QString& field)
{
    // The derived columns Total, Total_G and Budjet_Rest are not in this set.
    return oneOf(field, {u"Montant"_s, u"Montant+"_s, u"Montant-"_s, u"Total_Autor"_s, u"Budjet_Anul"_s});
}

bool isTypedMealColumn(const QString& field)
{
    // Meals use exactly the same column set as articles.
    return isTypedArticleColumn(field);
}

bool isTypedSubLineColumn(const QString& field)
{
    // For sub-lines, Droit_Const takes the place of Total_Autor and Budjet_Anul.
    return oneOf(field, {u"Montant"_s, u"Montant+"_s, u"Montant-"_s, u"Droit_Const"_s});
}

ArticleAmounts readArticle(const db::TableObject& t)
{
    ArticleAmounts a;
    a.montant = cur(t, u"Montant"_s);
    a.plus = cur(t, u"Montant+"_s);
    a.minus = cur(t, u"Montant-"_s);
    a.total = cur(t, u"Total"_s);
    a.budjetAnul = cur(t, u"Budjet_Anul"_s);
    a.budjetRest = cur(t, u"Budjet_Rest"_s);
    a.totalAutor = cur(t, u"Total_Autor"_s);
    a.montantSup = cur(t, u"Montant_sup"_s);
    a.montantSupr = cur(t, u"Montant_supr"_s);
    a.totalG = cur(t, u"Total_G"_s);
    return a;
}

void writeArticle(db::TableObject& t, const ArticleAmounts& a)
{
    setCur(t, u"Montant"_s, a.montant);
    setCur(t, u"Montant+"_s, a.plus);
    setCur(t, u"Montant-"_s, a.minus);
    setCur(t, u"Total"_s, a.total);
    setCur(t, u"Budjet_Anul"_s, a.budjetAnul);
    setCur(t, u"Budjet_Rest"_s, a.budjetRest);
    setCur(t, u"Total_Autor"_s, a.totalAutor);
    setCur(t, u"Montant_sup"_s, a.montantSup);
    setCur(t, u"Montant_supr"_s, a.montantSupr);
    setCur(t, u"Total_G"_s, a.totalG);
}

SubLineAmounts readSubLine(const db::TableObject& t)
{
    SubLineAmounts l;
    l.montant = t.FieldByName(u"Montant"_s)->AsCurrency();
    l.plus = t.FieldByName(u"Montant+"_s)->AsCurrency();
    l.minus = t.FieldByName(u"Montant-"_s)->AsCurrency();
    l.total = t.FieldByName(u"Total"_s)->AsCurrency();
    l.droitConst = t.FieldByName(u"Droit_Const"_s)->AsCurrency();
    return l;
}

void writeSubLine(db::TableObject& t, const SubLineAmounts& l)
{
    t.FieldByName(u"Montant"_s)->setAsCurrency(l.montant);
    t.FieldByName(u"Montant+"_s)->setAsCurrency(l.plus);
    t.FieldByName(u"Montant-"_s)->setAsCurrency(l.minus);
    t.FieldByName(u"Total"_s)->setAsCurrency(l.total);
    t.FieldByName(u"Droit_Const"_s)->setAsCurrency(l.droitConst);
}

} // namespace budget
