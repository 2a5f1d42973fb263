// The estimates window driven as the bursar drives it.
#include "TstBudget.h"
#include "WindowFixture.h"

#include "budget/ArticleGrids.h"
#include "budget/Nomenclature.h"
#include "budget/Unit29.h"
#include "budget/Unit37.h"
#include "budget/Unit38.h"
#include "budget/Unit39.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"

#include "tests/common/GivenTexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using budgetfx::tagged;
using text::Currency;

namespace {

Currency da(double x)
{
    return Currency::fromDouble(x);
}

QString money(Currency c)
{
    return text::formatCurrency(u"#,##0.00"_s, c);
}

QString plain(Currency c)
{
    return text::formatCurrency(u"#0.00"_s, c);
}

QColor textColour(const QLineEdit* e)
{
    return e->palette().color(QPalette::Text);
}

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

} // namespace

void TstForm29::init()
{
    program = std::make_unique<budgetfx::Program>();
    if (QByteArray(QTest::currentTestFunction()) != "typedOnTheShippedDatabase")
        program->seedTaggedBudget();
    windows = std::make_unique<budgetfx::Windows>(*program);
}

void TstForm29::cleanup()
{
    windows.reset();
    program.reset();
}

// Opening shows the revenue view on section 1 with fresh totals, the difference in red.
void TstForm29::opening()
{
    // A stale chapter total that the preparation recomputes.
    program->set(u"Chapitre"_s, u"N°"_s, 3, {{u"Montant"_s, db::currencyValue(da(1))}});
    windows->open();
    TForm29& f = *Form29;
    QVERIFY(f.RadioButton4->isChecked());
    QVERIFY(f.RadioButton1->isChecked() && f.RadioButton1->isEnabled());
    QVERIFY(!f.RadioButton2->isEnabled() && !f.RadioButton3->isEnabled());
    QVERIFY(f.DBGrid3->isVisible() && f.DBGrid4->isVisible());
    QVERIFY(!f.DBGrid1->isVisible() && !f.DBGrid2->isVisible());
    QCOMPARE(f.DBGrid3->model()->rowCount(), 11);

    Currency revenue, expenditure;
    for (int k = 1; k <= 16; ++k)
        revenue += program->amount(u"article_recette"_s, u"N°"_s, k, u"Total"_s);
    for (int k = 1; k <= 57; ++k)
        expenditure += program->amount(u"Article"_s, u"N°"_s, k, u"Total"_s);
    QCOMPARE(f.Memo1->text(), plain(revenue));
    QCOMPARE(f.Memo11->text(), money(revenue));
    QCOMPARE(f.Memo66->text(), money(expenditure));
    QCOMPARE(f.Memo77->text(), money(revenue - expenditure));
    QCOMPARE(f.Edit11->text(), f.Memo11->text()); // the revenue has one section
    QCOMPARE(f.Memo2->text(), u"الفرع الأول : الإيـــــــــرادات"_s);
    QCOMPARE(f.Memo4->text(), u"إعانات الممنوحة من طرف الدولة"_s);
    QCOMPARE(f.Edit2->text(), plain(program->amount(u"chap_recette"_s, u"N°"_s, 1, u"Montant"_s)));
    QCOMPARE(f.Edit3->text(), plain(program->amount(u"article_recette"_s, u"N°"_s, 1, u"Total"_s)));
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 3, u"Montant"_s),
             program->amount(u"Article"_s, u"N°"_s, 9, u"Total"_s) +
                 program->amount(u"Article"_s, u"N°"_s, 10, u"Total"_s) +
                 program->amount(u"Article"_s, u"N°"_s, 11, u"Total"_s) +
                 program->amount(u"Article"_s, u"N°"_s, 12, u"Total"_s) +
                 program->amount(u"Article"_s, u"N°"_s, 13, u"Total"_s) +
                 program->amount(u"Article"_s, u"N°"_s, 14, u"Total"_s));
    QCOMPARE(f.ProgressBar1->value(), 31);
    QCOMPARE(f.ProgressBar2->maximum(), 31);
    QCOMPARE(textColour(f.Memo7), kRed);
    QCOMPARE(textColour(f.Memo77), kRed);
    QCOMPARE(windows->sounds.played, QStringList{u"REMINDER.WAV"_s});
}

// A balanced budget shows its difference in green.
void TstForm29::balancedInGreen()
{
    windows->open();
    TForm29& f = *Form29;
    const Currency gap = TForm29::valueOf(f.Memo7);
    f.close();
    // Revenue article 7 (chapter 4) takes the gap away.
    program->set(u"article_recette"_s, u"N°"_s, 7,
                 {{u"Total"_s,
                   db::currencyValue(program->amount(u"article_recette"_s, u"N°"_s, 7, u"Total"_s) - gap)}});
    windows->open();
    QCOMPARE(f.Memo77->text(), u"0.00"_s);
    QCOMPARE(textColour(f.Memo7), kGreen);
    QCOMPARE(textColour(f.Memo77), kGreen);
}

// The expenditure view shows nothing until a section is chosen; section 3 shows its three
// chapters and describes the first chapter and its first article; back to the revenue view,
// its grids wait for section 1 again.
void TstForm29::viewsAndSections()
{
    windows->open();
    TForm29& f = *Form29;
    TDataModule1& dm = program->dm();
    budgetfx::clickRadio(f.RadioButton5);
    QVERIFY(f.DBGrid1->isVisible() && f.DBGrid2->isVisible() && !f.DBGrid3->isVisible());
    QCOMPARE(f.DBGrid2->model()->rowCount(), 0);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 0);
    QVERIFY(f.RadioButton2->isEnabled() && f.RadioButton3->isEnabled());
    QVERIFY(!f.RadioButton1->isChecked());
    QVERIFY(f.Memo2->text().isEmpty() && f.Edit3->text().isEmpty());

    budgetfx::clickRadio(f.RadioButton3);
    QCOMPARE(f.DBGrid2->model()->rowCount(), 3);
    QCOMPARE(f.Memo2->text(), u"الفرع الثالث: نفقات ذات طابع خاص"_s);
    QCOMPARE(f.Memo4->text(), u"نفقات النشاط التربوي الإستثنائي"_s);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 2);
    QCOMPARE(dm.article->FieldByName(u"N°"_s)->AsInteger(), 54);
    QCOMPARE(f.Edit3->text(), plain(program->amount(u"Article"_s, u"N°"_s, 54, u"Total"_s)));
    QCOMPARE(f.Edit2->text(), plain(program->amount(u"Chapitre"_s, u"N°"_s, 18, u"Montant"_s)));
    Currency section;
    for (int n : {18, 19, 20})
        section += program->amount(u"Chapitre"_s, u"N°"_s, n, u"Montant"_s);
    QCOMPARE(f.Edit1->text(), plain(section));
    QCOMPARE(f.Edit11->text(), money(section));

    // Moving to chapter 20 shows its title, amount and its one article.
    budgetfx::clickCell(f.DBGrid2, 2, u"N°_chap"_s);
    QCOMPARE(f.Memo4->text(), u"نفقات الكتاب المدرسي"_s);
    QCOMPARE(dm.article->FieldByName(u"N°"_s)->AsInteger(), 57);
    QCOMPARE(f.Edit33->text(), money(program->amount(u"Article"_s, u"N°"_s, 57, u"Total"_s)));
    budgetfx::clickCell(f.DBGrid1, 0, u"Nom_art"_s);
    QCOMPARE(f.Memo5->text(), dm.article->FieldByName(u"Nom_art"_s)->AsString());

    budgetfx::clickRadio(f.RadioButton4);
    QVERIFY(f.DBGrid3->isVisible() && !f.DBGrid1->isVisible());
    QCOMPARE(f.DBGrid3->model()->rowCount(), 0);
    QVERIFY(!f.RadioButton2->isEnabled() && !f.RadioButton3->isEnabled());
    budgetfx::clickRadio(f.RadioButton1);
    QCOMPARE(f.DBGrid3->model()->rowCount(), 11);
}

// The entry button wants the article grid focused; on the meals article it opens the meals
// editor, on another article it puts the cursor on the initial credit.
void TstForm29::entryMode()
{
    windows->open();
    TForm29& f = *Form29;
    budgetfx::clickRadio(f.RadioButton5);
    budgetfx::clickRadio(f.RadioButton1);
    f.DBGrid2->setFocus();
    f.ToolButton9->click();
    QCOMPARE(windows->boxes.texts(), QStringList{u"قم بتحديد المادة أولا ، ثم قم بالتغيير"_s});
    QVERIFY(!f.ToolButton9->isChecked());

    windows->boxes.clear();
    budgetfx::showArticle(1, 2, 5);
    windows->sounds.played.clear();
    f.ToolButton9->click();
    QVERIFY(f.ToolButton9->isChecked());
    QCOMPARE(windows->sounds.played, QStringList{u"Windows Shutdown.wav"_s});
    QCOMPARE(f.DBGrid1->selectedField(), u"Montant"_s);
    QVERIFY(f.DBGrid1->editing());
    QVERIFY(windows->boxes.texts().isEmpty());
    QVERIFY(!Form37->isVisible());
    f.ToolButton9->click(); // up again: back to row selection
    QVERIFY(!f.DBGrid1->editing());

    budgetfx::showArticle(1, 6, budget::kMealsArticle);
    f.ToolButton9->click();
    QVERIFY(f.ToolButton9->isChecked());
    QVERIFY(!f.DBGrid1->editing());
    QVERIFY(Form37->isVisible());
    QVERIFY(MealsSubArticlesMode);

    // In the revenue view the button opens the sub-line editor and goes up.
    Form37->close();
    budgetfx::clickRadio(f.RadioButton4);
    budgetfx::clickRadio(f.RadioButton1);
    budgetfx::clickCell(f.DBGrid4, 1, u"Nom_art"_s);
    f.ToolButton9->click();
    QVERIFY(!f.ToolButton9->isChecked());
    QVERIFY(Form38->isVisible());
    QCOMPARE(Form38->article(), 2);
    QCOMPARE(f.Edit4->text(), f.Edit3->text());
}

// Enter stores an amount only in a typed column.
void TstForm29::enterOnUntypedColumns()
{
    windows->open();
    TForm29& f = *Form29;
    for (const QString& column : {u"Nom_art"_s, u"Total"_s}) {
        budgetfx::showArticle(1, 2, 5, column);
        const Currency before = program->amount(u"Article"_s, u"N°"_s, 5, u"Total"_s);
        program->set(u"Article"_s, u"N°"_s, 5, {{u"Montant"_s, db::currencyValue(da(1))}});
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 5, u"Total"_s), before);
        QVERIFY(!f.DBGrid1->editing());
    }
}

// A confirmed initial credit: the row rule, the chapter, section and expenditure totals moving
// by the change of the article's total; the question only when the article has transfers.
void TstForm29::confirmedAmounts()
{
    windows->open();
    TForm29& f = *Form29;
    const Currency expenditure = TForm29::valueOf(f.Memo6);
    budgetfx::showArticle(1, 2, 5, u"Montant"_s);
    QVERIFY(f.DBGrid1->editing());
    const Currency chapter = program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Montant"_s);
    const Currency chapterG = program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Total_G"_s);
    const Currency section = TForm29::valueOf(f.Edit1);
    const Currency old = program->amount(u"Article"_s, u"N°"_s, 5, u"Total"_s);
    budgetfx::typeIntoCell(f.DBGrid1, u"7000.5"_s);
    QVERIFY(windows->boxes.texts().isEmpty());
    const Currency total = da(7000.5) + Currency::fromUnits(5) - da(0.5);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 5, u"Montant"_s), da(7000.5));
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 5, u"Total"_s), total);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 5, u"Total_G"_s), total);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 5, u"Budjet_Rest"_s), total);
    const Currency change = total - old;
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Montant"_s), chapter + change);
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Total_G"_s), chapterG + change);
    QCOMPARE(f.Edit3->text(), plain(total));
    QCOMPARE(f.Edit22->text(), money(chapter + change));
    QCOMPARE(f.Edit1->text(), plain(section + change));
    QCOMPARE(f.Memo6->text(), plain(expenditure + change));
    QCOMPARE(f.Memo7->text(), plain(TForm29::valueOf(f.Memo1) - expenditure - change));
    // The next amount is typed after the keys reach its cell, as after a click on it.
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    QTest::keyClick(f.DBGrid1, Qt::Key_7);
    QVERIFY(f.DBGrid1->editorOpen());
    QCOMPARE(f.DBGrid1->editorText(), u"7"_s);
    f.DBGrid1->discardEditor();
    program->dm().article->Cancel();

    // An increase on an article with transfers asks nothing.
    const auto transfers = [&] {
        program->set(u"Article"_s, u"N°"_s, 6,
                     {{u"Montant_sup"_s, db::currencyValue(da(300))},
                      {u"Montant_supr"_s, db::currencyValue(da(100))},
                      {u"Budjet_Anul"_s, db::currencyValue(da(40))}});
        program->dm().article->Requery();
    };
    transfers();
    budgetfx::clickCell(f.DBGrid1, budgetfx::viewRow(*program->dm().article, u"N°"_s, 6), u"Montant+"_s);
    budgetfx::typeIntoCell(f.DBGrid1, u"60"_s);
    QVERIFY(windows->boxes.texts().isEmpty());
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Total_G"_s),
             program->amount(u"Article"_s, u"N°"_s, 6, u"Total"_s) + da(200));

    // A new initial credit asks; No keeps the transfers, Yes clears them and the cancelled credit.
    windows->boxes.no();
    budgetfx::clickCell(f.DBGrid1, budgetfx::viewRow(*program->dm().article, u"N°"_s, 6), u"Montant"_s);
    budgetfx::typeIntoCell(f.DBGrid1, u"100"_s);
    QCOMPARE(windows->boxes.texts(), QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s});
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Montant_sup"_s), da(300));
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Total"_s), da(100 + 60) - da(0.6));
    windows->boxes.clear();
    windows->boxes.yes();
    budgetfx::clickCell(f.DBGrid1, budgetfx::viewRow(*program->dm().article, u"N°"_s, 6), u"Montant"_s);
    budgetfx::typeIntoCell(f.DBGrid1, u"200"_s);
    QCOMPARE(windows->boxes.texts(), QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s});
    const Currency t6 = da(200 + 60) - da(0.6);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Total"_s), t6);
    for (const char* column : {"Montant_sup", "Montant_supr", "Budjet_Anul"})
        QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, QString::fromUtf8(column)), Currency());
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Total_G"_s), t6);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Budjet_Rest"_s), t6);
}

// Both deletions zero the amounts and keep the rows; the revenue's leaves the difference at
// minus the expenditure.
void TstForm29::deletions()
{
    windows->open();
    TForm29& f = *Form29;
    const Currency expenditure = TForm29::valueOf(f.Memo6);
    windows->boxes.no();
    f.BitBtn5->click();
    QVERIFY(program->amount(u"chap_recette"_s, u"N°"_s, 1, u"Montant"_s) != Currency());
    windows->boxes.clear();
    windows->boxes.yes();
    f.BitBtn5->click();
    QCOMPARE(windows->boxes.texts(), QStringList{u"حذاري !..سيتم حذف جميع إيرادات الميزانية "_s});
    QCOMPARE(f.Memo11->text(), u"0.00"_s);
    QCOMPARE(f.Memo77->text(), money(-expenditure));
    QCOMPARE(program->amount(u"article_recette"_s, u"N°"_s, 3, u"Total"_s), Currency());
    QCOMPARE(program->stored(u"Group_Art"_s, u"N°_ind"_s, 39, u"Montant"_s).toDouble(), 0.0);
    QCOMPARE(program->dm().Group_Art->FieldByName(u"Montant"_s)->AsFloat(), 0.0);

    windows->boxes.clear();
    windows->boxes.yes();
    f.BitBtn6->click();
    QCOMPARE(windows->boxes.texts(), QStringList{u"حذاري !..سيتم حذف جميع نفقات الميزانية "_s});
    QCOMPARE(f.Memo66->text(), u"0.00"_s);
    QCOMPARE(f.Memo77->text(), u"0.00"_s);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 40, u"Total"_s), Currency());
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 40, u"Total_Autor"_s), Currency::fromUnits(400));
    QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 4, u"Total"_s), Currency());
    QCOMPARE(program->dm().chapitre->RecordCount(), 20);
    QVERIFY(windows->sounds.played.count(u"Windows Shutdown.wav"_s) == 0);
}

// The close recomputes the expenditure chapters, gives the article grids back and is never
// refused; the other budget windows' grids were parked while the window was open.
void TstForm29::close()
{
    db::DataSource* seen = nullptr;
    budget::ArticleGrids::add(u"Form31"_s, [&](db::DataSource* s) { seen = s; });
    windows->open();
    TForm29& f = *Form29;
    QCOMPARE(seen, program->dm().DataSource1);
    QCOMPARE(f.DBGrid1->dataSource(), program->dm().DataSource38);
    program->set(u"Chapitre"_s, u"N°"_s, 9, {{u"Montant"_s, db::currencyValue(da(5))}});
    windows->sounds.played.clear();
    f.BitBtn4->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(seen, program->dm().DataSource38);
    QCOMPARE(f.DBGrid1->dataSource(), program->dm().DataSource1);
    Currency nine;
    for (int k = 26; k <= 30; ++k)
        nine += program->amount(u"Article"_s, u"N°"_s, k, u"Total"_s);
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 9, u"Montant"_s), nine);
    QCOMPARE(windows->sounds.played, QStringList{u"finished.wav"_s});
    QVERIFY(!f.RadioButton4->isChecked() && !f.RadioButton1->isChecked());
    QVERIFY(!program->dm().chapitre->Filtered());
    budget::ArticleGrids::remove(u"Form31"_s);
}

// An amount typed without Enter is no entry: however the window is left or closed, the article,
// its chapter and the totals stay as they were, and nothing is left pending for a later move to
// store.
void TstForm29::unconfirmedEntry_data()
{
    QTest::addColumn<int>("gesture");
    QTest::newRow("exit button") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("another chapter, then exit") << 2;
    QTest::newRow("another section, then exit") << 3;
    QTest::newRow("Tab, then exit") << 4;
}

void TstForm29::unconfirmedEntry()
{
    QFETCH(int, gesture);
    windows->open();
    TForm29& f = *Form29;
    TDataModule1& dm = program->dm();
    const QStringList columns = {u"Montant"_s, u"Total"_s, u"Total_G"_s, u"Budjet_Rest"_s};
    const auto article = [&] {
        QStringList out;
        for (const QString& c : columns)
            out << plain(program->amount(u"Article"_s, u"N°"_s, 5, c));
        return out;
    };
    const QStringList before = article();
    const Currency chapter = program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Montant"_s);
    const Currency chapterG = program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Total_G"_s);

    budgetfx::showArticle(1, 2, 5, u"Montant"_s);
    QVERIFY(f.DBGrid1->editing());
    QTest::keyClick(f.DBGrid1, '3');
    auto* line = qobject_cast<QLineEdit*>(f.focusWidget());
    QVERIFY(line && f.DBGrid1->isAncestorOf(line));
    line->selectAll();
    QTest::keyClicks(line, u"33333"_s);

    switch (gesture) {
    case 1:
        f.close();
        break;
    case 2:
        budgetfx::clickCell(f.DBGrid2, budgetfx::viewRow(*dm.chapitre, u"N°"_s, 3), u"N°_chap"_s);
        break;
    case 3:
        budgetfx::clickRadio(f.RadioButton2);
        break;
    case 4:
        QTest::keyClick(line, Qt::Key_Tab);
        break;
    default:
        break;
    }
    if (f.isVisible())
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCoreApplication::processEvents();

    QCOMPARE(article(), before);
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Montant"_s), chapter);
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Total_G"_s), chapterG);
    // Nothing pending: the next window that moves over the articles stores nothing.
    QCOMPARE(dm.article->State(), db::TableObject::DataSetState::Browse);
    dm.article->First();
    dm.article->Last();
    QCOMPARE(article(), before);

    windows->open();
    QCOMPARE(f.Memo66->text(), money(TForm29::valueOf(f.Memo6)));
    budgetfx::showArticle(1, 2, 5);
    QCOMPARE(f.Edit3->text(), before.at(1));
}

// Coming back from the cover prepares the window afresh; coming back from an editor keeps it
// as the editor left it.
void TstForm29::returns()
{
    windows->open();
    TForm29& f = *Form29;
    budgetfx::showArticle(3, 19, 56);
    f.BitBtn7->click(); // the cover, modal
    QVERIFY(Form39->isVisible());
    QCOMPARE(program->dm().ADOTable5->State(), db::TableObject::DataSetState::Edit);
    Form39->close();
    QCOMPARE(program->dm().ADOTable5->State(), db::TableObject::DataSetState::Browse);
    QVERIFY(f.RadioButton4->isChecked() && f.RadioButton1->isChecked());
    QVERIFY(f.DBGrid3->isVisible());
    QCOMPARE(f.Edit11->text(), f.Memo11->text());

    budgetfx::showArticle(1, 6, budget::kMealsArticle);
    f.ToolButton9->click();
    QVERIFY(Form37->isVisible());
    windows->sounds.played.clear();
    Form37->BitBtn3->click();
    QVERIFY(!Form37->isVisible());
    QTRY_VERIFY(!MealsSubArticlesMode);
    QVERIFY(f.RadioButton1->isChecked());
    QVERIFY(!f.RadioButton4->isChecked());
    QCOMPARE(program->dm().article->FieldByName(u"N°"_s)->AsInteger(), budget::kMealsArticle);
    QVERIFY(windows->sounds.played.contains(u"REMINDER.WAV"_s));
    QVERIFY(f.DBGrid1->editing()); // the editor's exit button left the grid in cell editing
}

// On the database as it ships (every amount 0), the bursar types a revenue sub-line, an
// expenditure article and a meal sub-article, balances the budget and prints everything.
void TstForm29::typedOnTheShippedDatabase()
{
    windows->open();
    TForm29& f = *Form29;
    QCOMPARE(f.Memo77->text(), u"0.00"_s);
    QCOMPARE(textColour(f.Memo77), kGreen);

    // Revenue: article 1's first sub-line.
    budgetfx::clickCell(f.DBGrid4, 0, u"Nom_art"_s);
    f.ToolButton9->click();
    QVERIFY(Form38->isVisible());
    budgetfx::clickCell(Form38->DBGrid5, 0, u"Montant"_s);
    budgetfx::typeIntoCell(Form38->DBGrid5, u"500000"_s);
    Form38->BitBtn3->click();
    QCOMPARE(f.Memo11->text(), u"500,000.00"_s);
    QCOMPARE(textColour(f.Memo77), kRed);

    // Expenditure: article 1, then the meals through their editor.
    budgetfx::showArticle(1, 1, 1, u"Montant"_s);
    budgetfx::typeIntoCell(f.DBGrid1, u"300000"_s);
    budgetfx::showArticle(1, 6, budget::kMealsArticle);
    f.ToolButton9->click();
    budgetfx::clickCell(Form37->DBGrid5, 0, u"Montant"_s);
    budgetfx::typeIntoCell(Form37->DBGrid5, u"200000"_s);
    Form37->BitBtn3->click();
    QCOMPARE(f.Memo66->text(), u"500,000.00"_s);
    QCOMPARE(f.Memo77->text(), u"0.00"_s);
    QCOMPARE(textColour(f.Memo77), kGreen);

    // The cover's title, then the four documents.
    f.BitBtn7->click();
    Form39->DBMemo1->setFocus();
    budgetfx::typeText(Form39->DBMemo1, u"ميزانية 2026"_s);
    // Closing asks about the typed title; Yes stores it.
    windows->boxes.clear();
    windows->boxes.yes();
    Form39->close();
    QCOMPARE(windows->boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
    db::TableReader school(program->main(), u"Etablissement"_s);
    QVERIFY(school.next());
    QCOMPARE(school.value(u"Titre budjet"_s).toString(), u"ميزانية 2026"_s);
    windows->open();
    f.BitBtn3->click();
    f.BitBtn1->click();
    f.BitBtn2->click();
    const auto& docs = report::Capture::documents();
    QCOMPARE(int(docs.size()), 3);
    QCOMPARE(docs[0].texts(u"A1_1"_s), QStringList{u"300,000.00"_s});
    QCOMPARE(docs[0].texts(u"C6_4"_s), QStringList{u"200,000.00"_s});
    QCOMPARE(docs[1].texts(u"G_4"_s), QStringList{u"500,000.00"_s});
    QCOMPARE(docs[2].texts(u"TableCell966"_s), QStringList{u"500,000.00"_s});
    QCOMPARE(docs[2].texts(u"TableCell957"_s), QStringList{u"500,000.00"_s});
    QCOMPARE(docs[2].texts(u"Memo40"_s), QStringList{u"ميزانية 2026"_s});
    QCOMPARE(docs[2].texts(u"Memo36"_s),
             QStringList{u"أي بفائض في الإيرادات يقدر بمبلغ : صفر دينار و صفر سنتيم"_s});
}

// The cancel button drops a change not yet confirmed and leaves entry mode; first and last move
// the table whose grid has the focus.
void TstForm29::cancelFirstAndLast()
{
    windows->open();
    TForm29& f = *Form29;
    db::TableObject& articles = *program->dm().article;
    budgetfx::showArticle(1, 3, 10, u"Montant"_s);
    f.ToolButton9->click();
    QVERIFY(f.DBGrid1->editing());
    articles.Edit();
    articles.FieldByName(u"Montant"_s)->setAsCurrency(Currency::fromUnits(1));
    f.ToolButton15->click();
    QCOMPARE(articles.State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(articles.FieldByName(u"Montant"_s)->AsCurrency(), tagged(10));
    QVERIFY(!f.ToolButton9->isChecked() && !f.DBGrid1->editing());
    QCOMPARE(f.Edit3->text(), articles.FieldByName(u"Total"_s)->AsString());
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 10, u"Montant"_s), tagged(10));

    f.ToolButton2->click(); // the article grid has the focus
    QCOMPARE(articles.FieldByName(u"N°"_s)->AsInteger(), 14);
    f.ToolButton1->click();
    QCOMPARE(articles.FieldByName(u"N°"_s)->AsInteger(), 9);
    f.DBGrid2->setFocus();
    f.ToolButton2->click();
    QCOMPARE(program->dm().chapitre->FieldByName(u"N°"_s)->AsInteger(), 16);
    f.ToolButton1->click();
    QCOMPARE(program->dm().chapitre->FieldByName(u"N°"_s)->AsInteger(), 1);
}

void TstForm29::negativeInitialCreditRefused_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("-0.01") << u"-0.01"_s;
    QTest::newRow("-500") << u"-500"_s;
}

// An article that received a transfer, its initial credit typed below zero and No answered to
// the clearing of its transfers: refused with its message; the article keeps its credit and its
// transfers, and the voted expenditure stays as it was, stored and shown.
void TstForm29::negativeInitialCreditRefused()
{
    QFETCH(QString, amount);
    windows->open();
    TForm29& f = *Form29;
    budgetfx::showArticle(1, 2, 6, u"Montant"_s);
    program->set(u"Article"_s, u"N°"_s, 6, {{u"Montant_sup"_s, db::currencyValue(da(300))}});
    program->dm().article->Requery();
    db::Connection& c = program->main();
    const Currency voted = db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s);
    const QString shownVoted = f.Memo6->text();
    const Currency credit = program->amount(u"Article"_s, u"N°"_s, 6, u"Montant"_s);
    const Currency total = program->amount(u"Article"_s, u"N°"_s, 6, u"Total"_s);
    windows->boxes.clear();
    windows->boxes.no();
    budgetfx::clickCell(f.DBGrid1, budgetfx::viewRow(*program->dm().article, u"N°"_s, 6), u"Montant"_s);
    budgetfx::typeIntoCell(f.DBGrid1, amount);
    const QStringList texts = windows->boxes.texts();
    QVERIFY2(texts.contains(giventexts::given(u"outsideDomain"_s, u"الإعتماد الأولي"_s, giventexts::given(u"domainAmount"_s, u"0.00"_s, u"1,000,000,000,000.00"_s, giventexts::given(u"domainTwoDecimals"_s)), amount)),
             qPrintable(texts.join(u" | "_s)));
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Montant"_s), credit);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Total"_s), total);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Montant_sup"_s), da(300));
    QCOMPARE(db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s), voted);
    QCOMPARE(f.Memo6->text(), shownVoted);

    // The window closed by its exit button: the refused amount is dropped, nothing stored.
    windows->boxes.clear();
    windows->close();
    QVERIFY(!f.isVisible());
    QCOMPARE(program->dm().article->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 6, u"Montant"_s), credit);
    QCOMPARE(db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s), voted);
}

void TstForm29::typedCreditWithTransfersCleared_data()
{
    QTest::addColumn<int>("article");
    QTest::addColumn<QString>("typed");
    // Article 5 gave 44,195.00 to article 6 (its final credit 787,805.00, article 6's 44,195.00).
    QTest::newRow("the source's final credit") << 5 << u"787805"_s;
    QTest::newRow("the destination's final credit") << 6 << u"44195"_s;
    QTest::newRow("another amount on the source") << 5 << u"900000"_s;
    QTest::newRow("the source's initial credit") << 5 << u"832000"_s;
}

// An initial credit typed on an article of a transfer and Yes to deleting its transfers: the
// decision goes from both articles, and every article then holds its final credit as its credit
// plus what transfers added less what they took, whatever amount was typed (one equal to the
// final credit the article held included), stored and shown by the chapter.
void TstForm29::typedCreditWithTransfersCleared()
{
    QFETCH(int, article);
    QFETCH(QString, typed);
    const auto c = [](double x) { return db::currencyValue(da(x)); };
    program->set(u"Article"_s, u"N°"_s, 5,
                 {{u"Montant"_s, c(832000)}, {u"Montant+"_s, c(0)}, {u"Montant-"_s, c(0)}, {u"Total"_s, c(832000)},
                  {u"Montant_supr"_s, c(44195)}, {u"Total_G"_s, c(787805)}, {u"Budjet_Rest"_s, c(832000)}});
    program->set(u"Article"_s, u"N°"_s, 6,
                 {{u"Montant"_s, c(0)}, {u"Montant+"_s, c(0)}, {u"Montant-"_s, c(0)}, {u"Total"_s, c(0)},
                  {u"Montant_sup"_s, c(44195)}, {u"Total_G"_s, c(44195)}, {u"Budjet_Rest"_s, c(0)}});
    for (const int a : {5, 6})
        db::Statement(program->main(), u"INSERT INTO \"Transfert\" (\"Decision\",\"Article\",\"Montant_sup\","
                                       "\"Montant_supr\") VALUES (1, ?, ?, ?)"_s)
            .bindAll({a, c(a == 6 ? 44195 : 0), c(a == 5 ? 44195 : 0)})
            .exec();
    program->reopenBudget();
    windows->open();
    TForm29& f = *Form29;
    budgetfx::showArticle(1, 2, article, u"Montant"_s);
    windows->boxes.clear();
    windows->boxes.yes();
    budgetfx::typeIntoCell(f.DBGrid1, typed);
    QCOMPARE(windows->boxes.texts(), QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s});

    const Currency amount = text::strToCurr(typed);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, article, u"Total"_s), amount);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, article, u"Total_G"_s), amount);
    QCOMPARE(db::countRows(program->main(), u"Transfert"_s), 0);
    for (db::TableReader r(program->main(), u"Article"_s); r.next();) {
        const auto cur = [&r](const QString& column) { return db::toCurrency(r.value(column)); };
        QCOMPARE(cur(u"Total_G"_s), cur(u"Total"_s) + cur(u"Montant_sup"_s) - cur(u"Montant_supr"_s));
    }
    const Currency other = program->amount(u"Article"_s, u"N°"_s, article == 5 ? 6 : 5, u"Total"_s);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, article == 5 ? 6 : 5, u"Total_G"_s), other);
    Currency chapter;
    for (db::TableReader r(program->main(), u"Article"_s); r.next();)
        if (db::toText(r.value(u"Branche"_s)) == u"1"_s && db::toText(r.value(u"N°_chap"_s)) ==
                                                             db::toText(program->stored(u"Article"_s, u"N°"_s, 5, u"N°_chap"_s)))
            chapter += db::toCurrency(r.value(u"Total_G"_s));
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Total_G"_s), chapter);
}
