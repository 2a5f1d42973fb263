/*
 * Runs one year-end account. It takes the account's control and cell names and builds a context
 * from the inputs and the Etablissement row of ADOTable5. It then calls the steps in the order the
 * header lists, writing each step's cells into the report as soon as the step returns them, and
 * shows the preview. The chapter totals are recomputed between the annex steps and the revenue
 * steps. Afterwards art_recette, and later Article, are unlinked from their masters so that the
 * following steps read every row. A RestoreOnExit guard undoes the unlinking and the filters
 * whenever computeAccount leaves, by return or by exception.
 */
#include "annual/AccountFrame.h"

#include "budget/ChapterTotals.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/report/Report.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace annual {

// Both parameter sets are function-local statics, so the returned reference stays valid for the
// program's whole life. Any account other than Management gets the administrative set.
const AccountParameters& accountParameters(Account account)
{
    static const AccountParameters management{Account::Management,  u"frxReport1"_s, u"CheckBox2"_s,
                                              u"DateTimePicker1"_s, u"Edit1"_s,      u"Nom_qasrel"_s,
                                              u"Page19"_s,          u"Memo174"_s};
    static const AccountParameters administrative{
        Account::Administrative, u"frxReport2"_s, u"CheckBox1"_s, u"DateTimePicker3"_s, u"Edit3"_s,
        u"Nom_ordonat"_s,        u"Page18"_s,     u"Memo61"_s};
    return account == Account::Management ? management : administrative;
}

// Without a handover, the first row covers the whole fiscal year for the current official and the
// second row is emptied. With a handover, the departing official's period ends on H and the
// current official's period starts the next day. For example, an H of 30 June gives a second row
// starting on 1 July.
CellTexts coverCells(int fiscalYear, const Handover& handover, const QString& currentName)
{
    const QString fy = QString::number(fiscalYear);
    if (!handover.on)
        return {{u"TableCell988"_s, currentName},
                {u"TableCell987"_s, u"من: 01-01-"_s + fy},
                {u"TableCell986"_s, u"إلى: 31-12-"_s + fy},
                {u"TableCell993"_s, QString()},
                {u"TableCell992"_s, QString()},
                {u"TableCell991"_s, QString()}};
    return {{u"TableCell988"_s, handover.departingName},
            {u"TableCell987"_s, u"من: 01-01-"_s + fy},
            {u"TableCell986"_s, u"إلى :"_s + text::dateToStr(handover.date)},
            {u"TableCell993"_s, currentName},
            {u"TableCell992"_s, u"من :"_s + text::dateToStr(handover.date.addDays(1))},
            {u"TableCell991"_s, u"إلى 31-12-"_s + fy}};
}

namespace {

// The filter is cleared before the new master is set. The table is closed and reopened after the
// link fields are set, so that it is read again under that link.
void relink(db::TableObject& detail, db::DataSource* master, const QString& fields)
{
    detail.setFilter(QString());
    detail.setMasterSource(master);
    detail.setIndexFieldNames(fields);
    detail.setMasterFields(fields);
    detail.Close();
    detail.Open();
}

// Only the index and master fields are emptied and the master source stays set; the steps that
// read the view afterwards count on it holding every row.
void unlink(db::TableObject& detail)
{
    detail.setIndexFieldNames(QString());
    detail.setMasterFields(QString());
}

// Step 12 and the operations' filters, when the run ends however it ends.
struct RestoreOnExit
{
    coredata::TDataModule1& dm;
    ~RestoreOnExit()
    {
        // The first failure is the one the user sees; a restore that fails after it is not
        // allowed to replace it, nor to stop the other restores.
        const auto attempt = [](auto&& f) {
            try {
                f();
            } catch (...) {
            }
        };
        // Recette and Dépense are unfiltered first. Article is relinked next, then Chapitre is
        // reopened, then art_recette is relinked. Because each call is wrapped in attempt, every
        // restore is tried even when an earlier one throws.
        attempt([this] { dm.Recette->setFiltered(false); });
        attempt([this] { dm.Depense->setFiltered(false); });
        attempt([this] { relink(*dm.article, dm.DataSource37, u"Branche;N°_chap"_s); });
        attempt([this] {
            dm.chapitre->Close();
            dm.chapitre->Open();
        });
        attempt([this] { relink(*dm.art_recette, dm.DataSource41, u"N°_Br;N°_chap"_s); });
    }
};

} // namespace

void computeAccount(coredata::TDataModule1& dm, report::Report& report, const AccountInputs& inputs,
                    const AccountSteps& steps,
                    const std::function<void(const budget::ChapterDone&)>& onChapter)
{
    // The guard is built before any other work, so its destructor runs on every exit from here on.
    // That includes an exception from a step or from the chapter recomputation.
    RestoreOnExit restore{dm};
    const AccountParameters& p = accountParameters(inputs.account);
    AccountContext ctx(dm, p);
    ctx.fiscalYear = fiscalYear(inputs.today);
    ctx.handover = inputs.handover;
    ctx.remaining = inputs.remaining;
    // The current official's name is read from the current row of ADOTable5, in the column that
    // the account's parameters name.
    ctx.currentName = dm.ADOTable5->FieldByName(p.officialColumn)->AsString();

    report.resetCodeFilled();
    // A step left empty in AccountSteps is skipped, and nothing is written for it.
    const auto run = [&](const AccountStep& step) {
        if (step)
            writeCells(report, step(ctx));
    };
    // 1, 2
    writeCells(report, coverCells(ctx.fiscalYear, ctx.handover, ctx.currentName));
    run(steps.annexCells);
    run(steps.annexRightsCleared);
    // 3
    budget::RecomputeChapterTotals(dm, onChapter);
    // art_recette is unlinked only after step 3 has recomputed the totals, so that step 6 reads
    // every revenue article. Article stays linked until step 8.
    unlink(*dm.art_recette);
    // 4 to 7
    run(steps.reductions);
    run(steps.annexCollected);
    run(steps.revenuePages);
    run(steps.annexRights);
    // 8 to 10
    unlink(*dm.article);
    run(steps.expenditurePage);
    run(steps.annexPaid);
    run(steps.annexCredits);
    run(steps.mealsTable);
    // 11: the report's [Date] is the program's today
    report.setNow(QDateTime(inputs.today, QTime::currentTime()));
    report.showPreview();
}

} // namespace annual
