#pragma once
// The two revenue pages of the year-end accounts: the chapter page (chapters 01 to 11) and the
// article page (the 16 revenue articles), each closing with the Title 1 total and the grand
// total. Computed from the revenue articles in table order and the annual accounts window's
// remaining-to-collect totals; no table object, no report.
#include "annual/CellTexts.h"

#include "platform/text/Currency.h"

#include <QString>
#include <array>

namespace annual {

// One row of article_recette.
struct RevenueArticleRow
{
    qint64 number = 0;     // N°: the article's place in the revenue nomenclature, 1 to 16
    QString section;       // N°_Br as stored, read as a whole number (the revenue section is 1)
    text::Currency estimate;  // Total
    text::Currency rights;    // Droit_Const
    text::Currency collected; // Recett_Real
};

// The window's totals of the amounts remaining to collect, as the texts it keeps.
struct RemainingTexts
{
    QString all = QStringLiteral("0");        // Edit2: Σ Montant of every row
    QString cancelled = QStringLiteral("0");  // Edit4: Σ Anul
    QString fiscalYear = QStringLiteral("0"); // Edit5: Σ Montant of the fiscal year's rows
};

// Six cells of a row, columns (1) to (6): estimate, rights, collected, surplus or shortfall,
// remaining to collect, execution rate.
using RevenueRowCells = std::array<QString, 6>;

// The cell names of the two revenue pages of one report.
struct RevenueNames
{
    std::array<RevenueRowCells, 16> articles; // article page, articles 1 to 16
    RevenueRowCells articleTitleTotal;
    RevenueRowCells articleGrandTotal;
    std::array<RevenueRowCells, 11> chapters; // chapter page, chapters 01 to 11
    RevenueRowCells chapterTitleTotal;
    RevenueRowCells chapterGrandTotal;
    QString reductions; // column (5) of the reductions and cancellations row

    static const RevenueNames& management();
    static const RevenueNames& administrative();
    std::vector<QString> all() const; // 187 names
};

struct RevenuePages
{
    CellTexts cells; // every cell of both pages; a cell left unwritten has the empty text
    // Column (2) of the chapter page as printed: chapters 01 to 11, then the Title 1 total
    // (chapter 05 and Title 1 with the earlier years' remaining added).
    std::array<text::Currency, 12> chapterRights{};
};

// The reductions cell alone: Edit4 as an amount. Throws text::ConversionError on a non-number.
CellTexts reductionsCell(const RevenueNames& names, const RemainingTexts& remaining);

// Both pages. Throws text::ConversionError when a row's N°_Br or a window total is not a number.
RevenuePages revenuePages(const RevenueNames& names, const std::vector<RevenueArticleRow>& rows,
                          const RemainingTexts& remaining);

// An amount as a cell of the year-end accounts prints it: to the centime, a half away from
// zero. Every figure of their pages is computed from the amounts so brought, exactly, so that
// a printed total is the sum of its printed rows.
text::Currency printedAmount(text::Currency amount);
// Amounts "#,##0.00" and rates "#,##0.00%" as the year-end accounts print them.
QString amountText(text::Currency amount);
QString rateText(double percent);
// The rate of a part to its whole, in percent.
double percentOf(text::Currency part, text::Currency whole);

} // namespace annual
