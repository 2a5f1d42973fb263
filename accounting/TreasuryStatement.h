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
    double initial = 0;     // Montant
    double added = 0;       // Montant+ - Montant- + Montant_sup - Montant_supr
    double available = 0;   // initial + added
    double expenditure = 0; // operations of the line's codes
    double balance = 0;     // available - expenditure
};

struct TreasuryStatement
{
    // "الصفحة 1", columns 2, 4, 5, 6, 7 (revenues), 9 and 11 (expenditures), 12 to 17.
    double stateSubsidies = 0, localGrants = 0, ownRevenues = 0, gifts = 0, otherRevenues = 0;
    double services = 0, transfers = 0, budgetBalance = 0;
    double carried = 0, offBudgetRevenue = 0, offBudgetExpense = 0, offBudgetBalance = 0, total = 0;
    // "الصفحة 2": section 1 chapters 1 to 16, section 2, section 3's single chapter, the total.
    std::array<CreditLine, 16> sectionOne{};
    CreditLine sectionTwo, sectionThreeSingle, servicesTotal;
    // "الصفحة 4": ف3-ب1, ف3-ب2 and their total.
    CreditLine schoolGrants, textbookOffice, transfersTotal;
    // "الصفحة 5".
    double cash = 0, treasury = 0, available = 0;
    // "الصفحة 6": accounts 511, 512, 513 of the year.
    std::array<double, 3> accountRevenue{}, accountExpense{};
};

// The revenue labels gathered under "إعانات الدولة": the four labels of chapter 01 and 08-1.
QStringList stateSubsidyLabels();

struct StatementInputs
{
    double cash = 0;                          // ESP of the account totals
    double treasury = 0;                      // CCT of the account totals
    std::array<double, 3> carriedOffBudget{}; // HSB_31_12_511 .. 513
};

// Over the rows that the three tables show (the article table released from its chapter).
TreasuryStatement treasuryStatement(db::TableObject& recette, db::TableObject& depense,
                                    db::TableObject& article, const StatementInputs& inputs);

// The code-filled cells of the six statement pages, "%2.2n".
ObjectTexts statementTexts(const TreasuryStatement& s);

} // namespace accounting
