// The annual accounts window as the bursar meets it: activation, the remaining-to-collect grid
// with its tool bar and totals, the handover boxes, the companions and the closing.
#include "Office.h"
#include "TstAnnual.h"

#include "annual/Unit12.h"
#include "annual/Unit41.h"
#include "annual/Unit42.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The office environment every helper below reads; init builds a fresh one before each test and
// cleanup drops it, so the helpers are only valid between those two calls.
std::unique_ptr<office::Office> o;

// Counts rows through the data module's own connection, so it sees what has reached the database,
// unlike a dataset's RecordCount, which also counts rows held only in memory.
qint64 rows(const QString& table)
{
    return db::countRows(*o->dm().ADOconnection1, table);
}

// The five total boxes in the order the expected lists use: Edit2, Edit4, Edit5, then Edit6 and
// Edit7, which hold the same sums written with thousands separators and two decimals.
QStringList totals()
{
    return {Form12->Edit2->text(), Form12->Edit4->text(), Form12->Edit5->text(), Form12->Edit6->text(),
            Form12->Edit7->text()};
}

// Waits until the window is really active, so the activation handlers have run before any check
// reads their effects.
void showActive()
{
    office::open12();
    QVERIFY(QTest::qWaitForWindowActive(Form12));
}

// Keys into whatever holds the focus (the grid, then its cell editor).
void keys(const QString& text)
{
    // The focus widget is looked up for each key because the first keystroke into the grid can
    // open a cell editor that takes the focus. toLatin1 limits this to Latin-1 text such as the
    // digits and dots typed here.
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

// Return commits the open cell editor, or the grid cell when no editor is open.
void enter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Puts a filter on each of four tables and switches filtering on, so a test can see which of them
// activation, unticking or closing switches off again.
void filtersOn()
{
    TDataModule1& dm = o->dm();
    dm.Recette->setFilter(u"Chapit = 'الباب 01-01'"_s);
    dm.Depense->setFilter(u"Chapit = 'ف1-ب1'"_s);
    dm.article->setFilter(u"Code = 'ف1-ب1'"_s);
    dm.art_recette->setFilter(u"N°_chap = '01'"_s);
    for (db::TableObject* t : {dm.Recette, dm.Depense, dm.article, dm.art_recette})
        t->setFiltered(true);
}

// Same table order as filtersOn: Recette, Depense, article, art_recette.
QList<bool> filtered()
{
    TDataModule1& dm = o->dm();
    return {dm.Recette->Filtered(), dm.Depense->Filtered(), dm.article->Filtered(),
            dm.art_recette->Filtered()};
}

} // namespace

// A new environment per test starts with an empty database and no recorded sounds or boxes.
void TstForm12::init()
{
    o = std::make_unique<office::Office>();
}

void TstForm12::cleanup()
{
    // Form12 is hidden before the environment goes, so the next test's activation starts from a
    // closed window; it may be null if no test created it.
    if (Form12)
        Form12->hide();
    o.reset();
}

void TstForm12::activationWithoutAndWithHandover()
{
    // Filters and dates are set before the first showing. Activation with no handover box ticked
    // must turn every filter off and put both pickers back to today.
    filtersOn();
    Form12->DateTimePicker1->setDate(QDate(2024, 6, 30));
    Form12->DateTimePicker3->setDate(QDate(2024, 5, 1));
    showActive();
    QCOMPARE(Form12->windowTitle(), u"الحساب الإداري و حساب التسيير"_s);
    QCOMPARE(filtered(), (QList<bool>{false, false, false, false}));
    QCOMPARE(Form12->DateTimePicker1->date(), office::kToday);
    QCOMPARE(Form12->DateTimePicker3->date(), office::kToday);
    QCOMPARE(Form12->DateTimePicker1->displayFormat(), u"yyyy-MMM-dd"_s);
    QVERIFY(o->sounds.played.contains(u"REMINDER.WAV"_s));
    // An empty grid gives zero in every box, two decimals in the formatted ones.
    QCOMPARE(totals(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0.00"_s, u"0.00"_s}));
    // Only the formatted boxes are shown. Edit2, Edit4 and Edit5 hold the raw running sums.
    QVERIFY(!Form12->Edit2->isVisible() && !Form12->Edit4->isVisible() && !Form12->Edit5->isVisible());

    // With a handover box ticked a new activation keeps the filters and both dates.
    Form12->CheckBox2->setChecked(true);
    // The dates are set again because the first activation reset them to today.
    Form12->DateTimePicker1->setDate(QDate(2024, 6, 30));
    Form12->DateTimePicker3->setDate(QDate(2024, 5, 1));
    filtersOn();
    // Called directly because the window is already active, so showing it again would not re-run
    // activation.
    Form12->runActivation();
    QCOMPARE(filtered(),
             (QList<bool>{true, true, false, true})); // Article's comes off with the execution pass
    QCOMPARE(Form12->DateTimePicker1->date(), QDate(2024, 6, 30));
    QCOMPARE(Form12->DateTimePicker3->date(), QDate(2024, 5, 1));
}

// Activation writes exactly one Facture row numbered 1. A second activation finds it and adds
// none.
void TstForm12::invoiceRowForTheAccounts()
{
    QCOMPARE(rows(u"Facture"_s), 0);
    showActive();
    QCOMPARE(rows(u"Facture"_s), 1);
    QCOMPARE(db::toText(o->books.scalar(u"SELECT \"N°_Fac\" FROM \"Facture\""_s)), u"1"_s);
    Form12->runActivation();
    QCOMPARE(rows(u"Facture"_s), 1);
}

void TstForm12::activationChargesTheOrders()
{
    o->credit(u"ف1-ب1"_s, 1, 1000, 1200);
    o->credit(u"ف1-ب2"_s, 1, 400, 400);
    // A code typed with a quote in it matches only itself.
    o->books.exec(u"UPDATE \"Article\" SET \"Code\"='ف1-ب''2' WHERE \"Code\"='ف1-ب2' AND \"N°_art\"='2'"_s);
    // Every article gets stale Depence 77, Reste 1 and Pourc values, so the checks below prove
    // that activation recomputes them rather than keeping them.
    o->books.exec(u"UPDATE \"Article\" SET \"Depence\"=?, \"Reste\"=?, \"Pourc\"='12.5%'"_s,
                  {db::currencyValue(text::Currency::fromDouble(77)),
                   db::currencyValue(text::Currency::fromDouble(1))});
    o->order(u"ف1-ب1"_s, u"1"_s, 300);
    o->order(u"ف1-ب1"_s, u"1"_s, 200.25);
    // The SQL above doubled the quote, so the stored code has a single quote. The replace gives
    // the order that same single-quote code.
    o->order(u"ف1-ب''2"_s.replace(u"''"_s, u"'"_s), u"2"_s, 50);
    // An article number carrying quotes and an always-true condition must match nothing: article
    // ف1-ب2/1 keeps 0.00 spent and its 400.00 left.
    o->order(u"ف1-ب2"_s, u"1' or '1'='1"_s, 999);
    // An order on a code with no article is charged nowhere and stops nothing.
    o->order(u"ف9-ب9"_s, u"1"_s, 10);
    showActive();
    const QStringList articles = o->articles();
    // Worked figures: orders of 300 and 200.25 make 500.25 spent; 1200 − 500.25 leaves 699.75.
    QCOMPARE(articles[0], u"ف1-ب1/1 500.25 699.75 0 1"_s);
    // An article with no orders has its stale 77 and 1 reset to 0.00.
    QCOMPARE(articles[1], u"ف1-ب1/2 0.00 0.00 0 0"_s);
    QCOMPARE(articles[2], u"ف1-ب2/1 0.00 400.00 0 0"_s);
    // A 50 order on an article with no credit leaves −50.00.
    QCOMPARE(articles[3], u"ف1-ب'2/2 50.00 -50.00 0 1"_s);
    for (const QString& a : articles.mid(4))
        QVERIFY2(a.endsWith(u" 0.00 0.00 0 0"_s), qPrintable(a));
    // Article is back on its chapters, unfiltered.
    TDataModule1& dm = o->dm();
    // Activation filters article during its execution pass. Afterwards the article must be a
    // detail of the chapters again, through DataSource37 on Branche and N°_chap, with no filter.
    QCOMPARE(dm.article->MasterSource(), dm.DataSource37);
    QCOMPARE(dm.article->MasterFields(), u"Branche;N°_chap"_s);
    QCOMPARE(dm.article->Filter(), QString());
    QVERIFY(!dm.article->Filtered());
    dm.chapitre->First();
    // On the first chapter the restored link yields that chapter's two articles.
    QCOMPARE(dm.article->RecordCount(), 2);
}

void TstForm12::totalsFollowTheGrid()
{
    o->remaining(2024, 1000);
    o->remaining(2023, 500, 100);
    showActive();
    // Edit2 sums every amount (1000 + 500 = 1500), Edit4 the cancellations (100), and Edit5 only
    // the fiscal year's amounts (1000).
    QCOMPARE(totals(), (QStringList{u"1500"_s, u"100"_s, u"1000"_s, u"1,500.00"_s, u"100.00"_s}));

    // A new row: the year typed, then an amount committed in its column saves the row and the
    // totals follow.
    Form12->ToolButton19->click();
    QCOMPARE(Form12->DBGrid8->selectedField(), u"Annee"_s);
    keys(u"2024"_s);
    enter();
    Form12->DBGrid8->setSelectedField(u"Montant"_s);
    QCOMPARE(rows(u"Rest_recouv"_s), 3); // leaving the column saved the row
    keys(u"250.5"_s);
    enter();
    // 1500 + 250.5 = 1750.5 in all; the fiscal year goes from 1000 to 1250.5. Edit4 stays at 100.
    QCOMPARE(totals(), (QStringList{u"1750.5"_s, u"100"_s, u"1250.5"_s, u"1,750.50"_s, u"100.00"_s}));
    // The newest 2024 row by rowid is the one just typed.
    QCOMPARE(db::toDouble(o->books.scalar(u"SELECT \"Montant\" FROM \"Rest_recouv\" WHERE \"Annee\"=2024 "
                                          u"ORDER BY rowid DESC"_s)),
             250.5);
    // A cancellation counts in Edit4 and Edit7 only.
    Form12->DBGrid8->setSelectedField(u"Anul"_s);
    // The cancellation adds 50 to the earlier 100, giving 150.
    keys(u"50"_s);
    enter();
    QCOMPARE(totals(), (QStringList{u"1750.5"_s, u"150"_s, u"1250.5"_s, u"1,750.50"_s, u"150.00"_s}));
    // The current row stays the one being typed.
    QCOMPARE(o->dm().Rest_recouv->FieldByName(u"Montant"_s)->AsFloat(), 250.5);
}

void TstForm12::addedRowLeftEmptyLeavesNoRow()
{
    o->remaining(2024, 1000);
    showActive();
    // Left for another column, then for a field outside the grid, without typing.
    Form12->ToolButton19->click();
    Form12->DBGrid8->setSelectedField(u"Chap"_s);
    // RecordCount is checked as well as the table, because an unposted row would show only in the
    // dataset.
    QCOMPARE(o->dm().Rest_recouv->RecordCount(), 1);
    Form12->ToolButton19->click();
    Form12->CheckBox2->setFocus();
    QCOMPARE(rows(u"Rest_recouv"_s), 1);
    QCOMPARE(o->dm().Rest_recouv->RecordCount(), 1);
    QCOMPARE(totals()[0], u"1000"_s);
    QVERIFY(!Form12->DBGrid8->editing());
}

void TstForm12::changeAndCancel()
{
    o->remaining(2024, 1000, 0, u"أحمد"_s);
    showActive();
    Form12->ToolButton1->click();
    // While a change is open, ToolButton20, ToolButton1 and ToolButton19 are all disabled;
    // ToolButton22 cancels.
    QVERIFY(!Form12->ToolButton20->isEnabled() && !Form12->ToolButton1->isEnabled() &&
            !Form12->ToolButton19->isEnabled());
    QVERIFY(Form12->DBGrid8->editing());
    Form12->DBGrid8->setSelectedField(u"Débiteur"_s);
    Form12->DBGrid8->editCurrentCell();
    // The cell editor opened by editCurrentCell takes the focus and is a QLineEdit.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    office::type(editor, u"محمد"_s);
    enter();
    QCOMPARE(o->dm().Rest_recouv->FieldByName(u"Débiteur"_s)->AsString(), u"محمد"_s);
    Form12->ToolButton22->click();
    // Cancelling restores the old name in the dataset, and the database never held the new one.
    QCOMPARE(o->dm().Rest_recouv->FieldByName(u"Débiteur"_s)->AsString(), u"أحمد"_s);
    QCOMPARE(db::toText(o->books.scalar(u"SELECT \"Débiteur\" FROM \"Rest_recouv\""_s)), u"أحمد"_s);
    QVERIFY(Form12->ToolButton20->isEnabled() && Form12->ToolButton1->isEnabled() &&
            Form12->ToolButton19->isEnabled());
    QVERIFY(!Form12->DBGrid8->editing());
}

void TstForm12::deleteFollowsTheFocus()
{
    o->remaining(2024, 1000, 0, u"الأول"_s);
    o->remaining(2023, 300, 0, u"الثاني"_s);
    showActive();
    // The focus in a handover field: nothing goes, the totals are read again.
    Form12->CheckBox2->setChecked(true);
    Form12->Edit1->setFocus();
    o->books.exec(u"UPDATE \"Rest_recouv\" SET \"Montant\"=400 WHERE \"Débiteur\"='الثاني'"_s);
    Form12->ToolButton20->click();
    QCOMPARE(rows(u"Rest_recouv"_s), 2);
    QCOMPARE(totals()[0], u"1400"_s);

    // The focus in the grid: the row the bursar sees goes.
    Form12->DBGrid8->setFocus();
    // Last makes the second debtor's row current; that row, not the first, is the one deleted.
    o->dm().Rest_recouv->Last();
    Form12->ToolButton20->click();
    QCOMPARE(rows(u"Rest_recouv"_s), 1);
    QCOMPARE(db::toText(o->books.scalar(u"SELECT \"Débiteur\" FROM \"Rest_recouv\""_s)), u"الأول"_s);
    QCOMPARE(totals()[0], u"1000"_s);
    QCOMPARE(o->dm().Rest_recouv->FieldByName(u"Débiteur"_s)->AsString(), u"الأول"_s);

    // Ctrl+Delete asks first.
    o->boxes.no();
    QTest::keyClick(Form12->DBGrid8, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(rows(u"Rest_recouv"_s), 1);
    o->boxes.yes();
    QTest::keyClick(Form12->DBGrid8, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(rows(u"Rest_recouv"_s), 0);
    QCOMPARE(o->boxes.shown().size(), 2);
    QCOMPARE(o->boxes.shown()[0].kind, ui::BoxKind::Question);

    // An empty table: the delete only reopens it.
    Form12->DBGrid8->setFocus();
    // On an empty table ToolButton20 shows no further box and only reopens the grid, leaving zero
    // totals.
    Form12->ToolButton20->click();
    QCOMPARE(totals(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0.00"_s, u"0.00"_s}));
    QCOMPARE(o->boxes.shown().size(), 2);
}

void TstForm12::handoverBoxes()
{
    showActive();
    struct Group
    {
        QCheckBox* box;
        ui::DatePicker* picker;
        QLineEdit* name;
    };
    // Each box is paired with its date picker and name edit: CheckBox2 with DateTimePicker1 and
    // Edit1, CheckBox1 with DateTimePicker3 and Edit3.
    for (const Group& g : {Group{Form12->CheckBox2, Form12->DateTimePicker1, Form12->Edit1},
                           Group{Form12->CheckBox1, Form12->DateTimePicker3, Form12->Edit3}}) {
        QVERIFY(!g.picker->isEnabled() && !g.name->isEnabled());
        g.box->click();
        QVERIFY(g.box->isChecked());
        QVERIFY(g.picker->isEnabled() && g.name->isEnabled());
        g.picker->setDate(QDate(2024, 6, 30));
        office::type(g.name, u"سعيد مراد"_s);
        // Filters are set while the box is ticked so that unticking can be seen to turn all four
        // off.
        filtersOn();
        g.box->click();
        QVERIFY(!g.box->isChecked());
        QCOMPARE(g.name->text(), QString());
        // Unticking clears the name but keeps the chosen date.
        QCOMPARE(g.picker->date(), QDate(2024, 6, 30));
        QCOMPARE(filtered(), (QList<bool>{false, false, false, false}));
        QVERIFY(!g.picker->isEnabled() && !g.name->isEnabled());
    }
}

void TstForm12::closingClearsTheHandover()
{
    showActive();
    Form12->CheckBox2->setChecked(true);
    Form12->CheckBox1->setChecked(true);
    office::type(Form12->Edit1, u"سعيد"_s);
    office::type(Form12->Edit3, u"كريم"_s);
    // BitBtn5 opens Form41 and BitBtn4 opens Form42, so closing can be seen to hide both.
    Form12->BitBtn5->click();
    Form12->BitBtn4->click();
    QVERIFY(Form41->isVisible() && Form42->isVisible());
    filtersOn();
    // BitBtn3 closes the window. It also unticks both boxes, clears both names, disables the four
    // handover controls and turns the filters off.
    Form12->BitBtn3->click();
    QVERIFY(!Form12->isVisible());
    QVERIFY(!Form41->isVisible() && !Form42->isVisible());
    QVERIFY(!Form12->CheckBox1->isChecked() && !Form12->CheckBox2->isChecked());
    QCOMPARE(Form12->Edit1->text() + Form12->Edit3->text(), QString());
    for (QWidget* w : std::initializer_list<QWidget*>{Form12->DateTimePicker1, Form12->Edit1,
                                                      Form12->DateTimePicker3, Form12->Edit3})
        QVERIFY(!w->isEnabled());
    QCOMPARE(filtered(), (QList<bool>{false, false, false, false}));
    QCOMPARE(o->sounds.played.count(u"finished.wav"_s), 2); // the minutes and the window; the dates play none
}

void TstForm12::reactivation()
{
    showActive();
    const QDate other(2024, 2, 2);
    // Moves DateTimePicker1 away from today, runs the step, and reports whether activation ran
    // again, which resets the picker to today when no handover box is ticked.
    const auto activatedAgain = [&](const std::function<void()>& away) {
        Form12->DateTimePicker1->setDate(other);
        away();
        return Form12->DateTimePicker1->date() == office::kToday;
    };
    // Back from either companion.
    QVERIFY(activatedAgain([] {
        Form12->BitBtn5->click();
        // Simulates the user coming back to Form12 from the companion window.
        ui::Activation::instance().userTurnedTo(Form12);
    }));
    QVERIFY(activatedAgain([] {
        Form12->BitBtn4->click();
        ui::Activation::instance().userTurnedTo(Form12);
    }));
    // After an account's preview.
    report::Capture::disable();
    int previews = 0;
    report::Report::setPreviewHandler([&](const report::Document&, const std::function<report::Document()>&) {
        ui::PreviewScope scope;
        ++previews;
    });
    // Returning from an account's preview counts as a new activation.
    QVERIFY(activatedAgain([] { Form12->BitBtn1->click(); }));
    QCOMPARE(previews, 1);
    // Not after the error box of a failed computation.
    Form12->steps.revenuePages = [](annual::AccountContext&) -> annual::CellTexts {
        throw text::Error(u"خطأ في الصفحة"_s);
    };
    QVERIFY(!activatedAgain([] { Form12->BitBtn2->click(); }));
    QCOMPARE(previews, 1);
    QCOMPARE(o->boxes.shown().last().text, u"خطأ في الصفحة"_s);
    // The handler captures the local count by reference, so it is removed before that count goes
    // out of scope.
    report::Report::setPreviewHandler({});
}

void TstForm12::fitsTheScreen()
{
    o->remaining(2024, 1000);
    // A six-digit amount widens the totals, and the window must still fit a 1366×768 screen.
    o->remaining(2023, 523456.75, 1200);
    showActive();
    QVERIFY(Form12->frameGeometry().width() <= 1366 && Form12->frameGeometry().height() <= 768);
    const QImage shot = Form12->grab().toImage();
    // A screenshot is saved only when the environment variable names a folder.
    if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty())
        shot.save(dir + u"/Form12.png"_s);
    // Each listed control must be shown and wider than 20 pixels; its object name is reported on
    // failure.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Form12->DBGrid8, Form12->Edit6, Form12->Edit7, Form12->BitBtn1,
                                         Form12->BitBtn2, Form12->BitBtn3, Form12->BitBtn4, Form12->BitBtn5,
                                         Form12->CheckBox1, Form12->CheckBox2, Form12->Edit1, Form12->Edit3})
        QVERIFY2(w->isVisible() && w->width() > 20, qPrintable(w->objectName()));
}
