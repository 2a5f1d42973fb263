#pragma once
// The figures of the budget execution documents, from the rows of the accounting and budget
// tables: the summary of the year (receipts by revenue chapter, credits and payments by
// expenditure chapter), the table of surpluses and the execution by chapter. Plain values in,
// cell texts out; the execution window writes them into its templates.
#include "platform/text/Currency.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <array>
#include <vector>

namespace coredata {
class TDataModule1;
}

namespace budget {

using text::Currency;

// --- the rows read -------------------------------------------------------------------------------

struct ReceiptRow
{
    Currency montant;
    QString chapit; // revenue chapter label, off-budget chapter or "تحويل"
    QString typeOp; // "حساب خزينة", "نـــــقــــــــدا", "عملية داخلية"
};

struct ExpenseRow
{
    Currency montant;
    QString typeOp;
};

struct OrderRow
{
    QString chap;
    Currency montant; // gross
};

struct ChapterRow
{
    int number = 0;  // N°
    QString branche; // read as a whole number where a document needs the section
    Currency montant, totalG, montantSup;
};

struct OpeningBalances
{
    Currency treasury; // CCT_31_12
    Currency cash;     // ESP_31_12
    std::array<Currency, 3> offBudget{}; // HSB_31_12_511 .. 513
};

struct ArticleRow
{
    QString branche, chapter, number, code; // Branche, N°_chap, N°_art, Code
    Currency totalG, depence;
};

// The rows as the shared table objects show them (filters kept, no cursor moved); an empty
// Solde_31_12 reads as zero balances.
struct ExecutionRows
{
    std::vector<ReceiptRow> receipts;
    std::vector<ExpenseRow> expenses;
    std::vector<OrderRow> orders;
    std::vector<ChapterRow> chapters;
    std::vector<ArticleRow> articles;
    OpeningBalances balances;
};
ExecutionRows readExecutionRows(coredata::TDataModule1& dm);

// Every amount of the summary and of the surplus table is carried as currency from its column
// and printed to the centime, halves away from zero, each cell once; a total is the sum of the
// printed cells it adds up, and of what no printed cell holds (a label or chapter no row lists),
// rounded once. The fields below hold the printed amounts.

// --- the summary of the year's execution -------------------------------------------------------

struct ExecutionSummary
{
    std::array<Currency, 11> receipts{}; // revenue rows 01..11
    Currency revenueTotal;               // every receipt but the off-budget chapters and "تحويل"
    std::array<Currency, 16> credits{};  // chapters N° 1..16
    Currency credit2, credit3, credit1;  // N° 17; N° 18..20; the chapters of section 1
    Currency creditTotal;                // every chapter (credit1 + credit2 + credit3 as seeded)
    std::array<Currency, 16> payments{}; // "ف1-ب1" .. "ف1-ب16"
    Currency payment2, payment3;         // "ف2-باب وحيد"; "ف3-باب وحيد", "ف3-ب1", "ف3-ب2"
    Currency paymentTotal;               // every order but the off-budget chapters
    Currency payment1;                   // paymentTotal - payment2 - payment3
    Currency balance;                    // revenueTotal - paymentTotal
};
// A chapter whose Branche is no whole number throws text::ConversionError.
ExecutionSummary executionSummary(const ExecutionRows& rows);
// The 53 amount cells of the summary page, "#,##0.00" (TableE58: the credits of every chapter).
QMap<QString, QString> summaryCells(const ExecutionSummary& s);

// --- the table of surpluses ----------------------------------------------------------------------

struct SurplusTable
{
    Currency cash, treasury;              // C, T
    std::array<Currency, 16> chapters{};  // available credit - payments, chapters N° 1..16
    Currency section1, section2, section3;
    Currency budget;     // (1) = S1 + S2 + S3
    Currency offBudget;  // (2)
    Currency grandTotal; // (1) + (2)
};
// A chapter's available credit is Total_G - Montant_sup.
SurplusTable surplusTable(const ExecutionRows& rows);
// The amount cells of the surplus page, "#,##0.00".
QMap<QString, QString> surplusCells(const SurplusTable& t);

// --- the execution by chapter --------------------------------------------------------------------

struct ChapterLine
{
    Currency opened, consumed;
    Currency balance() const { return opened - consumed; }
    double rate() const; // consumed × 100 / opened, 0 when opened <= 0
};

struct ExecutionByChapter
{
    std::array<ChapterLine, 16> chapters{}; // Branche "1", N°_chap "1".."16"
    ChapterLine section1;                   // Branche "1"
    ChapterLine section2;                   // Branche "2" (its one chapter and its total)
    ChapterLine section3Chapter;            // Branche "3", N°_chap "باب وحيد"
    ChapterLine grantArticle;               // Branche "3", Code "ف3-ب1"
    ChapterLine bookArticle;                // Branche "3", Code "ف3-ب2"
    ChapterLine section3;                   // Branche "3"
    ChapterLine total;                      // every article
};
// The amounts as printed: each line to the centime, halves away from zero; each total the sum of
// its printed lines and of what none of them holds, rounded once.
ExecutionByChapter executionByChapter(const std::vector<ArticleRow>& articles);
// Cells "<line>_Opened", "<line>_Consumed", "<line>_Balance", "<line>_Rate" ("%2.2n"; the rate
// followed by "%"), lines "L01".."L16", "S1", "L2", "S2", "L3", "T4A1", "T4A2", "S3", "G". The
// rate of lines 02 to 16 and of the section-1 total stays blank when it is 0 or less.
QMap<QString, QString> byChapterCells(const ExecutionByChapter& e);

// --- titles and issue lines ----------------------------------------------------------------------

// Every dated text of the four documents, from the execution window's date and the commune.
QMap<QString, QString> articlePageTexts(const QDate& date, const QString& commune);   // Memo68, Memo8, Memo71
QMap<QString, QString> summaryPageTexts(const QDate& date, const QString& commune);   // Memo37, Memo12, Memo60
QMap<QString, QString> surplusPageTexts(const QDate& date, const QString& commune);   // Memo45, TableCell165, Memo55, Memo80, Memo81
QMap<QString, QString> byChapterTexts(const QDate& date, const QString& commune);     // Memo8, Memo71

} // namespace budget
