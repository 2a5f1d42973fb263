/*
 * Sets up the shared transfer window for credit moved between the articles of a single chapter,
 * and overrides the TTransferForm hooks for the table layout, the decision print and each stage of
 * the transfer. The chapter grid stays disabled for the whole transfer. When the source is
 * accepted, the hidden Edit2 records the source article's record number. The table hooks link the
 * article table to the chosen chapter through DataSource37, and for printing they unlink it and
 * filter it to checked rows.
 */
#include "budget/Unit31.h"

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

TForm31* Form31 = nullptr;

TForm31::TForm31(QWidget* parent)
    : TTransferForm(budget::TransferMode::Articles, u"Form31"_s, u"Unit31_frxReport1.xml"_s,
                    {u"التحويل من مادة إلى مادة "_s, u"DBGrid2"_s, {}, u"ToolButton4"_s, u"ToolButton5"_s, 740, -530})
{
    setParent(parent);
    // The base members matching the object names passed above are reached under this unit's names.
    DBGrid2 = chapterGrid;
    ToolButton4 = destStart;
    ToolButton5 = destCancel;
    // Never shown; it only holds text written when the source is accepted.
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->hide();
    // The chapter stays fixed while the transfer is made.
    ui::onExit(DBGrid2, this, [this] { DBGrid2->setEnabled(false); });
}

void TForm31::activateTables()
{
    TDataModule1& dm = *DataModule1;
    DBGrid2->setDataSource(dm.DataSource37);
    // Within a chapter the released tables are unfiltered as well.
    unfilter(dm.article_sup);
    // Each table loses its master before it is reopened, so article_sup lists every article flat
    // and article is then linked again to the chapter grid.
    releaseMaster(dm.article_sup);
    unfilter(dm.article);
    releaseMaster(dm.article);
    linkToChapter(dm.article, dm.DataSource37);
    reopen({dm.chapitre, dm.article, dm.article_sup});
    // Moving to the first chapter makes the article grid show that chapter's articles.
    dm.chapitre->First();
    DBGrid2->setEnabled(false);
}

void TForm31::restoreTables()
{
    TDataModule1& dm = *DataModule1;
    unfilter(dm.chapitre);
    linkToChapter(dm.article, dm.DataSource37);
    reopen({dm.article});
}

void TForm31::decisionTables(bool printing)
{
    TDataModule1& dm = *DataModule1;
    if (printing) {
        // Printing drops the chapter link, so checked articles from every chapter reach the
        // decision.
        unfilter(dm.article);
        releaseMaster(dm.article);
        dm.article->setFilter(u"check = true"_s);
        dm.article->setFiltered(true);
        dm.article->First();
        dm.article_sup->First();
    } else {
        linkToChapter(dm.article, dm.DataSource37);
        reopen({dm.article});
    }
}

QString TForm31::decisionTitle() const
{
    return u"قرار تحويل القروض من مادة إلى مادة من ميزانية التسيير للسنة المالية "_s;
}

void TForm31::destinationStarted()
{
    DBGrid4->setEnabled(true);
    DBGrid4->setFocus();
}

void TForm31::destinationCancelled()
{
    DataModule1->article_sup->First();
    DBGrid4->setEnabled(false);
    ToolButton5->setEnabled(false);
    ToolButton4->setEnabled(true);
}

void TForm31::sourceAccepted()
{
    DBGrid1->setEnabled(false);
    DBGrid2->setEnabled(false);
    ToolButton4->setEnabled(true);
    // The article table is linked to one chapter here, so RecNo counts within that chapter: 1 for
    // its first article.
    Edit2->setText(QString::number(DataModule1->article->RecNo()));
}

void TForm31::sourceDropped()
{
    ToolButton4->setEnabled(true);
}

void TForm31::sourceCancelled()
{
    DataModule1->article->First();
    ToolButton4->setEnabled(false);
}

void TForm31::printed()
{
    DBGrid2->setEnabled(true);
}
