#pragma once
// The budget's execution: what the payment orders have spent of each expenditure article's
// credit, what remains and the rate, and the same sums by chapter for the chart.
//
// RecomputeArticleExecution(dm) rewrites Depence, Reste, Pourc and check of every article from
// the payment orders, in one transaction:
// - the spending passes (RecomputeArticleSpending, also run alone by the annual accounts): every
//   article gets Depence 0, Reste = Total_G and Pourc "0"; then each order the Mondat table
//   object shows is charged to the first article, in N° order, whose Code and N°_art equal its
//   Chap and Art exactly: its gross Montant, converted to currency, is added to Depence and taken
//   from Reste, and check becomes true. An order that matches no article (article "/", the
//   off-budget chapters) is charged nowhere. check is never cleared here: the transfer windows
//   clear the marks when they open.
// - the rate pass: Pourc = Depence × 100 / Total_G as "#0.00%", or "0.00%" when Total_G <= 0.
// On return the `article` table object is unfiltered and has no index order and no master
// fields (it shows every article); the caller links it again where it needs the link.
#include "platform/text/Currency.h"

#include <QHash>
#include <QString>
#include <vector>

namespace coredata {
class TDataModule1;
}
namespace db {
class Connection;
}

namespace budget {

using text::Currency;

// --- plain rules ---------------------------------------------------------------------------------

struct ExecutionArticle
{
    QString code;    // Code
    QString number;  // N°_art
    Currency totalG; // credit after transfers
};

struct PaymentOrder
{
    QString chap;
    QString art;
    Currency montant; // gross amount, as a currency column reads it
    qint64 key = 0;   // the stored row's key (0 when not read from the file)
};

struct ArticleSpending
{
    Currency depence;
    Currency reste;
    bool charged = false;
};

// One result per article, in the articles' order. Each order goes to the first article whose
// keys match (one lookup per order).
std::vector<ArticleSpending> chargeOrders(const std::vector<ExecutionArticle>& articles,
                                          const std::vector<PaymentOrder>& orders);
// Every payment order stored, in stored order, whatever the orders' table object shows.
std::vector<PaymentOrder> storedPaymentOrders(db::Connection& connection);
// "#0.00%" of depence × 100 / totalG; "0.00%" when totalG <= 0.
QString executionRate(Currency depence, Currency totalG);

// --- the article and chapter tables ------------------------------------------------------------

// The spending passes alone (Pourc left "0"), in one transaction.
void RecomputeArticleSpending(coredata::TDataModule1& dm);
// The spending passes and the rate pass, in one transaction.
void RecomputeArticleExecution(coredata::TDataModule1& dm);

// Chapter sums of the articles' Depence and Reste by the chapter keys (Branche;N°_chap).
struct ChapterSpending
{
    Currency depense;
    Currency reste;
};
// The key of a chapter or article: Branche and N°_chap.
QString chapterKey(const QString& branche, const QString& chapter);
// The chart button's chapter totals: every chapter of the `chapitre` table object (its filter
// switched off) gets the sums of its articles as stored, 0 and 0 when it has none; one
// transaction. Returns the sums by chapter key.
QHash<QString, ChapterSpending> RecomputeChapterExecution(coredata::TDataModule1& dm);

// --- the commitment register ---------------------------------------------------------------------

// The credit still available after each order of the register: Total_G less the running sum of
// the orders' net amounts. A new register starts from zero.
class AvailableCredit
{
public:
    explicit AvailableCredit(Currency totalG = {}) : credit(totalG) {}
    void restart(Currency totalG)
    {
        credit = totalG;
        spent = {};
    }
    Currency after(Currency net);

private:
    Currency credit;
    Currency spent;
};

// The computed cells of one register line.
struct RegisterLine
{
    QString available;     // "#,##0.00"
    bool negative = false; // shown in red
    QString paymentLine;   // the line's number, "/" when no expense operation pays the order
    QString paymentOrder;  // N°_Mond when above 0, else "/"
    QString paymentAmount; // Montant_D "#,##0.00" when above 0, else "/"
};
RegisterLine registerLine(int lineNumber, Currency net, qint64 paidOrder, Currency paidAmount,
                          AvailableCredit& credit);

// The article a register prints: the first article, among all of them in N° order, whose Code
// and N°_art equal the chosen texts; found false (empty texts, zero amounts) when none does.
struct RegisterArticle
{
    bool found = false;
    qint64 number = 0; // N°
    QString branche, chapter, name;
    Currency totalG;
};
RegisterArticle findRegisterArticle(coredata::TDataModule1& dm, const QString& code, const QString& article);

} // namespace budget
