// The year closing: new opening balances, carried treasury items, emptied operations, all or
// nothing.
#include "TstAccounting.h"

#include "accounting/Reconciliation.h"
#include "accounting/Situation.h"
#include "accounting/YearClosing.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using books::Books;
using giventexts::given;

namespace {

// ESP, CCT, Recet, HSB 511, 512, 513 of the balance row(s), in stored order.
QList<double> balances(Books& b)
{
    QList<double> out;
    db::Statement st(
        *b.dm().ADOconnection1,
        u"SELECT \"ESP_31_12\",\"CCT_31_12\",\"Recet_31_12\",\"HSB_31_12_511\",\"HSB_31_12_512\","
        "\"HSB_31_12_513\" FROM \"Solde_31_12\" ORDER BY rowid"_s);
    while (st.step())
        for (int c = 0; c < 6; ++c)
            out << st.value(c, db::FieldType::Currency).value<text::Currency>().toDouble();
    return out;
}

QStringList carriedRows(Books& b)
{
    QStringList out;
    db::Statement st(
        *b.dm().ADOconnection1,
        u"SELECT \"N°\",\"N°_Cheq\",\"N°_Quit\",\"Montant_D\",\"Montant_R\",\"Nom\",\"Date\",\"Check\" "
        "FROM \"Etat_Rap_31_12\" ORDER BY rowid"_s);
    while (st.step())
        out << u"%1|%2|%3|%4|%5|%6|%7|%8"_s.arg(st.int64(0))
                   .arg(st.textValue(1), st.textValue(2))
                   .arg(st.value(3, db::FieldType::Currency).value<text::Currency>().toDouble())
                   .arg(st.value(4, db::FieldType::Currency).value<text::Currency>().toDouble())
                   .arg(st.textValue(5), st.textValue(6).left(10))
                   .arg(st.int64(7));
    return out;
}

// A year with some of everything, for the all-or-nothing cases.
void busyYear(Books& b)
{
    b.opening(700, 100, 5000, 10, 20, 30);
    b.carried(1, u"C-1"_s, QString(), 40, 0, u"قديم"_s, QDate(2023, 12, 1));
    b.revenue({1000, QDate(2024, 2, 1), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s});
    b.revenue({300, QDate(2024, 3, 1), books::cash(), u"الباب 512"_s});
    b.expense({400, QDate(2024, 4, 1), books::treasury(), u"ف1-ب1"_s, u"C-2"_s, u"مركز سونلغاز"_s});
    b.expense({120.25, QDate(2024, 5, 1), books::cash(), u"ف1-ب2"_s});
    b.exec(u"INSERT INTO \"Depense_T\" (\"Nom\",\"Montant_D\") VALUES ('x', 5)"_s);
    b.exec(u"INSERT INTO \"Mondat\" (\"N°\",\"Montant\") VALUES (1, 400)"_s);
    b.exec(u"INSERT INTO \"HSP\" (\"Nom_chap\",\"Montant\") VALUES ('511', 10)"_s);
    b.reopen();
}

void pauseClosing(sqlite3_context* context, int, sqlite3_value**)
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char c = 0;
    while (::read(0, &c, 1) > 0) {
    }
    sqlite3_result_null(context);
}

// The closing refused with `refusal`, the file left as it was, no transaction left open.
void closingRefused(Books& b, const QString& refusal)
{
    const QStringList before = b.dumpAll();
    try {
        accounting::CloseFinancialYear(b.dm(), true);
        QFAIL("closed");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), refusal);
    }
    QCOMPARE(b.dumpAll(), before);
    QVERIFY(!b.dm().ADOconnection1->inTransaction());
}

} // namespace

int runClosingChild(const QString& folder)
{
    TDataModule1 dm(folder);
    dm.DataModuleCreate();
    DataModule1 = &dm;
    sqlite3_create_function_v2(dm.ADOconnection1->raw(), "pause_closing", 0, SQLITE_UTF8, nullptr,
                               &pauseClosing, nullptr, nullptr, nullptr);
    dm.ADOconnection1->exec(u"CREATE TEMP TRIGGER pause_in_deletion BEFORE DELETE ON main.\"Dépense\" "
                            "BEGIN SELECT pause_closing(); END"_s);
    accounting::CloseFinancialYear(dm, true);
    return 3; // never reached: the parent kills us inside the last deletion
}

void TstYearClosing::noChangesNothing()
{
    Books b;
    busyYear(b);
    const QStringList before = b.dumpAll();
    QVERIFY(!accounting::CloseFinancialYear(b.dm(), false));
    QCOMPARE(b.dumpAll(), before);
    QCOMPARE(accounting::closingQuestion(), u" حذاري ! سيتم حذف جميع ا لإيرادات و النفقات "_s);
}

void TstYearClosing::closing_data()
{
    QTest::addColumn<BooksSetup>("setup");
    QTest::addColumn<QList<double>>("expected"); // ESP, CCT, Recet, HSB 511, 512, 513

    // Opening balances before each case: CCT 700, ESP 100, surplus 5000, 511 10, 512 20, 513 30.
    // Every balance is carried as the books hold it at the year's end: the opening plus the
    // receipts less the payments of that account or of those chapters.
    QTest::newRow("no operation") << BooksSetup([](Books&) {}) << QList<double>{100, 700, 5000, 10, 20, 30};
    QTest::newRow("cash receipts and payments balance") << BooksSetup([](Books& b) {
        b.revenue({250, QDate(2024, 1, 2), books::cash(), u"الباب 01-01"_s});
        b.expense({250, QDate(2024, 1, 3), books::cash(), u"ف1-ب1"_s});
    }) << QList<double>{100, 700, 5000, 10, 20, 30};
    QTest::newRow("opening cash deposited into the treasury") << BooksSetup([](Books& b) {
        b.revenue({100, QDate(2024, 1, 2), books::treasury(), books::transfer()});
        b.expense({100, QDate(2024, 1, 2), books::cash(), books::transfer()});
    }) << QList<double>{0, 800, 5000, 10, 20, 30};
    QTest::newRow("internal operations") << BooksSetup([](Books& b) {
        b.revenue({400, QDate(2024, 6, 1), books::internal(), u"الباب 01-01"_s});
        b.expense({50, QDate(2024, 6, 2), books::internal(), u"الباب 511"_s});
    }) << QList<double>{100, 700, 5400, -40, 20, 30};
    QTest::newRow("off-budget accounts") << BooksSetup([](Books& b) {
        b.revenue({75.5, QDate(2024, 6, 1), books::treasury(), u"الباب 512"_s});
        b.expense({5, QDate(2024, 6, 2), books::cash(), u"الباب 513"_s});
    }) << QList<double>{95, 775.5, 5000, 10, 95.5, 25};
    QTest::newRow("a year of operations") << BooksSetup([](Books& b) {
        b.revenue({1000, QDate(2024, 2, 1), books::treasury(), u"الباب 01-01"_s});
        b.revenue({300, QDate(2024, 3, 1), books::cash(), u"الباب 09"_s});
        b.expense({400, QDate(2024, 4, 1), books::treasury(), u"ف1-ب1"_s});
        b.expense({120.25, QDate(2024, 5, 1), books::cash(), u"ف1-ب2"_s});
    }) << QList<double>{279.75, 1300, 5779.75, 10, 20, 30};
    // A cash payment of 26,196.07 against 26,096.07 of the year's cash receipts: the cash box
    // holds 24,100.00 at the year's end (the opening of 24,200.00 counted), never -100.00.
    QTest::newRow("a cash payment above the year's cash receipts") << BooksSetup([](Books& b) {
        b.opening(0, 24200);
        b.revenue({26096.07, QDate(2024, 2, 1), books::cash(), u"الباب 02"_s});
        b.expense({26196.07, QDate(2024, 3, 1), books::cash(), u"ف1-ب1"_s});
    }) << QList<double>{24100, 0, -100, 0, 0, 0};
    // A transfer of half a centime stored before the money boxes refused a third decimal: the
    // closing carries the cash to the ten-thousandth, whatever the number of centimes before it.
    QTest::newRow("a cash of 26,196.075 carried") << BooksSetup([](Books& b) {
        b.revenue({26093.4, QDate(2024, 2, 1), books::cash(), u"الباب 02"_s});
        b.revenues(QList<books::Operation>(268, {0.01, QDate(2024, 2, 2), books::cash(), u"الباب 09"_s}));
        b.revenue({0.005, QDate(2024, 3, 1), books::treasury(), books::transfer()});
        b.expense({0.005, QDate(2024, 3, 1), books::cash(), books::transfer()});
    }) << QList<double>{26196.075, 700.005, 31096.08, 10, 20, 30};
    QTest::newRow("no balance row yet") << BooksSetup([](Books& b) {
        b.noOpeningRow();
        b.revenue({10, QDate(2024, 2, 1), books::cash(), u"الباب 02"_s});
    }) << QList<double>{10, 0, 10, 0, 0, 0};
}

void TstYearClosing::closing()
{
    QFETCH(BooksSetup, setup);
    QFETCH(QList<double>, expected);
    Books b;
    b.opening(700, 100, 5000, 10, 20, 30);
    setup(b);
    // Filters and orders left on the table objects do not narrow the closing.
    accounting::applySituationDateFilter(*b.dm().Recette, *b.dm().Depense, QDate(2000, 1, 1));
    b.dm().Depense->setIndexFieldNames(u"N°_Mond"_s);
    QVERIFY(accounting::CloseFinancialYear(b.dm(), true));
    QCOMPARE(balances(b), expected);
    QCOMPARE(b.dump(u"Recette"_s), QStringList());
    QCOMPARE(b.dump(u"Dépense"_s), QStringList());
    QCOMPARE(b.dump(u"Depense_T"_s), QStringList());
}

// A year with a cash opening, cash and treasury receipts and payments, transfers both ways and
// internal operations: the new opening is the cash box and the treasury that the situation shows
// at the year's last day, whatever the former opening was.
void TstYearClosing::openingIsTheSituationAtTheYearsEnd()
{
    Books b;
    b.opening(5000, 24200, 700, 1000, 0, 0);
    b.revenue({26096.07, QDate(2024, 1, 10), books::cash(), u"الباب 02"_s, u"Q-1"_s});
    b.expense({26196.07, QDate(2024, 2, 3), books::cash(), u"ف1-ب5"_s, u"C-1"_s});
    b.revenue({1500000, QDate(2024, 3, 1), books::treasury(), u"الباب 01-01"_s, u"Q-2"_s});
    b.expense({390596.07, QDate(2024, 4, 2), books::treasury(), u"ف1-ب1"_s, u"C-2"_s});
    b.revenue({20000, QDate(2024, 5, 5), books::cash(), books::transfer()});
    b.expense({20000, QDate(2024, 5, 5), books::treasury(), books::transfer()});
    b.revenue({8000, QDate(2024, 9, 9), books::treasury(), books::transfer()});
    b.expense({8000, QDate(2024, 9, 9), books::cash(), books::transfer()});
    b.revenue({999, QDate(2024, 10, 1), books::internal(), u"الباب 512"_s});
    b.expense({2500.5, QDate(2024, 12, 31), books::cash(), u"الباب 511"_s, u"C-3"_s});
    b.reopen();
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, QDate(2024, 12, 31));
    const accounting::Balances atTheEnd = accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12);
    QCOMPARE(accounting::balanceText(atTheEnd.cash), u"33599.50"_s);
    QCOMPARE(accounting::balanceText(atTheEnd.treasury), u"1102403.93"_s);

    QVERIFY(accounting::CloseFinancialYear(dm, true));
    // ESP, CCT, surplus (700 + 1,526,096.07 - 416,792.14), 511, 512, 513.
    QCOMPARE(balances(b), (QList<double>{33599.5, 1102403.93, 1110003.93, -1500.5, 999, 0}));
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, QDate(2025, 1, 2));
    const accounting::Balances opened = accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12);
    QCOMPARE(opened.cash, atTheEnd.cash);
    QCOMPARE(opened.treasury, atTheEnd.treasury);
}

void TstYearClosing::refusedOutsideItsColumns_data()
{
    QTest::addColumn<BooksSetup>("setup");
    QTest::addColumn<QString>("refusal");
    const QString totals = given(u"domainAmount"_s, u"0.00"_s, u"100,000,000,000,000.00"_s, given(u"domainDecimals"_s, u"4"_s));
    const QString items = given(u"domainAmount"_s, u"0.00"_s, u"1,000,000,000,000.00"_s, given(u"domainDecimals"_s, u"4"_s));
    // An earlier version's closing opened the treasury below zero, and the year did not bring it
    // back: the closing opens no account below zero.
    QTest::newRow("the treasury still below zero") << BooksSetup([](Books& b) {
        b.opening(-90596.07, 300);
        b.revenue({1000, QDate(2025, 3, 1), books::treasury(), u"الباب 02"_s, u"Q-1"_s});
    }) << given(u"closingRefused"_s, given(u"sumOutside"_s, u"الحساب الجاري للخزينة"_s, u" عند غلق السنة"_s,
                                            u"-89,596.07"_s, totals));
    // Two uncleared treasury payments under one cheque, stored by an earlier version.
    QTest::newRow("one cheque beyond what an item holds") << BooksSetup([](Books& b) {
        b.opening(2000000000000, 0);
        b.expense({999999999999, QDate(2025, 3, 1), books::treasury(), u"ف1-ب1"_s, u"C-7"_s});
        b.expense({999999999999, QDate(2025, 3, 2), books::treasury(), u"ف1-ب2"_s, u"C-7"_s});
    }) << given(u"closingRefused"_s, given(u"sumOutside"_s, u"مبلغ النفقة"_s, u" للصك C-7"_s,
                                            u"1,999,999,999,998.00"_s, items));
}

// A figure the closing would write outside its column refuses the whole closing, naming it;
// nothing changes.
void TstYearClosing::refusedOutsideItsColumns()
{
    QFETCH(BooksSetup, setup);
    QFETCH(QString, refusal);
    Books b;
    setup(b);
    b.reopen();
    closingRefused(b, refusal);
}

void TstYearClosing::carriedItems()
{
    Books b;
    b.opening(1000, 100); // the payments below paid from them
    b.carried(1, u"C-OLD"_s, QString(), 99, 0, u"قديم"_s, QDate(2023, 12, 1)); // carried again, first
    b.carried(2, u"C-CLEARED"_s, QString(), 98, 0, u"قديم"_s, QDate(2023, 12, 2), true); // not carried
    for (int i = 0; i < 3; ++i)
        b.expense({100.5 + i, QDate(2024, 10, 1 + i), books::treasury(), u"ف1-ب1"_s, u"C-1"_s,
                   i == 0 ? u"مركز سونلغاز"_s : u"آخر"_s});
    b.revenue({80, QDate(2024, 11, 5), books::treasury(), u"الباب 01-01"_s, u"Q-5"_s, u"اعانة التسيير"_s});
    b.expense({60, QDate(2024, 11, 9), books::treasury(), u"ف1-ب3"_s, u"C-2"_s, u"اتصالات الجزائر"_s});
    b.revenue({80, QDate(2024, 11, 6), books::treasury(), u"الباب 01-01"_s, u"Q-5"_s, u"اعانة التسيير"_s});
    // Not carried: cleared treasury operations, cash and internal operations.
    b.expense({7, QDate(2024, 9, 1), books::treasury(), u"ف1-ب3"_s, u"C-3"_s, QString(), true});
    b.revenue({8, QDate(2024, 9, 1), books::treasury(), u"الباب 02"_s, u"Q-6"_s, QString(), true});
    b.expense({9, QDate(2024, 9, 1), books::cash(), u"ف1-ب3"_s, u"C-4"_s});
    b.revenue({10, QDate(2024, 9, 1), books::internal(), u"الباب 02"_s, u"Q-7"_s});
    QVERIFY(accounting::CloseFinancialYear(b.dm(), true));
    QCOMPARE(carriedRows(b), (QStringList{
                                 u"1|C-OLD||99|0|قديم|2023-12-01|0"_s,
                                 u"2|C-1||304.5|0|مركز سونلغاز|2024-10-01|0"_s,
                                 u"3|C-2||60|0|اتصالات الجزائر|2024-11-09|0"_s,
                                 u"4||Q-5|0|80|اعانة التسيير|2024-11-05|0"_s,
                                 u"5||Q-5|0|80|اعانة التسيير|2024-11-06|0"_s,
                             }));
}

void TstYearClosing::newYearStartsFromTheClosing()
{
    Books b;
    busyYear(b);
    TDataModule1& dm = b.dm();
    QVERIFY(accounting::CloseFinancialYear(dm, true));
    // ESP 100 + 300 - 120.25; CCT 700 + 1000 - 400; HSB 512 20 + 300; surplus 5000 + 1000 - 520.25.
    QCOMPARE(balances(b), (QList<double>{279.75, 1300, 5479.75, 10, 320, 30}));
    QCOMPARE(b.dump(u"Mondat"_s).size(), 1);
    QCOMPARE(b.dump(u"HSP"_s).size(), 1);

    // The situation window's next activation: the balances are the new opening ones and the
    // reconciliation lists exactly the carried items.
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, QDate(2025, 1, 2));
    const accounting::Balances now = accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12);
    QCOMPARE(accounting::balanceText(now.treasury), u"1300.00"_s);
    QCOMPARE(accounting::balanceText(now.cash), u"279.75"_s);
    QCOMPARE(dm.Recette->RecordCount(), 0);
    // The carried item C-1 not ticked in the year is carried again.
    QCOMPARE(accounting::rebuildReconciliationTable(dm, QDate(2025, 1, 2)).toDouble(), 40.0 + 400.0 - 1000.0);
    QStringList listed;
    for (dm.Depense_T->First(); !dm.Depense_T->Eof(); dm.Depense_T->Next())
        listed << dm.Depense_T->FieldByName(u"N°_Cheq"_s)->AsString() +
                      dm.Depense_T->FieldByName(u"N°_Quit"_s)->AsString();
    QCOMPARE(listed, (QStringList{u"C-1"_s, u"Q-1"_s, u"C-2"_s}));
}

void TstYearClosing::failureAtTheLastDeletionChangesNothing()
{
    Books b;
    busyYear(b);
    const QStringList before = b.dumpAll();
    TDataModule1& dm = b.dm();
    dm.ADOconnection1->exec(u"CREATE TEMP TRIGGER refuse_deletion BEFORE DELETE ON main.\"Dépense\" "
                            "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"_s);
    QVERIFY_THROWS_EXCEPTION(db::Error, accounting::CloseFinancialYear(dm, true));
    dm.ADOconnection1->exec(u"DROP TRIGGER refuse_deletion"_s);
    QCOMPARE(b.dumpAll(), before);
    QVERIFY(!dm.ADOconnection1->inTransaction());
    // The closing can then run to its end.
    QVERIFY(accounting::CloseFinancialYear(dm, true));
    QCOMPARE(balances(b), (QList<double>{279.75, 1300, 5479.75, 10, 320, 30}));
}

void TstYearClosing::killedInTheMiddleChangesNothing()
{
    Books b;
    busyYear(b);
    const QStringList before = b.dumpAll();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QASREL_CLOSING_CHILD"_s, b.folder());
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.start();
    QVERIFY(child.waitForStarted(30000));
    QByteArray said;
    while (!said.contains("ready") && child.state() == QProcess::Running && child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("ready"), child.readAllStandardError().constData());
    child.kill(); // in the middle of the closing: balances written, operations half deleted
    QVERIFY(child.waitForFinished(30000));

    // A fresh start of the program finds the database as it was before the closing.
    b.module.reset();
    b.module = std::make_unique<TDataModule1>(b.folder());
    b.module->DataModuleCreate();
    DataModule1 = b.module.get();
    QCOMPARE(b.dumpAll(), before);
}

namespace {

// The reconciliation's lines at a date, as the work table lists them: number and amounts.
QStringList listedAt(Books& b, const QDate& date)
{
    TDataModule1& dm = b.dm();
    accounting::rebuildReconciliationTable(dm, date);
    QStringList out;
    db::TableObject& t = *dm.Depense_T;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(u"N°_Cheq"_s)->AsString() + t.FieldByName(u"N°_Quit"_s)->AsString() + u' ' +
                   text::formatCurrency(u"#0.00"_s, t.FieldByName(u"Montant_D"_s)->AsCurrency() -
                                                        t.FieldByName(u"Montant_R"_s)->AsCurrency());
    out.sort();
    return out;
}

} // namespace

void TstYearClosing::secondClosing_data()
{
    QTest::addColumn<QString>("between"); // what the bursar does between the two closings
    QTest::addColumn<QStringList>("carried");
    QTest::newRow("nothing recorded") << u"nothing"_s
                                      << QStringList{u"C-1 40.00"_s, u"C-2 400.00"_s, u"Q-1 -1000.00"_s};
    QTest::newRow("a carried item ticked") << u"tick"_s << QStringList{u"C-1 40.00"_s, u"Q-1 -1000.00"_s};
    QTest::newRow("a carried item ticked and unticked")
        << u"tick and untick"_s << QStringList{u"C-1 40.00"_s, u"C-2 400.00"_s, u"Q-1 -1000.00"_s};
    QTest::newRow("a payment of the year under a carried cheque")
        << u"payment"_s << QStringList{u"C-1 40.00"_s, u"C-2 525.50"_s, u"Q-1 -1000.00"_s};
    QTest::newRow("that payment and the carried item ticked together")
        << u"payment ticked"_s << QStringList{u"C-1 40.00"_s, u"Q-1 -1000.00"_s};
}

// A year closed, then closed again: the items carried into the year and not cleared in it are
// carried again with the year's own, what the reconciliation lists at its 31 December; every
// balance opens where the first closing opened it, moved by the payment recorded between.
void TstYearClosing::secondClosing()
{
    QFETCH(QString, between);
    QFETCH(QStringList, carried);
    const text::TodayOverride today(QDate(2025, 1, 10));
    Books b;
    busyYear(b);
    TDataModule1& dm = b.dm();
    QVERIFY(accounting::CloseFinancialYear(dm, true));
    const QList<double> opened = balances(b);
    QCOMPARE(listedAt(b, QDate(2024, 12, 31)), (QStringList{u"C-1 40.00"_s, u"C-2 400.00"_s, u"Q-1 -1000.00"_s}));

    // In 2025, as the windows do it.
    const text::TodayOverride later(QDate(2026, 1, 10));
    const QDate day(2025, 6, 1);
    if (between.startsWith(u"payment"_s))
        b.expense({125.5, day, books::treasury(), u"ف1-ب1"_s, u"C-2"_s});
    const text::Currency u = accounting::rebuildReconciliationTable(dm, QDate(2025, 12, 31));
    if (between != u"nothing"_s && between != u"payment"_s) {
        QVERIFY(dm.Depense_T->Locate(u"N°_Cheq"_s, u"C-2"_s));
        const std::optional<text::Currency> ticked = accounting::toggleReconciledItem(dm, u);
        QVERIFY(ticked);
        if (between == u"tick and untick"_s)
            QVERIFY(accounting::toggleReconciledItem(dm, ticked) == u);
    }
    const QStringList listed = listedAt(b, QDate(2025, 12, 31));
    QCOMPARE(listed, carried);
    QVERIFY(accounting::CloseFinancialYear(dm, true));
    QCOMPARE(listedAt(b, QDate(2026, 1, 10)), listed);
    QCOMPARE(b.scalar(u"SELECT group_concat(\"N°\") FROM \"Etat_Rap_31_12\""_s).toString(),
             QStringList({u"1"_s, u"2"_s, u"3"_s}).mid(0, carried.size()).join(u','));
    const QList<double> reopened = balances(b);
    const double paid = between.startsWith(u"payment"_s) ? 125.5 : 0;
    for (const int i : {0, 3, 4, 5})
        QCOMPARE(reopened[i], opened[i]);
    QCOMPARE(reopened[1], opened[1] - paid);
    QCOMPARE(reopened[2], opened[2] - paid);
}

// Operations recorded before the closing and dated after 31 December (January recorded before
// December was closed, a correction that moved a day past it) are the new year's: the closing
// opens on the figures of 31 December, deletes only the year's rows, and the new year counts
// the later ones once, in its balances and its reconciliation.
void TstYearClosing::operationsAfterTheYearsEnd_data()
{
    QTest::addColumn<QDate>("closedOn");
    QTest::newRow("in January") << QDate(2026, 1, 8);
    QTest::newRow("in December, before its last day") << QDate(2025, 12, 16);
}

void TstYearClosing::operationsAfterTheYearsEnd()
{
    QFETCH(QDate, closedOn);
    const text::TodayOverride today(closedOn);
    Books b;
    b.opening(8029316.62, 45296.07, 0, 1000);
    b.revenue({5000, QDate(2025, 12, 31), books::cash(), u"الباب 02"_s, u"Q-1"_s});
    b.expense({7000, QDate(2025, 12, 31), books::treasury(), u"ف1-ب1"_s, u"C-1"_s});
    b.revenue({5000, QDate(2026, 1, 5), books::cash(), u"الباب 02"_s, u"Q-2"_s});
    b.expense({700, QDate(2026, 1, 6), books::treasury(), u"ف1-ب1"_s, u"C-2"_s});
    const qint64 moved = b.expense({300, QDate(2025, 12, 20), books::treasury(), u"ف1-ب2"_s, u"C-3"_s});
    b.exec(u"UPDATE \"Dépense\" SET \"Date_Cheq\" = '2026-01-02 00:00:00' WHERE rowid = ?"_s, {moved});
    b.reopen();
    TDataModule1& dm = b.dm();
    const auto at = [&dm](const QDate& date) {
        accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, date);
        const accounting::Balances s = accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12);
        return accounting::balanceText(s.cash) + u'/' + accounting::balanceText(s.treasury);
    };
    const QString yearsEnd = at(QDate(2025, 12, 31));
    QCOMPARE(yearsEnd, u"50296.07/8022316.62"_s);
    const QString january = at(QDate(2026, 1, 31));
    QCOMPARE(january, u"55296.07/8021316.62"_s);

    QVERIFY(accounting::CloseFinancialYear(dm, true));
    QCOMPARE(balances(b), (QList<double>{50296.07, 8022316.62, -2000, 1000, 0, 0}));
    QCOMPARE(b.scalar(u"SELECT group_concat(\"N°_Quit\") FROM \"Recette\""_s).toString(), u"Q-2"_s);
    QCOMPARE(b.scalar(u"SELECT group_concat(\"N°_Cheq\") FROM (SELECT \"N°_Cheq\" FROM \"Dépense\" ORDER BY 1)"_s)
                 .toString(),
             u"C-2,C-3"_s);
    QCOMPARE(at(QDate(2026, 1, 31)), january);
    QCOMPARE(at(QDate(2026, 1, 1)), yearsEnd);
    // The year's uncleared payment is carried; January's are listed once, as the year's own.
    QCOMPARE(carriedRows(b), QStringList{u"1|C-1||7000|0||2025-12-31|0"_s});
    QCOMPARE(listedAt(b, QDate(2026, 1, 31)), (QStringList{u"C-1 7000.00"_s, u"C-2 700.00"_s, u"C-3 300.00"_s}));

    // A second closing run at once changes nothing of them, nor of the balances.
    QVERIFY(accounting::CloseFinancialYear(dm, true));
    QCOMPARE(balances(b), (QList<double>{50296.07, 8022316.62, -2000, 1000, 0, 0}));
    QCOMPARE(at(QDate(2026, 1, 31)), january);
    QCOMPARE(listedAt(b, QDate(2026, 1, 31)), (QStringList{u"C-1 7000.00"_s, u"C-2 700.00"_s, u"C-3 300.00"_s}));
}

void TstYearClosing::closedYearEnds()
{
    QCOMPARE(accounting::closedYearEnd(QDate(2026, 1, 5)), QDate(2025, 12, 31));
    QCOMPARE(accounting::closedYearEnd(QDate(2025, 12, 31)), QDate(2025, 12, 31));
    QCOMPARE(accounting::closedYearEnd(QDate(2025, 12, 1)), QDate(2025, 12, 31));
    QCOMPARE(accounting::closedYearEnd(QDate(2025, 11, 30)), QDate(2024, 12, 31));
    QCOMPARE(accounting::closedYearEnd(QDate(2026, 6, 15)), QDate(2025, 12, 31));
}

// Carried items as a restore of an archive leaves them (numbered 0, or twice the same number):
// the closing carries them again, numbered anew, none lost and none twice.
void TstYearClosing::restoredItemsCarriedOnce()
{
    const text::TodayOverride today(QDate(2026, 1, 8));
    Books b;
    b.opening(10000, 0);
    b.carried(1, u"C-1"_s, QString(), 100, 0, u"أ"_s, QDate(2024, 12, 1));
    b.carried(1, u"C-9"_s, QString(), 100, 0, u"ب"_s, QDate(2024, 12, 2));
    b.carried(0, QString(), u"Q-4"_s, 0, 40, u"ج"_s, QDate(2024, 12, 3));
    TDataModule1& dm = b.dm();
    const text::Currency u = accounting::rebuildReconciliationTable(dm, QDate(2025, 12, 31));
    QCOMPARE(u, text::Currency::fromUnits(160));
    QVERIFY(dm.Depense_T->Locate(u"N°_Cheq"_s, u"C-9"_s));
    QVERIFY(accounting::toggleReconciledItem(dm, u) == text::Currency::fromUnits(60));
    QCOMPARE(b.scalar(u"SELECT group_concat(\"Check\") FROM \"Etat_Rap_31_12\""_s).toString(), u"0,1,0"_s);
    QVERIFY(accounting::CloseFinancialYear(dm, true));
    QCOMPARE(carriedRows(b), (QStringList{u"1|C-1||100|0|أ|2024-12-01|0"_s, u"2||Q-4|0|40|ج|2024-12-03|0"_s}));
}

namespace {

// The year 2025 of the closing walk: an opening of every balance and an operation moving each.
// Closed, it opens ESP 274.75 (100 + 300 - 120.25 - 5), CCT 1,300.00 (700 + 1,000 - 400),
// surplus 5,479.75 (5,000 + 1,000 - 400 - 120.25), 511 -40.00 (10 - 50 internal), 512 320.00,
// 513 25.00.
void yearOfTheWalk(Books& b)
{
    b.opening(700, 100, 5000, 10, 20, 30);
    b.revenue({1000, QDate(2025, 2, 1), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s});
    b.revenue({300, QDate(2025, 3, 1), books::cash(), u"الباب 512"_s, u"Q-2"_s});
    b.expense({400, QDate(2025, 4, 1), books::treasury(), u"ف1-ب1"_s, u"C-1"_s});
    b.expense({120.25, QDate(2025, 5, 1), books::cash(), u"ف1-ب2"_s, u"C-2"_s});
    b.expense({5, QDate(2025, 6, 1), books::cash(), u"الباب 513"_s, u"C-3"_s});
    b.expense({50, QDate(2025, 7, 1), books::internal(), u"الباب 511"_s, u"C-4"_s});
}

// Recorded after the year was closed: the receipt of 1,000.00 of 30 December into the treasury,
// a cash receipt of the account 511 that day, and a cash payment of June 2026.
void recordedAfterTheClosing(Books& b)
{
    b.revenue({1000, QDate(2025, 12, 30), books::treasury(), u"الباب 02"_s, u"Q-3"_s});
    b.revenue({60, QDate(2025, 12, 30), books::cash(), u"الباب 511"_s, u"Q-4"_s});
    b.expense({20, QDate(2026, 6, 1), books::cash(), u"ف1-ب3"_s, u"C-5"_s});
}

// Arshivo's copy of the working file into the archive folder, or back over it: the program is
// not running meanwhile.
void copyDatabase(Books& b, const QString& from, const QString& to)
{
    b.module.reset();
    const QDir folder(b.folder());
    QFile::remove(folder.filePath(to));
    QVERIFY(QFile::copy(folder.filePath(from), folder.filePath(to)));
    b.module = std::make_unique<TDataModule1>(b.folder());
    b.module->DataModuleCreate();
    DataModule1 = b.module.get();
}

} // namespace

void TstYearClosing::everyBalanceOnEveryClosing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("month"); // the month the last closing runs in
    QTest::addColumn<QList<double>>("expected"); // ESP, CCT, Recet, HSB 511, 512, 513
    const QList<double> closed{274.75, 1300, 5479.75, -40, 320, 25};
    // The rows of 30 December counted: ESP + 60, CCT + 1,000, surplus + 1,000, 511 + 60; the
    // payment of June 2026 too when December 2026 closes 2026.
    const QList<double> withTheReceipts{334.75, 2300, 6479.75, 20, 320, 25};
    const QList<double> withTheYearAfter{314.75, 2300, 6459.75, 20, 320, 25};
    const QStringList months{u"January"_s, u"February"_s, u"March"_s,     u"April"_s,   u"May"_s,      u"June"_s,
                             u"July"_s,    u"August"_s,   u"September"_s, u"October"_s, u"November"_s, u"December"_s};
    for (int month = 1; month <= 12; ++month) {
        const QByteArray in = (u", run in "_s + months[month - 1]).toUtf8();
        QTest::newRow("closed once" + in) << u"once"_s << month << closed;
        QTest::newRow("closed again, nothing recorded between" + in) << u"again"_s << month << closed;
        QTest::newRow("closed again, rows recorded between" + in)
            << u"rows"_s << month << (month == 12 ? withTheYearAfter : withTheReceipts);
        QTest::newRow("closed again after the archive of the closed file is restored" + in)
            << u"restored"_s << month << closed;
    }
}

// Every balance of Solde_31_12 after a closing of 2025 run in each month (December 2025, or
// January to November 2026), or after a closing run in December 2025 and another in each month
// of 2026 (December closing 2026): the balance the books hold on that 31 December, the earlier
// opening plus the rows counted. A year closed again keeps its surplus as it keeps its cash box,
// its treasury and its off-budget accounts; so does a closing over a file restored from the
// archive of the closed year.
void TstYearClosing::everyBalanceOnEveryClosing()
{
    QFETCH(QString, state);
    QFETCH(int, month);
    QFETCH(QList<double>, expected);
    Books b;
    yearOfTheWalk(b);
    const QDate last = state == u"once"_s && month == 12 ? QDate(2025, 12, 15) : QDate(2026, month, 15);
    if (state != u"once"_s) {
        const text::TodayOverride december(QDate(2025, 12, 15));
        QVERIFY(accounting::CloseFinancialYear(b.dm(), true));
        QCOMPARE(balances(b), (QList<double>{274.75, 1300, 5479.75, -40, 320, 25}));
        if (state == u"restored"_s)
            copyDatabase(b, u"Ledgora.mdb"_s, u"archived.mdb"_s);
        if (state != u"again"_s)
            recordedAfterTheClosing(b);
        if (state == u"restored"_s)
            copyDatabase(b, u"archived.mdb"_s, u"Ledgora.mdb"_s);
    }
    const text::TodayOverride today(last);
    QVERIFY(accounting::CloseFinancialYear(b.dm(), true));
    QCOMPARE(balances(b), expected);
}

void TstYearClosing::undatedOperationsRefuseTheClosing_data()
{
    QTest::addColumn<BooksSetup>("undated");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QList<double>>("dated"); // ESP, CCT, Recet, HSB 511, 512, 513 once dated
    const auto refused = [](const QStringList& lines) {
        return given(u"closingRefused"_s, given(u"undatedOperations"_s, lines.join(u'\n')));
    };
    const auto amount = [](const QString& a) { return given(u"undatedAmount"_s, a); };
    const auto name = [](const QString& n) { return given(u"undatedName"_s, n); };
    const auto undate = [](Books& b, const QString& table, qint64 row, const QVariant& value = {}) {
        const QString column = table == u"Recette"_s ? u"Date_Quit"_s : u"Date_Cheq"_s;
        b.exec(u"UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?"_s.arg(table, column), {value, row});
    };
    // Beside the year of the walk (closed: ESP 274.75, CCT 1,300.00, surplus 5,479.75, 511 -40.00,
    // 512 320.00, 513 25.00).
    QTest::newRow("a treasury payment without a date") << BooksSetup([=](Books& b) {
        undate(b, u"Dépense"_s,
               b.expense({250, QDate(2025, 12, 2), books::treasury(), u"ف1-ب1"_s, u"9401"_s, u"أمين الخزينة"_s}));
    }) << refused({given(u"undatedExpense"_s, u"9401"_s) + name(u"أمين الخزينة"_s) + amount(u"250.00"_s)})
       << QList<double>{274.75, 1050, 5229.75, -40, 320, 25};
    QTest::newRow("a receipt without a date") << BooksSetup([=](Books& b) {
        undate(b, u"Recette"_s,
               b.revenue({1000, QDate(2025, 3, 2), books::cash(), u"الباب 02"_s, u"Q-7"_s, u"اعانة التسيير"_s}));
    }) << refused({given(u"undatedReceipt"_s, u"Q-7"_s) + name(u"اعانة التسيير"_s) + amount(u"1,000.00"_s)})
       << QList<double>{1274.75, 1300, 6479.75, -40, 320, 25};
    QTest::newRow("dates the file holds that read as empty, without number or name") << BooksSetup([=](Books& b) {
        undate(b, u"Dépense"_s, b.expense({12.5, QDate(2025, 3, 2), books::internal(), u"ف1-ب3"_s}), u"31/02"_s);
        undate(b, u"Recette"_s, b.revenue({7, QDate(2025, 3, 2), books::internal(), u"الباب 02"_s}), u""_s);
    }) << refused({given(u"undatedReceiptWithoutNumber"_s) + amount(u"7.00"_s),
                   given(u"undatedExpenseWithoutNumber"_s) + amount(u"12.50"_s)})
       << QList<double>{274.75, 1300, 5474.25, -40, 320, 25};
    QStringList twelve;
    for (int i = 1; i <= 10; ++i)
        twelve << given(u"undatedReceipt"_s, u"R-%1"_s.arg(i)) + amount(u"%1.00"_s.arg(i));
    twelve << given(u"undatedMore"_s, u"2"_s);
    QTest::newRow("twelve operations without a date") << BooksSetup([=](Books& b) {
        for (int i = 1; i <= 12; ++i)
            undate(b, u"Recette"_s,
                   b.revenue({double(i), QDate(2025, 3, 2), books::cash(), u"الباب 02"_s, u"R-%1"_s.arg(i)}));
    }) << refused(twelve) << QList<double>{352.75, 1300, 5557.75, -40, 320, 25};
}

// An operation without a date (a file from outside, a value read as empty on a restore) belongs
// to no year: the situation counts it on no day, and the closing neither counts it into the new
// year nor deletes it. The closing is refused naming it, nothing changed; once dated in the
// year, the closing counts it once and deletes it with the year's operations.
void TstYearClosing::undatedOperationsRefuseTheClosing()
{
    QFETCH(BooksSetup, undated);
    QFETCH(QString, refusal);
    QFETCH(QList<double>, dated);
    const text::TodayOverride today(QDate(2026, 1, 8));
    Books b;
    yearOfTheWalk(b);
    undated(b);
    b.reopen();
    closingRefused(b, refusal);
    if (QTest::currentTestFailed())
        return;

    // Dated on 31 December, as the correction window dates them.
    b.exec(u"UPDATE \"Recette\" SET \"Date_Quit\" = '2025-12-31 00:00:00' WHERE COALESCE(\"N°_Quit\", '') NOT IN ('Q-1','Q-2')"_s);
    b.exec(u"UPDATE \"Dépense\" SET \"Date_Cheq\" = '2025-12-31 00:00:00' WHERE COALESCE(\"N°_Cheq\", '') NOT LIKE 'C-%'"_s);
    b.reopen();
    QVERIFY(accounting::CloseFinancialYear(b.dm(), true));
    QCOMPARE(balances(b), dated);
    QCOMPARE(b.dump(u"Recette"_s), QStringList());
    QCOMPARE(b.dump(u"Dépense"_s), QStringList());
}
