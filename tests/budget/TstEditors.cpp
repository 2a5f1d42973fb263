// The sub-article editors opened from the estimates window, typed into as the bursar types.
#include "TstBudget.h"
#include "WindowFixture.h"

#include "budget/Nomenclature.h"
#include "budget/Unit29.h"
#include "budget/Unit37.h"
#include "budget/Unit38.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Pasting.h"
#include "tests/common/Typing.h"

#include <QLineEdit>
#include <functional>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using budgetfx::tagged;
using giventexts::given;
using text::Currency;

namespace {

// What an amount of the budget takes, as its refusal says.
QString amountAccepts()
{
    return given(u"domainAmount"_s, u"0.00"_s, u"1,000,000,000,000.00"_s, given(u"domainTwoDecimals"_s));
}

Currency da(double x)
{
    return Currency::fromDouble(x);
}

QString plain(Currency c)
{
    return text::formatCurrency(u"#0.00"_s, c);
}

QVariant cur(double x)
{
    return db::currencyValue(da(x));
}

// The meals editor opened from the estimates window on the meals article.
void openMealsEditor()
{
    budgetfx::showArticle(1, 6, budget::kMealsArticle);
    Form29->ToolButton9->click();
    QVERIFY(Form37->isVisible());
}

// The sub-line editor opened on revenue article `article` (its row in chapter `chapter`).
void openSubLineEditor(int chapter, int article)
{
    TForm29& f = *Form29;
    budgetfx::clickRadio(f.RadioButton4);
    budgetfx::clickRadio(f.RadioButton1);
    TDataModule1& dm = *DataModule1;
    budgetfx::clickCell(f.DBGrid3, budgetfx::viewRow(*dm.Chap_recette, u"N°"_s, chapter), u"N°_chap"_s);
    budgetfx::clickCell(f.DBGrid4, budgetfx::viewRow(*dm.art_recette, u"N°"_s, article), u"Nom_art"_s);
    f.ToolButton9->click();
    QVERIFY(Form38->isVisible());
    QCOMPARE(Form38->article(), article);
}

// A currency column of every row, in stored order.
QStringList amounts(db::Connection& c, const QString& table, const QString& column)
{
    QStringList out;
    for (db::TableReader r(c, table); r.next();)
        out << plain(db::toCurrency(r.value(column)));
    return out;
}

Currency mealsTotal(budgetfx::Program& p)
{
    Currency sum;
    for (int k = 1; k <= 4; ++k)
        sum += p.amount(u"Restoration"_s, u"N°"_s, k, u"Total"_s);
    return sum;
}

} // namespace

void TstEditors::init()
{
    program = std::make_unique<budgetfx::Program>();
    program->seedTaggedBudget();
    windows = std::make_unique<budgetfx::Windows>(*program);
    windows->open();
}

void TstEditors::cleanup()
{
    windows.reset();
    program.reset();
}

// In entry mode a click on a typed cell of the meals article leaves it read-only.
void TstEditors::mealsArticleNeverTyped()
{
    TForm29& f = *Form29;
    budgetfx::showArticle(1, 5, 20, u"Montant"_s);
    QVERIFY(f.DBGrid1->editing());
    budgetfx::clickCell(f.DBGrid2, budgetfx::viewRow(*program->dm().chapitre, u"N°"_s, 6), u"N°_chap"_s);
    for (const QString& column : {u"Montant"_s, u"Montant+"_s, u"Budjet_Anul"_s, u"Total_Autor"_s}) {
        budgetfx::clickCell(f.DBGrid1, 0, column);
        QVERIFY2(!(f.DBGrid1->model()->flags(f.DBGrid1->currentIndex()) & Qt::ItemIsEditable), qPrintable(column));
        QTest::keyClick(f.DBGrid1, '7');
        QVERIFY(!f.DBGrid1->editorOpen());
    }
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 23, u"Total"_s), mealsTotal(*program));
}

// Opened and closed without typing, the editor writes nothing, even on a meals article that
// disagrees with its sub-articles (a file brought from elsewhere, with transfers on it): the
// window shows what is stored. A confirmed amount then rewrites the article from its
// sub-articles, its transfers kept in its credit, and its chapter in the same step.
void TstEditors::mealsEditorWithoutTyping()
{
    TForm29& f = *Form29;
    program->set(u"Article"_s, u"N°"_s, 23,
                 {{u"Total"_s, cur(100)}, {u"Montant_sup"_s, cur(500)}, {u"Montant_supr"_s, cur(80)},
                  {u"Total_G"_s, cur(520)}});
    program->reopenBudget();
    db::Connection& c = program->main();
    const auto stored = [&c] {
        const std::pair<QString, QStringList> tables[] = {
            {u"Article"_s, {u"Montant"_s, u"Total"_s, u"Total_G"_s, u"Montant_sup"_s, u"Montant_supr"_s}},
            {u"Restoration"_s, {u"Montant"_s, u"Total"_s}},
            {u"Chapitre"_s, {u"Montant"_s, u"Total_G"_s}}};
        QStringList rows;
        for (const auto& [table, columns] : tables)
            for (db::TableReader r(c, table); r.next();) {
                QString row = table;
                for (const QString& column : columns)
                    row += u' ' + plain(db::toCurrency(r.value(column)));
                rows << row;
            }
        return rows;
    };
    const QStringList before = stored();
    const auto storedTotals = [&] {
        return QStringList{plain(db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s)),
                           plain(db::sumCurrency(c, u"chap_recette"_s, u"Montant"_s) -
                                 db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s)),
                           plain(db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s, {{u"Branche"_s, u"1"_s}}))};
    };
    const auto shownTotals = [&f] { return QStringList{f.Memo6->text(), f.Memo7->text(), f.Edit1->text()}; };
    budgetfx::showArticle(1, 6, budget::kMealsArticle);
    QCOMPARE(f.Edit3->text(), u"100.00"_s);
    windows->sounds.played.clear();
    f.ToolButton9->click();
    QVERIFY(Form37->isVisible());
    QCOMPARE(windows->sounds.played, (QStringList{u"Windows Shutdown.wav"_s, u"REMINDER.WAV"_s}));
    QCOMPARE(Form37->Edit1->text(), u"100.00"_s);
    QCOMPARE(Form37->Edit2->text(), plain(mealsTotal(*program)));
    Form37->close();
    QCOMPARE(windows->sounds.played.mid(2, 2), (QStringList{u"finished.wav"_s, u"REMINDER.WAV"_s}));
    QCOMPARE(stored(), before);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 23, u"Total_G"_s), da(520));
    QCOMPARE(f.Edit3->text(), u"100.00"_s);
    QCOMPARE(shownTotals(), storedTotals());
    QVERIFY(!MealsSubArticlesMode);

    // A confirmed amount.
    budgetfx::showArticle(1, 6, budget::kMealsArticle);
    f.ToolButton9->click();
    QVERIFY(Form37->isVisible());
    budgetfx::clickCell(Form37->DBGrid5, 0, u"Montant"_s);
    budgetfx::typeIntoCell(Form37->DBGrid5, u"5000"_s);
    QCOMPARE(windows->boxes.texts(), QStringList());
    const Currency total = mealsTotal(*program);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 23, u"Total"_s), total);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 23, u"Total_G"_s), total + da(420));
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 6, u"Montant"_s), total);
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 6, u"Total_G"_s), total + da(420));
    QCOMPARE(Form37->Edit2->text(), plain(total));
    Form37->close();
    QCOMPARE(f.Edit3->text(), plain(total));
    QCOMPARE(f.Edit2->text(), plain(total));
    QCOMPARE(shownTotals(), storedTotals());
}

// A typed sub-article amount is stored with its row rule and moves the running sum; Enter on
// a column that is not typed stores nothing.
void TstEditors::typedSubArticle()
{
    openMealsEditor();
    TForm37& e = *Form37;
    const Currency before = TForm29::valueOf(e.Edit2);
    const Currency old = program->amount(u"Restoration"_s, u"N°"_s, 2, u"Total"_s);
    budgetfx::clickCell(e.DBGrid5, 1, u"Montant"_s);
    QVERIFY(e.DBGrid5->editing());
    budgetfx::typeIntoCell(e.DBGrid5, u"50000"_s);
    const Currency total = da(50000) + da(102) - da(10.2);
    QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 2, u"Total"_s), total);
    QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 2, u"Budjet_Rest"_s), total);
    QCOMPARE(e.Edit2->text(), plain(before - old + total));
    // Down, then digits: they go into the next sub-article's cell, as after a click on it.
    QTest::keyClick(e.DBGrid5, Qt::Key_Down);
    QTest::keyClick(e.DBGrid5, '2');
    QVERIFY(e.DBGrid5->editorOpen());
    QCOMPARE(e.DBGrid5->editorText(), u"2"_s);
    QCOMPARE(e.DBGrid5->currentIndex().row(), 2);
    e.DBGrid5->discardEditor();
    program->dm().Resto->Cancel();

    budgetfx::clickCell(e.DBGrid5, 2, u"Budjet_Anul"_s);
    budgetfx::typeIntoCell(e.DBGrid5, u"3"_s);
    QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 3, u"Budjet_Rest"_s),
             program->amount(u"Restoration"_s, u"N°"_s, 3, u"Total"_s) - da(3));
    QCOMPARE(e.Edit2->text(), plain(before - old + total));

    const Currency fourth = program->amount(u"Restoration"_s, u"N°"_s, 4, u"Total"_s);
    program->set(u"Restoration"_s, u"N°"_s, 4, {{u"Montant"_s, cur(1)}});
    program->dm().Resto->Requery();
    for (const QString& column : {u"Nom_art"_s, u"Total"_s, u"Budjet_Rest"_s}) {
        budgetfx::clickCell(e.DBGrid5, 3, column);
        QVERIFY(!(e.DBGrid5->model()->flags(e.DBGrid5->currentIndex()) & Qt::ItemIsEditable));
        QTest::keyClick(e.DBGrid5, Qt::Key_Return);
        QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 4, u"Total"_s), fourth);
        QCOMPARE(e.Edit2->text(), plain(before - old + total));
    }
    e.close();
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 23, u"Total"_s), mealsTotal(*program));
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 23, u"Budjet_Anul"_s), da(3));
}

// An amount typed in the meals editor without Enter is dropped when the editor is left by its
// exit button: the sub-article, the meals article and the totals stay as they were.
void TstEditors::unconfirmedSubArticle()
{
    openMealsEditor();
    TForm37& e = *Form37;
    const QString expenditure = Form29->Memo6->text();
    const Currency row = program->amount(u"Restoration"_s, u"N°"_s, 2, u"Montant"_s);
    const Currency article = program->amount(u"Article"_s, u"N°"_s, budget::kMealsArticle, u"Total"_s);
    budgetfx::clickCell(e.DBGrid5, 1, u"Montant"_s);
    QTest::keyClick(e.DBGrid5, '9');
    auto* line = qobject_cast<QLineEdit*>(e.focusWidget());
    QVERIFY(line && e.DBGrid5->isAncestorOf(line));
    QTest::keyClicks(line, u"9999"_s);
    QTest::mouseClick(e.BitBtn3, Qt::LeftButton);
    QVERIFY(!e.isVisible());
    QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 2, u"Montant"_s), row);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, budget::kMealsArticle, u"Total"_s), article);
    QCOMPARE(program->dm().Resto->State(), db::TableObject::DataSetState::Browse);
    QTRY_VERIFY(!MealsSubArticlesMode);
    QCOMPARE(Form29->Memo6->text(), expenditure);
}

// Moving the estimates window to another article while the editor is open leaves the write on
// the meals article; the window keeps showing the article it moved to.
void TstEditors::mealsWriteStaysOnTheMealsArticle()
{
    openMealsEditor();
    TForm29& f = *Form29;
    budgetfx::clickCell(Form37->DBGrid5, 0, u"Montant"_s);
    budgetfx::typeIntoCell(Form37->DBGrid5, u"1"_s);
    f.activateWindow();
    budgetfx::clickRadio(f.RadioButton1);
    budgetfx::clickCell(f.DBGrid2, budgetfx::viewRow(*program->dm().chapitre, u"N°"_s, 2), u"N°_chap"_s);
    budgetfx::clickCell(f.DBGrid1, budgetfx::viewRow(*program->dm().article, u"N°"_s, 5), u"Nom_art"_s);
    const Currency five = program->amount(u"Article"_s, u"N°"_s, 5, u"Total"_s);
    Form37->close();
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 23, u"Total"_s), mealsTotal(*program));
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 5, u"Total"_s), five);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, 5, u"Montant"_s), tagged(5));
    QCOMPARE(f.Edit3->text(), plain(five));
}

// Droit_Const keeps a typed value; any other typed amount sets it to the sub-line's total.
void TstEditors::subLineRights()
{
    openSubLineEditor(1, 2);
    TForm38& e = *Form38;
    QCOMPARE(e.DBGrid5->model()->rowCount(), 3); // sub-lines 8 to 10
    QCOMPARE(e.DBGrid5->selectedField(), u"Montant"_s);
    QVERIFY(e.DBGrid5->editing());
    const double rights = e.Edit6->text().toDouble();
    const double line = program->amount(u"Group_Art"_s, u"N°_ind"_s, 9, u"Droit_Const"_s).toDouble();
    budgetfx::clickCell(e.DBGrid5, 1, u"Droit_Const"_s);
    budgetfx::typeIntoCell(e.DBGrid5, u"999"_s);
    QCOMPARE(program->amount(u"Group_Art"_s, u"N°_ind"_s, 9, u"Droit_Const"_s), da(999));
    QCOMPARE(e.Edit6->text(), text::formatFloat(u"#0.00"_s, rights - line + 999));
    const double total = program->stored(u"Group_Art"_s, u"N°_ind"_s, 9, u"Total"_s).toDouble();

    budgetfx::clickCell(e.DBGrid5, 1, u"Montant+"_s);
    budgetfx::typeIntoCell(e.DBGrid5, u"100"_s);
    const double newTotal = program->stored(u"Group_Art"_s, u"N°_ind"_s, 9, u"Total"_s).toDouble();
    QCOMPARE(newTotal, total - 9 + 100);
    QCOMPARE(program->amount(u"Group_Art"_s, u"N°_ind"_s, 9, u"Droit_Const"_s), da(newTotal));
    QCOMPARE(Form29->Edit3->text(), e.Edit5->text());
}

// A confirmed sub-line amount stores the article from its sub-lines and its chapter from its
// articles at once; the window's revenue total moves by the change of the article's total.
// Closing the editor then writes nothing more.
void TstEditors::subLineEditorClose()
{
    TForm29& f = *Form29;
    openSubLineEditor(1, 2);
    const Currency revenue = TForm29::valueOf(f.Memo1);
    const Currency old = program->amount(u"article_recette"_s, u"N°"_s, 2, u"Total"_s);
    budgetfx::clickCell(Form38->DBGrid5, 0, u"Montant"_s);
    budgetfx::typeIntoCell(Form38->DBGrid5, u"20000"_s);

    double total = 0;
    for (int k = 8; k <= 10; ++k)
        total += program->stored(u"Group_Art"_s, u"N°_ind"_s, k, u"Total"_s).toDouble();
    const Currency article = program->amount(u"article_recette"_s, u"N°"_s, 2, u"Total"_s);
    QCOMPARE(article, da(total));
    Currency chapter;
    for (int k = 1; k <= 4; ++k)
        chapter += program->amount(u"article_recette"_s, u"N°"_s, k, u"Total"_s);
    QCOMPARE(program->amount(u"chap_recette"_s, u"N°"_s, 1, u"Montant"_s), chapter);
    const auto shown = [&f] {
        return QStringList{f.Memo1->text(), f.Edit1->text(), f.Edit2->text(), f.Edit3->text(), f.Memo7->text()};
    };
    const QStringList expected{plain(revenue + article - old), plain(revenue + article - old), plain(chapter),
                               plain(article),
                               plain(revenue + article - old - TForm29::valueOf(f.Memo6))};
    QCOMPARE(shown(), expected);

    const QStringList articles = amounts(program->main(), u"article_recette"_s, u"Total"_s);
    Form38->BitBtn3->click();
    QVERIFY(!Form38->isVisible());
    QCOMPARE(amounts(program->main(), u"article_recette"_s, u"Total"_s), articles);
    QCOMPARE(program->amount(u"chap_recette"_s, u"N°"_s, 1, u"Montant"_s), chapter);
    QCOMPARE(shown(), expected);
    // The sub-lines follow the estimates window's revenue article again.
    QVERIFY(program->dm().Group_Art->MasterSource() == program->dm().DataSource42);
    QVERIFY(!program->dm().Group_Art->Filtered());
}

void TstEditors::articleWithoutSubLines_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("exitButton");
    for (bool deleted : {true, false})
        for (bool exitButton : {true, false})
            QTest::newRow(qPrintable(QString(deleted ? u"no sub-lines"_s : u"sub-lines at 0"_s) +
                                     (exitButton ? u", exit button"_s : u", close box"_s)))
                << deleted << exitButton;
}

// A revenue article holding 500,000.00 whose sub-lines hold nothing (a file of another version):
// the editor opened and closed with nothing typed asks nothing and writes nothing; the article,
// its chapter and the window's totals stay as they were.
void TstEditors::articleWithoutSubLines()
{
    QFETCH(bool, deleted);
    QFETCH(bool, exitButton);
    if (deleted)
        db::deleteRows(program->main(), u"Group_Art"_s, {{u"N°"_s, 6}});
    else
        program->main().exec(u"UPDATE \"Group_Art\" SET \"Montant\" = 0, \"Montant+\" = 0, \"Montant-\" = 0, "
                              u"\"Total\" = 0, \"Droit_Const\" = 0 WHERE \"N°\" = 6"_s);
    program->set(u"article_recette"_s, u"N°"_s, 6,
                 {{u"Montant"_s, cur(500000)}, {u"Total"_s, cur(500000)}, {u"Droit_Const"_s, cur(500000)}});
    program->reopenBudget();
    const QStringList articles = amounts(program->main(), u"article_recette"_s, u"Total"_s);
    const QStringList chapters = amounts(program->main(), u"chap_recette"_s, u"Montant"_s);
    TForm29& f = *Form29;
    openSubLineEditor(3, 6);
    QCOMPARE(Form38->Edit5->text(), u"0.00"_s);
    const QStringList shown{f.Memo1->text(), f.Edit2->text(), f.Edit3->text()};
    QCOMPARE(f.Edit3->text(), u"500000.00"_s);
    windows->boxes.clear();
    if (exitButton)
        QTest::mouseClick(Form38->BitBtn3, Qt::LeftButton);
    else
        Form38->close();
    QVERIFY(!Form38->isVisible());
    QCOMPARE(windows->boxes.texts(), QStringList());
    QCOMPARE(amounts(program->main(), u"article_recette"_s, u"Total"_s), articles);
    QCOMPARE(program->amount(u"article_recette"_s, u"N°"_s, 6, u"Total"_s), da(500000));
    QCOMPARE(amounts(program->main(), u"chap_recette"_s, u"Montant"_s), chapters);
    QCOMPARE((QStringList{f.Memo1->text(), f.Edit2->text(), f.Edit3->text()}), shown);
}

// The sub-line editor keeps to the article it was opened on when the window moves.
void TstEditors::pinnedRevenueArticle()
{
    TForm29& f = *Form29;
    openSubLineEditor(1, 2);
    const Currency three = program->amount(u"article_recette"_s, u"N°"_s, 3, u"Total"_s);
    f.activateWindow();
    budgetfx::clickCell(f.DBGrid4, budgetfx::viewRow(*program->dm().art_recette, u"N°"_s, 3), u"Nom_art"_s);
    QCOMPARE(f.Edit3->text(), plain(three));
    QCOMPARE(Form38->DBGrid5->model()->rowCount(), 3);
    QCOMPARE(program->dm().Group_Art->FieldByName(u"N°"_s)->AsInteger(), 2);
    Form38->activateWindow();
    budgetfx::clickCell(Form38->DBGrid5, 2, u"Montant"_s);
    budgetfx::typeIntoCell(Form38->DBGrid5, u"1"_s);
    QCOMPARE(f.Edit3->text(), plain(three)); // the window shows article 3, not the typed one
    Form38->close();
    QCOMPARE(program->amount(u"article_recette"_s, u"N°"_s, 3, u"Total"_s), three);
    double total = 0;
    for (int k = 8; k <= 10; ++k)
        total += program->stored(u"Group_Art"_s, u"N°_ind"_s, k, u"Total"_s).toDouble();
    QCOMPARE(program->amount(u"article_recette"_s, u"N°"_s, 2, u"Total"_s), da(total));
    QCOMPARE(program->stored(u"Group_Art"_s, u"N°_ind"_s, 10, u"Montant"_s).toDouble(), 1.0);
}

// At every showing, the second one after "خروج" included, what the bursar types goes into the
// Montant cell of the current line and Enter stores it: the focus is not left on the exit
// button. The digits come as an AZERTY keyboard sends them, after Shift.
void TstEditors::typingAtEveryShowing()
{
    testui::Keyboard keys;
    const auto typeAmount = [&](const QString& digits) {
        keys.type(digits, true);
        keys.press(Qt::Key_Return);
    };
    for (int article : {2, 3}) {
        openSubLineEditor(1, article);
        QVERIFY(QTest::qWaitForWindowActive(Form38));
        const int line = program->dm().Group_Art->FieldByName(u"N°_ind"_s)->AsInteger();
        typeAmount(article == 2 ? u"20000"_s : u"1500000"_s);
        QVERIFY(Form38->isVisible());
        QCOMPARE(program->amount(u"Group_Art"_s, u"N°_ind"_s, line, u"Montant"_s),
                 da(article == 2 ? 20000 : 1500000));
        QTest::mouseClick(Form38->BitBtn3, Qt::LeftButton);
        QVERIFY(!Form38->isVisible());
    }
    for (int showing = 1; showing <= 2; ++showing) {
        openMealsEditor();
        QVERIFY(QTest::qWaitForWindowActive(Form37));
        typeAmount(showing == 1 ? u"5000"_s : u"7000"_s);
        QVERIFY(Form37->isVisible());
        QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 1, u"Montant"_s), da(showing == 1 ? 5000 : 7000));
        QTest::mouseClick(Form37->BitBtn3, Qt::LeftButton);
        QVERIFY(!Form37->isVisible());
    }
}

void TstEditors::printedAmountsInCells_data()
{
    QTest::addColumn<QString>("cell"); // the estimates' article, the revenue sub-line, the meals
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("stored");
    for (const QString& cell : {u"estimates"_s, u"sub-line"_s, u"meals"_s}) {
        QTest::addRow("%s as printed", qPrintable(cell)) << cell << u"1,500.00"_s << false << 1500.0;
        QTest::addRow("%s as printed, centimes", qPrintable(cell)) << cell << u"1,250.50"_s << false << 1250.5;
        for (const QString& typed : {u"1e3"_s, u"abc"_s, u"1,5"_s})
            QTest::addRow("%s %s", qPrintable(cell), qPrintable(typed)) << cell << typed << true << 0.0;
    }
}

// The credit cells of the estimates and of both editors take an amount as the bursar sees it
// printed, with the groups of three, and store it to the centime; any other text is refused in
// the program's words, the typing kept in its cell and nothing stored.
void TstEditors::printedAmountsInCells()
{
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(double, stored);
    ui::DBGrid* grid = nullptr;
    std::function<Currency()> amount;
    if (cell == u"estimates"_s) {
        budgetfx::showArticle(1, 2, 5, u"Montant"_s);
        grid = Form29->DBGrid1;
        amount = [this] { return program->amount(u"Article"_s, u"N°"_s, 5, u"Montant"_s); };
    } else if (cell == u"sub-line"_s) {
        openSubLineEditor(1, 2);
        grid = Form38->DBGrid5;
        budgetfx::clickCell(grid, 0, u"Montant"_s);
        amount = [this] { return program->amount(u"Group_Art"_s, u"N°_ind"_s, 8, u"Montant"_s); };
    } else {
        openMealsEditor();
        grid = Form37->DBGrid5;
        budgetfx::clickCell(grid, 1, u"Montant"_s);
        amount = [this] { return program->amount(u"Restoration"_s, u"N°"_s, 2, u"Montant"_s); };
    }
    QCOMPARE(grid->selectedField(), u"Montant"_s);
    const Currency before = amount();
    windows->boxes.clear();
    budgetfx::typeIntoCell(grid, typed);
    const QStringList said = windows->boxes.texts();
    for (const QString& t : said)
        QVERIFY2(!t.contains(u"n'est pas"_s), qPrintable(t));
    if (!refused) {
        QCOMPARE(said, QStringList());
        QCOMPARE(amount(), da(stored));
        return;
    }
    QCOMPARE(said.value(0), u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : "_s + typed);
    QCOMPARE(amount(), before);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), typed);
    grid->discardEditor();
}

// A sub-line amount refused at Enter (below zero) waits in its cell, selected; a click on the
// next sub-line's cell shows no refusal again, and the amount typed there and Enter goes into
// that sub-line, the one the editor is seen on; the refused one keeps its stored amount.
void TstEditors::refusedSubLineThenTheNextOne()
{
    openSubLineEditor(1, 2);
    TForm38& e = *Form38;
    ui::DBGrid* grid = e.DBGrid5;
    QCOMPARE(grid->model()->rowCount(), 3); // sub-lines 8 to 10
    const Currency first = program->amount(u"Group_Art"_s, u"N°_ind"_s, 8, u"Montant"_s);
    windows->boxes.clear();
    budgetfx::clickCell(grid, 0, u"Montant"_s);
    budgetfx::typeIntoCell(grid, u"-200"_s);
    QCOMPARE(windows->boxes.texts().size(), 1);
    QVERIFY2(windows->boxes.texts().first().endsWith(u"-200"_s), qPrintable(windows->boxes.texts().first()));
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), u"-200"_s);
    QCOMPARE(grid->currentIndex().row(), 0);

    windows->boxes.clear();
    budgetfx::clickCell(grid, 1, u"Montant"_s);
    QCOMPARE(windows->boxes.texts(), QStringList());
    QCOMPARE(grid->currentIndex().row(), 1);
    budgetfx::typeIntoCell(grid, u"300"_s);
    QCOMPARE(windows->boxes.texts(), QStringList());
    QCOMPARE(program->amount(u"Group_Art"_s, u"N°_ind"_s, 9, u"Montant"_s), da(300));
    QCOMPARE(program->amount(u"Group_Art"_s, u"N°_ind"_s, 8, u"Montant"_s), first);
}

void TstEditors::negativeSubArticleRefused_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("road"); // "typed", "pasted", "exit": typed, then "خروج" answered Yes
    QTest::newRow("-200 typed") << u"-200"_s << u"typed"_s;
    QTest::newRow("-100 pasted") << u"-100"_s << u"pasted"_s;
    QTest::newRow("-300 typed, then the exit button answered Yes") << u"-300"_s << u"exit"_s;
}

// A meals sub-article's initial credit below zero, typed, pasted or typed and left by the exit
// button answered Yes: refused with its message; the sub-article, the meals article and the
// voted expenditure stay as they were.
void TstEditors::negativeSubArticleRefused()
{
    QFETCH(QString, amount);
    QFETCH(QString, road);
    openMealsEditor();
    TForm37& e = *Form37;
    db::Connection& c = program->main();
    const Currency row = program->amount(u"Restoration"_s, u"N°"_s, 2, u"Montant"_s);
    const Currency article = program->amount(u"Article"_s, u"N°"_s, budget::kMealsArticle, u"Total"_s);
    const Currency voted = db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s);
    budgetfx::clickCell(e.DBGrid5, 1, u"Montant"_s);
    windows->boxes.clear();
    if (road == u"typed"_s) {
        budgetfx::typeIntoCell(e.DBGrid5, amount);
    } else {
        QTest::keyClick(e.DBGrid5, '1'); // the cell's editor opens on a first key
        auto* line = qobject_cast<QLineEdit*>(e.focusWidget());
        QVERIFY(line && e.DBGrid5->isAncestorOf(line));
        line->selectAll();
        if (road == u"pasted"_s) {
            QVERIFY(testui::pasteInto(line, amount, u"Ctrl+V"_s));
            QTest::keyClick(line, Qt::Key_Return);
        } else {
            QTest::keyClicks(line, amount);
            windows->boxes.yes();
            QTest::mouseClick(e.BitBtn3, Qt::LeftButton);
        }
    }
    QStringList said{given(u"outsideDomain"_s, u"الإعتماد الأولي"_s, amountAccepts(), amount)};
    if (road == u"exit"_s)
        said.prepend(given(u"unsavedEntry"_s));
    QCOMPARE(windows->boxes.texts(), said);
    QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 2, u"Montant"_s), row);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, budget::kMealsArticle, u"Total"_s), article);
    if (e.isVisible()) {
        program->dm().Resto->Cancel();
        e.close();
    }
    QTRY_VERIFY(!MealsSubArticlesMode);
    QCOMPARE(program->amount(u"Restoration"_s, u"N°"_s, 2, u"Montant"_s), row);
    QCOMPARE(program->amount(u"Article"_s, u"N°"_s, budget::kMealsArticle, u"Total"_s), article);
    QCOMPARE(db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s), voted);
    QCOMPARE(TForm29::valueOf(Form29->Memo6), voted);
}
