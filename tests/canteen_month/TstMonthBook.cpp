// The month book: charges recomputed by the flat-rate flag, the month filter, the literal name
// search, payments typed in the grid, the deletions and the print's filter and title.
#include "TstMonth.h"

#include "MonthHelpers.h"

#include "stock/MonthBook.h"
#include "stock/Unit36.h"

#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/GivenTexts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace stock::canteen;

namespace {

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
        Unit36::MonthBookChangeMode = false;
        Unit36::MonthBookNameSearch = false;
    }
    TForm36* form;
};

} // namespace

void TstMonthBook::charges_data()
{
    QTest::addColumn<double>("montant");
    QTest::addColumn<bool>("flatRate");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<double>("vers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("flat rate at any price, ticks ignored")
        << 123.45 << true << QList<int>{1, 2} << 1000.0 << u"3703.50/1000.00/2703.50"_s;
    QTest::newRow("per meal at a flat tariff's price")
        << 100.0 << false << QList<int>{3, 4, 5} << 0.0 << u"300.00/0.00/300.00"_s;
    QTest::newRow("per meal without ticks")
        << 80.0 << false << QList<int>{} << 200.0 << u"0.00/200.00/-200.00"_s;
    QTest::newRow("overpaid") << 50.0 << false << QList<int>{30, 31} << 150.0 << u"100.00/150.00/-50.00"_s;
}

void TstMonthBook::charges()
{
    QFETCH(double, montant);
    QFETCH(bool, flatRate);
    QFETCH(QList<int>, days);
    QFETCH(double, vers);
    QFETCH(QString, expected);
    cx::Program p;
    // The flat tariffs are 100 (internal) and 90 (external): the flag alone decides.
    p.exec(u"UPDATE prix_table_com SET Montant = 1000000 WHERE code = '3'"_s);
    p.exec(u"UPDATE prix_table_com SET Montant = 900000 WHERE code = '4'"_s);
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), montant, flatRate, days, vers);
    mx::addBookRow(p, u"قديم"_s, QDate(2024, 12, 1), 10, false, {1}, 0);
    recomputeMonthBook(p.conn());
    QCOMPARE(mx::bookRows(p), (QStringList{u"أحمد "_s + expected, u"قديم 10.00/0.00/10.00"_s}));

    // The window's activation does the same over the whole book.
    p.exec(u"UPDATE table_com1 SET Montant_G = 0, Reste = 0"_s);
    BookWindow w;
    QCOMPARE(mx::bookRows(p), (QStringList{u"أحمد "_s + expected, u"قديم 10.00/0.00/10.00"_s}));
}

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
    for (const QDate& d : {QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2025, 1, 31), QDate(2025, 2, 1),
                           QDate(2025, 2, 28), QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                           QDate(2025, 11, 30), QDate(2025, 12, 1), QDate(2025, 12, 31), QDate(2026, 1, 1)})
        mx::addBookRow(p, text::dateToStr(d), d, 10, false);
    BookWindow w;
    w.form->DateTimePicker1->setDate(picked);
    Q_EMIT w.form->DateTimePicker1->Change();
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), shown);
}

void TstMonthBook::searchIsLiteral()
{
    cx::Program p;
    mx::addBookRow(p, u"O'Brien *x"_s, QDate(2025, 12, 2), 10, false);
    mx::addBookRow(p, u"O'Brien"_s, QDate(2024, 3, 2), 10, false);
    mx::addBookRow(p, u"Oxford"_s, QDate(2025, 12, 2), 10, false);
    BookWindow w;
    QLineEdit* search = w.form->Edit12;
    cx::type(search, u"O'B"_s);
    // Every month: the name is found from its start.
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), (QStringList{u"O'Brien"_s, u"O'Brien *x"_s}));
    cx::type(search, u"O'Brien *"_s);
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), QStringList{u"O'Brien *x"_s});
    cx::type(search, u"*"_s);
    QCOMPARE(mx::gridNames(w.form->DBGrid1, u"Nom_Prénom"_s), QStringList{});
    // The cancel button empties the search and shows the month again.
    QTest::mouseClick(w.form->ToolButton16, Qt::LeftButton);
    QCOMPARE(search->text(), QString());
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
    QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
    QVERIFY(Unit36::MonthBookChangeMode);
    QVERIFY(w.form->ToolButton11->isChecked());
    QCOMPARE(p.boxes.shown().size(), 0);

    // By Enter: the payment stored with its rest.
    mx::clickCell(grid, 0, u"Vers"_s);
    mx::typeIntoFocus(u"120"_s);
    mx::pressEnter();
    QCOMPARE(mx::bookRows(p)[0], u"أحمد 300.00/120.00/180.00"_s);

    // By leaving the cell for another control: the rest follows too.
    mx::clickCell(grid, 1, u"Vers"_s);
    mx::typeIntoFocus(u"80"_s);
    QTest::mouseClick(w.form->Edit12, Qt::LeftButton);
    w.form->Edit12->setFocus();
    QCOMPARE(mx::bookRows(p)[1], u"علي 50.00/80.00/-30.00"_s);
}

void TstMonthBook::deletion_data()
{
    QTest::addColumn<QString>("action"); // "outside", "no", "yes"
    QTest::addColumn<bool>("flatRate");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("num");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("subscriptionEnds");
    const QDate picked(2025, 12, 15); // today in the tests
    QTest::newRow("focus outside the grid")
        << u"outside"_s << false << QDate(2025, 12, 1) << 7 << false << false;
    QTest::newRow("answered No") << u"no"_s << true << QDate(2025, 11, 1) << 7 << false << false;
    QTest::newRow("per-meal row") << u"yes"_s << false << QDate(2025, 11, 1) << 7 << true << false;
    QTest::newRow("flat row of the picked month") << u"yes"_s << true << picked << 7 << true << false;
    QTest::newRow("flat row of another month") << u"yes"_s << true << QDate(2025, 11, 1) << 7 << true << true;
    QTest::newRow("flat row a year earlier") << u"yes"_s << true << QDate(2024, 12, 1) << 7 << true << true;
    QTest::newRow("flat row without employee")
        << u"yes"_s << true << QDate(2025, 11, 1) << 99 << true << false;
}

void TstMonthBook::deletion()
{
    QFETCH(QString, action);
    QFETCH(bool, flatRate);
    QFETCH(QDate, date);
    QFETCH(int, num);
    QFETCH(bool, deleted);
    QFETCH(bool, subscriptionEnds);
    cx::Program p;
    p.addEmployee(7, u"بن علي"_s, u"كريم"_s, 8, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    mx::addBookRow(p, u"كريم بن علي"_s, date, 100, flatRate, {}, 0, num);
    mx::addBookRow(p, u"آخر"_s, QDate(2025, 12, 3), 100, false, {3});
    BookWindow w;
    // The name search shows the row whatever its month.
    cx::type(w.form->Edit12, u"كريم"_s);
    if (action != u"outside"_s)
        mx::clickCell(w.form->DBGrid1, 0, u"Nom_Prénom"_s);
    if (action == u"no"_s)
        p.boxes.no();
    else if (action == u"yes"_s)
        p.boxes.yes();
    p.quiet.played.clear();
    QTest::mouseClick(w.form->ToolButton13, Qt::LeftButton);

    if (action == u"outside"_s)
        QCOMPARE(p.boxes.texts(), QStringList{given(u"chooseSupplier"_s)});
    else
        QCOMPARE(p.boxes.texts(), QStringList{given(u"deleteSubscriberQuestion"_s)});
    QCOMPARE(p.boxes.pending(), 0);
    const QStringList rows = mx::bookRows(p);
    QCOMPARE(rows.size(), deleted ? 1 : 2);
    QVERIFY(rows.last().startsWith(u"آخر"_s));
    const cx::Row none;
    QCOMPARE(p.scalar(u"SELECT forfitaire_int FROM \"Employé\" WHERE \"N°\" = 7"_s).toInt(),
             subscriptionEnds ? 0 : 1);
    QCOMPARE(p.scalar(u"SELECT check1 FROM \"Employé\" WHERE \"N°\" = 7"_s).toInt(),
             subscriptionEnds ? 0 : 1);
    QVERIFY(p.quiet.played.isEmpty());
}

void TstMonthBook::printAfterSearch()
{
    cx::Program p;
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1});
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 11, 1), 100, false, {1});
    mx::addBookRow(p, u"بلال"_s, QDate(2025, 12, 4), 100, true);
    BookWindow w;
    const QString december = text::formatDate(u"MMMM/YYY"_s, QDate(2025, 12, 15));
    QTest::mouseClick(w.form->BitBtn6, Qt::LeftButton);
    QCOMPARE(report::Capture::documents().back().texts(u"Memo69"_s), QStringList{december});

    // During a search the book prints as it is shown, under the last title.
    w.form->DateTimePicker1->setDate(QDate(2025, 11, 1));
    cx::type(w.form->Edit12, u"أحمد"_s);
    QTest::mouseClick(w.form->BitBtn6, Qt::LeftButton);
    QCOMPARE(report::Capture::documents().back().texts(u"Memo69"_s), QStringList{december});
    QCOMPARE(report::Capture::documents().back().texts(u"Memo201"_s).size(), 2);

    // Emptied, the search no longer holds: the picked month and its title agree.
    w.form->Edit12->clear();
    QTest::mouseClick(w.form->BitBtn6, Qt::LeftButton);
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"Memo69"_s), QStringList{text::formatDate(u"MMMM/YYY"_s, QDate(2025, 11, 1))});
    QCOMPARE(doc.texts(u"Memo201"_s), QStringList{u"أحمد"_s});
    QVERIFY(doc.texts(u"Memo91"_s).isEmpty());
}
