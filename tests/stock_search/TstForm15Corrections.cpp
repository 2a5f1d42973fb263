// Corrections of the stock and of the stock carried over at 31 December in the window's grid,
// and deletions, through the grid and the tool buttons.
#include "SearchFixture.h"
#include "TstStockSearch.h"

#include "stock/Unit15.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "stock/StockSearchRules.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/StoredRows.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

const QDate kToday(2026, 3, 15);
const QString kLentils = u"عدس"_s;
const QString kSalt = u"ملح"_s;

std::unique_ptr<sx::Search> search;

sx::Search& start()
{
    search = std::make_unique<sx::Search>();
    search->seed();
    return *search;
}

int rowOf(TForm15& w, const QString& designation)
{
    return int(sx::shownDesignations(w).indexOf(designation));
}

double carriedOverOf(sx::Search& s, const QString& designation)
{
    db::Statement st(s.program().conn(),
                     u"SELECT \"Quantite\" FROM \"Stock 31-12\" WHERE \"Désignation\" = ?"_s);
    st.bind(1, designation);
    return st.step() ? db::toDouble(st.value(0)) : -1;
}

// The 31-12 view in correction mode on the quantity of an article's row.
TForm15& correcting(sx::Search& s, bool carriedOver, const QString& designation)
{
    TForm15& w = s.open();
    sx::toggle(carriedOver ? w.RadioButton4 : w.RadioButton1);
    sx::clickCell(w.DBGrid1, rowOf(w, designation), u"Quantite"_s);
    fx::click(w.ToolButton6);
    return w;
}

} // namespace

void TstForm15Corrections::cleanup()
{
    search.reset();
}

void TstForm15Corrections::carriedOverChange_data()
{
    QTest::addColumn<QString>("leave"); // how the change is left
    QTest::newRow("Enter") << u"enter"_s;
    QTest::newRow("Enter twice") << u"enter twice"_s;
    QTest::newRow("another row") << u"row"_s;
    QTest::newRow("another column") << u"column"_s;
    QTest::newRow("out of the grid") << u"out"_s;
}

void TstForm15Corrections::carriedOverChange()
{
    QFETCH(QString, leave);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& c = correcting(s, true, sx::kOil);
    QVERIFY(c.ToolButton6->isChecked());
    QCOMPARE(c.DBGrid1->selectedField(), u"Quantite"_s);
    sx::typeKeys(u"12"_s);
    if (leave == u"enter") {
        fx::key(Qt::Key_Return);
    } else if (leave == u"enter twice") {
        fx::key(Qt::Key_Return);
        fx::key(Qt::Key_Return);
        fx::key(Qt::Key_Return);
    } else if (leave == u"row") {
        sx::clickCell(c.DBGrid1, rowOf(c, sx::kSugar), u"Quantite"_s);
    } else if (leave == u"column") {
        sx::clickCell(c.DBGrid1, rowOf(c, sx::kOil), u"Prix"_s);
    } else {
        QTest::mouseClick(c.DateTimePicker1, Qt::LeftButton);
    }
    QCOMPARE(carriedOverOf(s, sx::kOil), 12.0);
    QCOMPARE(*s.program().stockOf(sx::kOil), 22.0);
    QVERIFY(s.program().boxes.shown().isEmpty());

    // Back to 10 by Enter: the stock follows once more.
    sx::clickCell(c.DBGrid1, rowOf(c, sx::kOil), u"Quantite"_s);
    if (!c.ToolButton6->isChecked())
        fx::click(c.ToolButton6);
    sx::typeKeys(u"10"_s);
    fx::key(Qt::Key_Return);
    QCOMPARE(carriedOverOf(s, sx::kOil), 10.0);
    QCOMPARE(*s.program().stockOf(sx::kOil), 20.0);
}

void TstForm15Corrections::carriedOverOfFiguresStoredEarlier()
{
    // Figures an earlier version stored: a stock below 0 and a carried-over quantity of three
    // decimals. The quantity before the change leaves the stock as it was stored. Raising the
    // carried-over quantity raises the stock, however low: -10.54 - 10.456 + 11 = -9.996, stored
    // so; lowering it takes the stock lower still and is refused; with 21 it comes back to 0.004.
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    s.program().addArticle(kLentils, fx::food(), -10.54, 110, 9);
    s.carriedOver(kLentils, 10.456, 110);
    s.program().reopenAll();
    TForm15& c = correcting(s, true, kLentils);
    const auto typed = [&](const QString& quantity) {
        sx::clickCell(c.DBGrid1, rowOf(c, kLentils), u"Quantite"_s);
        if (!c.ToolButton6->isChecked())
            fx::click(c.ToolButton6);
        sx::typeKeys(quantity);
        fx::key(Qt::Key_Return);
    };
    typed(u"11"_s);
    QCOMPARE(s.program().boxes.texts(), QStringList());
    QCOMPARE(carriedOverOf(s, kLentils), 11.0);
    QCOMPARE(*s.program().stockOf(kLentils), -9.996);
    typed(u"5"_s);
    QCOMPARE(s.program().boxes.texts(), QStringList{given(u"stockShort"_s, kLentils, u"-9.996"_s)});
    QCOMPARE(carriedOverOf(s, kLentils), 11.0);
    QCOMPARE(*s.program().stockOf(kLentils), -9.996);
    s.program().boxes.clear();
    sx::typeKeys(u"21"_s);
    fx::key(Qt::Key_Return);
    QVERIFY(s.program().boxes.shown().isEmpty());
    QCOMPARE(carriedOverOf(s, kLentils), 21.0);
    QCOMPARE(*s.program().stockOf(kLentils), 0.004);
}

void TstForm15Corrections::refusedCorrections_data()
{
    QTest::addColumn<bool>("carriedOver"); // the 31-12 view, else the stock view
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    const QString rice = u"أرز"_s; // 3 in stock, 5 carried over
    const QString q = u"Quantite"_s, price = u"Prix"_s;
    QTest::newRow("stock -3") << false << sx::kOil << q << u"-3"_s << given(u"stockShort"_s, sx::kOil, u"20"_s);
    QTest::newRow("stock 10.455") << false << sx::kOil << q << u"10.455"_s
                                  << given(u"quantityDecimals"_s, u"10.455"_s);
    QTest::newRow("stock price 0") << false << sx::kOil << price << u"0"_s
                                   << given(u"priceAboveZero"_s, u"0.00"_s);
    QTest::newRow("stock price -5") << false << sx::kOil << price << u"-5"_s
                                    << given(u"priceAboveZero"_s, u"-5.00"_s);
    QTest::newRow("31-12 -100") << true << rice << q << u"-100"_s << given(u"quantityBelowZero"_s, u"-100"_s);
    QTest::newRow("31-12 3.125") << true << rice << q << u"3.125"_s << given(u"quantityDecimals"_s, u"3.125"_s);
    QTest::newRow("31-12 price -5") << true << rice << price << u"-5"_s
                                    << given(u"priceAboveZero"_s, u"-5.00"_s);
    QTest::newRow("31-12 down to 1, the stock to -1") << true << rice << q << u"1"_s
                                                      << given(u"stockShort"_s, rice, u"3"_s);
    // A decimal more than the column keeps is refused as typed, never rounded first (0.00005 to
    // 0, 1.00005 to 1, 0.12345 to 0.1234), whether typed, pasted by Ctrl+V or by Shift+Insert;
    // a comma is no point, and "1,500" (1.5 or 1500) is no quantity.
    // (The cell keeps the two decimals of the stock's movements: its message names them.)
    const auto four = [](const QString& t) { return given(u"quantityDecimals"_s, t); };
    for (const QString& road : {QString(), u"Ctrl+V"_s, u"Shift+Insert"_s}) {
        const QString by = road.isEmpty() ? QString() : u", "_s + road;
        QTest::newRow(qPrintable(u"stock 0.00005"_s + by))
            << false << rice << q << road + u"|0.00005"_s << four(u"0.00005"_s);
        QTest::newRow(qPrintable(u"stock 0.12345"_s + by))
            << false << rice << q << road + u"|0.12345"_s << four(u"0.12345"_s);
        QTest::newRow(qPrintable(u"31-12 1.00005"_s + by))
            << true << rice << q << road + u"|1.00005"_s << four(u"1.00005"_s);
        QTest::newRow(qPrintable(u"stock 1,5"_s + by))
            << false << rice << q << road + u"|1,5"_s << given(u"notAQuantity"_s, u"1,5"_s);
        QTest::newRow(qPrintable(u"31-12 1,500"_s + by))
            << true << rice << q << road + u"|1,500"_s << given(u"notAQuantity"_s, u"1,500"_s);
        QTest::newRow(qPrintable(u"stock price 1.125"_s + by))
            << false << rice << price << road + u"|1.125"_s << given(u"moneyDecimals"_s, u"1.125"_s);
    }
}

void TstForm15Corrections::refusedCorrections()
{
    QFETCH(bool, carriedOver);
    QFETCH(QString, article);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    s.program().addArticle(u"أرز"_s, fx::food(), 3, 120, 7);
    s.carriedOver(u"أرز"_s, 5, 110);
    s.program().reopenAll();
    const auto stored = [&] { return testdata::storedRows(s.program().conn(), {u"Stock"_s, u"Stock 31-12"_s}); };
    const QStringList before = stored();
    TForm15& w = correcting(s, carriedOver, article);
    if (column == u"Prix"_s)
        sx::clickCell(w.DBGrid1, rowOf(w, article), column);
    // "road|text": the text pasted by that road into the cell not yet being typed.
    if (const qsizetype bar = typed.indexOf(u'|'); bar >= 0) {
        const QString road = typed.left(bar);
        typed = typed.mid(bar + 1);
        if (road.isEmpty()) {
            sx::typeKeys(typed);
        } else {
            QApplication::clipboard()->setText(typed);
            if (road == u"Ctrl+V"_s)
                QTest::keyClick(w.DBGrid1, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(w.DBGrid1, Qt::Key_Insert, Qt::ShiftModifier);
            QVERIFY(w.DBGrid1->editorOpen());
            QCOMPARE(w.DBGrid1->editorText(), typed);
        }
    } else {
        sx::typeKeys(typed);
    }
    fx::key(Qt::Key_Return);
    QTest::mouseClick(w.DateTimePicker1, Qt::LeftButton); // out of the grid: the row is posted
    QCOMPARE(s.program().boxes.texts().value(0), refusal);
    QCOMPARE(stored(), before);
    // The cancel button gives the row back as it was.
    fx::click(w.ToolButton15);
    QVERIFY(!w.DBGrid1->table()->Editing());
    QCOMPARE(stored(), before);
}

// A quantity with a decimal more than the cell keeps (23.125 where the stock keeps two), typed
// and confirmed by Enter: refused naming the text and the cell's two decimals, before the row
// is touched; the typing waits in the cell's editor as typed, and the cell, once the typing is
// given up, shows what is stored. A stored quantity shows every decimal it holds.
void TstForm15Corrections::refusedQuantityWaitsAsTyped_data()
{
    QTest::addColumn<bool>("carriedOver");
    QTest::newRow("stock") << false;
    QTest::newRow("31-12") << true;
}

void TstForm15Corrections::refusedQuantityWaitsAsTyped()
{
    QFETCH(bool, carriedOver);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    s.program().addArticle(u"أرز"_s, fx::food(), 23.12, 120, 7);
    s.program().addArticle(u"فول"_s, fx::food(), 48.0625, 90, 8);
    s.carriedOver(u"أرز"_s, 23.12, 110);
    s.carriedOver(u"فول"_s, 5.0625, 80);
    s.program().reopenAll();
    const auto stored = [&] { return testdata::storedRows(s.program().conn(), {u"Stock"_s, u"Stock 31-12"_s}); };
    const QStringList before = stored();
    TForm15& w = correcting(s, carriedOver, u"أرز"_s);
    const auto shown = [&](const QString& designation) {
        const QModelIndex cell = w.DBGrid1->model()->index(rowOf(w, designation), 3);
        return cell.data(Qt::DisplayRole).toString();
    };
    QCOMPARE(shown(u"فول"_s), carriedOver ? u"05.0625"_s : u"48.0625"_s); // (31-12 shows two digits before the point)
    sx::typeKeys(u"23.125"_s);
    fx::key(Qt::Key_Return);
    QCOMPARE(s.program().boxes.texts(), QStringList{given(u"quantityDecimals"_s, u"23.125"_s)});
    QVERIFY(w.DBGrid1->editorOpen());
    QCOMPARE(w.DBGrid1->editorText(), u"23.125"_s);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->selectedText(), u"23.125"_s);
    QCOMPARE(stored(), before);
    QVERIFY(!w.DBGrid1->table()->Editing() ||
            w.DBGrid1->table()->FieldByName(u"Quantite"_s)->AsQuantity() == text::Quantity::fromDouble(23.12));
    // The next keys replace it: the correction goes.
    s.program().boxes.clear();
    sx::typeKeys(u"23.5"_s);
    fx::key(Qt::Key_Return);
    QTest::mouseClick(w.DateTimePicker1, Qt::LeftButton); // out of the grid: the row is posted
    QCOMPARE(s.program().boxes.texts(), QStringList());
    QCOMPARE(shown(u"أرز"_s), u"23.5"_s);
}

void TstForm15Corrections::carriedOverRowLeavingTooLittle()
{
    // 5 of rice carried over, 3 in stock: deleting the 31-12 row would leave -2.
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    const QString rice = u"أرز"_s;
    s.program().addArticle(rice, fx::food(), 3, 120, 7);
    s.carriedOver(rice, 5, 110);
    s.program().reopenAll();
    TForm15& w = s.open();
    sx::toggle(w.RadioButton4);
    fx::clickRow(w.DBGrid1, rowOf(w, rice));
    s.program().boxes.yes();
    fx::click(w.ToolButton2);
    QCOMPARE(s.program().boxes.texts(),
             (QStringList{given(u"deleteCarriedOverQuestion"_s), given(u"stockShort"_s, rice, u"3"_s)}));
    QCOMPARE(*s.program().stockOf(rice), 3.0);
    QCOMPARE(carriedOverOf(s, rice), 5.0);
}

void TstForm15Corrections::printKeepsTheGridInPlace()
{
    // A long stock list printed: the grid still shows its first rows with the first one chosen,
    // so a correction typed on the first row the user sees goes to that article.
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    for (int i = 1; i <= 60; ++i)
        s.program().addArticle(u"مادة %1"_s.arg(i, 2, 10, QChar(u'0')), fx::office(), i, 10, 100 + i);
    s.program().reopenAll();
    TForm15& w = s.open();
    sx::toggle(w.RadioButton1);
    const QStringList shown = sx::shownDesignations(w);
    const double lastBefore = *s.program().stockOf(shown.last());
    sx::clickCell(w.DBGrid1, 0, u"Quantite"_s);
    QScrollBar* bar = w.DBGrid1->verticalScrollBar();
    QVERIFY(bar->maximum() > 0); // more rows than the grid shows at once
    QCOMPARE(bar->value(), 0);

    fx::click(w.BitBtn5);
    QCOMPARE(report::Capture::documents().size(), size_t(1));
    QCOMPARE(w.DBGrid1->currentIndex().row(), 0);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(s.dm().Stock->RecNo(), 1);

    sx::clickCell(w.DBGrid1, 0, u"Quantite"_s);
    fx::click(w.ToolButton6);
    sx::typeKeys(u"110"_s);
    fx::key(Qt::Key_Return);
    sx::clickCell(w.DBGrid1, 1, u"Quantite"_s); // leaving the row posts it
    QVERIFY(s.program().boxes.shown().isEmpty());
    QCOMPARE(*s.program().stockOf(shown.first()), 110.0);
    QCOMPARE(*s.program().stockOf(shown.last()), lastBefore);
}

void TstForm15Corrections::correctionOfAnArticleGoneFromStock()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    s.carriedOver(kLentils, 3, 110); // no Stock row of its own any more
    s.program().reopenAll();
    TForm15& c = correcting(s, true, kLentils);
    sx::typeKeys(u"5"_s);
    fx::key(Qt::Key_Return);
    QCOMPARE(s.program().boxes.shown().size(), 1);
    QCOMPARE(s.program().boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(carriedOverOf(s, kLentils), 3.0);
    QCOMPARE(s.dm().Stock31_12->State(), db::TableObject::DataSetState::Edit);
    QCOMPARE(s.program().rows(u"Stock"_s), 4);

    // The cancel button gives the row back as it was.
    fx::click(c.ToolButton15);
    QCOMPARE(s.dm().Stock31_12->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(s.dm().Stock31_12->FieldByName(u"Quantite"_s)->AsFloat(), 3.0);
    QCOMPARE(carriedOverOf(s, kLentils), 3.0);
}

void TstForm15Corrections::stockViewEditsStockAlone()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& c = correcting(s, false, sx::kOil);
    sx::typeKeys(u"25"_s);
    fx::key(Qt::Key_Return);
    sx::clickCell(c.DBGrid1, rowOf(c, sx::kSugar), u"Quantite"_s);
    QCOMPARE(*s.program().stockOf(sx::kOil), 25.0);
    QCOMPARE(carriedOverOf(s, sx::kOil), 10.0);
}

void TstForm15Corrections::designationNotEditable()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& c = correcting(s, true, sx::kOil);
    sx::clickCell(c.DBGrid1, rowOf(c, sx::kOil), u"Désignation"_s);
    sx::typeKeys(u"x"_s);
    fx::key(Qt::Key_Return);
    QVERIFY(!c.DBGrid1->editorOpen());
    QCOMPARE(carriedOverOf(s, sx::kOil), 10.0);
    QCOMPARE(s.program().rows(u"Stock 31-12"_s, u"Désignation"_s, sx::kOil), 1);

    // Released: whole rows again, no editing, the number column chosen.
    fx::click(c.ToolButton6);
    QVERIFY(!c.ToolButton6->isChecked());
    QVERIFY(!c.DBGrid1->editing());
    QCOMPARE(c.DBGrid1->selectedField(), u"Ord"_s);
}

void TstForm15Corrections::deletions_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("warning"); // "" when deleted
    QTest::newRow("on entry and exit lines") << sx::kOil << given(u"articleOnEntryVouchers"_s);
    QTest::newRow("on an entry line of another year") << sx::kPaper << given(u"articleOnEntryVouchers"_s);
    QTest::newRow("on exit lines only") << kSalt << given(u"articleOnExitVouchers"_s);
    QTest::newRow("on no voucher") << kLentils << QString();
}

void TstForm15Corrections::deletions()
{
    QFETCH(QString, article);
    QFETCH(QString, warning);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    s.program().addArticle(kSalt, fx::food(), 3, 20, 5);
    s.program().addArticle(kLentils, fx::food(), 6, 120, 6);
    s.carriedOver(kLentils, 2, 110);
    s.exit(4, QDate(2026, 3, 14), sx::kAhmed);
    s.exitLine(4, QDate(2026, 3, 14), kSalt, 1);
    // The paper's voucher moved to last year: still a voucher that names it.
    s.program().insert(
        u"Bon_L"_s,
        {{u"N°_BL"_s, 9}, {u"Date_BL"_s, QDateTime(QDate(2025, 6, 1), QTime())}, {u"Fourn"_s, sx::kNour}});
    db::Statement(s.program().conn(), u"UPDATE \"Bon_Ligne\" SET \"N°_BL\" = 9 WHERE \"Désignation\" = ?"_s)
        .bind(1, sx::kPaper)
        .exec();
    s.program().reopenAll();
    TForm15& w = s.open();
    sx::toggle(w.RadioButton1);
    fx::clickRow(w.DBGrid1, rowOf(w, article));
    s.program().boxes.yes();
    fx::click(w.ToolButton2);
    QStringList expected{given(u"deleteArticleQuestion"_s)};
    if (!warning.isEmpty())
        expected << warning;
    QCOMPARE(s.program().boxes.texts(), expected);
    QCOMPARE(s.program().rows(u"Stock"_s, u"Désignation"_s, article), warning.isEmpty() ? 0 : 1);
    if (article == kLentils)
        QCOMPARE(s.program().rows(u"Stock 31-12"_s, u"Désignation"_s, kLentils), 0);
    QCOMPARE(s.program().rows(u"Stock 31-12"_s, u"Désignation"_s, sx::kOil), 1);
    QVERIFY(stock::search::linesAttached(*s.dm().Bon_ligne));
    QVERIFY(stock::search::linesAttached(*s.dm().Bon_sort_ligne));

    // No: nothing happens.
    s.program().boxes.clear();
    fx::clickRow(w.DBGrid1, 0);
    const QString first = sx::shownDesignations(w).front();
    s.program().boxes.no();
    fx::click(w.ToolButton2);
    QCOMPARE(s.program().rows(u"Stock"_s, u"Désignation"_s, first), 1);
}

void TstForm15Corrections::deleteCarriedOverRow()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    s.program().addArticle(kLentils, fx::food(), 9.996, 120, 6);
    s.carriedOver(kLentils, 4, 110);
    s.program().reopenAll();
    TForm15& w = s.open();
    sx::toggle(w.RadioButton4);
    fx::clickRow(w.DBGrid1, rowOf(w, kLentils));
    s.program().boxes.yes();
    fx::click(w.ToolButton2);
    QCOMPARE(s.program().boxes.texts(), QStringList{given(u"deleteCarriedOverQuestion"_s)});
    QCOMPARE(*s.program().stockOf(kLentils), 5.996);
    QCOMPARE(carriedOverOf(s, kLentils), -1.0);
    QCOMPARE(sx::shownDesignations(w), (QStringList{sx::kOil, sx::kSugar}));
}

void TstForm15Corrections::buttonsWithoutTheGrid()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    for (QRadioButton* view : {w.RadioButton1, w.RadioButton4}) {
        s.program().boxes.clear();
        sx::toggle(view);
        w.DateTimePicker1->setFocus();
        fx::click(w.ToolButton2);
        fx::click(w.ToolButton6);
        QCOMPARE(s.program().boxes.texts(), (QStringList{given(u"selectArticleToDelete"_s),
                                                         given(u"selectArticleToChange"_s)}));
        QVERIFY(!w.ToolButton6->isChecked());
        QVERIFY(!w.DBGrid1->editing());
    }
    QCOMPARE(s.program().rows(u"Stock"_s), 4);
    QCOMPARE(s.program().rows(u"Stock 31-12"_s), 2);
}
