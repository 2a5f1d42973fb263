#pragma once
// The estimates window's jobs over several rows, each in one transaction on the main
// connection: the two deletions (amounts back to zero, rows kept) and what the sub-article
// editors write when they close. The callers re-read the table objects they show.
#include "budget/BudgetRules.h"

namespace db {
class Connection;
}

namespace budget {

// Every revenue chapter's Montant, and every revenue article's and sub-line's Montant,
// Montant+, Montant-, Total, Droit_Const, Recett_Real, Plus_Moin_Value and Reste_Recouv, to 0.
// The chapters' Recett_Real stays.
void deleteRevenueEstimates(db::Connection& connection);
// Every chapter's Montant, Total_G, Depense, Reste, Montant_sup, Montant_Autor; every article's
// amounts but Total_Autor and Pourc; every meal sub-article's amounts but Total_Autor: to 0;
// the transfers' ties to their decisions deleted.
void deleteExpenditureEstimates(db::Connection& connection);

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
