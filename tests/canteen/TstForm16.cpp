// The canteen day window's count panel and common table, driven with keys and mouse clicks
// into its real controls against a fixture database.
#include "CanteenFixture.h"
#include "Form16Helpers.h"
#include "TstCanteen.h"

#include "stock/Unit16.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/Pasting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace {

// Shared by every test of the class: init builds a new program and cleanup drops it, so no
// database state crosses from one test to the next.
std::unique_ptr<cx::Program> program;
// Set only by init and reset by cleanup; each test reaches the window's controls through it.
TForm16* form = nullptr;

} // namespace

// Runs before each test, so every data row starts from the same tariffs, five employees and a
// freshly opened window.
void TstForm16::init()
{
    program = std::make_unique<cx::Program>();
    // Pairs of class and amount; classes 1 and 2 get no pair, which is why the class-2 cost in the
    // "tariff edit" row reads 0.00 (4 meals at 0).
    cx::setTariffs(*program, {{3, 300}, {4, 200}, {5, 50}, {6, 40}, {7, 45}, {8, 60}, {9, 70}, {10, 80}});
    // Arguments are number, surname, first name and category; commonTable_data shows the category
    // choosing the class, e.g. category 11 eats in class 5 at 50 and category 7 in class 7 at 45.
    program->addEmployee(1, u"بن علي"_s, u"أحمد"_s, 11);
    program->addEmployee(2, u"سعيدي"_s, u"مراد"_s, 5);
    program->addEmployee(3, u"حمدي"_s, u"ليلى"_s, 6);
    program->addEmployee(4, u"قاسمي"_s, u"علي"_s, 7);
    // Category 0 still lands in a priced class: the "category 0 in class 6" row expects a price of
    // 40.00.
    program->addEmployee(5, u"زروقي"_s, u"سمير"_s, 0);
    form = cx::openForm16();
}

// Closes the window before the program is reset, because the window still uses the program's
// tables.
void TstForm16::cleanup()
{
    cx::closeForm16(form);
    form = nullptr;
    program.reset();
}

// Each step is "field=text", or "tariff k=amount" for a stored tariff, or "typed tariff k=amount"
// for one left unstored; each expected item is "field=text" read back after all steps.
void TstForm16::countPanel_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // Classes 1 and 2 price per meal at the tariff divided by 30: 30 meals at 3000 give 30 x 3000
    // / 30 = 3000.00, and the day's credit equals that cost.
    QTest::newRow("boarders 10/10/10 at 3000")
        << QStringList{u"tariff 1=3000"_s, u"Edit1=10"_s, u"Edit34=10"_s, u"Edit44=10"_s}
        << QStringList{u"Edit54=30"_s, u"Edit24=3000.00"_s, u"Edit11=30"_s, u"Edit23=3000.00"_s};
    // Adds 2 class-5 lunches at 50 = 100.00, so the fed total goes to 30 + 2 = 32 and the credit
    // to 3000 + 100 = 3100.00.
    QTest::newRow("and two teachers' lunches at 50")
        << QStringList{u"tariff 1=3000"_s, u"Edit1=10"_s, u"Edit34=10"_s, u"Edit44=10"_s, u"Edit38=2"_s}
        << QStringList{u"Edit58=2"_s, u"Edit29=100.00"_s, u"Edit11=32"_s, u"Edit23=3100.00"_s};
    // Only classes 1 and 2 divide: 15 at 600 / 30 = 300.00 for class 2, but 15 at 600 = 9000.00
    // for class 3, so the credit is 9300.00.
    QTest::newRow("classes 1 and 2 alone divide by 30")
        << QStringList{u"tariff 2=600"_s, u"tariff 3=600"_s, u"Edit35=15"_s, u"Edit3=15"_s}
        << QStringList{u"Edit25=300.00"_s, u"Edit26=9000.00"_s, u"Edit11=30"_s, u"Edit23=9300.00"_s};
    // An emptied count shows 0 again, and the class total drops to the one count left: 5.
    QTest::newRow("emptied counts are 0 again")
        << QStringList{u"Edit1=5"_s, u"Edit34=4"_s, u"Edit44=3"_s, u"Edit34="_s, u"Edit44="_s}
        << QStringList{u"Edit34=0"_s, u"Edit44=0"_s, u"Edit54=5"_s, u"Edit11=5"_s};
    // After Edit5 is emptied the fed total keeps only the 3 lunches.
    QTest::newRow("total fed after an emptied field")
        << QStringList{u"Edit5=2"_s, u"Edit38=3"_s, u"Edit5="_s}
        << QStringList{u"Edit5=0"_s, u"Edit58=3"_s, u"Edit11=3"_s};
    // A typed, unstored tariff leaves the cost at the stored 0.00, while the fed total still
    // counts 4 + 1 = 5.
    QTest::newRow("total fed after a tariff edit")
        << QStringList{u"Edit35=4"_s, u"Edit1=1"_s, u"typed tariff 2=100"_s}
        << QStringList{u"Edit55=4"_s, u"Edit11=5"_s, u"Edit25=0.00"_s};
    // Storing a tariff updates its field (400.00) but not the cost, which stays at 2 x 300 =
    // 600.00 until a count of the class changes.
    QTest::newRow("a stored tariff waits for the next count")
        << QStringList{u"Edit3=2"_s, u"tariff 3=400"_s}
        << QStringList{u"Edit26=600.00"_s, u"Edit15=400.00"_s, u"Edit23=600.00"_s};
    // The next count reprices the class at the stored tariff: 3 meals x 400 = 1200.00.
    QTest::newRow("then the count changes")
        << QStringList{u"Edit3=2"_s, u"tariff 3=400"_s, u"Edit36=1"_s}
        << QStringList{u"Edit56=3"_s, u"Edit26=1200.00"_s, u"Edit23=1200.00"_s};
    // Edit6 and Edit39 both count class 6, so its total is 3 + 1 = 4, priced at 4 x 40 = 160.00.
    QTest::newRow("counts of two classes") << QStringList{u"Edit6=3"_s, u"Edit39=1"_s}
                                           << QStringList{u"Edit59=4"_s, u"Edit28=160.00"_s, u"Edit11=4"_s};
}

void TstForm16::countPanel()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    for (const QString& step : steps)
        cx::runStep(form, step);
    // No message box may appear during any of the steps.
    QCOMPARE(program->boxes.texts(), QStringList());
    for (const QString& e : expected) {
        // Splits "field=text" into the field's name and its expected text.
        const QStringList kv = e.split(u'=');
        QCOMPARE(form->edit(kv[0])->text(), kv[1]);
    }
}

// k is a guest class; each one is a single row of the common table under the class caption rather
// than a per-person row.
void TstForm16::guestRowsFollowTheCounts_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("guests of the sector") << 8;
    QTest::newRow("guests from outside") << 9;
    QTest::newRow("others") << 10;
}

void TstForm16::guestRowsFollowTheCounts()
{
    QFETCH(int, k);
    // Taken from the date picker so the row's date, month and day column are checked against the
    // day the window shows.
    const QDate day = form->DateTimePicker1->date();
    cx::type(form->edit(countField(k, Meal::Lunch)), u"2"_s);
    std::vector<DayRow> list = program->dayList();
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0].name, classCaption(k));
    // Guest rows carry number 0, since they belong to no employee.
    QCOMPARE(list[0].num, qint64(0));
    QVERIFY(list[0].lunch && !list[0].breakfast && !list[0].dinner);
    QVERIFY(list[0].day(day.day()));
    QCOMPARE(list[0].date, day);
    QCOMPARE(list[0].mois, day.month());
    // The row keeps the class's unit tariff; the class's cost field shows count x tariff, e.g.
    // class 8: 2 x 60 = 120.00.
    QCOMPARE(list[0].montant, text::Currency::fromDouble(cx::tariffOf(k)));
    QCOMPARE(form->edit(costField(k))->text(), text::formatFloat(u"#0.00"_s, 2 * cx::tariffOf(k)));

    // A breakfast on an existing row: the meal is set, the day column left as it is.
    program->exec(u"UPDATE table_com SET \"%1\" = 0"_s.arg(day.day()));
    // With today's day column cleared just above, a breakfast on the existing row must set the
    // meal without ticking the day again.
    cx::type(form->edit(countField(k, Meal::Breakfast)), u"1"_s);
    list = program->dayList();
    QCOMPARE(list.size(), size_t(1));
    QVERIFY(list[0].breakfast && list[0].lunch && !list[0].dinner);
    QVERIFY(!list[0].day(day.day()));

    // Breakfast back to 0 keeps the row, since the lunch of 2 is still there.
    cx::type(form->edit(countField(k, Meal::Breakfast)), u"0"_s);
    QCOMPARE(program->dayList().size(), size_t(1));
    // Only when every meal of the class is 0 does the row disappear.
    cx::type(form->edit(countField(k, Meal::Lunch)), u"0"_s);
    QVERIFY(program->dayList().empty());
    QCOMPARE(program->boxes.texts(), QStringList());
}

void TstForm16::tariffStore()
{
    // Tariffs are stored as integers with four decimals, amount x 10000: 123.4567 becomes 1234567
    // and 2500 becomes 25000000.
    auto stored = [](int k) {
        return program->scalar(u"SELECT Montant FROM prix_table_com WHERE rowid = %1"_s.arg(k)).toLongLong();
    };
    // Change, type, store: the four decimals kept and shown, the field locked again.
    QVERIFY(!form->Edit15->isEnabled());
    // The change button unlocks the field and gives it focus; storing locks it again.
    QTest::mouseClick(form->changeButton(3), Qt::LeftButton);
    QVERIFY(form->Edit15->isEnabled());
    QCOMPARE(QApplication::focusWidget(), form->Edit15);
    form->Edit15->selectAll();
    QTest::keyClicks(form->Edit15, u"123.4567"_s);
    QTest::mouseClick(form->storeButton(3), Qt::LeftButton);
    QCOMPARE(stored(3), qint64(1234567));
    QCOMPARE(form->Edit15->text(), u"123.4567"_s);
    QVERIFY(!form->Edit15->isEnabled());

    // Enter stores the boarders' tariff, and no other.
    QTest::mouseClick(form->changeButton(1), Qt::LeftButton);
    form->Edit13->selectAll();
    QTest::keyClicks(form->Edit13, u"2500"_s);
    QTest::keyClick(form->Edit13, Qt::Key_Return);
    QCOMPARE(stored(1), qint64(25000000));
    QCOMPARE(form->Edit13->text(), u"2500.00"_s);
    QVERIFY(!form->Edit13->isEnabled());
    // Enter stores only the boarders' tariff: on class 2's field it leaves the stored 0 and the
    // field open.
    QTest::mouseClick(form->changeButton(2), Qt::LeftButton);
    form->Edit14->selectAll();
    QTest::keyClicks(form->Edit14, u"700"_s);
    QTest::keyClick(form->Edit14, Qt::Key_Return);
    QCOMPARE(stored(2), qint64(0));
    QVERIFY(form->Edit14->isEnabled());

    // Not a number: the standard error box, nothing stored, the field still open.
    QTest::mouseClick(form->changeButton(4), Qt::LeftButton);
    form->Edit16->selectAll();
    QTest::keyClicks(form->Edit16, u"abc"_s);
    QTest::mouseClick(form->storeButton(4), Qt::LeftButton);
    QCOMPARE(program->boxes.shown().size(), 1);
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Error);
    // 2000000 is the tariff of 200 set for class 4 in init; the refused text leaves it unchanged.
    QCOMPARE(stored(4), qint64(2000000));
    QVERIFY(form->Edit16->isEnabled());
    QCOMPARE(form->Edit16->text(), u"abc"_s);
    // It waits there, selected, the focus taken back from the store button: the tariff typed next
    // replaces it.
    QCOMPARE(QApplication::focusWidget(), form->Edit16);
    QCOMPARE(form->Edit16->selectedText(), u"abc"_s);
    // The refused text is still selected, so the typed 210 replaces it and the store gives 210 x
    // 10000 = 2100000.
    QTest::keyClicks(QApplication::focusWidget(), u"210"_s);
    QTest::mouseClick(form->storeButton(4), Qt::LeftButton);
    QCOMPARE(stored(4), qint64(2100000));
    // Still one box: the earlier error is not cleared from the list, and the second store adds
    // none.
    QCOMPARE(program->boxes.shown().size(), 1);
}

// A tariff with a fifth decimal, typed or pasted, is refused with the decimals message and never
// stored as a rounded figure ("0.00005" was stored as 0.00); a day is not saved at it either.
void TstForm16::fifthDecimalRefused()
{
    // Each refusal box holds this prefix followed by the refused text.
    const QString refusal = u"لا يقبل المبلغ أكثر من 4 أرقام بعد الفاصلة : "_s;
    auto stored = [](int k) {
        return program->scalar(u"SELECT Montant FROM prix_table_com WHERE rowid = %1"_s.arg(k)).toLongLong();
    };
    // Shared by each road of entry: one error box with the refusal, the field still open and
    // holding its text, classes 6 and 1 unchanged (40 x 10000 and 0); then the boxes are cleared
    // for the next road.
    auto refused = [&](QLineEdit* field, const QString& text, const char* road) {
        QCOMPARE(program->boxes.shown().size(), 1);
        QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Error);
        QCOMPARE(program->boxes.texts(), QStringList{refusal + text});
        QVERIFY2(field->isEnabled(), road);
        QCOMPARE(field->text(), text);
        QCOMPARE(stored(6), qint64(400000));
        QCOMPARE(stored(1), qint64(0));
        program->boxes.clear();
    };

    // Class 6 at 40.00: typed, then the store button.
    QTest::mouseClick(form->changeButton(6), Qt::LeftButton);
    form->Edit18->selectAll();
    QTest::keyClicks(form->Edit18, u"0.00005"_s);
    QTest::mouseClick(form->storeButton(6), Qt::LeftButton);
    refused(form->Edit18, u"0.00005"_s, "typed");
    // The boarders' tariff, stored by Enter.
    QTest::mouseClick(form->changeButton(1), Qt::LeftButton);
    form->Edit13->selectAll();
    // The thousands separator is accepted as part of the amount; only the fifth decimal is
    // refused.
    QTest::keyClicks(form->Edit13, u"3,000.00005"_s);
    QTest::keyClick(form->Edit13, Qt::Key_Return);
    refused(form->Edit13, u"3,000.00005"_s, "Enter");
    // Pasted by every road.
    for (const QString& road : testui::pasteRoads()) {
        form->Edit18->clear();
        QVERIFY(testui::pasteInto(form->Edit18, u"40.00005"_s, road));
        QTest::mouseClick(form->storeButton(6), Qt::LeftButton);
        refused(form->Edit18, u"40.00005"_s, qPrintable(road));
    }

    // Left in its field, it prices nothing: a count of the class is refused with the same words,
    // and the day is not saved.
    program->addArticle(u"خبز"_s, cx::bakery(), 15);
    program->addExit(u"خبز"_s, cx::bakery(), text::today(), 20);
    // Edit13 still holds its refused text from above; resetting it leaves Edit18's fifth decimal
    // as the only refusal left.
    form->Edit13->setText(u"0.00"_s);
    form->Edit18->setText(u"0.00005"_s);
    cx::runStep(form, u"Edit39=2"_s);
    QCOMPARE(program->boxes.texts(), QStringList{refusal + u"0.00005"_s});
    // The count's keys do not meet the refusal again and again: the tariff waits in its field,
    // selected, with the focus.
    QCOMPARE(form->focusWidget(), form->Edit18);
    QCOMPARE(form->Edit18->selectedText(), u"0.00005"_s);
    program->boxes.clear();
    // Printing the sheet is what enables the save button checked next.
    QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
    program->boxes.clear();
    QVERIFY(form->BitBtn11->isEnabled());
    QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
    QCOMPARE(program->boxes.texts(), QStringList{refusal + u"0.00005"_s});
    // The refused save writes neither the day's row nor the month book.
    QCOMPARE(program->scalar(u"SELECT COUNT(*) FROM Efective"_s).toInt(), 0);
    QCOMPARE(program->scalar(u"SELECT COUNT(*) FROM table_com1"_s).toInt(), 0);
    QCOMPARE(stored(6), qint64(400000));
}

void TstForm16::commonTable_data()
{
    // Each step: "<employee N°> <column>|<non-zero counts>|<row: check/price/meals/day or ->".
    QTest::addColumn<QStringList>("steps");
    // The row part "0/50.00/010/1" reads check 0, price 50.00, meals breakfast-lunch-dinner 0-1-0,
    // day column ticked; "-" means the employee has no row.
    QTest::newRow("a teacher enrols, takes lunch, withdraws")
        << QStringList{u"1 check1||0/0.00/000/0"_s, u"1 Déjener|Edit38=1|0/50.00/010/1"_s, u"1 check1||-"_s};
    QTest::newRow("category 5 eats in class 6")
        << QStringList{u"2 check1||0/0.00/000/0"_s, u"2 Diner|Edit49=1|0/40.00/001/1"_s,
                       u"2 Petit_déj|Edit6=1 Edit49=1|0/40.00/101/1"_s};
    QTest::newRow("category 6 breakfast")
        << QStringList{u"3 check1||0/0.00/000/0"_s, u"3 Petit_déj|Edit6=1|0/40.00/100/1"_s};
    QTest::newRow("category 7 in class 7")
        << QStringList{u"4 check1||0/0.00/000/0"_s, u"4 Déjener|Edit40=1|0/45.00/010/1"_s};
    QTest::newRow("category 0 in class 6")
        << QStringList{u"5 check1||0/0.00/000/0"_s, u"5 Déjener|Edit39=1|0/40.00/010/1"_s};
    QTest::newRow("two meals, one withdrawn: the day stays") << QStringList{
        u"1 check1||0/0.00/000/0"_s, u"1 Déjener|Edit38=1|0/50.00/010/1"_s,
        u"1 Petit_déj|Edit5=1 Edit38=1|0/50.00/110/1"_s, u"1 Petit_déj|Edit38=1|0/50.00/010/1"_s};
    // A flat rate sets check 1 at the class-3 tariff (300.00) with no meals or day; a meal click
    // changes nothing, and withdrawing the rate leaves the row at 0.00.
    QTest::newRow("flat rate, internal, then withdrawn")
        << QStringList{u"1 check1||0/0.00/000/0"_s, u"1 forfitaire_int|Edit46=1|1/300.00/000/0"_s,
                       u"1 Déjener|Edit46=1|1/300.00/000/0"_s, u"1 forfitaire_int||1/0.00/000/0"_s};
    // Turning a meal-taker to the external flat rate drops the meals and the class-6 counts, and
    // prices the row at the class-4 tariff of 200.00.
    QTest::newRow("a meal-taker made flat-rate") << QStringList{
        u"3 check1||0/0.00/000/0"_s, u"3 Déjener|Edit39=1|0/40.00/010/1"_s,
        u"3 Diner|Edit39=1 Edit49=1|0/40.00/011/1"_s, u"3 forfitaire_ext|Edit37=1|1/200.00/000/0"_s};
    QTest::newRow("external switched to internal")
        << QStringList{u"4 check1||0/0.00/000/0"_s, u"4 forfitaire_ext|Edit37=1|1/200.00/000/0"_s,
                       u"4 forfitaire_int|Edit46=1|1/300.00/000/0"_s, u"4 check1||-"_s};
    QTest::newRow("withdrawal with meals")
        << QStringList{u"2 check1||0/0.00/000/0"_s, u"2 Déjener|Edit39=1|0/40.00/010/1"_s,
                       u"2 Diner|Edit39=1 Edit49=1|0/40.00/011/1"_s, u"2 check1||-"_s};
    // Meal or flat-rate clicks on someone who has not been enrolled with check1 create no row.
    QTest::newRow("marks of a person not enrolled")
        << QStringList{u"1 Déjener||-"_s, u"1 forfitaire_int||-"_s};
    QTest::newRow("name column") << QStringList{u"1 Nom||-"_s};
}

void TstForm16::commonTable()
{
    QFETCH(QStringList, steps);
    const QDate day = form->DateTimePicker1->date();
    for (const QString& step : steps) {
        const QStringList parts = step.split(u'|');
        const QStringList click = parts[0].split(u' ');
        const int number = click[0].toInt();
        cx::clickCell(form, number, click[1]);
        QCOMPARE(program->boxes.texts(), QStringList());
        // On a mismatch the message shows the step with the counts actually found.
        QVERIFY2(cx::nonZeroCounts(form) == parts[1], qPrintable(step + u" -> "_s + cx::nonZeroCounts(form)));
        const std::optional<DayRow> row = findMemberRow(program->conn(), number);
        QVERIFY2(cx::rowText(row, day) == parts[2], qPrintable(step + u" -> "_s + cx::rowText(row, day)));
        // The marks agree with the row.
        const Marks m = program->member(number).marks;
        if (row) {
            QVERIFY(m.check1);
            QCOMPARE(m.breakfast, row->breakfast);
            QCOMPARE(m.lunch, row->lunch);
            QCOMPARE(m.dinner, row->dinner);
        } else {
            QCOMPARE(m, Marks{});
        }
    }
    // Each data row uses a single employee and no guests, so the day list never holds more than
    // one row.
    QVERIFY(program->dayList().size() <= 1);
}

void TstForm16::sameNameEmployees()
{
    // Employee 7 has the same name as employee 1 but category 6, so rows must be told apart by
    // number, not by name.
    program->addEmployee(7, u"بن علي"_s, u"أحمد"_s, 6);
    cx::reloadGrid(form);
    const QDate day = form->DateTimePicker1->date();
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 7, u"check1"_s);
    QCOMPARE(program->dayList().size(), size_t(2));
    cx::clickCell(form, 7, u"Déjener"_s);
    QCOMPARE(cx::rowText(findMemberRow(program->conn(), 7), day), u"0/40.00/010/1"_s);
    QCOMPARE(cx::rowText(findMemberRow(program->conn(), 1), day), u"0/0.00/000/0"_s);
    cx::clickCell(form, 1, u"Diner"_s);
    QCOMPARE(cx::rowText(findMemberRow(program->conn(), 1), day), u"0/50.00/001/1"_s);
    // Employee 7's lunch counts in class 6 (Edit39), and employee 1's dinner in class 5 at 50
    // (Edit48).
    QCOMPARE(cx::nonZeroCounts(form), u"Edit39=1 Edit48=1"_s);
    // Withdrawing one leaves the other's row and counts.
    cx::clickCell(form, 1, u"check1"_s);
    QVERIFY(!findMemberRow(program->conn(), 1));
    QCOMPARE(cx::rowText(findMemberRow(program->conn(), 7), day), u"0/40.00/010/1"_s);
    QCOMPARE(cx::nonZeroCounts(form), u"Edit39=1"_s);
}

void TstForm16::gridClicksWithTheMouse()
{
    // The grid draws the marks as check boxes and members in yellow; a click changes nothing
    // by itself, the window's rule does.
    cx::clickCell(form, 3, u"check1"_s);
    cx::clickCell(form, 3, u"Diner"_s);
    ui::DBGrid* grid = form->DBGrid1;
    const int row = cx::gridRowOf(form, 3);
    // Finds the column by its field name in the given row; a missing field gives an invalid index.
    auto index = [&](const QString& field) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->column(c).fieldName == field)
                return grid->model()->index(row, c);
        return QModelIndex();
    };
    QCOMPARE(grid->model()->data(index(u"Diner"_s), Qt::CheckStateRole), QVariant(true));
    QCOMPARE(grid->model()->data(index(u"Déjener"_s), Qt::CheckStateRole), QVariant(false));
    QCOMPARE(grid->model()->data(index(u"Nom"_s), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    QCOMPARE(grid->model()->data(index(u"Nom"_s), Qt::DisplayRole).toString(), u"حمدي"_s);
    const QModelIndex other = grid->model()->index(cx::gridRowOf(form, 1), 1);
    // Employee 1 is not enrolled, so his name cell has no background colour.
    QVERIFY(!grid->model()->data(other, Qt::BackgroundRole).isValid());
    QCOMPARE(grid->model()->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), u"جزافي/خ"_s);
    QVERIFY(!(grid->model()->flags(index(u"Nom"_s)) & Qt::ItemIsEditable));
}

void TstForm16::dayStartWithANameSearch()
{
    // Employees 8 and 9 come in subscribed at the internal and external flat rates; employee 10
    // only has marks for check1 and lunch, plus a row left from another day.
    program->addEmployee(8, u"مرابط"_s, u"يوسف"_s, 9, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    program->addEmployee(9, u"عباسي"_s, u"نادية"_s, 9, {{u"check1"_s, 1}, {u"forfitaire_ext"_s, 1}});
    program->addEmployee(10, u"شريف"_s, u"أمين"_s, 12, {{u"check1"_s, 1}, {u"Déjener"_s, 1}});
    // A row left from another day.
    program->insert(u"table_com"_s,
                    {{u"Num"_s, 10}, {u"Nom_prénom"_s, u"شريف أمين"_s}, {u"Montant"_s, 500000}});
    // Opening the day keeps only the flat-rate subscribers, dated on the shown day, and clears
    // employee 10's meal marks along with his leftover row.
    form->runActivation();
    auto check = [](const QDate& day) {
        const std::vector<DayRow> list = program->dayList();
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].num, qint64(8));
        QCOMPARE(list[1].num, qint64(9));
        for (const DayRow& r : list)
            QCOMPARE(r.date, day);
        QCOMPARE(cx::nonZeroCounts(form), u"Edit37=1 Edit46=1"_s);
        QVERIFY(!program->member(10).marks.check1 && !program->member(10).marks.lunch);
        QVERIFY(program->member(8).marks.check1 && program->member(9).marks.check1);
    };
    check(form->DateTimePicker1->date());

    // The search shows none of them; the next day still keeps both subscribers, once each.
    program->exec(u"UPDATE \"Employé\" SET check1 = 1, \"Déjener\" = 1 WHERE \"N°\" = 10"_s);
    cx::type(form->Edit12, u"س"_s);
    // The search filters the staff table down to one record, and the filter survives the change of
    // day.
    QCOMPARE(program->dm().ADOTable1->RecordCount(), 1);
    const QDate next = form->DateTimePicker1->date().addDays(1);
    cx::pickDay(form, next);
    check(next);
    QCOMPARE(form->Edit12->text(), u"س"_s);
    QCOMPARE(program->dm().ADOTable1->RecordCount(), 1);
}
