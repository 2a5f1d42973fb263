#pragma once
// The estimates window's jobs over several rows, each in one transaction on the main
// connection: the two deletions (amounts back to zero, rows kept) and what the sub-article
// editors write into the rows they belong to. The callers re-read the table objects they show.
#include "budget/BudgetRules.h"
#include "budget/CreditCover.h"
#include "budget/CreditFloor.h"

#include "platform/db/Domain.h"
#include "platform/db/Transaction.h"

#include <vector>

namespace db {
class Connection;
}

namespace budget {

// The totals the estimates store as sums of amounts typed in the windows, from the file: the
// meals article from its four sub-articles (its eight amounts), each revenue article that has
// sub-lines from them (its five amounts), each expenditure chapter from its articles (Montant,
// Total_G, Montant_sup, Montant_Autor) and each revenue chapter from its articles (Montant). As
// the rule of sums (db::sumsRefusal) judges them.
std::vector<db::SumFigure> estimateFigures(db::Connection& connection);

// A step of the estimates window, the meals editor or the revenue sub-line editor that writes
// credits, in one transaction: commit() keeps it only while no credit it lowered went below zero
// (CreditFloor), no total of estimateFigures() is taken outside its column's domain
// (db::sumsRefusal) and the credit check (CreditCover) finds no article whose credit it lowered
// left with less than the payment orders charged to it. Otherwise the step is rolled back whole
// and commit() returns the refusal naming the first such credit, total or article. A step left
// without commit() leaves the file as it was.
class EstimateStep
{
public:
    explicit EstimateStep(db::Connection& connection);
    // Empty when stored.
    QString commit();
    // The credit floor's judgement of a row before it is written (CreditFloor::refusalWith).
    QString refusalWith(const QString& table, qint64 key, const QString& row,
                        const std::vector<std::pair<QString, Currency>>& credits) const
    {
        return floor.refusalWith(table, key, row, credits);
    }

private:
    db::Connection& connection;
    db::Transaction tx;
    CreditFloor floor;                   // read when the step starts
    CreditCover cover;                   // likewise
    std::vector<db::SumFigure> figures; // likewise
};

// The refusal of a step that would leave the article (its N°_art and chapter code) less credit
// than the payment orders spent on it.
QString estimateSpentCreditMessage(const QString& article, const QString& code, Currency spent);

// Every revenue chapter's Montant, and every revenue article's and sub-line's Montant,
// Montant+, Montant-, Total, Droit_Const, Recett_Real, Plus_Moin_Value and Reste_Recouv, to 0.
// The chapters' Recett_Real stays.
void deleteRevenueEstimates(db::Connection& connection);
// Every chapter's Montant, Total_G, Depense, Reste, Montant_sup, Montant_Autor; every article's
// amounts but Total_Autor and Pourc; every meal sub-article's amounts but Total_Autor: to 0;
// the transfers' ties to their decisions deleted.
void deleteExpenditureEstimates(db::Connection& connection);
// What the deletion leaves and takes besides the estimates: the payment orders that draw on the
// budget's credit stay (their number and amount, above credits of 0); the transfers between
// chapters and articles go.
struct ExpenditureLeft
{
    int orders = 0;
    Currency charged;
    bool transfers = false;
};
ExpenditureLeft expenditureLeft(db::Connection& connection);
// The question asked before the deletion, saying what it leaves and takes.
QString deleteExpenditureQuestion(const ExpenditureLeft& left);

// The meals article (N° 23) rewritten from the four meal sub-articles; its transfers stay in
// its credit after transfers. Returns the article as stored.
ArticleAmounts rewriteMealsArticle(db::Connection& connection);

struct RevenueArticleResult
{
    RevenueSums article;     // the article's five amounts as stored
    Currency chapterMontant; // its chapter's new Montant
};
// The revenue article N° `article` rewritten from its sub-lines (zeros when it has none), then
// its chapter's Montant from the chapter's articles.
RevenueArticleResult rewriteRevenueArticle(db::Connection& connection, int article);

} // namespace budget
