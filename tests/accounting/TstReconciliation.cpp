// The reconciliation work table, the ticks against the treasury's statement and the balances of
// the reconciliation window.
#include "TstAccounting.h"

#include "accounting/Reconciliation.h"
#include "accounting/Situation.h"
#include "accounting/YearClosing.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "tests/common/KillAtWrite.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QDate kSituation(2025, 3, 31);

// The books of the worked example below, filtered at the situation date.
//   carried: N° 1 cheque C-100 payment 500; N° 2 receipt Q-7 80; N° 3 ticked (gone)
//   payments: C-200 300 + 200 (one line), C-100 25 (onto carried N° 1),
//             C-300 cleared, a cash payment, a payment after the date: none listed
//   receipts: Q-1 120 twice (two lines), an internal receipt: not listed
// U = payments (300 + 200 + 25) - receipts (240) + carried (500 - 80) = 705
void workedExample(books::Books& b)
{
    b.carried(1, u"C-100"_s, QString(), 500, 0, u"مركز سونلغاز"_s, QDate(2024, 12, 20));
    b.carried(2, QString(), u"Q-7"_s, 0, 80, u"حقوق التسجيل"_s, QDate(2024, 12, 28));
    b.carried(3, u"C-90"_s, QString(), 60, 0, u"اتصالات الجزائر"_s, QDate(2024, 12, 2), true);
    b.expense({300, QDate(2025, 2, 2), books::treasury(), u"ف1-ب2"_s, u"C-200"_s, u"الجزائرية للمياه"_s});
    b.expense({200, QDate(2025, 2, 3), books::treasury(), u"ف1-ب3"_s, u"C-200"_s, u"مركز سونلغاز"_s});
    b.expense({25, QDate(2025, 1, 9), books::treasury(), u"ف1-ب4"_s, u"C-100"_s, u"أمين الخزينة"_s});
    b.expense({45, QDate(2025, 1, 5), books::treasury(), u"ف1-ب4"_s, u"C-300"_s, u"أمين الخزينة"_s, true});
    b.expense({15, QDate(2025, 1, 6), books::cash(), u"ف1-ب5"_s});
    b.expense({999, kSituation.addDays(2), books::treasury(), u"ف1-ب5"_s, u"C-400"_s});
    b.revenue({120, QDate(2025, 1, 15), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s, u"اعانة التسيير"_s});
    b.revenue({120, QDate(2025, 1, 16), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s, u"اعانة التسيير"_s});
    b.revenue({33, QDate(2025, 1, 17), books::internal(), u"الباب 02"_s, u"Q-2"_s});
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
}

// The work table in its order: date, receipt, cheque, payment, receipt amount, N°.
QStringList workLines(TDataModule1& dm)
{
    QStringList out;
    db::TableObject& t = *dm.Depense_T;
    for (t.First(); !t.Eof(); t.Next())
        out << u"%1 %2/%3 D=%4 R=%5 n=%6 %7"_s.arg(
            t.FieldByName(u"Date"_s)->AsString(), t.FieldByName(u"N°_Quit"_s)->AsString(),
            t.FieldByName(u"N°_Cheq"_s)->AsString(), t.FieldByName(u"Montant_D"_s)->AsString(),
            t.FieldByName(u"Montant_R"_s)->AsString(), t.FieldByName(u"N°"_s)->AsString(),
            t.FieldByName(u"Check"_s)->AsBoolean() ? u"x"_s : u"-"_s);
    return out;
}

bool locateItem(TDataModule1& dm, const QString& column, const QString& value)
{
    return dm.Depense_T->Locate(column, value);
}

QList<bool> flags(books::Books& b, const QString& sql)
{
    QList<bool> out;
    db::Statement st(*b.dm().ADOconnection1, sql);
    while (st.step())
        out << (st.int64(0) != 0);
    return out;
}

// The rules in dinars, as the window shows them.
double rebuild(TDataModule1& dm)
{
    return accounting::rebuildReconciliationTable(dm, kSituation).toDouble();
}

QString toggle(TDataModule1& dm, const QString& u)
{
    std::optional<text::Currency> held;
    if (!u.isEmpty())
        held = text::strToCurr(u);
    const std::optional<text::Currency> after = accounting::toggleReconciledItem(dm, held);
    return after ? text::formatCurrency(u"#0.00"_s, *after) : QString();
}

} // namespace

void TstReconciliation::rebuildListsTheUnclearedItems()
{
    books::Books b;
    workedExample(b);
    TDataModule1& dm = b.dm();
    const double u = rebuild(dm);
    QCOMPARE(u, 705.0);
    QCOMPARE(workLines(dm), (QStringList{
                                u"20-12-2024 /C-100 D=525 R=0 n=1 -"_s,
                                u"28-12-2024 Q-7/ D=0 R=80 n=2 -"_s,
                                u"15-01-2025 Q-1/ D=0 R=120 n=0 -"_s,
                                u"16-01-2025 Q-1/ D=0 R=120 n=0 -"_s,
                                u"02-02-2025 /C-200 D=500 R=0 n=0 -"_s,
                            }));
    QCOMPARE(dm.Depense_T->IndexFieldNames(), u"Date"_s);
    // The filters of the situation window are still in force.
    QVERIFY(dm.Depense->Filtered());
    QCOMPARE(dm.Depense->RecordCount(), 5);

    // A second rebuild gives the same table.
    QCOMPARE(rebuild(dm), 705.0);
    QCOMPARE(dm.Depense_T->RecordCount(), 5);
}

void TstReconciliation::tickAndUntick()
{
    books::Books b;
    workedExample(b);
    TDataModule1& dm = b.dm();
    const QString u = accounting::balanceText(text::Currency::fromDouble(rebuild(dm)));
    const QStringList before = b.dump(u"Dépense"_s) + b.dump(u"Recette"_s) + b.dump(u"Etat_Rap_31_12"_s);

    QVERIFY(locateItem(dm, u"N°_Cheq"_s, u"C-200"_s));
    const QString cleared = toggle(dm, u);
    QCOMPARE(cleared, u"205.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-200'"_s),
             (QList<bool>{true, true}));
    QVERIFY(dm.Depense_T->FieldByName(u"Check"_s)->AsBoolean());

    const QString back = toggle(dm, cleared);
    QCOMPARE(back, u"705.00"_s);
    QCOMPARE(b.dump(u"Dépense"_s) + b.dump(u"Recette"_s) + b.dump(u"Etat_Rap_31_12"_s), before);

    // A carried receipt: its row of Etat_Rap_31_12 follows; the next rebuild leaves it out.
    QVERIFY(locateItem(dm, u"N°_Quit"_s, u"Q-7"_s));
    QCOMPARE(toggle(dm, back), u"785.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Check\" FROM \"Etat_Rap_31_12\" ORDER BY \"N°\""_s),
             (QList<bool>{false, true, true}));
    QCOMPARE(rebuild(dm), 785.0);
    QVERIFY(!dm.Depense_T->Locate(u"N°_Quit"_s, u"Q-7"_s));
}

void TstReconciliation::receiptItemTouchesNoPayment()
{
    books::Books b;
    workedExample(b);
    // (A carried receipt has no cheque number either: a payment without one would join its line.)
    b.exec(u"DELETE FROM \"Etat_Rap_31_12\" WHERE \"N°\"=2"_s);
    // Payments without a cheque number, of both account types, and a receipt of the same number
    // but another amount.
    b.expense({12, QDate(2025, 3, 1), books::treasury(), u"ف1-ب9"_s});
    b.expense({13, QDate(2025, 3, 2), books::cash(), u"ف1-ب9"_s});
    b.revenue({130, QDate(2025, 1, 18), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s});
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    const double u = rebuild(dm);
    QCOMPARE(u, 705.0 + 80 + 12 - 130);

    QVERIFY(dm.Depense_T->Locate(u"Montant_R"_s, 120.0));
    QCOMPARE(toggle(dm, accounting::balanceText(text::Currency::fromDouble(u))), u"787.00"_s);
    // The receipt of its line is cleared, not the other Q-1 of 120 nor the one of 130, and no
    // payment moved: the next rebuild lists the other two.
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Recette\" WHERE \"N°_Quit\"='Q-1' ORDER BY \"Date_Quit\""_s),
             (QList<bool>{true, false, false}));
    // (the first payment without a cheque number is a cash payment of the worked example)
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='' ORDER BY rowid"_s),
             (QList<bool>{false, false, false}));

    // A payment item without a cheque number clears the treasury payments without one only.
    QVERIFY(dm.Depense_T->Locate(u"Montant_D"_s, 12.0));
    QCOMPARE(toggle(dm, u"787.00"_s), u"775.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='' ORDER BY rowid"_s),
             (QList<bool>{false, true, false}));
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Recette\" WHERE \"N°_Quit\"='Q-1' ORDER BY \"Date_Quit\""_s),
             (QList<bool>{true, false, false}));
    QCOMPARE(rebuild(dm), 775.0);
}

// A carried payment item takes the year's payments of its cheque into its line: ticking the line
// clears the carried item with them, unticking gives both back, and the next rebuild lists
// neither once ticked. A carried receipt item takes no payment without a cheque number.
void TstReconciliation::carriedLineWithAPaymentOfTheSameCheque()
{
    books::Books b;
    workedExample(b);
    b.expense({12, QDate(2025, 3, 1), books::treasury(), u"ف1-ب9"_s});
    b.reopen();
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    QCOMPARE(rebuild(dm), 717.0);
    QVERIFY(dm.Depense_T->Locate(u"N°_Quit"_s, u"Q-7"_s));
    QCOMPARE(dm.Depense_T->FieldByName(u"Montant_D"_s)->AsFloat(), 0.0);
    QVERIFY(dm.Depense_T->Locate(u"N°_Cheq"_s, u"C-100"_s));
    QCOMPARE(dm.Depense_T->FieldByName(u"Montant_D"_s)->AsFloat(), 525.0);
    QCOMPARE(toggle(dm, u"717.00"_s), u"192.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-100'"_s), QList<bool>{true});
    QCOMPARE(flags(b, u"SELECT \"Check\" FROM \"Etat_Rap_31_12\" WHERE \"N°\"=1"_s), QList<bool>{true});
    QCOMPARE(toggle(dm, u"192.00"_s), u"717.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-100'"_s), QList<bool>{false});
    QCOMPARE(flags(b, u"SELECT \"Check\" FROM \"Etat_Rap_31_12\" WHERE \"N°\"=1"_s), QList<bool>{false});
    QCOMPARE(toggle(dm, u"717.00"_s), u"192.00"_s);
    QCOMPARE(rebuild(dm), 192.0);
    QVERIFY(!dm.Depense_T->Locate(u"N°_Cheq"_s, u"C-100"_s));
}

void TstReconciliation::emptyDifferenceFlipsOnlyTheTick()
{
    books::Books b;
    workedExample(b);
    TDataModule1& dm = b.dm();
    rebuild(dm);
    const QStringList before = b.dump(u"Dépense"_s);
    QVERIFY(dm.Depense_T->Locate(u"N°_Cheq"_s, u"C-200"_s));
    QCOMPARE(toggle(dm, QString()), QString());
    QVERIFY(dm.Depense_T->FieldByName(u"Check"_s)->AsBoolean());
    QCOMPARE(b.dump(u"Dépense"_s), before);
}

void TstReconciliation::updateDatesSurviveARebuild()
{
    books::Books b;
    workedExample(b);
    TDataModule1& dm = b.dm();
    rebuild(dm);
    // The balance-update dates window types a date on a carried item, a payment line and a
    // receipt line.
    const auto setDate = [&](const QString& column, const QVariant& value, const QDate& date) {
        QVERIFY(dm.Depense_T->Locate(column, value));
        dm.Depense_T->Edit();
        dm.Depense_T->FieldByName(u"Date_N"_s)->setAsDateTime(QDateTime(date, QTime(0, 0)));
        dm.Depense_T->Post();
    };
    setDate(u"N°"_s, 1, QDate(2025, 1, 31));
    setDate(u"N°_Cheq"_s, u"C-200"_s, QDate(2025, 2, 28));
    setDate(u"N°_Quit"_s, u"Q-1"_s, QDate(2025, 3, 15));
    rebuild(dm);

    QStringList dates;
    for (dm.Depense_T->First(); !dm.Depense_T->Eof(); dm.Depense_T->Next())
        dates << dm.Depense_T->FieldByName(u"Date_N"_s)->AsString();
    // Both receipt lines Q-1 of 120 are the same item for the update date.
    QCOMPARE(dates, (QStringList{u"31-01-2025"_s, u"30-12-1899"_s, u"15-03-2025"_s, u"15-03-2025"_s,
                                 u"28-02-2025"_s}));
}

void TstReconciliation::windowBalances()
{
    QCOMPARE(accounting::reformatBalance(u"1234.5"_s), u"1234.50"_s);
    QCOMPARE(accounting::treasuryAccountBalance(u"1000.10"_s, u"705.00"_s), u"1705.1"_s);
    QCOMPARE(accounting::reconciliationDifference(u"1705.1"_s, u"1000.10"_s), u"705.00"_s);
    QCOMPARE(accounting::reconciliationDifference(QString(), u"1000.10"_s), u"-1000.10"_s);
    QCOMPARE(accounting::treasuryAccountBalance(u"0.00"_s, u"0.00"_s), u"0"_s);
}

// Killed at each write of a tick, the item's tick and the payments of its cheque are found
// together, ticked or not, whatever write the program died at.
void TstReconciliation::tickIsOneTransaction()
{
    std::unique_ptr<books::Books> b;
    const QString ticks =
        u"SELECT (SELECT group_concat(\"Check\") FROM \"Depense_T\" WHERE \"N°_Cheq\"='C-200') || '/' || "
        u"(SELECT group_concat(\"Notif\") FROM \"Dépense\" WHERE \"N°_Cheq\"='C-200' ORDER BY rowid)"_s;
    const int runs = killatwrite::atEveryWrite(
        [&] {
            b.reset();
            b = std::make_unique<books::Books>();
            workedExample(*b);
            rebuild(b->dm());
            QVERIFY(locateItem(b->dm(), u"N°_Cheq"_s, u"C-200"_s));
        },
        [&] { toggle(b->dm(), u"705.00"_s); },
        [&](int, const killatwrite::Outcome& out) {
            // What the next start finds.
            db::Connection next;
            next.open(b->dm().ADOconnection1->path(), b->dm().settings().databaseKeys().current);
            QCOMPARE(next.integrityCheck(), u"ok"_s);
            db::Statement st(next, ticks);
            QVERIFY(st.step());
            QCOMPARE(st.textValue(0), out.end == killatwrite::End::Finished ? u"1/1,1"_s : u"0/0,0"_s);
        });
    QVERIFY(runs > 2);
}

// A payee name far longer than the work table's column (planted outside the program) is cut to
// the column's size in the work table; the line can be ticked and the operation keeps its name.
void TstReconciliation::overLongNamesFitTheWorkTable()
{
    books::Books b;
    workedExample(b);
    const QString longName = QString(100000, u'ب');
    b.exec(u"UPDATE \"Dépense\" SET \"Nom\"=? WHERE \"N°_Cheq\"='C-200'"_s, {longName});
    b.exec(u"UPDATE \"Recette\" SET \"N°_Quit\"=? WHERE \"N°_Quit\"='Q-1'"_s, {QString(60, u'7')});
    b.reopen();
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    QCOMPARE(rebuild(dm), 705.0);
    QVERIFY(locateItem(dm, u"N°_Cheq"_s, u"C-200"_s));
    QCOMPARE(dm.Depense_T->FieldByName(u"Nom"_s)->AsString(), longName.left(255));
    QCOMPARE(b.scalar(u"SELECT max(length(\"Nom\")) FROM \"Depense_T\""_s).toInt(), 255);
    QCOMPARE(b.scalar(u"SELECT max(length(\"N°_Quit\")) FROM \"Depense_T\""_s).toInt(), 40);
    QCOMPARE(toggle(dm, u"705.00"_s), u"205.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-200'"_s),
             (QList<bool>{true, true}));
    QCOMPARE(b.scalar(u"SELECT max(length(\"Nom\")) FROM \"Dépense\""_s).toInt(), 100000);
    // A second rebuild of the same items writes nothing new.
    QCOMPARE(rebuild(dm), 205.0);
}

// A tick reaches every operation of its item dated up to the situation date, whatever a window
// left its table showing; an operation after that date stays as it is.
void TstReconciliation::ticksReachEveryOperationUpToTheSituationDate()
{
    books::Books b;
    workedExample(b);
    b.expense({70, kSituation.addDays(3), books::treasury(), u"ف1-ب2"_s, u"C-200"_s});
    b.reopen();
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    QCOMPARE(rebuild(dm), 705.0);
    // Another window's search left the payments showing one cheque only.
    dm.Depense->setFilter(db::FilterBuilder().where(u"N°_Cheq"_s, u"="_s, u"C-1"_s).text());
    dm.Depense->setFiltered(true);
    QVERIFY(locateItem(dm, u"N°_Cheq"_s, u"C-200"_s));
    QCOMPARE(toggle(dm, u"705.00"_s), u"205.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-200' ORDER BY Date_Cheq"_s),
             (QList<bool>{true, true, false}));
    QCOMPARE(toggle(dm, u"205.00"_s), u"705.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-200' ORDER BY Date_Cheq"_s),
             (QList<bool>{false, false, false}));
}

void TstReconciliation::amountsInDinarsAndCentimes_data()
{
    QTest::addColumn<QList<double>>("payments"); // treasury payments, cheque C-1
    QTest::addColumn<QList<double>>("receipts"); // treasury receipts, receipt Q-1
    QTest::addColumn<qint64>("uncleared");       // U, in ten-thousandths
    QTest::addColumn<qint64>("afterPayments");   // U once the cheque's line is ticked
    QTest::newRow("0.1 + 0.2 - 0.3") << QList<double>{0.1, 0.2} << QList<double>{0.3} << qint64(0) << qint64(-3000);
    QTest::newRow("0.7 + 0.1 - 0.8") << QList<double>{0.7, 0.1} << QList<double>{0.8} << qint64(0) << qint64(-8000);
    QTest::newRow("a billion and centimes") << QList<double>{1e9 + 0.1, 0.2} << QList<double>{}
                                            << qint64(10000000003000) << qint64(0);
    QTest::newRow("many centimes") << QList<double>(10, 0.1) << QList<double>{1.0} << qint64(0) << qint64(-10000);
}

// U and the ticks add up in dinars and centimes, where doubles leave a hair; U comes back
// exactly after a tick and its untick.
void TstReconciliation::amountsInDinarsAndCentimes()
{
    QFETCH(QList<double>, payments);
    QFETCH(QList<double>, receipts);
    QFETCH(qint64, uncleared);
    QFETCH(qint64, afterPayments);
    books::Books b;
    for (const double p : payments)
        b.expense({p, QDate(2025, 2, 2), books::treasury(), u"ف1-ب2"_s, u"C-1"_s});
    for (const double r : receipts)
        b.revenue({r, QDate(2025, 2, 3), books::treasury(), u"الباب 02"_s, u"Q-1"_s});
    b.reopen();
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    const text::Currency u = accounting::rebuildReconciliationTable(dm, kSituation);
    QCOMPARE(u.raw(), uncleared);
    QVERIFY(locateItem(dm, u"N°_Cheq"_s, u"C-1"_s));
    const std::optional<text::Currency> cleared = accounting::toggleReconciledItem(dm, u);
    QVERIFY(cleared);
    QCOMPARE(cleared->raw(), afterPayments);
    const std::optional<text::Currency> back = accounting::toggleReconciledItem(dm, cleared);
    QVERIFY(back);
    QCOMPARE(back->raw(), uncleared);
}

// A receipt item clears the receipts of its number whose amount is its own to the centime and
// below: one that differs at the fourth decimal is another receipt.
void TstReconciliation::receiptAmountsToTheFourthDecimal()
{
    books::Books b;
    b.revenue({120, QDate(2025, 1, 15), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s});
    b.revenue({120.0001, QDate(2025, 1, 16), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s});
    b.revenue({0.3, QDate(2025, 1, 17), books::treasury(), u"الباب 01-01"_s, u"Q-2"_s});
    b.reopen();
    b.exec(u"UPDATE Recette SET Montant = 0.1 + 0.2 WHERE \"N°_Quit\" = 'Q-2'"_s); // as a sum left it
    b.reopen();
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    QCOMPARE(accounting::rebuildReconciliationTable(dm, kSituation).raw(), -(1200000 + 1200001 + 3000));
    QVERIFY(dm.Depense_T->Locate(u"Montant_R"_s, 120.0));
    QCOMPARE(toggle(dm, u"-240.30"_s), u"-120.30"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Recette\" WHERE \"N°_Quit\"='Q-1' ORDER BY Date_Quit"_s),
             (QList<bool>{true, false}));
    QVERIFY(dm.Depense_T->Locate(u"N°_Quit"_s, u"Q-2"_s));
    QCOMPARE(dm.Depense_T->FieldByName(u"Montant_R"_s)->AsCurrency().raw(), 3000);
    toggle(dm, u"-120.30"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Recette\" WHERE \"N°_Quit\"='Q-2'"_s), QList<bool>{true});
}

// An operation without a date (a file from outside, a value read as empty) counts on no day: the
// situation's filter leaves it out, and so do the balances read from the file, the
// reconciliation's lines and U, and the year's end; once dated, every one of them counts it.
void TstReconciliation::undatedOperationsCountOnNoDay()
{
    books::Books b;
    workedExample(b);
    b.exec(u"UPDATE \"Dépense\" SET \"Date_Cheq\" = NULL WHERE \"N°_Cheq\" = 'C-200'"_s);
    b.exec(u"UPDATE \"Recette\" SET \"Date_Quit\" = NULL WHERE rowid = (SELECT MIN(rowid) FROM \"Recette\")"_s);
    b.reopen();
    TDataModule1& dm = b.dm();
    db::Connection& conn = *dm.ADOconnection1;
    b.opening(10000, 0);
    const auto counted = [&](const QDate& day) {
        accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, day);
        const accounting::Balances shown = accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12);
        const accounting::TreasuryAt read = accounting::treasuryAt(conn, day);
        const accounting::YearEnd end = accounting::yearEnd(conn, day);
        return QStringList{accounting::balanceText(shown.treasury), accounting::balanceText(read.book),
                           accounting::balanceText(end.treasury),
                           accounting::balanceText(accounting::rebuildReconciliationTable(dm, day)),
                           QString::number(dm.Depense_T->RecordCount())};
    };
    // 10,000 - 25 (C-100) - 45 (C-300, cleared) + 120 (the second Q-1); U = 25 - 120 + 420.
    QCOMPARE(counted(kSituation), (QStringList{u"10050.00"_s, u"10050.00"_s, u"10050.00"_s, u"325.00"_s, u"3"_s}));
    QCOMPARE(counted(QDate(9999, 12, 31)),
             (QStringList{u"9051.00"_s, u"9051.00"_s, u"9051.00"_s, u"1324.00"_s, u"4"_s}));
    b.exec(u"UPDATE \"Dépense\" SET \"Date_Cheq\" = '2025-02-02 00:00:00' WHERE \"Date_Cheq\" IS NULL"_s);
    b.exec(u"UPDATE \"Recette\" SET \"Date_Quit\" = '2025-01-15 00:00:00' WHERE \"Date_Quit\" IS NULL"_s);
    b.reopen();
    QCOMPARE(counted(kSituation), (QStringList{u"9670.00"_s, u"9670.00"_s, u"9670.00"_s, u"705.00"_s, u"5"_s}));
}

namespace {

// The window's figures as text: B, U, whether the lines were written anew.
QString figures(const accounting::ReconciliationFigures& f)
{
    return text::formatCurrency(u"#0.00"_s, f.book) + u' ' + text::formatCurrency(u"#0.00"_s, f.uncleared) +
           (f.rewritten ? u" rewritten"_s : u" kept"_s);
}

} // namespace

// The reconciliation window counts afresh from the file whatever was recorded beside it: the
// book balance, U and the lines. While nothing changed the lines stay as they are, ticks
// included; a change beside writes them anew with the lines ticked since kept ticked, each
// untick still giving back what its tick marked, and the lines that still stand for the same
// rows known again.
void TstReconciliation::countedAfreshAfterWhatWasRecordedBeside()
{
    books::Books b;
    b.opening(10000, 0);
    workedExample(b);
    TDataModule1& dm = b.dm();
    db::TableObject& work = *dm.Depense_T;
    // B = 10,000 - 300 - 200 - 25 - 45 + 240 = 9,670.
    QCOMPARE(rebuild(dm), 705.0);
    QCOMPARE(figures(accounting::refreshReconciliation(dm, kSituation)), u"9670.00 705.00 kept"_s);

    QVERIFY(locateItem(dm, u"N°_Cheq"_s, u"C-200"_s));
    QCOMPARE(toggle(dm, u"705.00"_s), u"205.00"_s);
    const qint64 ticked = work.currentKey();
    QCOMPARE(figures(accounting::refreshReconciliation(dm, kSituation)), u"9670.00 205.00 kept"_s);
    QVERIFY(locateItem(dm, u"N°_Quit"_s, u"Q-7"_s));
    const qint64 carried = work.currentKey();

    // Beside the window: a payment of 2,500.00 under a new cheque, one of 10.00 under C-100.
    b.expense({2500, QDate(2025, 3, 30), books::treasury(), u"ف1-ب1"_s, u"9401"_s, u"أمين الخزينة"_s});
    b.expense({10, QDate(2025, 3, 30), books::treasury(), u"ف1-ب1"_s, u"C-100"_s});
    const accounting::ReconciliationFigures f = accounting::refreshReconciliation(dm, kSituation);
    QCOMPARE(figures(f), u"7160.00 2715.00 rewritten"_s);
    QCOMPARE(workLines(dm), (QStringList{
                                u"20-12-2024 /C-100 D=535 R=0 n=1 -"_s,
                                u"28-12-2024 Q-7/ D=0 R=80 n=2 -"_s,
                                u"15-01-2025 Q-1/ D=0 R=120 n=0 -"_s,
                                u"16-01-2025 Q-1/ D=0 R=120 n=0 -"_s,
                                u"02-02-2025 /C-200 D=500 R=0 n=0 x"_s,
                                u"30-03-2025 /9401 D=2500 R=0 n=0 -"_s,
                            }));
    // The carried receipt and the ticked line are the same lines under new keys; the carried
    // payment, its amount changed, is another.
    QVERIFY(f.keptLines.contains(carried) && f.keptLines.contains(ticked));
    QCOMPARE(f.keptLines.size(), 4);
    QCOMPARE(figures(accounting::refreshReconciliation(dm, kSituation)), u"7160.00 2715.00 kept"_s);

    // The ticked line unticked gives back its two payments.
    QVERIFY(work.gotoKey(f.keptLines.value(ticked)));
    QCOMPARE(toggle(dm, u"2715.00"_s), u"3215.00"_s);
    QCOMPARE(flags(b, u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-200'"_s), (QList<bool>{false, false}));
    QCOMPARE(figures(accounting::refreshReconciliation(dm, kSituation)), u"7160.00 3215.00 kept"_s);

    // Ticked again, then one of its payments uncleared beside (the correction window's box):
    // the ticked line is dropped and the payment listed alone.
    QCOMPARE(toggle(dm, u"3215.00"_s), u"2715.00"_s);
    b.exec(u"UPDATE \"Dépense\" SET \"Notif\" = 0 WHERE rowid = (SELECT MIN(rowid) FROM \"Dépense\" WHERE "
           "\"N°_Cheq\"='C-200')"_s);
    QCOMPARE(figures(accounting::refreshReconciliation(dm, kSituation)), u"7160.00 3015.00 rewritten"_s);
    QCOMPARE(work.RecordCount(), 6);
    QVERIFY(locateItem(dm, u"N°_Cheq"_s, u"C-200"_s));
    QCOMPARE(work.FieldByName(u"Montant_D"_s)->AsCurrency(), text::Currency::fromUnits(300));
    QVERIFY(!work.FieldByName(u"Check"_s)->AsBoolean());
}
