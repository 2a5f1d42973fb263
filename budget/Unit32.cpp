/*
 * Sets up the shared transfer window for credit moved from an article of one chapter to articles
 * of other chapters. Source articles follow the source chapter grid through DataSource37.
 * Destination articles in article_sup follow the working chapter grid DataSource40, over
 * chapitre_sup. chooseDestinationChapter runs each time the destination chapter grid is clicked,
 * receives a key or is started, and keeps that grid off the source chapter. Printing unlinks both
 * article tables and filters them to checked rows.
 */
#include "budget/Unit32.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TForm32* Form32 = nullptr;

TForm32::TForm32(QWidget* parent)
    : TTransferForm(budget::TransferMode::Chapters, u"Form32"_s, u"Unit32_frxReport1.xml"_s,
                    {u"التحويل من باب إلى باب "_s, u"DBGrid3"_s, u"DBGrid2"_s, u"ToolButton1"_s, u"ToolButton2"_s, 800, -600})
{
    setParent(parent);
    DBGrid3 = chapterGrid;
    DBGrid2 = workingChapters;
    ToolButton1 = destStart;
    ToolButton2 = destCancel;
    DBGrid3->setEnabled(false);
    DBGrid2->setEnabled(false);
    // A click also enables the destination article grid, but a key press only re-checks the
    // chapter.
    ui::on(DBGrid2, &ui::DBGrid::CellClick, this, [this] {
        DBGrid4->setEnabled(true);
        chooseDestinationChapter();
        showNames();
    });
    ui::on(DBGrid2, &ui::DBGrid::KeyDown, this, [this] {
        chooseDestinationChapter();
        showNames();
    });
}

void TForm32::chooseDestinationChapter()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& working = *dm.chapitre_sup;
    // With no records, or only one, there is no other chapter to move to.
    if (working.IsEmpty() || working.RecordCount() < 2)
        return;
    QString branche = engine().sourceBrancheKey(), chapter = engine().sourceChapterKey();
    // The keys stored by the engine are used during a decision, and the source grid's current
    // chapter otherwise.
    if (!engine().decisionUnderWay() && !dm.chapitre->IsEmpty()) {
        branche = dm.chapitre->FieldByName(u"Branche"_s)->AsString();
        chapter = dm.chapitre->FieldByName(u"N°_chap"_s)->AsString();
    }
    auto isSource = [&] {
        return working.FieldByName(u"Branche"_s)->AsString() == branche
               && working.FieldByName(u"N°_chap"_s)->AsString() == chapter;
    };
    if (!isSource())
        return;
    // With 3 working chapters and the source on record 3, the cursor steps back to 2. On record 1
    // it steps on to 2.
    if (working.RecNo() < working.RecordCount())
        working.Next();
    else
        working.Prior();
}

void TForm32::activateTables()
{
    TDataModule1& dm = *DataModule1;
    DBGrid3->setDataSource(dm.DataSource37);
    DBGrid2->setDataSource(dm.DataSource40);
    releaseMaster(dm.article_sup);
    releaseMaster(dm.article);
    // Destination articles follow the destination chapter grid, and source articles follow the
    // source grid.
    linkToChapter(dm.article_sup, dm.DataSource40);
    linkToChapter(dm.article, dm.DataSource37);
    reopen({dm.chapitre, dm.chapitre_sup, dm.article, dm.article_sup});
}

void TForm32::restoreTables()
{
    TDataModule1& dm = *DataModule1;
    unfilter(dm.chapitre);
    linkToChapter(dm.article_sup, dm.DataSource40);
    linkToChapter(dm.article, dm.DataSource37);
    reopen({dm.article_sup, dm.article});
}

void TForm32::decisionTables(bool printing)
{
    TDataModule1& dm = *DataModule1;
    if (printing) {
        // Both tables lose their chapter link so that checked rows from every chapter print
        // together.
        releaseMaster(dm.article);
        dm.article->setFilter(u"check = true"_s);
        dm.article->setFiltered(true);
        releaseMaster(dm.article_sup);
        dm.article_sup->setFilter(u"check = true"_s);
        dm.article_sup->setFiltered(true);
        dm.article->First();
        dm.article_sup->First();
    } else {
        linkToChapter(dm.article_sup, dm.DataSource40);
        linkToChapter(dm.article, dm.DataSource37);
        reopen({dm.article_sup, dm.article});
    }
}

QString TForm32::decisionTitle() const
{
    return u"قرار تحويل القروض من باب إلى باب من ميزانية التسيير للسنة المالية "_s;
}

void TForm32::destinationStarted()
{
    DBGrid2->setEnabled(true);
    // The working chapters start at the first record, which is then moved off if it is the source.
    DataModule1->chapitre_sup->First();
    chooseDestinationChapter();
}

void TForm32::destinationCancelled()
{
    DataModule1->chapitre_sup->First();
    DBGrid2->setEnabled(false);
    DBGrid4->setEnabled(false);
    ToolButton1->setEnabled(true);
    ToolButton2->setEnabled(false);
}

void TForm32::sourceAccepted()
{
    DBGrid1->setEnabled(false);
    DBGrid2->setEnabled(false);
    ToolButton13->setEnabled(false);
    ToolButton1->setEnabled(true);
}

void TForm32::sourceDropped()
{
    ToolButton13->setEnabled(true);
}

void TForm32::sourceCancelled()
{
    DataModule1->chapitre->First();
}
