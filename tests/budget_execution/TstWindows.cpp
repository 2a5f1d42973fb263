/*
 * Qt tests of the budget execution window (Form34) and the two windows it opens, the chart
 * (Form35) and the register (Form44). Before each test, init builds a program with two credits and
 * one order, reopens its budget and accounting, and only then builds the execfx::Windows over it.
 * Each test drives the forms' buttons and checks what lands in the data module. That includes the
 * amounts recomputed on activation, whether the article table is linked to the chapters and which
 * data source the grid uses. It also checks the picker's date, the chart series, the grid's colour
 * roles, the sounds played and the error boxes shown. The forms are globals, so they carry their
 * state from one call to the next within a test.
 */
#include "TstExecution.h"

#include "ExecFixture.h"
#include "ExecWindows.h"

#include "budget/Unit34.h"
#include "budget/Unit35.h"
#include "budget/Unit44.h"

#include "budget/ArticleGrids.h"
#include "budget/Nomenclature.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QComboBox>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using execfx::Order;
using text::Currency;

namespace {

// Amounts go through Currency so the checks compare exact currency values, not doubles.
Currency money(double x)
{
    return Currency::fromDouble(x);
}

// Returns the first grid column bound to `field`, or -1 when the grid shows no such field.
int columnOf(ui::DBGrid* grid, const QString& field)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName == field)
            return c;
    return -1;
}

// Reads the role from the grid's model, not from a painted cell, so colours and fonts are checked
// as the model hands them to the delegate.
QVariant cellRole(ui::DBGrid* grid, int row, const QString& field, int role)
{
    return grid->model()->data(grid->model()->index(row, columnOf(grid, field)), role);
}

} // namespace

// The order is added before the budget and accounting are reopened, and the windows are built
// last, so the first activation sees the order; its 40 is what activation later finds as article
// 1's expense.
void TstWindows::init()
{
    program = std::make_unique<budgetfx::Program>();
    execfx::setCredit(*program, 1, money(100));
    execfx::setCredit(*program, 2, money(120));
    execfx::addOrder(*program, {u"ف1-ب1"_s, u"1"_s, 40, 38, 1});
    program->reopenBudget();
    execfx::reopenAccounting(*program);
    windows = std::make_unique<execfx::Windows>(*program);
}

// The windows are built over a reference to the program, so they go first.
void TstWindows::cleanup()
{
    windows.reset();
    program.reset();
}

void TstWindows::activation()
{
    // A stale date and a widened fourth column are set before opening, so the checks below prove
    // that opening puts both back.
    TForm34& f = *Form34;
    f.DateTimePicker1->setDate(QDate(2020, 1, 1));
    f.DBGrid1->column(3).width = 400;
    f.DBGrid1->columnsChanged();
    windows->open();

    QCOMPARE(f.DateTimePicker1->date(), QDate(2026, 5, 20));
    // The eight widths the activation sets, left to right.
    const int widths[] = {30, 30, 30, 260, 80, 80, 80, 50};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(f.DBGrid1->column(c).width, widths[c]);
    QVERIFY(program->amount(u"Article"_s, u"N°"_s, 1, u"Depence"_s) == money(40));
    // A record count of every article means the article table is not restricted by the chapter
    // link while the execution window is active.
    QCOMPARE(program->dm().article->RecordCount(), budget::kArticles); // every article, unlinked
    QCOMPARE(program->dm().article->RecNo(), 1);
    QVERIFY(program->dm().DataSource38->Enabled());
    QCOMPARE(f.DBGrid1->dataSource(), program->dm().DataSource38);
    QVERIFY(windows->sounds.played.contains(u"REMINDER.WAV"_s));
    QVERIFY(windows->boxes.shown().isEmpty());
}

// A preview must leave the picked date alone, while coming back from the chart or the register
// must recompute and reset the date. The same order of 40 plus a new one of 10 gives the 50
// checked after the return.
void TstWindows::returnsRecompute()
{
    TForm34& f = *Form34;
    windows->open();
    // The bursar dates the documents; a preview closes without an activation.
    f.DateTimePicker1->setDate(QDate(2025, 12, 31));
    f.BitBtn8->click();
    // The year printed on the preview follows the picked date, not today.
    QCOMPARE(execfx::lastDocument().texts(u"Memo68"_s), QStringList{u"السنة المالية 2025"_s});
    // Lets any queued activation run, so the unchanged date below shows the preview caused none.
    QCoreApplication::processEvents();
    QCOMPARE(f.DateTimePicker1->date(), QDate(2025, 12, 31));

    // A new order meanwhile; the chart, then the return: recomputed, back on today, unlinked.
    execfx::addOrder(*program, {u"ف1-ب1"_s, u"1"_s, 10, 10, 2});
    execfx::reopenAccounting(*program);
    f.BitBtn1->click();
    // While the chart is shown the article table is linked to the chapters. The return must unlink
    // it again.
    QVERIFY(Form35->isVisible());
    QVERIFY(!program->dm().article->MasterFields().isEmpty());
    windows->comeBack(Form35);
    // The return is handled through the event loop, so QTRY_COMPARE polls until the date comes
    // back.
    QTRY_COMPARE(f.DateTimePicker1->date(), QDate(2026, 5, 20));
    QVERIFY(program->amount(u"Article"_s, u"N°"_s, 1, u"Depence"_s) == money(50));
    QVERIFY(program->dm().article->MasterFields().isEmpty());
    QCOMPARE(program->dm().article->RecordCount(), budget::kArticles);

    // The register window, the same way.
    f.DateTimePicker1->setDate(QDate(2024, 6, 1));
    f.BitBtn9->click();
    QVERIFY(Form44->isVisible());
    windows->comeBack(Form44);
    QTRY_COMPARE(f.DateTimePicker1->date(), QDate(2026, 5, 20));
}

// A credit for chapter 56, a Total_G of 220 on chapter 1 and an order of 12.5 on the code ف3-ب1
// give the sums checked below. The chapter filter set before the click does not cut the chart
// down: both series still hold 20 points.
void TstWindows::chartButton()
{
    TForm34& f = *Form34;
    execfx::setCredit(*program, 56, money(30));
    program->set(u"Chapitre"_s, u"N°"_s, 1, {{u"Total_G"_s, db::currencyValue(money(220))}});
    execfx::addOrder(*program, {u"ف3-ب1"_s, u"1"_s, 12.5, 12, 3});
    program->reopenBudget();
    execfx::reopenAccounting(*program);
    windows->open();
    program->dm().chapitre->setFilter(u"Branche = '3'"_s);
    program->dm().chapitre->setFiltered(true);
    f.BitBtn1->click();

    // The chapters' sums written, the chapter table ordered by N°.
    QVERIFY(program->amount(u"Chapitre"_s, u"N°"_s, 1, u"Depense"_s) == money(40));
    // 220 - 40 = 180: the total less the spending written by the button.
    QVERIFY(program->amount(u"Chapitre"_s, u"N°"_s, 1, u"Reste"_s) == money(180));
    // Chapter 19 carries the code ف3-ب1, which received the 12.5 order.
    QVERIFY(program->amount(u"Chapitre"_s, u"N°"_s, 19, u"Depense"_s) == money(12.5));
    QCOMPARE(program->dm().chapitre->IndexFieldNames(), u"N°"_s);
    // Two series of the 20 chapters: Total_G with the code; Depense with its text, centimes shown.
    const budget::ExecutionChart& chart = Form35->chart();
    QCOMPARE(chart.series[0].points.size(), size_t(20));
    QCOMPARE(chart.series[1].points.size(), size_t(20));
    QCOMPARE(chart.series[0].points[0].label, u"ف1-ب1"_s);
    QCOMPARE(chart.series[0].points[0].value, 220.0);
    QCOMPARE(chart.series[0].points[0].colour, QColor(255, 0, 0));
    QCOMPARE(chart.series[1].points[0].value, 40.0);
    // The Depense series labels its points with two decimals, so 40 shows as "40.00" and 12.5 as
    // "12.50".
    QCOMPARE(chart.series[1].points[0].label, u"40.00"_s);
    QCOMPARE(chart.series[1].points[0].colour, QColor(205, 235, 0));
    QCOMPARE(chart.series[0].points[18].label, u"ف3-ب1"_s);
    QCOMPARE(chart.series[1].points[18].label, u"12.50"_s);
    QCOMPARE(chart.series[0].points[19].label, u"ف3-ب2"_s);
    // The grid follows the chapters until the next activation.
    QVERIFY(program->dm().DataSource38->Enabled());
    // After the chart the articles follow the chapter record through Branche and N°_chap, so on
    // the first chapter only chapter 1's article range is counted.
    QCOMPARE(program->dm().article->MasterFields(), u"Branche;N°_chap"_s);
    program->dm().chapitre->First();
    QCOMPARE(program->dm().article->RecordCount(), budget::chapterArticles(1).last - budget::chapterArticles(1).first + 1);

    // The chart document reads the chapters anew and shows the same values.
    Form35->BitBtn2->click();
    const report::CapturedDocument& doc = execfx::lastDocument();
    // On failure, the message lists whatever texts the document reports as clipped.
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    const QStringList labels = doc.texts(u"Chart1.label"_s);
    QCOMPARE(labels.size(), 20);
    QCOMPARE(labels.first(), u"ف1-ب1"_s);
    QVERIFY(doc.texts(u"Chart1.mark1"_s).contains(u"220.00"_s));
    QVERIFY(doc.texts(u"Chart1.mark2"_s).contains(u"12.50"_s));

    // The window as the bursar sees it.
    QImage shot = Form35->grab().toImage();
    shot.save(windows->captures.filePath(u"Form35.png"_s));
    // The capture is saved before the size check, so a wrong size still leaves the image to look
    // at.
    QCOMPARE(shot.size(), QSize(1152, 521));
}

// The SQLite trigger makes every UPDATE on Chapitre abort, so the button's write fails partway.
void TstWindows::chartErrorKeepsTheGrid()
{
    // The file refuses the chapters' writes: the chart button fails with the error box, and
    // the grid keeps its data source, the articles their state of before.
    TForm34& f = *Form34;
    windows->open();
    db::Statement(program->main(), u"CREATE TRIGGER refuse BEFORE UPDATE ON Chapitre "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s)
        .exec();
    f.BitBtn1->click();
    QCOMPARE(windows->boxes.shown().size(), 1);
    QVERIFY(program->dm().DataSource38->Enabled());
    QVERIFY(program->dm().article->MasterFields().isEmpty());
    QCOMPARE(program->dm().article->RecordCount(), budget::kArticles);
}

// The trigger goes in before the window opens, so the recompute of the first activation fails. The
// link recorded beforehand is what must be restored.
void TstWindows::activationErrorKeepsTheGrid()
{
    // The file refuses the articles' writes: the recompute fails with the error box, and the
    // grid's data source, the article link and its filter come back.
    db::Statement(program->main(), u"CREATE TRIGGER refuse BEFORE UPDATE ON Article "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s)
        .exec();
    db::TableObject& a = *program->dm().article;
    const QString master = a.MasterFields();
    QVERIFY(!master.isEmpty());
    windows->open();
    QCOMPARE(windows->boxes.shown().size(), 1);
    QVERIFY(program->dm().DataSource38->Enabled());
    QCOMPARE(a.MasterFields(), master);
    QCOMPARE(a.MasterSource(), program->dm().DataSource37);
}

// A second order, for article 2, makes rows 1 and 2 charged. Selecting record 2 makes row 2 the
// current row, which is painted red and bold on the yellow background.
void TstWindows::painting()
{
    execfx::addOrder(*program, {u"ف1-ب1"_s, u"2"_s, 5, 5, 4});
    execfx::reopenAccounting(*program);
    windows->open();
    TForm34& f = *Form34;
    program->dm().article->setRecNo(2);
    const QColor yellow(255, 255, 0), red(255, 0, 0), black(0, 0, 0);
    for (const QString& field : {u"Nom_art"_s, u"Total_G"_s, u"Pourc"_s}) {
        // rows 1 and 2 charged, row 2 selected; row 3 plain
        QCOMPARE(cellRole(f.DBGrid1, 0, field, Qt::BackgroundRole).value<QColor>(), yellow);
        QCOMPARE(cellRole(f.DBGrid1, 1, field, Qt::BackgroundRole).value<QColor>(), yellow);
        QCOMPARE(cellRole(f.DBGrid1, 0, field, Qt::ForegroundRole).value<QColor>(), black);
        QCOMPARE(cellRole(f.DBGrid1, 1, field, Qt::ForegroundRole).value<QColor>(), red);
        QCOMPARE(cellRole(f.DBGrid1, 2, field, Qt::ForegroundRole).value<QColor>(), black);
    }
    QVERIFY(!cellRole(f.DBGrid1, 2, u"Nom_art"_s, Qt::BackgroundRole).isValid());
    // Pourc keeps its own background on uncharged rows, while Nom_art has none there.
    QCOMPARE(cellRole(f.DBGrid1, 2, u"Pourc"_s, Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
    QVERIFY(cellRole(f.DBGrid1, 1, u"Nom_art"_s, Qt::FontRole).value<QFont>().bold());

    // Navigation.
    f.ToolButton6->click();
    QCOMPARE(program->dm().article->RecNo(), budget::kArticles);
    f.ToolButton9->click();
    QCOMPARE(program->dm().article->RecNo(), budget::kArticles - 1);
    f.ToolButton2->click();
    QCOMPARE(program->dm().article->RecNo(), 1);
    f.ToolButton10->click();
    QCOMPARE(program->dm().article->RecNo(), 2);

    f.resize(1366, 768);
    f.grab().save(windows->captures.filePath(u"Form34.png"_s));
}

// The chart and the commitment register, shown beside the execution window, close with it: the
// register's chooser never stays over the main window to preview on its own.
void TstWindows::companionsCloseWithIt()
{
    TForm34& f = *Form34;
    windows->open();
    // Clicks go through QTest so they reach the buttons as mouse events.
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    QTest::mouseClick(f.BitBtn9, Qt::LeftButton);
    QVERIFY(Form35->isVisible());
    QVERIFY(Form44->isVisible());
    // Returning from the register first makes sure the window is closed from its normal state, not
    // while a companion holds it.
    windows->comeBack(Form44);
    QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(!Form35->isVisible());
    QVERIFY(!Form44->isVisible());
    // Opened again, the register comes up again with it.
    windows->open();
    QTest::mouseClick(f.BitBtn9, Qt::LeftButton);
    QVERIFY(Form44->isVisible());
    // A plain close() must take the register along, just as the close button does.
    f.close();
    QVERIFY(!Form44->isVisible());
}

void TstWindows::close()
{
    windows->open();
    // Cleared after opening, so only the closing's sound is found below.
    windows->sounds.played.clear();
    Form34->BitBtn4->click();
    QVERIFY(!Form34->isVisible());
    db::TableObject& a = *program->dm().article;
    // Closing leaves the article table linked and indexed on Branche;N°_chap, unfiltered, as the
    // other budget windows use it.
    QCOMPARE(a.MasterSource(), program->dm().DataSource37);
    QCOMPARE(a.MasterFields(), u"Branche;N°_chap"_s);
    QCOMPARE(a.IndexFieldNames(), u"Branche;N°_chap"_s);
    QVERIFY(a.Filter().isEmpty());
    QVERIFY(windows->sounds.played.contains(u"finished.wav"_s));
    // The grid stays registered with the budget windows' parking.
    budget::ArticleGrids::bindOthers(u"Form29"_s, program->dm().DataSource1);
    QCOMPARE(Form34->DBGrid1->dataSource(), program->dm().DataSource1);
    budget::ArticleGrids::bindOthers(u"Form29"_s, program->dm().DataSource38);
    QCOMPARE(Form34->DBGrid1->dataSource(), program->dm().DataSource38);
}
