#pragma once
// The figures of the monthly statement for the treasury (the six pages "الصفحة 1" to
// "الصفحة 6" of the situation document): the overall situation, the use of payment credits by
// kind of expenditure, the treasury and the off-budget accounts, each a sum of one column over
// the rows that the operation and article tables show.
#include "accounting/SituationDocument.h"

#include <array>

namespace db {
class TableObject;
}

namespace accounting {

// One line of a credit page: the articles' credits beside the operations of their codes.
struct CreditLine
{
    text::Currency initial;     // Montant
    text::Currency added;       // Montant+ - Montant- + Montant_sup - Montant_supr
    text::Currency available;   // initial + added
    text::Currency expenditure; // operations of the line's codes
    text::Currency balance;     // available - expenditure
};

struct TreasuryStatement
{
    // "الصفحة 1", columns 2, 4, 5, 6, 7 (revenues), 9 and 11 (expenditures), 12 to 17.
    text::Currency stateSubsidies, localGrants, ownRevenues, gifts, otherRevenues;
    text::Currency services, transfers, budgetBalance;
    text::Currency carried, offBudgetRevenue, offBudgetExpense, offBudgetBalance, total;
    // "الصفحة 2": section 1 chapters 1 to 16, section 2, section 3's single chapter, the total.
    std::array<CreditLine, 16> sectionOne{};
    CreditLine sectionTwo, sectionThreeSingle, servicesTotal;
    // "الصفحة 4": ف3-ب1, ف3-ب2 and their total.
    CreditLine schoolGrants, textbookOffice, transfersTotal;
    // "الصفحة 5".
    text::Currency cash, treasury, available;
    // "الصفحة 6": accounts 511, 512, 513 of the year.
    std::array<text::Currency, 3> accountRevenue{}, accountExpense{};
};

// The revenue labels gathered under "إعانات الدولة": the four labels of chapter 01 and 08-1.
QStringList stateSubsidyLabels();

struct StatementInputs
{
    text::Currency cash;                              // ESP of the account totals
    text::Currency treasury;                          // CCT of the account totals
    std::array<text::Currency, 3> carriedOffBudget{}; // HSB_31_12_511 .. 513
};

// Over the rows that the three tables show (the article table released from its chapter), exact
// sums in dinars and centimes.
TreasuryStatement treasuryStatement(db::TableObject& recette, db::TableObject& depense,
                                    db::TableObject& article, const StatementInputs& inputs);

// The code-filled cells of the six statement pages, "%2.2n".
ObjectTexts statementTexts(const TreasuryStatement& s);

} // namespace accounting
