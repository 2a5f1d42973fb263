/*
 * Runs a credit-transfer decision between budget articles; the caller supplies the mode, control
 * names and headings. The source grid types a reduction on the article table, and the destination
 * grid types an increase on article_sup. Each tick, click and Enter goes to one lazily created
 * TransferEngine, which holds the decision's state and rules. After each one, the window requeries
 * the tables, repaints the pending amount and, when the engine asks, reopens the one-shot editor.
 * Printing checks with the engine, prepares the decision and previews with the decision tables on,
 * then reports the finish and resets the buttons.
 */
#include "budget/UnitTransfers.h"

#include "budget/ArticleGrids.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/report/Messages.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ScrollingNotice.h"

#include "ui_UnitTransfers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using text::Currency;

// Registers the bundle holding the transfer report templates; resourceTemplate calls it each time
// before it builds a path.
static void initTransferResources()
{
    Q_INIT_RESOURCE(transfer_reports);
}

namespace {

// The template's path under :/budget/, returned only after its resources are registered.
QString resourceTemplate(const QString& name)
{
    initTransferResources();
    return u":/budget/"_s + name;
}

// Both the main Return key and the keypad Enter key count as Enter.
bool isEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

// Built as a top-level window with no parent. The names decide the heading, the scrolling note's
// bounds and the object names of the chapter controls.
TTransferForm::TTransferForm(budget::TransferMode mode, const QString& name, const QString& templateName,
                             const WindowNames& names)
    : ui::Form(nullptr), frxReport1(resourceTemplate(templateName)), form(std::make_unique<Ui::TTransferForm>()),
      windowName(name)
{
    form->setupUi(this);
    setObjectName(name);
    transferMode = mode;
    Label1 = form->Label1;
    Label4 = form->Label4;
    Memo4 = form->Memo4;
    Panel4 = form->Panel4;
    DBGrid1 = form->DBGrid1;
    DBGrid4 = form->DBGrid4;
    Memo1 = form->Memo1;
    Memo2 = form->Memo2;
    Memo5 = form->Memo5;
    Edit1 = form->Edit1;
    ToolButton13 = form->ToolButton13;
    ToolButton15 = form->ToolButton15;
    BitBtn5 = form->BitBtn5;
    BitBtn4 = form->BitBtn4;
    DateTimePicker1 = form->DateTimePicker1;
    // Stays hidden. It only receives the pending text after an accepted source amount or a started
    // destination.
    Edit1->hide();
    Label1->setText(names.heading);

    // The controls each window names its own way; within a chapter there is no destination chapter.
    chapterGrid = form->SourceChapters;
    chapterGrid->setObjectName(names.sourceChapters);
    destStart = form->DestinationStart;
    destStart->setObjectName(names.destinationStart);
    destCancel = form->DestinationCancel;
    destCancel->setObjectName(names.destinationCancel);
    // Without a destination-chapter name, that grid and Memo7 are deleted. Every later use tests
    // workingChapters or Memo7 first.
    if (names.destinationChapters.isEmpty()) {
        delete form->DestinationChapters;
        delete form->Memo7;
    } else {
        workingChapters = form->DestinationChapters;
        workingChapters->setObjectName(names.destinationChapters);
        Memo7 = form->Memo7;
    }
    ui::DBGrid* sourceChapters = chapterGrid;
    ui::DBGrid* destinationChapters = workingChapters;

    // Every 20 ms from start-up, shown or not, the note moves one to the right, from left 1 to
    // noteEnd, then its tag is set to noteTag and it re-enters from noteTag + 1.
    Label4->adjustSize();
    Label4->move(0, 5);
    Timer1 = new ui::ScrollingNotice(Label4, 20, 1, names.noteEnd + 1, names.noteTag + 1);
    Timer1->start();

    // The grids.
    const std::pair<QString, QString> sourceColumns[] = {
        {u"check"_s, u"تحيين"_s},           {u"N°_art"_s, u"رقم المادة"_s},
        {u"Budjet_Rest"_s, u"الإعتماد المفتوح"_s}, {u"Montant_sup"_s, u"بالزيادة"_s},
        {u"Montant_supr"_s, u"بالنقصان"_s},  {u"Total_G"_s, u"الإعتماد الجديد"_s}};
    // Only the reduction column is typed. The columns are 40 wide for the tick, 64 for the number
    // and 92 for the rest.
    for (const auto& [field, title] : sourceColumns)
        DBGrid1->addColumn(field, title, field == u"check"_s ? 40 : field == u"N°_art"_s ? 64 : 92).readOnly =
            field != u"Montant_supr"_s;
    const std::pair<QString, QString> destColumns[] = {{u"check"_s, u"تحيين"_s},
                                                       {u"N°_art"_s, u"رقم المادة"_s},
                                                       {u"Montant"_s, u"الإعتماد المفتوح"_s},
                                                       {u"Montant_sup"_s, u"بالزيادة"_s}};
    // Only the increase column is typed.
    for (const auto& [field, title] : destColumns)
        DBGrid4->addColumn(field, title, field == u"check"_s ? 40 : field == u"N°_art"_s ? 64 : 92).readOnly =
            field != u"Montant_sup"_s;
    sourceChapters->addColumn(u"N°_chap"_s, u"البــــاب"_s, 100).readOnly = true;
    if (destinationChapters)
        destinationChapters->addColumn(u"N°_chap"_s, u"البـــــاب"_s, 100).readOnly = true;
    for (ui::DBGrid* g : {DBGrid1, DBGrid4}) {
        g->fitTitles();
        g->tickToggles = false;
        // The one-shot editor's amount reaches the row only through Enter and the step's rules.
        g->confirmWithEnter = true;
        // Both grids start with editing off. Typing is opened only by oneShotEditor, which turns
        // editing off again right after starting the editor.
        g->setEditing(false);
    }
    DBGrid1->tickFocusColour = QColor(0, 128, 0);
    DBGrid1->onDrawCell = [](const ui::GridRow& row, const ui::GridColumn&, ui::CellStyle& style) {
        if (row.isTrue(u"check"_s))
            style.background = QColor(Qt::yellow);
    };
    // This painter runs for each painted cell and refreshes the pending panel every time. It can
    // therefore be the first call that creates the engine.
    DBGrid4->onDrawCell = [this](const ui::GridRow& row, const ui::GridColumn&, ui::CellStyle& style) {
        if (row.isTrue(u"check"_s))
            style.background = QColor(0, 255, 0);
        showPending();
    };

    // Handlers.
    ui::on(ToolButton13, &QToolButton::clicked, this, [this] { sourceStart(); });
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { sourceCancel(); });
    ui::on(destStart, &QToolButton::clicked, this, [this] { destinationStart(); });
    ui::on(destCancel, &QToolButton::clicked, this, [this] { destinationCancel(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& f) { sourceArticleClick(f); });
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) {
        if (isEnter(e))
            sourceArticleEnter();
        showNames();
    });
    ui::on(DBGrid1, &ui::DBGrid::DblClick, this, [this] { increaseDoubleClick(); });
    // The hint only while the increase column is selected.
    auto hint = [this] {
        DBGrid1->setToolTip(DBGrid1->selectedField() == u"Montant_sup"_s ? u"أنقر مرتين لتغيير المبلغ"_s : QString());
    };
    ui::on(DBGrid1, &ui::DBGrid::ColEnter, this, hint);
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, hint);
    ui::on(DBGrid4, &ui::DBGrid::CellClick, this, [this](const QString& f) { destinationArticleClick(f); });
    ui::on(DBGrid4, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) {
        if (isEnter(e))
            destinationArticleEnter();
        showNames();
    });
    ui::on(sourceChapters, &ui::DBGrid::CellClick, this, [this] {
        // Choosing a source chapter enables the source grid and moves to that chapter's first
        // article.
        DBGrid1->setEnabled(true);
        DataModule1->article->First();
        showNames();
    });
    ui::on(sourceChapters, &ui::DBGrid::KeyDown, this, [this] { showNames(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { print(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });

    // Registered under the window's name so ArticleGrids can give both grids a source.
    // DataSource38 on the source grid pairs with DataSource39 on the destination grid; any other
    // source goes to both grids.
    budget::ArticleGrids::add(windowName, [this](db::DataSource* s) {
        DBGrid1->setDataSource(s);
        DBGrid4->setDataSource(s == DataModule1->DataSource38 ? DataModule1->DataSource39 : s);
    });
}

TTransferForm::~TTransferForm()
{
    // Unregistered here so ArticleGrids no longer calls into this window once it is gone.
    budget::ArticleGrids::remove(windowName);
}

budget::TransferEngine& TTransferForm::engine()
{
    // Created on first use with the connection and the window's mode. It then lasts as long as the
    // window, and every step below goes through this one engine.
    if (!transfers)
        transfers = std::make_unique<budget::TransferEngine>(*DataModule1->ADOconnection1, transferMode);
    return *transfers;
}

// --- shared steps -------------------------------------------------------------------------------

void TTransferForm::refresh()
{
    TDataModule1& dm = *DataModule1;
    for (db::TableObject* t : {dm.article, dm.article_sup, dm.chapitre_sup}) {
        // Any edit still open is dropped before the requery, so the grids show what is stored
        // rather than an unconfirmed amount.
        t->Cancel();
        t->Requery();
    }
    showPending();
}

void TTransferForm::showPending()
{
    Panel4->setText(engine().pendingText());
    QPalette p = Panel4->palette();
    // Red while an amount is still pending, green once it is zero.
    p.setColor(QPalette::WindowText, engine().pending() != Currency() ? QColor(255, 0, 0) : QColor(0, 128, 0));
    Panel4->setPalette(p);
}

// Editing is on just long enough to open the cell editor on one field, then off. Only that one
// amount can be typed before Enter.
void TTransferForm::oneShotEditor(ui::DBGrid* grid, const QString& field)
{
    grid->setFocus();
    grid->setEditing(true);
    grid->setSelectedField(field);
    grid->editCurrentCell();
    grid->setEditing(false);
}

// While the engine waits for an amount on either side, a grid click shows the lock message and
// reopens the editor on the waiting article. It returns false only when no entry is open.
bool TTransferForm::entryLocked()
{
    using Entry = budget::TransferEngine::Entry;
    const Entry entry = engine().entry();
    if (entry == Entry::None)
        return false;
    ui::showMessage(budget::transferEntryLockMessage());
    reopenEntry();
    return true;
}

void TTransferForm::reopenEntry()
{
    using Entry = budget::TransferEngine::Entry;
    TDataModule1& dm = *DataModule1;
    // A source entry is found by N° in article and a destination one by key in article_sup. If the
    // row is not found, no editor opens.
    if (engine().entry() == Entry::Source) {
        if (dm.article->Locate(u"N°"_s, engine().entryKey()))
            oneShotEditor(DBGrid1, u"Montant_supr"_s);
    } else if (engine().entry() == Entry::Destination && dm.article_sup->gotoKey(engine().entryKey())) {
        oneShotEditor(DBGrid4, u"Montant_sup"_s);
    }
}

void TTransferForm::showNames()
{
    TDataModule1& dm = *DataModule1;
    auto text = [](db::TableObject* t, const QString& f) {
        return t->Active() && !t->IsEmpty() ? t->FieldByName(f)->AsString() : QString();
    };
    Memo5->setText(text(dm.chapitre, u"Nom_Chap"_s));
    // An article's name shows only while its side's data source is enabled.
    Memo1->setText(dm.DataSource38->Enabled() ? text(dm.article, u"Nom_art"_s) : QString());
    Memo2->setText(dm.DataSource39->Enabled() ? text(dm.article_sup, u"Nom_art"_s) : QString());
    if (Memo7)
        Memo7->setText(text(dm.chapitre_sup, u"Nom_Chap"_s));
}

// Reads the typed value, then cancels the edit. The row keeps its stored value, and only the
// engine's confirm step can change it.
Currency TTransferForm::typedAmount(db::TableObject& table, const QString& field)
{
    const Currency x = table.FieldByName(field)->AsCurrency();
    table.Cancel();
    return x;
}

void TTransferForm::sourceStart()
{
    TDataModule1& dm = *DataModule1;
    media::PlayDeleteSound();
    // Opens the source side: the chapter grid and the article source are enabled, and the start
    // button gives way to the cancel button.
    chapterGrid->setEnabled(true);
    dm.DataSource38->setEnabled(true);
    ToolButton13->setEnabled(false);
    ToolButton15->setEnabled(true);
    showNames();
}

void TTransferForm::sourceArticleClick(const QString& field)
{
    if (entryLocked())
        return;
    showNames();
    if (field != u"check"_s)
        return;
    TDataModule1& dm = *DataModule1;
    if (dm.article->IsEmpty())
        return;
    const qint64 article = dm.article->FieldByName(u"N°"_s)->AsInteger();
    budget::TransferResult r;
    // Refuse and IncreasesFirst only show their message after the refresh. Answering No to either
    // question leaves everything untouched. Toggle can ask for the editor to reopen on the newly
    // ticked article.
    switch (engine().sourceClick(article)) {
    case budget::SourceClick::Nothing: return;
    case budget::SourceClick::Refuse: r.message = budget::transferPendingMessage(); break;
    case budget::SourceClick::AskCancelSource:
        if (!ui::askYesNo(budget::transferCancelQuestion()))
            return;
        r = engine().cancelSource();
        // A cancellation that returns no message counts as done, and only then does the source
        // side close.
        if (r.message.isEmpty())
            sourceCancelled();
        break;
    case budget::SourceClick::AskCancelReduction:
        if (!ui::askYesNo(budget::transferCancelQuestion()))
            return;
        r = engine().cancelReductionAndTick(article);
        break;
    case budget::SourceClick::IncreasesFirst: r.message = budget::transferIncreasesFirstMessage(); break;
    case budget::SourceClick::Unfinished:
        // Asked about again: given back, the next tick starts the new decision; not given back,
        // it goes on here (or waits for the window between chapters).
        if (const std::optional<budget::Unbalanced> stopped = askAboutUnbalanced())
            begin(&*stopped);
        else
            refresh();
        return;
    case budget::SourceClick::Toggle: r = engine().toggleSource(article); break;
    }
    // The refresh comes before the message, so the grids already show the state the message speaks
    // of.
    refresh();
    if (!r.message.isEmpty())
        ui::showMessage(r.message);
    if (r.reopenEditor && dm.article->Locate(u"N°"_s, engine().entryKey()))
        oneShotEditor(DBGrid1, u"Montant_supr"_s);
}

void TTransferForm::sourceArticleEnter()
{
    if (engine().entry() != budget::TransferEngine::Entry::Source)
        return;
    TDataModule1& dm = *DataModule1;
    db::TableObject& t = *dm.article;
    if (t.State() != db::TableObject::DataSetState::Edit || !t.Modified()) {
        // Nothing typed, or a text that is no number (the error box has been shown).
        if (t.State() != db::TableObject::DataSetState::Browse)
            t.Cancel();
        oneShotEditor(DBGrid1, u"Montant_supr"_s);
        return;
    }
    // Checked above: the table is in Edit with a change, so the typed text parsed as an amount.
    const Currency x = typedAmount(t, u"Montant_supr"_s);
    const budget::TransferResult r = engine().confirmSource(x);
    refresh();
    ToolButton15->setEnabled(true);
    if (r.reopenEditor) {
        // Refused: the entry stays on the ticked article, ready for another amount.
        ui::showMessage(r.message);
        if (dm.article->Locate(u"N°"_s, engine().entryKey()))
            oneShotEditor(DBGrid1, u"Montant_supr"_s);
        return;
    }
    // After an accepted amount, the hook depends on whether the engine still has a decision under
    // way. Its message, if any, comes after the hook.
    Edit1->setText(engine().pendingText());
    if (engine().decisionUnderWay())
        sourceAccepted();
    else
        sourceDropped();
    if (!r.message.isEmpty())
        ui::showMessage(r.message);
}

void TTransferForm::sourceCancel()
{
    const budget::TransferResult r = engine().cancelSource();
    refresh();
    // A message from the engine is taken as a refusal: the buttons and the source side stay as
    // they were.
    if (!r.message.isEmpty()) {
        ui::showMessage(r.message);
        return;
    }
    ToolButton13->setEnabled(true);
    ToolButton15->setEnabled(false);
    sourceCancelled();
    showNames();
}

void TTransferForm::destinationStart()
{
    TDataModule1& dm = *DataModule1;
    media::PlayDeleteSound();
    // The engine may refuse to start. In that case the destination source and buttons stay as they
    // were.
    const budget::TransferResult r = engine().startDestination();
    refresh();
    if (!r.message.isEmpty()) {
        ui::showMessage(r.message);
        return;
    }
    Edit1->setText(engine().pendingText());
    dm.DataSource39->setEnabled(true);
    destCancel->setEnabled(true);
    destStart->setEnabled(false);
    destinationStarted();
    showNames();
}

void TTransferForm::destinationArticleClick(const QString& field)
{
    if (entryLocked())
        return;
    showNames();
    TDataModule1& dm = *DataModule1;
    if (field != u"check"_s || dm.article_sup->IsEmpty())
        return;
    // Destination articles are passed by their row key, not by N°.
    const budget::TransferResult r = engine().toggleDestination(dm.article_sup->currentKey());
    refresh();
    if (!r.message.isEmpty())
        ui::showMessage(r.message);
    if (r.reopenEditor && dm.article_sup->gotoKey(engine().entryKey()))
        oneShotEditor(DBGrid4, u"Montant_sup"_s);
}

void TTransferForm::destinationArticleEnter()
{
    if (engine().entry() != budget::TransferEngine::Entry::Destination)
        return;
    TDataModule1& dm = *DataModule1;
    db::TableObject& t = *dm.article_sup;
    if (t.State() != db::TableObject::DataSetState::Edit || !t.Modified()) {
        if (t.State() != db::TableObject::DataSetState::Browse)
            t.Cancel();
        oneShotEditor(DBGrid4, u"Montant_sup"_s);
        return;
    }
    const Currency x = typedAmount(t, u"Montant_sup"_s);
    const budget::TransferResult r = engine().confirmDestination(x);
    refresh();
    // With a destination-chapter grid, the cancel button is enabled again after each confirmed
    // increase.
    if (workingChapters)
        destCancel->setEnabled(true);
    if (!r.message.isEmpty())
        ui::showMessage(r.message);
    if (r.reopenEditor && dm.article_sup->gotoKey(engine().entryKey()))
        oneShotEditor(DBGrid4, u"Montant_sup"_s);
}

void TTransferForm::destinationCancel()
{
    TDataModule1& dm = *DataModule1;
    QString branche, chapter;
    // Without a destination-chapter grid, or with it empty, the engine gets an empty branche and
    // chapter.
    if (workingChapters && !dm.chapitre_sup->IsEmpty()) {
        branche = dm.chapitre_sup->FieldByName(u"Branche"_s)->AsString();
        chapter = dm.chapitre_sup->FieldByName(u"N°_chap"_s)->AsString();
    }
    const budget::TransferResult r = engine().cancelDestinations(branche, chapter);
    refresh();
    if (!r.message.isEmpty())
        ui::showMessage(r.message);
    // When the engine cancelled nothing, the destination side stays open.
    if (!r.acted)
        return;
    destinationCancelled();
    showNames();
}

void TTransferForm::increaseDoubleClick()
{
    TDataModule1& dm = *DataModule1;
    // Only acts on a double click in the increase column of a non-empty source grid.
    if (DBGrid1->selectedField() != u"Montant_sup"_s || dm.article->IsEmpty())
        return;
    const qint64 article = dm.article->FieldByName(u"N°"_s)->AsInteger();
    switch (engine().increaseClick(article)) {
    case budget::IncreaseClick::Nothing: return;
    case budget::IncreaseClick::Refuse: ui::showMessage(budget::transferPendingMessage()); return;
    // A spent increase gets cancelIncrease's own message at once, without the question.
    case budget::IncreaseClick::Spent: ui::showMessage(engine().cancelIncrease(article).message); return;
    case budget::IncreaseClick::Ask: break;
    }
    if (!ui::askYesNo(budget::transferCancelQuestion()))
        return;
    const budget::TransferResult r = engine().cancelIncrease(article);
    refresh();
    if (!r.message.isEmpty())
        ui::showMessage(r.message);
}

void TTransferForm::print()
{
    TDataModule1& dm = *DataModule1;
    // Open edits on both sides are dropped first, so no typed amount is pending while the engine
    // checks the decision.
    for (db::TableObject* t : {dm.article, dm.article_sup})
        t->Cancel();
    const QString refusal = engine().printRefusal();
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    // A decision without a transfer (every amount refused or taken back) is not printed.
    if (!engine().hasTransfer()) {
        ui::showWarning(report::nothingToPrintMessage());
        return;
    }
    if (!ui::askYesNo(budget::transferConfirmQuestion()))
        return;
    // Runs only after the user confirms. A message here stops the print, and the editor reopens
    // when the engine asks for it.
    const budget::TransferResult prepared = engine().prepareDecision();
    refresh();
    if (!prepared.message.isEmpty()) {
        ui::showMessage(prepared.message);
        if (prepared.reopenEditor)
            reopenEntry();
        return;
    }
    const QDate date = DateTimePicker1->date();
    const QString year = date.toString(u"yyyy"_s);
    // Switched on just for the preview and off again on both paths, including an exception the
    // preview throws, which is passed on.
    decisionTables(true);
    frxReport1.resetCodeFilled();
    frxReport1.setText(u"Memo68"_s, u"السنة المالية "_s + year);
    frxReport1.setText(u"Memo8"_s, u" حرر بـ "_s + dm.ADOTable5->FieldByName(u"Commune"_s)->AsString() + u" في: "_s
                                       + date.toString(u"dd-MM-yyyy"_s));
    frxReport1.setText(u"Memo71"_s, decisionTitle() + year);
    try {
        frxReport1.showPreview();
    } catch (...) {
        decisionTables(false);
        throw;
    }
    decisionTables(false);
    // The engine learns of the print only after the preview closes. A message here stops before
    // the window is reset.
    const budget::TransferResult finished = engine().finishPrint();
    refresh();
    if (!finished.message.isEmpty()) {
        ui::showMessage(finished.message);
        return;
    }
    // After a finished print, both article sources and every button but the source start are
    // disabled, so the next decision begins with the source start.
    dm.DataSource38->setEnabled(false);
    dm.DataSource39->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{destStart, destCancel, ToolButton15})
        w->setEnabled(false);
    ToolButton13->setEnabled(true);
    printed();
    showNames();
}
