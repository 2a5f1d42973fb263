#pragma once
// The frame of the two year-end accounts: what differs between them, the cover of either, and
// the run of one account in its twelve steps (cover, chapter totals, the documents' pages,
// preview, budget links restored).
//
// computeAccount() runs the steps in this order:
//  1  cover cells (coverCells), then the handover annex's title and name cells (steps.annexCells)
//  2  the annex's rights cells emptied (steps.annexRightsCleared)
//  3  chapter totals recomputed in one transaction; article_recette unlinked from its master
//  4  the reductions cell of the revenue chapter page (steps.reductions)
//  5  annex: revenue collected up to the handover date (steps.annexCollected)
//  6  revenue pages (steps.revenuePages; they leave the rights figures in the context)
//  7  annex: rights established, from the figures of step 6 (steps.annexRights)
//  8  Article unlinked from its master, then the expenditure page (steps.expenditurePage)
//  9  annex: expenditure paid up to the handover date (steps.annexPaid)
// 10  annex: open credits per expenditure chapter, from Total_G as step 3 left it (steps.annexCredits)
// 11  the report prepared and shown in the modal preview
// 12  Article and article_recette linked to their masters as the data layer declares them
//     (filters emptied, closed and reopened, Chapitre reopened between them), Recette and
//     Dépense unfiltered: on every exit path, an error included.
// The report's code-filled objects are put back to their template texts before step 1. Each
// step's cells are written into the report as soon as the step returns them.
#include "annual/AnnualAccounts.h"
#include "annual/CellTexts.h"

#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace coredata {
class TDataModule1;
}
namespace report {
class Report;
}
namespace budget {
struct ChapterDone;
}

namespace annual {

enum class Account { Management, Administrative };

// What differs between the two accounts (the window's controls by name, the cells by the
// templates' names).
struct AccountParameters
{
    Account account;
    QString report;         // the window's report: "frxReport1" / "frxReport2"
    QString handoverBox;    // "CheckBox2" / "CheckBox1"
    QString datePicker;     // "DateTimePicker1" / "DateTimePicker3"
    QString nameField;      // "Edit1" / "Edit3"
    QString officialColumn; // Etablissement column of the current official
    QString annexPage;      // "Page19" / "Page18"
    QString annexNameCell;  // "Memo174" / "Memo61"
};
const AccountParameters& accountParameters(Account account);

// The handover inputs of one official, as the window holds them.
struct Handover
{
    bool on = false;       // the box is ticked
    QDate date;            // H (its time of day never counts)
    QString departingName; // as typed
};

// The cover's six cells, named from the right of each row: name, period start, period end.
//   first row  TableCell988, TableCell987, TableCell986
//   second row TableCell993, TableCell992, TableCell991
CellTexts coverCells(int fiscalYear, const Handover& handover, const QString& currentName);

// What a step reads: the data module (tables as the frame leaves them at that step), the
// window's inputs and the figures an earlier step hands to a later one.
struct AccountContext
{
    AccountContext(coredata::TDataModule1& data, const AccountParameters& account)
        : dm(data), parameters(account)
    {
    }

    coredata::TDataModule1& dm;
    const AccountParameters& parameters;
    int fiscalYear = 0;
    Handover handover;
    QString currentName;       // the current official, from Etablissement
    RemainingTotals remaining; // the window's Edit2, Edit4, Edit5
    // Step 6 leaves here the rights established (column (2)) of the revenue chapters 1 to 11 and
    // of the Title 1 total, in that order; step 7 reads them.
    std::vector<text::Currency> revenueRights;
};

using AccountStep = std::function<CellTexts(AccountContext&)>;

// The steps the documents fill; each returns the texts of its cells.
struct AccountSteps
{
    AccountStep annexCells;         // step 1, after the cover
    AccountStep annexRightsCleared; // step 2
    AccountStep reductions;         // step 4
    AccountStep annexCollected;     // step 5
    AccountStep revenuePages;       // step 6
    AccountStep annexRights;        // step 7
    AccountStep expenditurePage;    // step 8
    AccountStep annexPaid;          // step 9
    AccountStep annexCredits;       // step 10
    AccountStep mealsTable;         // the meals table's budget cells
};
// The steps of the two documents (AccountSteps.cpp).
AccountSteps documentSteps();

struct AccountInputs
{
    Account account = Account::Management;
    Handover handover;         // the account's own box, date and name
    RemainingTotals remaining; // the window's totals
    QDate today;
};

// Runs one account. `onChapter` is called after each chapter of step 3 (inside its
// transaction: an error thrown there leaves every chapter as it was).
void computeAccount(coredata::TDataModule1& dm, report::Report& report, const AccountInputs& inputs,
                    const AccountSteps& steps = documentSteps(),
                    const std::function<void(const budget::ChapterDone&)>& onChapter = {});

} // namespace annual
