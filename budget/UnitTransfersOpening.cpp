// What the two credit-transfer windows share, their opening and closing: credit that no increase
// balances asked about first, a decision stopped before it was printed taken up, the shared
// tables linked and released.
#include "budget/UnitTransfers.h"

#include "budget/ArticleGrids.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

// --- activation and closing ---------------------------------------------------------------------

void TTransferForm::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    DateTimePicker1->setDate(text::today());
    budget::ArticleGrids::bindOthers(windowName, dm.DataSource1);
    budget::ArticleGrids::bind(windowName, dm.DataSource38);
    dm.DataSource38->setEnabled(false);
    dm.DataSource39->setEnabled(false);
    // Before anything else: credit taken from an article that no increase balances.
    const std::optional<budget::Unbalanced> stopped = askAboutUnbalanced();
    begin(stopped ? &*stopped : nullptr);
    media::PlayOpenSound();
}

std::optional<budget::Unbalanced> TTransferForm::askAboutUnbalanced()
{
    while (const std::optional<budget::Unbalanced> found = engine().findUnbalanced()) {
        const bool giveBack = ui::askYesNo(budget::unbalancedQuestion(*found));
        QString refusal;
        if (giveBack) {
            refusal = engine().restoreUnbalanced(*found).message;
            if (refusal.isEmpty())
                continue; // given back: the next one, if any
        }
        // A decision that stopped before it was printed and is not given back (No, or the
        // give-back refused because an increase it placed is spent) goes on here when this
        // window can hold it; otherwise only the window between chapters can finish it.
        if (found->stoppedDecision && found->canGoOn) {
            if (!refusal.isEmpty())
                ui::showMessage(refusal + u"\n"_s + budget::transferGoesOnMessage(found->unplaced));
            return found;
        }
        if (found->stoppedDecision)
            refusal += (refusal.isEmpty() ? QString() : u"\n"_s) + budget::transferElsewhereMessage();
        if (!refusal.isEmpty())
            ui::showMessage(refusal);
        break;
    }
    return std::nullopt;
}

void TTransferForm::begin(const budget::Unbalanced* stopped)
{
    engine().activate(stopped);
    activateTables();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid4, destStart, destCancel, ToolButton15})
        w->setEnabled(false);
    ToolButton13->setEnabled(true);
    if (stopped)
        goOn(stopped->article);
    showPending();
}

void TTransferForm::goOn(qint64 article)
{
    // As after the source amount was accepted: the source shown, the destinations to place.
    TDataModule1& dm = *DataModule1;
    dm.DataSource38->setEnabled(true);
    const QVariantList chapter{engine().sourceBrancheKey(), engine().sourceChapterKey()};
    dm.chapitre->Locate(u"Branche;N°_chap"_s, chapter);
    dm.article->Locate(u"N°"_s, article);
    Edit1->setText(engine().pendingText());
    ToolButton15->setEnabled(true);
    sourceAccepted();
    showNames();
}

bool TTransferForm::FormCloseQuery()
{
    TDataModule1& dm = *DataModule1;
    // An amount typed and not confirmed with Enter is dropped.
    for (db::TableObject* t : {dm.article, dm.article_sup})
        t->Cancel();
    const budget::TransferResult r = engine().close();
    if (!r.message.isEmpty()) {
        ui::showMessage(r.message);
        if (r.reopenEditor)
            reopenEntry();
        return false;
    }
    restoreTables();
    dm.DataSource38->setEnabled(false);
    dm.DataSource39->setEnabled(false);
    budget::ArticleGrids::bindOthers(windowName, dm.DataSource38);
    budget::ArticleGrids::bind(windowName, dm.DataSource1);
    dm.chapitre->Requery();
    ToolButton15->setEnabled(false);
    destCancel->setEnabled(false);
    ToolButton13->setEnabled(true);
    destStart->setEnabled(true);
    media::PlayCloseSound();
    return true;
}

// --- tables -------------------------------------------------------------------------------------

void TTransferForm::linkToChapter(db::TableObject* detail, db::DataSource* master)
{
    unfilter(detail);
    detail->setMasterSource(master);
    detail->setIndexFieldNames(u"Branche;N°_chap"_s);
    detail->setMasterFields(u"Branche;N°_chap"_s);
}

void TTransferForm::releaseMaster(db::TableObject* t)
{
    t->setMasterSource(nullptr);
    t->setMasterFields(QString());
    t->setIndexFieldNames(QString());
}

void TTransferForm::unfilter(db::TableObject* t)
{
    t->setFiltered(false);
    t->setFilter(QString());
}

void TTransferForm::reopen(std::initializer_list<db::TableObject*> tables)
{
    for (db::TableObject* t : tables) {
        t->Close();
        t->Open();
    }
}
