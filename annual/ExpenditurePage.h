#pragma once
// The expenditure page (Title 2) of the two year-end accounts: 26 rows (the chapters of the
// three budget sections, the group and section totals, the Title 2 total), seven amounts a row
// in the management account, eight with a rate in the administrative account. Computed from
// the expenditure articles in table order; no table object, no report.
#include "annual/RevenuePages.h"

#include <QString>
#include <array>
#include <vector>

namespace annual {

// One row of Article.
struct ExpenseArticleRow
{
    QString section;      // Branche: "1", "2" or "3", read as a whole number
    QString chapter;      // N°_chap: a number in section 1, "باب وحيد" or a number in section 3
    QString code;         // Code: "ف3-ب1", "ف3-ب2" … in section 3
    text::Currency total;        // Total
    text::Currency added;        // Montant_sup
    text::Currency removed;      // Montant_supr
    text::Currency finalCredits; // Total_G
    text::Currency spent;        // Depence
    text::Currency left;         // Reste
    text::Currency authorised;   // Total_Autor
};

// The rows of the page, top to bottom.
enum ExpenseRow : int {
    SectionOneChapter01 = 0, // chapters 01 to 16 of section 1: rows 0 to 15
    SectionOneTotal = 16,
    SectionTwoChapter,
    SectionTwoTotal,
    GroupTwoChapter,
    GroupTwoTotal,
    GroupFourChapter01,
    GroupFourChapter02,
    GroupFourTotal,
    SectionThreeTotal,
    TitleTwoTotal,
    ExpenseRowCount
};

struct ExpenditureNames
{
    // Management account: (1) credits opened, (2) transfers in, (3) transfers out, (4) final
    // credits, (5) payment orders, (6) expenses paid, (7) remaining credit.
    // Administrative account: (1)–(4) the same, (5) commitments, (6) payment orders, (7) rate,
    // (8) credits cancelled.
    bool administrative = false;
    std::array<std::vector<QString>, ExpenseRowCount> rows;

    static const ExpenditureNames& management();
    static const ExpenditureNames& administrativeAccount();
    std::vector<QString> all() const;
};

// Every cell of the page. Throws text::ConversionError when a Branche, or an N°_chap of
// section 1, is not a whole number.
CellTexts expenditurePage(const ExpenditureNames& names, const std::vector<ExpenseArticleRow>& rows);

} // namespace annual
