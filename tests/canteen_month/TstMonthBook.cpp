// The month book: charges recomputed by the flat-rate flag, the month filter, the literal name
// search, payments typed in the grid, the deletions and the print's filter and title.
#include "TstMonth.h"

#include "MonthHelpers.h"

#include "stock/MonthBook.h"
#include "stock/Unit36.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/KillAtWrite.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace stock::canteen;

namespace {

// Opens the month-book form for one test, publishing it in the global Form36 while it lives; the
// destructor deletes it, clears the global and puts both Unit36 mode flags back to false, so
// change mode or a name search turned on by one test does not carry into the next.
struct BookWindow
{
    BookWindow()
    {
        form = new TForm36;
        Form36 = form;
        mx::show(form);
    }
    ~BookWindow()
    {
        delete form;
        Form36 = nullptr;
        // The two flags are static and outlive the form, so they are reset here rather than left
        // to the next window's opening.
        Unit36::MonthBookChangeMode = false;
        Unit36::MonthBookNameSearch = false;
    }
    TForm36* form;
};

} // namespace

// Each row's expected charges are written "charged/paid/rest", with two decimals and no thousands
// separator.
void TstMonthBook::charges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("montant");
    QTest::addColumn<bool>("flatRate");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QStringList>("postings"); // "day:amount" posted to the row
    QTest::addColumn<QList<int>>("guests");    // head counts stored for days 1, 2, ... (Efective)
    QTest::addColumn<double>("vers");
    QTest::addColumn<QString>("expected");
    const QString member = u"أحمد"_s, sector = u"ضيـــوف القطاع"_s;
    // The flat rate is the row's own Montant × 30, whatever days are ticked: 123.45 × 30 =
    // 3703.50, and 3703.50 − 1000 paid leaves 2703.50.
    QTest::newRow("flat rate at any price, ticks ignored")
        << member << 123.45 << true << QList<int>{1, 2} << QStringList{} << QList<int>{} << 1000.0
        << u"3703.50/1000.00/2703.50"_s;
    // A price equal to a flat tariff does not make the row flat: three ticked days × 100 = 300.00.
    QTest::newRow("per meal at a flat tariff's price")
        << member << 100.0 << false << QList<int>{3, 4, 5} << QStringList{} << QList<int>{} << 0.0
        << u"300.00/0.00/300.00"_s;
    // With no day ticked nothing is charged, so the rest goes negative: 0 − 200 = −200.00.
    QTest::newRow("per meal without ticks")
        << member << 80.0 << false << QList<int>{} << QStringList{} << QList<int>{} << 200.0
        << u"0.00/200.00/-200.00"_s;
    // Days 30 and 31 at 50 give 100.00; 100 − 150 paid leaves −50.00.
    QTest::newRow("overpaid") << member << 50.0 << false << QList<int>{30, 31} << QStringList{} << QList<int>{}
                              << 150.0 << u"100.00/150.00/-50.00"_s;
    // Each posted day counts at its posted amount, not at the row's 40: 40 + 1000 = 1040.00.
    QTest::newRow("each day at the price it was saved with")
        << member << 40.0 << false << QList<int>{1, 2} << QStringList{u"1:40"_s, u"2:1000"_s} << QList<int>{}
        << 0.0 << u"1040.00/0.00/1040.00"_s;
    // Day 1 counts at its posting of 1000, and day 2, ticked but not posted, at the row's 40:
    // 1040.00.
    QTest::newRow("a day saved without its posting at the row's price")
        << member << 40.0 << false << QList<int>{1, 2} << QStringList{u"1:1000"_s} << QList<int>{} << 0.0
        << u"1040.00/0.00/1040.00"_s;
    // Day 1 is posted but not ticked, so only day 2's 40 is charged.
    QTest::newRow("a posted day no longer ticked is not charged")
        << member << 40.0 << false << QList<int>{2} << QStringList{u"1:40"_s, u"2:40"_s} << QList<int>{} << 0.0
        << u"40.00/0.00/40.00"_s;
    // The sector's guest row takes its postings as they stand: 120 (two guests at 60) + 60 =
    // 180.00.
    QTest::newRow("guests by their posted amounts")
        << sector << 60.0 << false << QList<int>{1, 2} << QStringList{u"1:120"_s, u"2:60"_s} << QList<int>{2, 1}
        << 0.0 << u"180.00/0.00/180.00"_s;
    // With no postings the stored head counts set the meals: 2 on day 1, 3 on day 2, and 1 for day
    // 3, which has no count: (2 + 3 + 1) × 60 = 360.00.
    QTest::newRow("guests saved without postings by their stored head counts, one when gone")
        << sector << 60.0 << false << QList<int>{1, 2, 3} << QStringList{} << QList<int>{2, 3} << 0.0
        << u"360.00/0.00/360.00"_s;
    // Day 1 posted at −50 and day 2 at the row's −50 sum below zero, so the charge is held at
    // 0.00, and 0 − 10 paid leaves −10.00.
    QTest::newRow("nothing below zero")
        << member << -50.0 << false << QList<int>{1, 2} << QStringList{u"1:-50"_s} << QList<int>{} << 10.0
        << u"0.00/10.00/-10.00"_s;
}

void TstMonthBook::charges()
{
    QFETCH(QString, name);
    QFETCH(double, montant);
    QFETCH(bool, flatRate);
    QFETCH(QList<int>, days);
    QFETCH(QStringList, postings);
    QFETCH(QList<int>, guests);
    QFETCH(double, vers);
    QFETCH(QString, expected);
    cx::Program p;
    // The flat tariffs are 100 (internal) and 90 (external): the flag alone decides.
    p.exec(u"UPDATE prix_table_com SET Montant = 1000000 WHERE code = '3'"_s);
    p.exec(u"UPDATE prix_table_com SET Montant = 900000 WHERE code = '4'"_s);
    // The member's rows and postings carry N° 7; the sector's guest row carries 0.
    const int num = name == u"أحمد"_s ? 7 : 0;
    mx::addBookRow(p, name, QDate(2025, 12, 1), montant, flatRate, days, vers, num);
    // A row from a year earlier, one tick at 10, must also be charged 10.00, so the recomputation
    // covers the whole book and not only the picked month.
    mx::addBookRow(p, u"قديم"_s, QDate(2024, 12, 1), 10, false, {1}, 0, 8);
    // Each "day:amount" entry becomes a posting for that December day; money is stored × 10000,
    // with Montant holding the row's price and Montant_G the amount posted.
    for (const QString& posted : postings) {
        const QStringList dayAmount = posted.split(u':');
        p.insert(u"table_com_jour"_s,
                 {{u"Date"_s, QDate(2025, 12, dayAmount[0].toInt()).toString(u"yyyy-MM-dd 00:00:00"_s)},
                  {u"Num"_s, num},
                  {u"Nom_prénom"_s, name},
                  {u"Montant"_s, std::llround(montant * 10000)},
                  {u"Montant_G"_s, std::llround(dayAmount[1].toDouble() * 10000)},
                  {u"Check"_s, flatRate ? 1 : 0},
                  {u"Jour"_s, 1}});
    }
    // Day d's head count from the guests column goes into index 7 of that day's ten counts.
    for (int d = 1; d <= guests.size(); ++d)
        mx::addCanteenDay(p, QDate(2025, 12, d), {0, 0, 0, 0, 0, 0, 0, guests[d - 1], 0, 0}, 0, 100);
    // Recomputes the book straight on the connection, with no window open.
    recomputeMonthBook(p.conn());
    const QStringList charged{name + u' ' + expected, u"قديم 10.00/0.00/10.00"_s};
    QCOMPARE(mx::bookRows(p), charged);

    // The window's opening charges the same over the whole book, and so again.
    p.exec(u"UPDATE table_com1 SET Montant_G = 0, Reste = 0"_s);
    {
        // Scoped so this window is destroyed before the second one opens; the second opening must
        // give the same figures.
        BookWindow w;
        QCOMPARE(mx::bookRows(p), charged);
    }
    BookWindow again;
    QCOMPARE(mx::bookRows(p), charged);
}

// The picked date may be any day of its month; the grid then shows only that month's first and
// last day.
void TstMonthBook::monthFilter_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("January") << QDate(2025, 1, 20) << QStringList{u"01-01-2025"_s, u"31-01-2025"_s};
    QTest::newRow("March") << QDate(2025, 3, 2) << QStringList{u"01-03-2025"_s, u"31-03-2025"_s};
    QTest::newRow("December") << QDate(2025, 12, 31) << QStringList{u"01-12-2025"_s, u"31-12-2025"_s};
}

void TstMonthBook::monthFilter()
{
    QFETCH(QDate, picked);
    QFETCH(QStringList, shown);
    cx::Program p;
    // Dates on both sides of each month boundary, so a day outside the picked month would show up
    // in the grid.
    for (const QDate& d : {QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2025, 1, 31), QDate(2025, 2, 1),
                           QDate(2025, 2, 28), QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                           QDate(2025, 11, 30), QDate(2025, 12, 1), QDate(2025, 12, 31), QDate(2026, 1, 1)})
        mx::addBookRow(p, text::dateToStr(d), d, 10, false);
    BookWindow w;
    w.form->DateTimePicker1->setDate(picked);
    // The test sets the date and then emits Change by hand; the grid is read only after that
    // signal.
    Q_EMIT w.form->DateTimePicker1->Change();
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), shown);
}

void TstMonthBook::searchIsLiteral()
{
    cx::Program p;
    // A quote and an asterisk in the name check that the search takes both as plain characters.
    mx::addBookRow(p, u"O'Brien *x"_s, QDate(2025, 12, 2), 10, false);
    // The same name from a year earlier must be found too, since the search covers every month.
    mx::addBookRow(p, u"O'Brien"_s, QDate(2024, 3, 2), 10, false);
    // Starts with the same letter but not with "O'B", so it must drop out of the search.
    mx::addBookRow(p, u"Oxford"_s, QDate(2025, 12, 2), 10, false);
    BookWindow w;
    QLineEdit* search = w.form->Edit12;
    cx::type(search, u"O'B"_s);
    // Every month: the name is found from its start.
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), (QStringList{u"O'Brien"_s, u"O'Brien *x"_s}));
    cx::type(search, u"O'Brien *"_s);
    // The asterisk matches only itself, leaving only the name that starts with "O'Brien *".
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), QStringList{u"O'Brien *x"_s});
    cx::type(search, u"*"_s);
    // No name starts with an asterisk, so nothing is listed.
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), QStringList{});
    // The cancel button empties the search and shows the month again.
    QTest::mouseClick(w.form->ToolButton16, Qt::LeftButton);
    QCOMPARE(search->text(), QString());
    // Back in the picked month only the December rows show; the 2024 O'Brien is gone.
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), (QStringList{u"O'Brien *x"_s, u"Oxford"_s}));
    QVERIFY(!Unit36::MonthBookNameSearch);
}

void TstMonthBook::payments()
{
    cx::Program p;
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1, 2, 3});
    mx::addBookRow(p, u"علي"_s, QDate(2025, 12, 2), 50, false, {2});
    BookWindow w;
    ui::DBGrid* grid = w.form->DBGrid1;
    // ToolButton11 turns on change mode; entering it must show no message box.
    QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
    QVERIFY(Unit36::MonthBookChangeMode);
    QVERIFY(w.form->ToolButton11->isChecked());
    QCOMPARE(p.boxes.shown().size(), 0);

    // By Enter: the payment stored with its rest.
    mx::clickCell(grid, 0, u"Vers"_s);
    mx::typeIntoFocus(u"120"_s);
    mx::pressEnter();
    // Three ticked days at 100 are charged 300; 120 paid leaves 180.
    QCOMPARE(mx::bookRows(p)[0], u"أحمد 300.00/120.00/180.00"_s);

    // By leaving the cell for another control: the rest follows too.
    mx::clickCell(grid, 1, u"Vers"_s);
    mx::typeIntoFocus(u"80"_s);
    // Moving focus to the search field, rather than pressing Enter, is what has to store the
    // payment.
    QTest::mouseClick(w.form->Edit12, Qt::LeftButton);
    w.form->Edit12->setFocus();
    // One day at 50 and 80 paid leaves −30.00.
    QCOMPARE(mx::bookRows(p)[1], u"علي 50.00/80.00/-30.00"_s);
}

// A payment stored in the book is typed over, whatever opens its cell: 100.00, then 30 typed,
// stores 30.00 (not 10,030.00).
void TstMonthBook::paymentTypedOverStored_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<double>("stored");
    // Every opener is tried on a small amount and on one with a thousands separator, so the stored
    // text must be replaced whichever way it is formatted.
    for (const QString& opener : {u"Enter"_s, u"F2"_s, u"double click"_s, u"typed key"_s}) {
        QTest::newRow(qPrintable(opener + u" on 100.00"_s)) << opener << 100.0;
        QTest::newRow(qPrintable(opener + u" on 999,999.00"_s)) << opener << 999999.0;
    }
}

void TstMonthBook::paymentTypedOverStored()
{
    QFETCH(QString, opener);
    QFETCH(double, stored);
    cx::Program p;
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1, 2, 3}, stored);
    BookWindow w;
    ui::DBGrid* grid = w.form->DBGrid1;
    QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
    mx::clickCell(grid, 0, u"Vers"_s);
    // Enter, F2 and a double click open the editor before typing; for "typed key" the first key
    // typed opens it.
    if (opener == u"Enter"_s) {
        mx::pressEnter();
    } else if (opener == u"F2"_s) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    } else if (opener == u"double click"_s) {
        const QModelIndex cell = grid->currentIndex();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
    // The three explicit openers must leave the editor open before anything is typed.
    if (opener != u"typed key"_s)
        QVERIFY(grid->editorOpen());
    mx::typeIntoFocus(u"30"_s);
    mx::pressEnter();
    // No message box may appear; 300 − 30 paid leaves 270.00.
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(mx::bookRows(p), QStringList{u"أحمد 300.00/30.00/270.00"_s});
}

void TstMonthBook::paymentsRefused_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("message");
    // Amounts are named with thousands separators and two decimals, e.g. "-20" is named "-20.00".
    QTest::addColumn<QString>("shown"); // the amount as the message names it
    for (bool pasted : {false, true}) {
        const QString how = pasted ? u"pasted "_s : u"typed "_s;
        QTest::newRow(qPrintable(how + u"negative"_s)) << pasted << u"-20"_s << u"paymentBelowZero"_s << u"-20.00"_s;
        QTest::newRow(qPrintable(how + u"a centime below zero"_s))
            << pasted << u"-0.01"_s << u"paymentBelowZero"_s << u"-0.01"_s;
        QTest::newRow(qPrintable(how + u"huge"_s))
            << pasted << u"50000000000000"_s << u"paymentTooLarge"_s << u"50,000,000,000,000.00"_s;
        // One centime above 999,999,999.99, the largest amount the message names.
        QTest::newRow(qPrintable(how + u"a centime above the largest"_s))
            << pasted << u"1000000000"_s << u"paymentTooLarge"_s << u"1,000,000,000.00"_s;
    }
}

void TstMonthBook::paymentsRefused()
{
    QFETCH(bool, pasted);
    QFETCH(QString, payment);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    cx::Program p;
    // The stored payment of 50 gives 300/50/250, which every refused entry must leave as it is.
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1, 2, 3}, 50);
    BookWindow w;
    ui::DBGrid* grid = w.form->DBGrid1;
    const QStringList before = mx::bookRows(p);
    QCOMPARE(before, QStringList{u"أحمد 300.00/50.00/250.00"_s});
    QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
    mx::clickCell(grid, 0, u"Vers"_s);
    // Pasting: Enter opens the cell, Ctrl+A selects its text and Ctrl+V replaces it with the
    // clipboard.
    if (pasted) {
        mx::pressEnter(); // opens the cell for typing
        QGuiApplication::clipboard()->setText(payment);
        QWidget* editor = QApplication::focusWidget();
        // The focused widget has to be the cell's editor, not the grid itself.
        QVERIFY(editor && editor != grid);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        mx::typeIntoFocus(payment);
    }
    mx::pressEnter();
    QCOMPARE(p.boxes.texts(),
             QStringList{given(message, shown, u"999,999,999.99"_s)});
    QCOMPARE(mx::bookRows(p), before);

    // The payment as stored is still there to be changed; a right amount is taken.
    p.boxes.clear();
    // The cell is opened again after the refusal and takes the largest amount allowed: 300 −
    // 999,999,999.99 = −999,999,699.99.
    mx::clickCell(grid, 0, u"Vers"_s);
    mx::typeIntoFocus(u"999999999.99"_s);
    mx::pressEnter();
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(mx::bookRows(p), QStringList{u"أحمد 300.00/999999999.99/-999999699.99"_s});
}

void TstMonthBook::paymentTakenBack_data()
{
    // Steps on أحمد's payment cell (charged 300.00), one by one: "300" typed and Enter, "Enter"
    // on the cell as it stands, "emptied" (its text deleted, then Enter), "other row" (علي's
    // name clicked).
    QTest::addColumn<double>("stored");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("said");   // the refusals, by the amount they name
    QTest::addColumn<QString>("row");        // أحمد's row afterwards
    // 300 is stored (300/300/0.00); −50 is refused; Enter on the untouched cell then keeps 300.
    QTest::newRow("refused, then Enter on the untouched cell")
        << 0.0 << QStringList{u"300"_s, u"-50"_s, u"Enter"_s} << QStringList{u"-50.00"_s}
        << u"أحمد 300.00/300.00/0.00"_s;
    QTest::newRow("999,999.00 refused, then Enter on the untouched cell")
        << 999999.0 << QStringList{u"-1"_s, u"Enter"_s} << QStringList{u"-1.00"_s}
        << u"أحمد 300.00/999999.00/-999699.00"_s;
    // After −5 is refused, moving to علي's row leaves the stored 1000 in place: 300 − 1000 =
    // −700.00.
    QTest::newRow("1,000.00 refused, then another row clicked")
        << 1000.0 << QStringList{u"-5"_s, u"other row"_s} << QStringList{u"-5.00"_s}
        << u"أحمد 300.00/1000.00/-700.00"_s;
    // Typing 0 takes the payment back, leaving the whole 300 owed.
    QTest::newRow("set back to 0") << 120.0 << QStringList{u"0"_s} << QStringList{}
                                   << u"أحمد 300.00/0.00/300.00"_s;
    QTest::newRow("emptied") << 120.0 << QStringList{u"emptied"_s} << QStringList{} << u"أحمد 300.00/0.00/300.00"_s;
    QTest::newRow("refused, then emptied") << 120.0 << QStringList{u"-3"_s, u"emptied"_s}
                                           << QStringList{u"-3.00"_s} << u"أحمد 300.00/0.00/300.00"_s;
}

// A payment refused leaves the one stored, whatever the next step on the row; a mistaken payment
// is taken back by 0 or by emptying its cell, and the row may then be deleted.
void TstMonthBook::paymentTakenBack()
{
    QFETCH(double, stored);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, said);
    QFETCH(QString, row);
    cx::Program p;
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1, 2, 3}, stored);
    mx::addBookRow(p, u"علي"_s, QDate(2025, 12, 2), 50, false, {2});
    BookWindow w;
    ui::DBGrid* grid = w.form->DBGrid1;
    QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
    for (const QString& step : steps) {
        // "other row" only clicks علي's name; no Enter is pressed for it.
        if (step == u"other row"_s) {
            mx::clickCell(grid, 1, u"Nom_Prénom"_s);
            continue;
        }
        mx::clickCell(grid, 0, u"Vers"_s);
        if (step == u"emptied"_s) {
            // A refused payment leaves its editor open, so Enter is pressed to open the cell only
            // when no editor is open yet.
            if (!grid->editorOpen())
                mx::pressEnter(); // opens the cell for typing (a refused payment waits open)
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(editor && editor != grid);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
        } else if (step != u"Enter"_s) {
            mx::typeIntoFocus(step);
        }
        // Every step except "other row" ends with Enter.
        mx::pressEnter();
    }
    QStringList refusals;
    for (const QString& amount : said)
        refusals << given(u"paymentBelowZero"_s, amount);
    QCOMPARE(p.boxes.texts(), refusals);
    QCOMPARE(mx::bookRows(p), (QStringList{row, u"علي 50.00/0.00/50.00"_s}));
    // Only a row left with nothing paid goes on to the deletion; "/0.00/" matches a paid field of
    // 0.00 and not a rest of 0.00 at the end.
    if (!row.contains(u"/0.00/"_s))
        return;
    // Nothing paid: the row may go.
    p.boxes.clear();
    // The answer is queued before the click, ready for the question that follows.
    p.boxes.yes();
    mx::clickCell(grid, 0, u"Nom_Prénom"_s);
    QTest::mouseClick(w.form->ToolButton13, Qt::LeftButton);
    // No postings were added for this row, so the plain question is asked, not the one that counts
    // saved days.
    QCOMPARE(p.boxes.texts(), QStringList{given(u"deleteSubscriberQuestion"_s)});
    QCOMPARE(mx::bookRows(p), QStringList{u"علي 50.00/0.00/50.00"_s});
}

void TstMonthBook::paymentTypedThenClosed_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("answer");
    // For Cancel and for a refused payment the window stays open, and the row is read while it is
    // still open.
    QTest::addColumn<QString>("stored"); // the row once the window is closed, or still open
    QTest::addColumn<bool>("open");
    const QString before = u"أحمد 300.00/50.00/250.00"_s;
    QTest::newRow("Yes") << u"30"_s << u"yes"_s << u"أحمد 300.00/30.00/270.00"_s << false;
    QTest::newRow("No") << u"30"_s << u"no"_s << before << false;
    QTest::newRow("Cancel") << u"30"_s << u"cancel"_s << before << true;
    // Yes cannot store −5: the refusal follows the question and the window stays.
    QTest::newRow("Yes to a payment the book refuses") << u"-5"_s << u"yes"_s << before << true;
}

// A payment typed in its cell and not confirmed, then the exit button: the closing question.
// Yes stores it through the book's own rule (the rest with it; a refused payment is said and the
// window stays), No drops it, Cancel keeps it in its cell.
void TstMonthBook::paymentTypedThenClosed()
{
    QFETCH(QString, payment);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    QFETCH(bool, open);
    // The closing question is compared as this exact text.
    const QString question = u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;
    cx::Program p;
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1, 2, 3}, 50);
    BookWindow w;
    ui::DBGrid* grid = w.form->DBGrid1;
    QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
    mx::clickCell(grid, 0, u"Vers"_s);
    mx::typeIntoFocus(payment);
    // The payment sits typed in an open editor and is not yet stored.
    QVERIFY(grid->editorOpen());
    p.boxes.clear();
    // Queues the answer the closing question will receive.
    answer == u"yes"_s ? p.boxes.yes() : answer == u"no"_s ? p.boxes.no() : p.boxes.cancel();
    QTest::mouseClick(w.form->BitBtn5, Qt::LeftButton);
    // A refused payment adds its refusal after the question; otherwise the question is the only
    // message.
    const QStringList said = payment == u"-5"_s
                                 ? QStringList{question, given(u"paymentBelowZero"_s, u"-5.00"_s)}
                                 : QStringList{question};
    QCOMPARE(p.boxes.texts(), said);
    // The window is still visible only for Cancel and for the refused payment.
    QCOMPARE(w.form->isVisible(), open);
    QCOMPARE(mx::bookRows(p), QStringList{stored});
    if (!open)
        return;
    // Still there to be mended or dropped: closed again and answered No, nothing is stored.
    p.boxes.clear();
    p.boxes.no();
    w.form->close();
    QCOMPARE(p.boxes.texts(), QStringList{question});
    QVERIFY(!w.form->isVisible());
    QCOMPARE(mx::bookRows(p), QStringList{u"أحمد 300.00/50.00/250.00"_s});
}

// The flat-rate tick is read-only in the book: a click on it changes nothing, in browse or in
// change mode, and the charges stay as they were when the book is opened again (a per-meal row
// ticked by a click would be charged a flat rate from then on).
void TstMonthBook::flatRateNeverChangedByAClick()
{
    cx::Program p;
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 40, false, {1, 2});
    mx::addBookRow(p, u"علي"_s, QDate(2025, 12, 2), 1200, true);
    // Reads each row's flat-rate tick as text, in rowid order, straight from the table.
    const auto flatRates = [&p] {
        QStringList out;
        db::Statement st(p.conn(), u"SELECT \"Check\" FROM table_com1 ORDER BY rowid"_s);
        while (st.step())
            out << st.textValue(0);
        return out;
    };
    QStringList rows, ticks;
    {
        BookWindow w;
        // The charges as the opening computes them: 2 days at 40.00, and the flat rate.
        rows = mx::bookRows(p);
        ticks = flatRates();
        QCOMPARE(rows.size(), 2);
        // Two ticked days at 40 give 80.00.
        QCOMPARE(rows[0], u"أحمد 80.00/0.00/80.00"_s);
        QCOMPARE(ticks.size(), 2);
        ui::DBGrid* grid = w.form->DBGrid1;
        // The clicks are tried first in browse mode, then in change mode.
        for (bool change : {false, true}) {
            if (change)
                QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
            // Row 0 is clicked again after row 1, so going back to a row must not toggle its tick
            // either.
            for (int row : {0, 1, 0}) {
                mx::clickCell(grid, row, u"Check"_s);
                QCOMPARE(flatRates(), ticks);
                // A click must not leave the table in its editing state.
                QVERIFY(!grid->table()->Editing());
            }
        }
        QCOMPARE(mx::bookRows(p), rows);
    }
    // Reopening recomputes the charges; they and the ticks must match the first opening.
    BookWindow again;
    QCOMPARE(mx::bookRows(p), rows);
    QCOMPARE(flatRates(), ticks);
}

void TstMonthBook::deletion_data()
{
    // "refused" is a fifth action: no answer is queued, since the deletion stops before any
    // question.
    QTest::addColumn<QString>("action"); // "outside", "no", "yes"
    QTest::addColumn<bool>("flatRate");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("num");
    QTest::addColumn<double>("vers");
    QTest::addColumn<int>("savedDays"); // days that posted to the row
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("subscriptionEnds");
    // The window opens on this month, so a flat row dated here is of the picked month.
    const QDate picked(2025, 12, 15); // today in the tests
    QTest::newRow("focus outside the grid")
        << u"outside"_s << false << QDate(2025, 12, 1) << 7 << 0.0 << 0 << false << false;
    QTest::newRow("answered No") << u"no"_s << true << QDate(2025, 11, 1) << 7 << 0.0 << 0 << false << false;
    QTest::newRow("per-meal row") << u"yes"_s << false << QDate(2025, 11, 1) << 7 << 0.0 << 0 << true << false;
    QTest::newRow("flat row of the picked month") << u"yes"_s << true << picked << 7 << 0.0 << 0 << true << false;
    // A flat row of any month but the picked one ends employee 7's subscription: both of his flags
    // go to 0.
    QTest::newRow("flat row of another month")
        << u"yes"_s << true << QDate(2025, 11, 1) << 7 << 0.0 << 0 << true << true;
    QTest::newRow("flat row a year earlier")
        << u"yes"_s << true << QDate(2024, 12, 1) << 7 << 0.0 << 0 << true << true;
    // N° 99 has no employee, so nothing on employee 7 changes.
    QTest::newRow("flat row without employee")
        << u"yes"_s << true << QDate(2025, 11, 1) << 99 << 0.0 << 0 << true << false;
    QTest::newRow("with saved days, answered No")
        << u"no"_s << false << QDate(2025, 11, 3) << 7 << 0.0 << 2 << false << false;
    QTest::newRow("with saved days, answered Yes")
        << u"yes"_s << false << QDate(2025, 11, 3) << 7 << 0.0 << 2 << true << false;
    QTest::newRow("a payment stands") << u"refused"_s << false << QDate(2025, 11, 3) << 7 << 150.0 << 2 << false
                                      << false;
    // Even one centime paid is enough to refuse the deletion.
    QTest::newRow("a payment stands on a flat row of another month")
        << u"refused"_s << true << QDate(2025, 11, 1) << 7 << 0.01 << 0 << false << false;
}

namespace {

// What the saved days posted for the person of that N° and name on the given days.
void addPostings(cx::Program& p, int num, const QString& name, const QDate& first, int days, bool flatRate)
{
    // Each day gets a posting of 100.00 (1000000 / 10000) as both price and charge; Jour is 0 on
    // flat rows and 1 on per-meal rows.
    for (int d = 0; d < days; ++d)
        p.insert(u"table_com_jour"_s, {{u"Date"_s, first.addDays(d).toString(u"yyyy-MM-dd 00:00:00"_s)},
                                       {u"Num"_s, num},
                                       {u"Nom_prénom"_s, name},
                                       {u"Montant"_s, 1000000},
                                       {u"Montant_G"_s, 1000000},
                                       {u"Check"_s, flatRate ? 1 : 0},
                                       {u"Jour"_s, flatRate ? 0 : 1}});
}

int postingsOf(cx::Program& p, int num)
{
    // Counts all postings of that N°, whatever their month or name.
    return p.scalar(u"SELECT COUNT(*) FROM table_com_jour WHERE Num = %1"_s.arg(num)).toInt();
}

} // namespace

void TstMonthBook::deletion()
{
    QFETCH(QString, action);
    QFETCH(bool, flatRate);
    QFETCH(QDate, date);
    QFETCH(int, num);
    QFETCH(double, vers);
    QFETCH(int, savedDays);
    QFETCH(bool, deleted);
    QFETCH(bool, subscriptionEnds);
    cx::Program p;
    // Employee 7 starts with both subscription flags set, so a change to either shows.
    p.addEmployee(7, u"بن علي"_s, u"كريم"_s, 8, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    QList<int> ticked;
    // Only per-meal rows get ticks, one for each saved day from the row's date, e.g. 2025-11-03
    // with two saved days ticks the 3rd and the 4th.
    for (int d = 0; d < savedDays && !flatRate; ++d)
        ticked << date.day() + d;
    mx::addBookRow(p, u"كريم بن علي"_s, date, 100, flatRate, ticked, vers, num);
    mx::addBookRow(p, u"آخر"_s, QDate(2025, 12, 3), 100, false, {3}, 0, 8);
    addPostings(p, num, u"كريم بن علي"_s, date, savedDays, flatRate);
    // The same person's postings of another month, and another person's of the month.
    addPostings(p, num, u"كريم بن علي"_s, date.addMonths(-1), 1, flatRate);
    addPostings(p, 8, u"آخر"_s, date, 1, false);
    BookWindow w;
    // The name search shows the row whatever its month.
    cx::type(w.form->Edit12, u"كريم"_s);
    // For "outside" no cell is clicked, so the grid has no focus when the delete button is
    // pressed.
    if (action != u"outside"_s)
        mx::clickCell(w.form->DBGrid1, 0, u"Nom_Prénom"_s);
    if (action == u"no"_s)
        p.boxes.no();
    else if (action == u"yes"_s)
        p.boxes.yes();
    // Clears the sounds played so far; none may be played by the deletion.
    p.quiet.played.clear();
    QTest::mouseClick(w.form->ToolButton13, Qt::LeftButton);

    if (action == u"outside"_s)
        QCOMPARE(p.boxes.texts(), QStringList{given(u"chooseSupplier"_s)});
    else if (action == u"refused"_s)
        QCOMPARE(p.boxes.texts(), QStringList{given(u"paidSubscriber"_s, text::formatFloat(u"#,##0.00"_s, vers))});
    else if (savedDays > 0)
        QCOMPARE(p.boxes.texts(),
                 QStringList{given(u"deleteSubscriberWithDaysQuestion"_s, QString::number(savedDays))});
    else
        QCOMPARE(p.boxes.texts(), QStringList{given(u"deleteSubscriberQuestion"_s)});
    // Every answer queued must have been taken by a question.
    QCOMPARE(p.boxes.pending(), 0);
    const QStringList rows = mx::bookRows(p);
    QCOMPARE(rows.size(), deleted ? 1 : 2);
    // The other person's December row always stays, and it is the last row.
    QVERIFY(rows.last().startsWith(u"آخر"_s));
    // The row's postings go with it, and only they.
    QCOMPARE(postingsOf(p, num), deleted ? 1 : savedDays + 1);
    QCOMPARE(postingsOf(p, 8), 1);
    QCOMPARE(p.scalar(u"SELECT forfitaire_int FROM \"Employé\" WHERE \"N°\" = 7"_s).toInt(),
             subscriptionEnds ? 0 : 1);
    QCOMPARE(p.scalar(u"SELECT check1 FROM \"Employé\" WHERE \"N°\" = 7"_s).toInt(),
             subscriptionEnds ? 0 : 1);
    QVERIFY(p.quiet.played.isEmpty());
}

void TstMonthBook::deletionIsOneStep()
{
    // A flat-rate row of another month with three saved days: the subscription ends, the row and
    // its postings go, all or nothing.
    cx::Program p;
    p.addEmployee(7, u"بن علي"_s, u"كريم"_s, 8, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    mx::addBookRow(p, u"كريم بن علي"_s, QDate(2025, 11, 3), 100, true, {}, 0, 7);
    addPostings(p, 7, u"كريم بن علي"_s, QDate(2025, 11, 3), 3, true);
    // Sums the rows, N° 7's postings and employee 7's two flags: 2 while subscribed, 0 once both
    // are reset.
    const auto state = [&p] {
        return u"%1 rows, %2 postings, subscriber %3"_s
            .arg(p.scalar(u"SELECT COUNT(*) FROM table_com1"_s).toInt())
            .arg(postingsOf(p, 7))
            .arg(p.scalar(u"SELECT forfitaire_int + check1 FROM \"Employé\""_s).toInt());
    };
    const QString before = state();
    QCOMPARE(before, u"1 rows, 3 postings, subscriber 2"_s);
    const QString after = u"0 rows, 0 postings, subscriber 0"_s;
    // The first function rebuilds the fixture before each run, the second deletes the row, and the
    // third checks each run's outcome.
    const int runs = killatwrite::atEveryWrite(
        [&p] {
            p.exec(u"DELETE FROM table_com1"_s);
            p.exec(u"DELETE FROM table_com_jour"_s);
            p.exec(u"UPDATE \"Employé\" SET forfitaire_int = 1, check1 = 1"_s);
            mx::addBookRow(p, u"كريم بن علي"_s, QDate(2025, 11, 3), 100, true, {}, 0, 7);
            addPostings(p, 7, u"كريم بن علي"_s, QDate(2025, 11, 3), 3, true);
        },
        [&p] {
            // The single row's rowid is the key the deletion takes.
            const qint64 key = p.scalar(u"SELECT rowid FROM table_com1"_s).toLongLong();
            deleteMonthBookRow(p.conn(), key, 7, MonthBookDeletion::EndSubscriptionAndRow);
        },
        [&](int, const killatwrite::Outcome& out) {
            // A run stopped at a write must leave the state as before; a run that ends must leave
            // nothing; no mix of the two passes.
            QCOMPARE(state(), out.end == killatwrite::End::Killed ? before : after);
        });
    QVERIFY(runs >= 6); // the employee, three postings, the row, the commit
}

void TstMonthBook::printAfterSearch()
{
    cx::Program p;
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1});
    // A November row under the same name, found only by the search.
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 11, 1), 100, false, {1});
    // A flat-rate row in December, which must drop out once November is printed.
    mx::addBookRow(p, u"بلال"_s, QDate(2025, 12, 4), 100, true);
    BookWindow w;
    // The title printed for the month picked when the window opens.
    const QString december = text::formatDate(u"MMMM/YYY"_s, QDate(2025, 12, 15));
    QTest::mouseClick(w.form->BitBtn6, Qt::LeftButton);
    QCOMPARE(report::Capture::documents().back().texts(u"Memo69"_s), QStringList{december});

    // During a search the book prints as it is shown, under the last title.
    w.form->DateTimePicker1->setDate(QDate(2025, 11, 1));
    cx::type(w.form->Edit12, u"أحمد"_s);
    QTest::mouseClick(w.form->BitBtn6, Qt::LeftButton);
    QCOMPARE(report::Capture::documents().back().texts(u"Memo69"_s), QStringList{december});
    // Both أحمد rows, December's and November's, are printed as shown, still under December's
    // title.
    QCOMPARE(report::Capture::documents().back().texts(u"Memo201"_s).size(), 2);

    // Emptied, the search no longer holds: the picked month and its title agree.
    w.form->Edit12->clear();
    QTest::mouseClick(w.form->BitBtn6, Qt::LeftButton);
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"Memo69"_s), QStringList{text::formatDate(u"MMMM/YYY"_s, QDate(2025, 11, 1))});
    QCOMPARE(doc.texts(u"Memo201"_s), QStringList{u"أحمد"_s});
    QVERIFY(doc.texts(u"Memo91"_s).isEmpty());
}
