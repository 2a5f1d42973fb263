// A scripted series of the bursar's cash-desk steps through the real windows: revenues and
// expenses in the situation window (amounts of zero or below typed and pasted, the transfer
// chapter pasted among them), payment orders sent into the expense entry and saved, transfers
// at a situation day moved back and forth, corrections and deletions in the correction window
// (transfer amounts and days among them), and wipes of either side with transfers on file;
// from openings at or above zero, after a year closing of a year with a cash opening and cash
// and treasury movements, and on a file whose treasury an earlier version's closing opened
// below zero. After every step, read from the file: no day of the cash box or of the treasury
// account taken below zero, nor lowered when it stood below zero, no operation of zero or
// below, the two rows of every transfer present and equal.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/Unit18.h"
#include "accounting/Unit19.h"
#include "accounting/Situation.h"
#include "accounting/Unit21.h"
#include "accounting/Unit28.h"
#include "accounting/Unit3.h"
#include "accounting/YearClosing.h"
#include "core/Unit24.h"
#include "core/data/ModeFlags.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Series.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QtTest>
#include <map>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

const QDate kFirstDay(2025, 1, 1);
const int kDays = 90;

struct Account
{
    QString type;  // as operations store it
    QString name;  // as the refusals name it
    QString openingColumn;
};

const Account kCash{books::cash(), u"الصندوق"_s, u"ESP_31_12"_s};
const Account kTreasury{books::treasury(), u"حساب الخزينة"_s, u"CCT_31_12"_s};

class CashSeries
{
public:
    explicit CashSeries(desk::Desk& desk) : d(desk) {}

    QString step();
    QString broken();

private:
    QString revenue();
    QString expense();
    QString paymentOrder();
    QString refusedOperation();
    QString transfer();
    QString correction();
    QString wipe();

    // Balance of each day that holds an operation of the account, in centimes, from the file.
    std::map<QDate, qint64> balances(const Account& a);
    qint64 opening(const Account& a);
    // What the account may give on `day` without a day, then or later, standing below zero
    // (below what it may give: nothing, where a day already stands below zero).
    qint64 free(const Account& a, const QDate& day);
    // Each account's balances at the last check.
    std::map<QDate, qint64> last[2];
    QStringList operations() { return d.books.dump(u"Recette"_s) + d.books.dump(u"Dépense"_s); }
    QDate someDay() { return kFirstDay.addDays(random.bounded(kDays)); }
    QString someAmount(int maxUnits) { return amountText(1 + random.bounded(qint64(maxUnits) * 100)); }
    static QString amountText(qint64 cents)
    {
        return (cents < 0 ? u"-"_s : QString()) + QString::number(qAbs(cents) / 100) + u'.' +
               QString::number(qAbs(cents) % 100).rightJustified(2, u'0');
    }
    const Account& someAccount() { return random.bounded(2) ? kCash : kTreasury; }
    void situationDay(const QDate& day)
    {
        Form18->setDates(day);
        Form18->runActivation();
    }
    // The amount box filled as the bursar fills it: typed, or pasted with Ctrl+V.
    void fillAmount(QLineEdit* box, const QString& amount, bool pasted)
    {
        box->clear();
        box->setFocus();
        if (pasted)
            desk::pasteWithKeys(box, amount);
        else
            desk::type(box, amount);
    }
    // The boxes shown by an action that must be refused with `message`; nothing written.
    void expectRefused(const QStringList& before, const QString& message)
    {
        QCOMPARE(d.boxes.texts(), QStringList{message});
        QCOMPARE(operations(), before);
    }

    desk::Desk& d;
    QRandomGenerator random{20251215};
};

qint64 CashSeries::opening(const Account& a)
{
    db::Statement st(*d.dm().ADOconnection1, u"SELECT \""_s + a.openingColumn + u"\" FROM \"Solde_31_12\" LIMIT 1"_s);
    return st.step() ? st.int64(0) / 100 : 0; // stored in ten-thousandths
}

std::map<QDate, qint64> CashSeries::balances(const Account& a)
{
    db::Statement st(*d.dm().ADOconnection1,
                     u"SELECT day, SUM(cents) FROM ("
                     u"SELECT date(Date_Quit) AS day, CAST(ROUND(Montant * 100) AS INTEGER) AS cents FROM Recette "
                     u"WHERE Type_Op = ?1 UNION ALL "
                     u"SELECT date(Date_Cheq), -CAST(ROUND(Montant * 100) AS INTEGER) FROM \"Dépense\" WHERE Type_Op = ?1"
                     u") GROUP BY day ORDER BY day"_s);
    st.bind(1, a.type);
    std::map<QDate, qint64> out;
    qint64 running = opening(a);
    while (st.step()) {
        running += st.int64(1);
        out[QDate::fromString(st.textValue(0), Qt::ISODate)] = running;
    }
    return out;
}

qint64 CashSeries::free(const Account& a, const QDate& day)
{
    qint64 onDay = opening(a), lowest = std::numeric_limits<qint64>::max();
    for (const auto& [when, balance] : balances(a)) {
        if (when <= day)
            onDay = balance;
        else
            lowest = std::min(lowest, balance);
    }
    return std::min(onDay, lowest);
}

QString CashSeries::broken()
{
    for (const Account* a : {&kCash, &kTreasury}) {
        std::map<QDate, qint64>& before = last[a == &kCash ? 0 : 1];
        const std::map<QDate, qint64> now = balances(*a);
        const qint64 start = opening(*a);
        // The balance a day stood at, at the last check.
        const auto was = [&](const QDate& day) {
            qint64 b = start;
            for (const auto& [when, balance] : before)
                if (when <= day)
                    b = balance;
            return b;
        };
        for (const auto& [day, balance] : now)
            if (balance < 0 && balance < was(day))
                return a->name + u" below zero on "_s + day.toString(Qt::ISODate) + u": "_s + amountText(balance) +
                       u" (was "_s + amountText(was(day)) + u')';
        before = now;
    }
    db::Statement notPositive(*d.dm().ADOconnection1,
                              u"SELECT (SELECT count(*) FROM Recette WHERE Montant <= 0) + "
                              u"(SELECT count(*) FROM \"Dépense\" WHERE Montant <= 0)"_s);
    notPositive.step();
    if (notPositive.int64(0) > 0)
        return u"an operation of zero or below"_s;
    // Each transfer row has one other row: the same number, amount and day, the other account.
    for (const auto& [table, other, date, otherDate] :
         {std::tuple{u"Recette"_s, u"\"Dépense\""_s, u"Date_Quit"_s, u"Date_Cheq"_s},
          std::tuple{u"\"Dépense\""_s, u"Recette"_s, u"Date_Cheq"_s, u"Date_Quit"_s}}) {
        db::Statement halves(*d.dm().ADOconnection1,
                             u"SELECT count(*) FROM "_s + table + u" t WHERE Chapit = ?1 AND (SELECT count(*) FROM "_s +
                                 other + u" o WHERE o.Chapit = ?1 AND o.\"N°_Trf\" = t.\"N°_Trf\" AND o.Montant = "
                                 u"t.Montant AND date(o."_s + otherDate + u") = date(t."_s + date +
                                 u") AND o.Type_Op <> t.Type_Op) <> 1"_s);
        halves.bind(1, books::transfer());
        halves.step();
        if (halves.int64(0) > 0)
            return u"half a transfer in "_s + table;
    }
    return QString();
}

QString CashSeries::step()
{
    d.boxes.clear();
    const int kind = random.bounded(100);
    if (kind < 22)
        return revenue();
    if (kind < 36)
        return expense();
    if (kind < 44)
        return paymentOrder();
    if (kind < 54)
        return refusedOperation();
    if (kind < 72)
        return transfer();
    if (kind < 96)
        return correction();
    return wipe();
}

QString CashSeries::revenue()
{
    const QDate day = someDay();
    const Account& a = someAccount();
    const QString amount = someAmount(3000);
    situationDay(day);
    Form18->BitBtn9->click();
    fillAmount(Form18->Edit1, amount, random.bounded(2));
    desk::pick(Form18->ComboBox1, a.type);
    desk::pick(Form18->ComboBox4, u"الباب 02"_s);
    Form18->BitBtn3->click();
    if (!d.boxes.texts().isEmpty())
        QTest::qFail(qPrintable(d.boxes.texts().join(u'\n')), __FILE__, __LINE__);
    return u"revenue "_s + a.name + u' ' + amount + u" on "_s + day.toString(Qt::ISODate);
}

QString CashSeries::expense()
{
    const QDate day = someDay();
    const Account& a = someAccount();
    const qint64 available = free(a, day);
    // Mostly small payments, now and then all that stays free, or a centime more.
    const int how = random.bounded(10);
    const qint64 cents = how == 0 && available > 0 ? available : how == 1 ? std::max<qint64>(available + 1, 1)
                                                                          : 1 + random.bounded(150000);
    const QString amount = amountText(cents);
    situationDay(day);
    Form18->BitBtn10->click();
    const QStringList before = operations();
    fillAmount(Form18->Edit7, amount, false);
    desk::pick(Form18->ComboBox2, a.type);
    desk::pick(Form18->ComboBox3, u"ف1-ب5"_s);
    Form18->BitBtn1->click();
    if (cents > available) {
        if (d.boxes.texts().size() != 1 || operations() != before)
            QTest::qFail("an expense above what stays free was stored", __FILE__, __LINE__);
    } else if (!d.boxes.texts().isEmpty()) {
        QTest::qFail(qPrintable(u"refused: "_s + d.boxes.texts().join(u'\n')), __FILE__, __LINE__);
    }
    return u"expense "_s + a.name + u' ' + amount + u" on "_s + day.toString(Qt::ISODate) + u" (free "_s +
           amountText(available) + u')';
}

// An order of the payment orders window, sent into the expense entry from the situation
// window's picture button, and saved there.
QString CashSeries::paymentOrder()
{
    const QDate day = someDay();
    const Account& a = someAccount();
    const qint64 available = free(a, day);
    const int how = random.bounded(10);
    const qint64 cents = how == 0 && available > 0 ? available : how == 1 ? std::max<qint64>(available + 1, 1)
                                                                          : 1 + random.bounded(150000);
    const qint64 withheld = random.bounded(3) == 0 ? random.bounded(100) : 0;
    d.books.exec(u"DELETE FROM \"Mondat\""_s);
    d.books.exec(u"INSERT INTO \"Mondat\" (\"N°\",\"Chap\",\"Art\",\"Fourn\",\"Obj\",\"Montant\",\"Montant_R\","
                 u"\"Montant_F\",\"Num_Cheq\",\"Date_Cheq\",\"Op\",\"Tot_doc\") VALUES (7,'ف1-ب5','1','مورد','لوازم',?,?,?,"
                 u"'C-70',?,?,1)"_s,
                 {double(cents + withheld) / 100, double(withheld) / 100, double(cents) / 100,
                  QDateTime(day, QTime(0, 0)), a.type});
    d.dm().Mondat->Close();
    d.dm().Mondat->Open();
    situationDay(day);
    Form18->BitBtn10->click();
    const QStringList before = operations();
    Form18->BitBtn8->click(); // the orders, with their send (modal windows return at once here)
    Form28->BitBtn3->setVisible(true);
    Form28->showModal();
    Form28->activateWindow();
    QTest::qWaitForWindowActive(Form28);
    QCoreApplication::processEvents();
    Form28->BitBtn3->click();
    if (Form28->isVisible() || Form18->Edit7->text().isEmpty())
        QTest::qFail("the order was not sent into the expense entry", __FILE__, __LINE__);
    Form18->BitBtn1->click();
    if (cents > available) {
        if (d.boxes.texts().size() != 1 || operations() != before)
            QTest::qFail("an order above what stays free was paid", __FILE__, __LINE__);
        Form18->BitBtn10->click();
    } else if (!d.boxes.texts().isEmpty() || operations().size() != before.size() + 1) {
        QTest::qFail(qPrintable(u"order refused: "_s + d.boxes.texts().join(u'\n') + u" (sent "_s + Form18->Edit7->text() +
                                u" by "_s + Form18->ComboBox2->currentText() + u')'),
                     __FILE__, __LINE__);
    }
    Form18->Edit10->setText(u"0"_s);
    return u"payment order "_s + a.name + u' ' + amountText(cents) + u" on "_s + day.toString(Qt::ISODate) +
           u" (free "_s + amountText(available) + u')';
}

QString CashSeries::refusedOperation()
{
    const bool revenue = random.bounded(2);
    const bool pasted = random.bounded(2);
    static const QStringList nothing{u"0"_s, u"0.00"_s, u"-777"_s, u"-0.01"_s};
    // An expense now and then takes a right amount and the transfer chapter, pasted through the
    // chapter box's context menu.
    const bool transferChapter = !revenue && random.bounded(3) == 0;
    const QString amount = transferChapter ? u"777"_s : nothing[random.bounded(nothing.size())];
    situationDay(someDay());
    const QStringList before = operations();
    if (revenue) {
        Form18->BitBtn9->click();
        fillAmount(Form18->Edit1, amount, pasted);
        desk::pick(Form18->ComboBox1, someAccount().type);
        desk::pick(Form18->ComboBox4, u"الباب 03"_s);
        Form18->BitBtn3->click();
    } else {
        Form18->BitBtn10->click();
        fillAmount(Form18->Edit7, amount, pasted);
        desk::pick(Form18->ComboBox2, someAccount().type);
        if (transferChapter)
            desk::pasteThroughContextMenu(Form18->ComboBox3->lineEdit(), books::transfer());
        else
            desk::pick(Form18->ComboBox3, u"ف1-ب6"_s);
        Form18->BitBtn1->click();
    }
    expectRefused(before, given(transferChapter ? u"transferMadeInTransfersOnly"_s : u"amountNotPositive"_s));
    return (revenue ? u"revenue "_s : u"expense "_s) + amount + (pasted ? u" pasted"_s : u" typed"_s) +
           (transferChapter ? u" to the transfer chapter"_s : QString());
}

QString CashSeries::transfer()
{
    const QDate day = someDay();
    const bool toTreasury = random.bounded(2);
    const Account& giving = toTreasury ? kCash : kTreasury;
    const qint64 available = free(giving, day);
    const int how = random.bounded(10);
    const qint64 cents = how < 3 && available > 0 ? available
                         : how < 6            ? std::max<qint64>(available + 1, 1)
                                              : 1 + random.bounded(800000);
    const QString amount = amountText(cents);
    situationDay(day);
    Form18->BitBtn2->click();
    Form19->runActivation();
    if (toTreasury) {
        Form19->RadioButton1->click();
        Form3->close();
    } else {
        Form19->RadioButton2->click();
    }
    Form19->Edit1->clear();
    desk::type(Form19->Edit1, amount);
    const QStringList before = operations();
    Form19->BitBtn4->click();
    if (cents > available) {
        if (d.boxes.texts().size() != 1 || operations() != before || !Form19->isVisible())
            QTest::qFail("a transfer above what stays free was recorded", __FILE__, __LINE__);
        Form19->close();
    } else if (Form19->isVisible() || operations().size() != before.size() + 2) {
        QTest::qFail(qPrintable(u"transfer refused: "_s + d.boxes.texts().join(u'\n')), __FILE__, __LINE__);
    }
    Form18->runActivation();
    return u"transfer from "_s + giving.name + u' ' + amount + u" on "_s + day.toString(Qt::ISODate) + u" (free "_s +
           amountText(available) + u')';
}

QString CashSeries::correction()
{
    Form18->RadioButton4->click(); // the modal window returns at once in tests
    Form21->runActivation();
    const bool revenue = random.bounded(2);
    (revenue ? Form21->RadioButton4 : Form21->RadioButton5)->click();
    TForm21::Side& s = revenue ? Form21->revenues : Form21->expenses;
    db::TableObject& t = revenue ? *d.dm().Recette : *d.dm().Depense;
    QString done = revenue ? u"revenue "_s : u"expense "_s;
    if (t.viewCount() == 0) {
        Form21->BitBtn4->click();
        return done + u"none to correct"_s;
    }
    // Transfer rows are picked more often than their share.
    int row = random.bounded(t.viewCount());
    const int chapter = t.FieldByName(u"Chapit"_s)->Index();
    for (int tries = 0; tries < 3 && db::toText(t.valueAt(row, chapter)) != books::transfer(); ++tries)
        row = random.bounded(t.viewCount());
    const bool transferRow = db::toText(t.valueAt(row, chapter)) == books::transfer();
    done += transferRow ? u"transfer row "_s : u"row "_s;
    const QModelIndex index = s.grid->model()->index(row, 1);
    s.grid->scrollTo(index);
    s.grid->setFocus();
    QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.grid->visualRect(index).center());
    const QStringList before = operations();
    const int what = random.bounded(10);
    if (what < 2) {
        d.boxes.yes();
        s.remove->click();
        done += u"deleted"_s;
    } else {
        s.modify->click();
        if (what < 4) {
            const QDate day = someDay();
            s.date->setDate(day);
            done += u"moved to "_s + day.toString(Qt::ISODate);
        } else {
            static const QStringList nothing{u"0"_s, u"-0.01"_s, u"-75"_s};
            const QString amount = what == 4 ? nothing[random.bounded(nothing.size())] : someAmount(what < 8 ? 2000 : 9000);
            s.amount->clear();
            desk::type(s.amount, amount);
            done += u"amount "_s + amount;
        }
        s.save->click();
    }
    if (what == 4)
        expectRefused(before, given(u"amountNotPositive"_s));
    if (!d.boxes.texts().isEmpty())
        done += u" refused"_s;
    Form21->BitBtn4->click();
    Form18->runActivation();
    return done;
}

QString CashSeries::wipe()
{
    // A wipe empties a side on purpose, as at the start of a year: the series wipes the revenues
    // only while the opening balances cover every payment left that is no transfer, so that no
    // day is left below zero by it.
    qint64 paid[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        db::Statement st(*d.dm().ADOconnection1,
                         u"SELECT CAST(ROUND(TOTAL(Montant) * 100) AS INTEGER) FROM \"Dépense\" WHERE Type_Op = ? AND "
                         u"Chapit <> ?"_s);
        st.bindAll({i == 0 ? kCash.type : kTreasury.type, books::transfer()});
        st.step();
        paid[i] = st.int64(0);
    }
    const bool revenues = random.bounded(2) && paid[0] <= opening(kCash) && paid[1] <= opening(kTreasury);
    showDataWipe();
    d.boxes.yes();
    (revenues ? Form24->BitBtn6 : Form24->BitBtn7)->click();
    Form24->close();
    Form18->runActivation();
    // A wipe is no step the day rule judges: the days are taken as it leaves them (the
    // treasury opened below zero may stand below zero where a transfer into it went).
    last[0] = balances(kCash);
    last[1] = balances(kTreasury);
    return revenues ? u"revenues wiped"_s : u"expenses wiped"_s;
}

} // namespace

namespace {

std::unique_ptr<desk::Desk> theDesk;

} // namespace

void TstCashSeries::init()
{
    theDesk = std::make_unique<desk::Desk>();
    Form24 = new TForm24;
    coredata::Modes.reset();
    Form28 = new TForm28;
}

void TstCashSeries::cleanup()
{
    delete Form28;
    Form28 = nullptr;
    coredata::Modes.reset();
    delete Form24;
    Form24 = nullptr;
    desk::checkCapturedDocuments();
    theDesk.reset();
}

void TstCashSeries::cashAndTreasuryHoldOverAScriptedSeries_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("both opened at or above zero") << u"opened"_s;
    QTest::newRow("after a year closing") << u"closed"_s;
    QTest::newRow("a treasury an earlier version opened below zero") << u"earlier"_s;
}

void TstCashSeries::cashAndTreasuryHoldOverAScriptedSeries()
{
    QFETCH(QString, start);
    books::Books& b = theDesk->books;
    if (start == u"closed"_s) {
        // A year with a cash opening, cash and treasury movements and a transfer: the closing
        // opens the new year on the cash box and the treasury of the year's last day.
        b.opening(5000, 24200, 0, 1000);
        b.revenue({26096.07, QDate(2024, 3, 1), books::cash(), u"الباب 02"_s, u"R-1"_s});
        b.expense({26196.07, QDate(2024, 4, 1), books::cash(), u"ف1-ب5"_s, u"C-1"_s});
        b.revenue({95000, QDate(2024, 5, 1), books::treasury(), u"الباب 01-01"_s, u"R-2"_s});
        b.expense({12000, QDate(2024, 6, 1), books::treasury(), u"الباب 511"_s, u"C-2"_s});
        b.revenue({4000, QDate(2024, 7, 1), books::treasury(), books::transfer()});
        b.expense({4000, QDate(2024, 7, 1), books::cash(), books::transfer()});
        accounting::applySituationDateFilter(*theDesk->dm().Recette, *theDesk->dm().Depense, QDate(2024, 12, 31));
        const accounting::Balances end =
            accounting::computeBalances(*theDesk->dm().Recette, *theDesk->dm().Depense, *theDesk->dm().Solde_31_12);
        QVERIFY(accounting::CloseFinancialYear(theDesk->dm(), true));
        QCOMPARE(b.scalar(u"SELECT \"ESP_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), end.cash.raw());
        QCOMPARE(b.scalar(u"SELECT \"CCT_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), end.treasury.raw());
        QCOMPARE(accounting::balanceText(end.cash), u"20100.00"_s);
        QCOMPARE(accounting::balanceText(end.treasury), u"92000.00"_s);
    } else if (start == u"earlier"_s) {
        b.opening(-90596.07, 300); // as an earlier version's closing wrote it
    } else {
        b.opening(200000, 200000);
    }
    CashSeries series(*theDesk);
    QVERIFY(testseries::run(
        400, [&series] { return series.step(); }, [&series] { return series.broken(); }));
}
