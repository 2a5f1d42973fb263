#pragma once
// The row rules of the budget tables: the computed columns of a row from its typed columns,
// as the estimates window and the sub-article editors apply them when an amount is confirmed
// or an editor closes. Plain values in, plain values out; the row readers and writers work on
// the current row of a table object.
#include "platform/text/Currency.h"

#include <QString>
#include <vector>

namespace db {
class TableObject;
}

namespace budget {

using text::Currency;

// An expenditure article (Article) or a meal sub-article (Restoration; no transfer columns).
struct ArticleAmounts
{
    Currency montant;     // initial credit, typed
    Currency plus;        // Montant+, typed
    Currency minus;       // Montant-, typed
    Currency total;       // modified credit
    Currency budjetAnul;  // cancelled credit, typed
    Currency budjetRest;  // final credit
    Currency totalAutor;  // commitment authorisations of earlier years, typed
    Currency montantSup;  // received by transfers
    Currency montantSupr; // given away by transfers
    Currency totalG;      // credit after transfers
};

// Total = Montant + Montant+ - Montant-; Total_G = Total + Montant_sup - Montant_supr;
// Budjet_Rest = Total - Budjet_Anul.
void applyArticleRule(ArticleAmounts& a);
// A meal sub-article: Total and Budjet_Rest only.
void applyMealRule(ArticleAmounts& a);
// The article carries transfers when its credit after transfers differs from its Total.
bool hasTransfers(const ArticleAmounts& a);
// Yes to "delete the internal transfers": no transfer and no cancelled credit left.
void clearTransfers(ArticleAmounts& a);
// The meals article from its sub-articles: the sums of the seven typed and computed columns,
// then the article rule, so the transfers it carries stay in its credit after transfers.
void setFromMeals(ArticleAmounts& article, const std::vector<ArticleAmounts>& meals);

// A revenue sub-line (Group_Art): four amounts stored in floating-point columns, read as
// currency (to the fourth decimal), and the established rights.
struct SubLineAmounts
{
    Currency montant;
    Currency plus;
    Currency minus;
    Currency total;
    Currency droitConst;
};
// Total = Montant + Montant+ - Montant-; Droit_Const follows Total unless it is the amount
// just confirmed.
void applySubLineRule(SubLineAmounts& line, bool droitConstConfirmed);

// A revenue article's five amounts: the sums of its sub-lines.
struct RevenueSums
{
    Currency montant;
    Currency plus;
    Currency minus;
    Currency total;
    Currency droitConst;
};
RevenueSums sumSubLines(const std::vector<SubLineAmounts>& lines);

// Columns typed in the grids, compared without regard to case.
bool isTypedArticleColumn(const QString& field); // Montant, Montant+, Montant-, Total_Autor, Budjet_Anul
bool isTypedMealColumn(const QString& field);    // the same five
bool isTypedSubLineColumn(const QString& field); // Montant, Montant+, Montant-, Droit_Const

// The current row of Article (every column above) or Restoration (transfer columns read 0).
ArticleAmounts readArticle(const db::TableObject& table);
// Writes the computed and typed columns back; transfer columns only where the table has them.
void writeArticle(db::TableObject& table, const ArticleAmounts& a);
SubLineAmounts readSubLine(const db::TableObject& table);
void writeSubLine(db::TableObject& table, const SubLineAmounts& line);

} // namespace budget
