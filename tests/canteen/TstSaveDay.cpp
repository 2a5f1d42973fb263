// The save of the canteen day over a fixture month book: one table of scenarios on the plan,
// then the writes themselves (one transaction, Efective inserted then updated, the cancel).
#include "CanteenFixture.h"
#include "TstCanteen.h"

#include "stock/CanteenSave.h"

#include "tests/common/KillAtWrite.h"

#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace {

// Every fixture row is dated on this day and ticks day 12, so the postings, the Efective rows and
// the ticks checked below all refer to the same day.
const QDate kDay(2025, 3, 12); // day column 12

// Turns a plain number into a Currency the same way for inputs and expected values, so the tables
// can write prices as numbers and still compare exactly.
text::Currency dzd(double x)
{
    return text::Currency::fromDouble(x);
}

// Builds a day-list row for a staff member on kDay in month 3. The `ate` flag sets both the lunch
// flag and the tick for day 12, so passing false gives someone listed at the table without a meal.
DayRow member(qint64 num, const QString& name, double price, bool ate = true)
{
    DayRow r;
    r.num = num;
    r.date = kDay;
    r.mois = 3;
    r.name = name;
    r.fonction = u"أستاذ"_s;
    r.montant = dzd(price);
    r.lunch = ate;
    r.setDay(12, ate);
    return r;
}

// Builds a guest-class row with no person number, named by the class caption, always eating lunch
// on day 12 at the given tariff.
DayRow guest(int k, double tariff)
{
    DayRow r;
    r.date = kDay;
    r.mois = 3;
    r.name = classCaption(k);
    r.montant = dzd(tariff);
    r.lunch = true;
    r.setDay(12, true);
    return r;
}

// Builds a month-book row whose month comes from its date. Days are 1-based and stored at index d
// - 1, so {3, 4} ticks indexes 2 and 3; a day outside 1..31 would index out of range.
MonthBookRow book(qint64 key, qint64 num, const QString& name, const QDate& date, double price, double owed,
                  std::initializer_list<int> days)
{
    MonthBookRow r;
    r.key = key;
    r.num = num;
    r.name = name;
    r.date = date;
    r.montant = dzd(price);
    r.montantG = dzd(owed);
    r.mois = date.month();
    for (int d : days)
        r.days[size_t(d - 1)] = true;
    return r;
}

// Gives the least a save needs: the day, a consumption of 1000 and one amount per guest class in
// caption order 8, 9, 10. Every other field keeps its default.
SaveFigures figures(std::array<double, 3> guests = {0, 0, 0})
{
    SaveFigures f;
    f.day = kDay;
    f.consumption = dzd(1000);
    f.guestAmounts = guests;
    return f;
}

// Joins the ticked days in ascending order, so days {12, 3} print as "3,12" and a row with no
// ticks prints an empty list.
QString ticks(const MonthBookRow& r)
{
    QStringList d;
    for (int i = 1; i <= 31; ++i)
        if (r.days[size_t(i - 1)])
            d << QString::number(i);
    return d.join(u',');
}

// "num name date montant owed ticks" of every row, Date order.
QStringList shown(const std::vector<MonthBookRow>& rows)
{
    QStringList out;
    // Puts each whole row on one line, so a scenario can compare the plan's entire month book with
    // one list of strings.
    for (const MonthBookRow& r : rows)
        out << QString::number(r.num) + u' ' + r.name + u' ' + r.date.toString(u"dd-MM-yyyy"_s) + u' ' +
                   text::currToStr(r.montant) + u' ' + text::currToStr(r.montantG) + u" ["_s + ticks(r) +
                   u']';
    return out;
}

// One planning case: the inputs passed to planSave and the month book expected back. `posted`
// defaults to empty, so most entries only give six fields.
struct Scenario
{
    const char* name;
    std::vector<MonthBookRow> monthBook;
    std::vector<EfectiveRow> efective;
    std::vector<DayRow> dayList;
    std::array<double, 3> guests;
    QStringList expected;
    std::vector<Posting> posted = {}; // the day's earlier save, and others of the month
};

// The saved days of a scenario: its postings, and the guests of its Efective rows.
SavedDays savedDays(const Scenario& s)
{
    // Indexes 7, 8 and 9 hold the last three of the ten head counts, the ones for the classes
    // captioned 8, 9 and 10. Two Efective rows with the same date would leave only the later row's
    // counts.
    std::map<QDate, std::array<qint64, 3>> guests;
    for (const EfectiveRow& e : s.efective)
        guests[e.date] = {e.headCounts[7], e.headCounts[8], e.headCounts[9]};
    return SavedDays(s.posted, guests);
}

// What an earlier save of the day posted for a person.
Posting posting(qint64 num, const QString& name, double price, double added, bool ticked,
                bool flatRate = false)
{
    // The flat-rate flag is stored in `check`, the same field that marks flat-rate rows in the day
    // list and the month book.
    Posting p;
    p.day = kDay;
    p.num = num;
    p.name = name;
    p.montant = dzd(price);
    p.added = dzd(added);
    p.ticked = ticked;
    p.check = flatRate;
    return p;
}

} // namespace

// Each entry is planned in memory, with no database. In "a later day adds at the day's price", the
// row owes 100 for days 3 and 4, and day 12 at 60 makes it 160 while the row price stays 50. In
// "the same day again replaces it", day 12 is already ticked, so 150 stays 150.
void TstSaveDay::scenarios()
{
    const QString ali = u"بن علي أحمد"_s, omar = u"سعيدي عمر"_s;
    const QString sector = classCaption(8), outside = classCaption(9), others = classCaption(10);
    // Stored Efective row for kDay, holding 5, 2 and 1 guests in the three guest classes.
    // Scenarios that pass it have a day that was saved before.
    EfectiveRow stored;
    stored.key = 1;
    stored.date = kDay;
    stored.headCounts = {0, 0, 0, 0, 0, 0, 0, 5, 2, 1};
    DayRow flatToday = member(4, omar, 300, false);
    flatToday.check = true;
    // Flat-rate book row dated the 3rd, with no ticks; scenarios reuse it with or without postings
    // that hold it.
    MonthBookRow flatBook3And12 = book(1, 4, omar, QDate(2025, 3, 3), 300, 600, {});
    flatBook3And12.check = true;
    // Efective row for the day before, with 3 guests of the first guest class and no postings. In
    // the guest scenario the sector row becomes 3 × 40 for day 11 plus 240 for today, so 360.
    EfectiveRow day11;
    day11.key = 2;
    day11.date = kDay.addDays(-1);
    day11.headCounts = {0, 0, 0, 0, 0, 0, 0, 3, 0, 0};
    // Flat-rate posting on another day of the month; in "held by another day stays" it keeps the
    // row even though today's posting no longer has the person.
    Posting flatOn3 = posting(4, omar, 300, 300, false, true);
    flatOn3.day = QDate(2025, 3, 3);

    // The expected strings are worked out by hand. Guests with no stored day count one guest, so
    // the sector row in "no longer on file" is 40 + 160 = 200 and the others row is 80 + 0. Rows
    // match on number, not name; a row from the year before is left as it is. The flat-rate charge
    // of 9000 is 30 times its 300 price.
    const Scenario table[] = {
        {"first posting", {}, {}, {member(1, ali, 50)}, {}, {u"1 بن علي أحمد 12-03-2025 50 50 [12]"_s}},
        {"a later day adds at the day's price",
         {book(1, 1, ali, QDate(2025, 3, 3), 50, 100, {3, 4})},
         {},
         {member(1, ali, 60)},
         {},
         {u"1 بن علي أحمد 03-03-2025 50 160 [3,4,12]"_s}},
        {"a person taken off between two saves loses the day",
         {book(1, 1, ali, QDate(2025, 3, 3), 50, 150, {3, 4, 12})},
         {},
         {},
         {},
         {u"1 بن علي أحمد 03-03-2025 50 100 [3,4]"_s}},
        {"the same day again replaces it",
         {book(1, 1, ali, QDate(2025, 3, 3), 50, 150, {3, 4, 12})},
         {},
         {member(1, ali, 50)},
         {},
         {u"1 بن علي أحمد 03-03-2025 50 150 [3,4,12]"_s}},
        {"guests: the day at the window's amount, a day without postings by its stored head count",
         {book(1, 0, sector, QDate(2025, 3, 11), 40, 280, {11, 12}),
          book(2, 0, outside, QDate(2025, 3, 12), 70, 140, {12}),
          book(3, 0, others, QDate(2025, 3, 1), 80, 400, {1, 12})},
         {stored, day11},
         {guest(8, 40), guest(9, 70), guest(10, 80)},
         {240, 70, 0},
         {u"0 أخـــــــــــــــــــــــــــرون 01-03-2025 80 80 [1,12]"_s,
          u"0 ضيـــوف القطاع 11-03-2025 40 360 [11,12]"_s, u"0 ضيـــوف خارج القطاع 12-03-2025 70 70 [12]"_s}},
        {"a guest day no longer on file counts one guest",
         {book(1, 0, sector, QDate(2025, 3, 11), 40, 280, {11, 12})},
         {},
         {guest(8, 40)},
         {160, 0, 0},
         {u"0 ضيـــوف القطاع 11-03-2025 40 200 [11,12]"_s}},
        {"two employees with one name keep their own rows",
         {book(1, 2, ali, QDate(2025, 3, 2), 45, 45, {2})},
         {},
         {member(1, ali, 50), member(2, ali, 45)},
         {},
         {u"2 بن علي أحمد 02-03-2025 45 90 [2,12]"_s, u"1 بن علي أحمد 12-03-2025 50 50 [12]"_s}},
        {"the same month a year earlier is left alone",
         {book(1, 1, ali, QDate(2024, 3, 5), 40, 500, {5, 12})},
         {},
         {member(1, ali, 50)},
         {},
         {u"1 بن علي أحمد 05-03-2024 40 500 [5,12]"_s, u"1 بن علي أحمد 12-03-2025 50 50 [12]"_s}},
        {"a row priced 0 makes no month-book row", {}, {}, {member(3, omar, 0, false)}, {}, {}},
        {"a row priced 0 still unticks an existing row",
         {book(1, 3, omar, QDate(2025, 3, 3), 50, 150, {3, 12})},
         {},
         {member(3, omar, 0, false)},
         {},
         {u"3 سعيدي عمر 03-03-2025 50 50 [3]"_s}},
        {"a charge written otherwise is brought back to the rule",
         {book(1, 3, omar, QDate(2025, 3, 3), 50, -40, {3, 12})},
         {},
         {},
         {},
         {u"3 سعيدي عمر 03-03-2025 50 50 [3]"_s}},
        {"a flat-rate subscriber owes the month's flat rate, saved once or again",
         {flatBook3And12},
         {stored},
         {flatToday},
         {},
         {u"4 سعيدي عمر 03-03-2025 300 9000 []"_s},
         {posting(4, omar, 300, 300, false, true)}},
        {"a flat-rate row goes with the last day that had the person at the flat rate",
         {flatBook3And12, book(2, 1, ali, QDate(2025, 3, 3), 50, 50, {3})},
         {stored},
         {},
         {},
         {u"1 بن علي أحمد 03-03-2025 50 50 [3]"_s},
         {posting(4, omar, 300, 300, false, true)}},
        {"a flat-rate row held by another day stays",
         {flatBook3And12},
         {stored},
         {},
         {},
         {u"4 سعيدي عمر 03-03-2025 300 9000 []"_s},
         {posting(4, omar, 300, 300, false, true), flatOn3}},
        {"guests out by what they were posted",
         {book(1, 0, sector, QDate(2025, 3, 11), 40, 280, {11, 12})},
         {stored},
         {guest(8, 40)},
         {160, 0, 0},
         {u"0 ضيـــوف القطاع 11-03-2025 40 200 [11,12]"_s},
         {posting(0, sector, 40, 120, true)}},
        {"only what was posted is taken out",
         {book(1, 1, ali, QDate(2025, 3, 3), 50, 100, {3, 12}),
          book(2, 3, omar, QDate(2025, 3, 5), 50, 100, {5, 12})},
         {stored},
         {},
         {},
         {u"1 بن علي أحمد 03-03-2025 50 100 [3,12]"_s, u"3 سعيدي عمر 05-03-2025 50 50 [5]"_s},
         {posting(3, omar, 50, 50, true)}},
        {"a member whose meals were all taken off pays nothing for the day",
         {book(1, 3, omar, QDate(2025, 3, 3), 50, 100, {3, 12})},
         {stored},
         {member(3, omar, 50, false)},
         {},
         {u"3 سعيدي عمر 03-03-2025 50 50 [3]"_s},
         {posting(3, omar, 50, 50, true)}},
        {"a member at the table without a meal makes no month-book row",
         {},
         {},
         {member(1, ali, 50, false)},
         {},
         {}},
        {"a posting whose row has gone takes nothing out",
         {},
         {stored},
         {member(1, ali, 50)},
         {},
         {u"1 بن علي أحمد 12-03-2025 50 50 [12]"_s},
         {posting(1, ali, 50, 50, true)}},
    };
    for (const Scenario& s : table) {
        // The guest amounts go into the figures and the stored Efective rows go into savedDays, so
        // the same scenario drives both how today is charged and how earlier days are valued.
        const SavePlan plan = planSave(figures(s.guests), s.dayList, s.monthBook, s.efective, savedDays(s));
        // On failure, the message gives the scenario name and the rows actually planned, joined by
        // " | ".
        QVERIFY2(shown(plan.monthBook) == s.expected,
                 qPrintable(QString::fromUtf8(s.name) + u": "_s + shown(plan.monthBook).join(u" | "_s)));
    }

    // A flat-rate row is dated the day and added for each day saved (its day stays unticked).
    DayRow flat = member(4, omar, 300, false);
    // The day row is dated the 3rd while the save is for the 12th. With an existing book row the
    // row keeps its own date; with none, the new row takes the saved day instead of the row's
    // date.
    flat.check = true;
    flat.date = QDate(2025, 3, 3);
    MonthBookRow flatBook = book(1, 4, omar, QDate(2025, 3, 3), 300, 300, {});
    flatBook.check = true;
    const SavePlan later = planSave(figures(), {flat}, {flatBook}, {});
    QCOMPARE(shown(later.monthBook), QStringList{u"4 سعيدي عمر 03-03-2025 300 9000 []"_s});
    const SavePlan first = planSave(figures(), {flat}, {}, {});
    QCOMPARE(shown(first.monthBook), QStringList{u"4 سعيدي عمر 12-03-2025 300 9000 []"_s});
    QVERIFY(first.monthBook.front().check);
    // What it posted, for the day's next save.
    QCOMPARE(first.postings.size(), size_t(1));
    const Posting& p = first.postings.front();
    QVERIFY(p.day == kDay && p.num == 4 && p.check && !p.ticked);
    QCOMPARE(p.added, dzd(300));
    // With no Efective row for the day, the plan has no key, so the save inserts a row; with the
    // stored row, the key 1 is returned so that row is updated.
    QVERIFY(!first.efectiveKey);
    QCOMPARE(planSave(figures(), {}, {}, {stored}).efectiveKey, std::optional<qint64>(1));
}

namespace {

void putDayList(cx::Program& p, const std::vector<DayRow>& rows)
{
    // Clears table_com before writing the rows, so each save reads exactly the given list and
    // nothing left over from an earlier call.
    p.exec(u"DELETE FROM table_com"_s);
    for (const DayRow& r : rows)
        insertDayRow(p.conn(), r);
}

SaveFigures dayFigures(qint64 sectorGuests)
{
    // Describes a day with three members in the class at index 4 and n guests of the first guest
    // class at 40 each. With n = 3 this gives 120 in guest amounts, a credit of 150 + 120 = 270
    // and 6 fed, the figures checked against Efective below.
    SaveFigures f = figures({double(sectorGuests) * 40, 0, 0});
    f.totalFed = 3 + sectorGuests;
    f.credit = dzd(150 + 40 * double(sectorGuests));
    f.lunches = 3 + sectorGuests;
    f.totals[4] = 3;
    f.totals[7] = sectorGuests;
    f.flatTariffs = {text::Currency::fromUnits(300), text::Currency::fromUnits(200)};
    return f;
}

} // namespace

void TstSaveDay::efectiveRowInsertedThenUpdated()
{
    // Employee 1 eats lunch; employee 2 carries the forfitaire_int mark, which is what puts him
    // back on the next day's list at the flat tariff.
    cx::Program p;
    p.addEmployee(1, u"بن علي"_s, u"أحمد"_s, 12, {{u"check1"_s, 1}, {u"Déjener"_s, 1}});
    p.addEmployee(2, u"سعيدي"_s, u"عمر"_s, 12, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    const std::vector<DayRow> list = {member(1, u"بن علي أحمد"_s, 50), guest(8, 40)};
    DayRow flat = member(2, u"سعيدي عمر"_s, 300, false);
    flat.check = true;
    // Dated the 11th, so the test also shows the next-day list dates the subscriber on kDay rather
    // than keeping this date.
    flat.date = QDate(2025, 3, 11);

    putDayList(p, {list[0], list[1], flat});
    saveDay(p.conn(), dayFigures(2));
    // The same day again with one more guest.
    putDayList(p, {list[0], list[1]});
    // The second save carries dayFigures(3), so every Efective figure checked below comes from it:
    // 6 fed, 270 credit, 3 in each of the two classes.
    saveDay(p.conn(), dayFigures(3));

    db::TableReader e(p.conn(), u"Efective"_s);
    // Exactly one Efective row must exist after both saves, dated the day at midnight.
    QVERIFY(e.next());
    QCOMPARE(db::toDateTime(e.value(u"Date"_s)), QDateTime(kDay, QTime(0, 0)));
    QCOMPARE(db::toInteger(e.value(u"Nbr_elev"_s)), qint64(6));
    QCOMPARE(db::toCurrency(e.value(u"Montant_ouv"_s)), dzd(270));
    QCOMPARE(db::toCurrency(e.value(u"Montant_cons"_s)), dzd(1000));
    QCOMPARE(db::toInteger(e.value(u"Déjener"_s)), qint64(6));
    QCOMPARE(db::toInteger(e.value(u"maitre"_s)), qint64(3));
    QCOMPARE(db::toInteger(e.value(u"invit_educ"_s)), qint64(3));
    QCOMPARE(db::toBoolean(e.value(u"Check"_s)), false);
    QVERIFY(!e.next()); // updated, not added

    // The month book: the member once, the guests at 3 x 40; the flat-rate row, posted by the
    // first save alone and gone from the second list, goes.
    QCOMPARE(shown(p.monthBook()), (QStringList{u"1 بن علي أحمد 12-03-2025 50 50 [12]"_s,
                                                u"0 ضيـــوف القطاع 12-03-2025 40 120 [12]"_s}));
    // The next day starts with the subscribers of the staff file, dated the day, at the flat
    // tariff; the others are withdrawn.
    QCOMPARE(p.dayList().size(), size_t(1));
    // Only employee 2 comes back, at 300; employee 1's marks are cleared, while employee 2 keeps
    // both check1 and the flat-rate mark.
    QVERIFY(p.dayList()[0].num == 2 && p.dayList()[0].check && p.dayList()[0].date == kDay);
    QCOMPARE(p.dayList()[0].montant, dzd(300));
    QVERIFY(!p.member(1).marks.check1 && !p.member(1).marks.lunch);
    QVERIFY(p.member(2).marks.check1 && p.member(2).marks.flatInt);
}

void TstSaveDay::failureWritesNothing()
{
    // Only employee 1 is in the staff file; the flat-rate row for number 2 stays in the day list
    // through the failed save.
    cx::Program p;
    p.addEmployee(1, u"بن علي"_s, u"أحمد"_s, 12, {{u"check1"_s, 1}, {u"Déjener"_s, 1}});
    DayRow flat = member(2, u"سعيدي عمر"_s, 300, false);
    flat.check = true;
    flat.date = QDate(2025, 3, 11);
    putDayList(p, {member(1, u"بن علي أحمد"_s, 50), flat});
    // Pre-existing month-book row with day 3 ticked; the save would change it before the Efective
    // write fails.
    p.insert(u"table_com1"_s, {{u"Num"_s, 1},
                               {u"Nom_Prénom"_s, u"بن علي أحمد"_s},
                               {u"Date"_s, u"2025-03-03 00:00:00"_s},
                               {u"Montant"_s, 500000},
                               {u"Montant_G"_s, 500000},
                               {u"3"_s, 1}});
    // The day's Efective row cannot be written: the month book was already changed by then.
    p.exec(u"CREATE TRIGGER no_day BEFORE INSERT ON Efective BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    // Snapshot taken after the trigger is installed, so the comparison covers only what saveDay
    // did.
    const QStringList bookBefore = shown(p.monthBook());
    // The aborting trigger makes the save throw db::Error. Afterwards the month book, both
    // day-list rows (the flat row still dated the 11th), member 1's marks and the empty Efective
    // table must all be as before, so every earlier write was rolled back.
    QVERIFY_THROWS_EXCEPTION(db::Error, saveDay(p.conn(), dayFigures(0)));
    QCOMPARE(shown(p.monthBook()), bookBefore);
    QCOMPARE(p.dayList().size(), size_t(2));
    QCOMPARE(p.dayList()[1].date, QDate(2025, 3, 11));
    QVERIFY(p.member(1).marks.check1 && p.member(1).marks.lunch);
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM Efective"_s).toInt(), 0);
}

void TstSaveDay::resaveIsOneStep()
{
    // A day saved with a member, a guest class and a flat-rate subscriber, saved again without
    // the subscriber and with one more guest: the flat-rate row goes, the guests' charge and the
    // postings change, the day's list starts the next day; all or nothing, at every write.
    cx::Program p;
    p.addEmployee(1, u"بن علي"_s, u"أحمد"_s, 12, {{u"check1"_s, 1}, {u"Déjener"_s, 1}});
    p.addEmployee(2, u"سعيدي"_s, u"عمر"_s, 12);
    DayRow flat = member(2, u"سعيدي عمر"_s, 300, false);
    flat.check = true;
    // Resets the month book, the postings and Efective, then saves the day once with two guests
    // and the subscriber. It then marks member 1 again, because the save clears his check1, and
    // refills the list for the second save. Because it starts over every time, each run of the
    // harness begins from the same state.
    const auto firstSave = [&p, flat] {
        for (const char16_t* table : {u"table_com1", u"table_com_jour", u"Efective"})
            p.exec(u"DELETE FROM \""_s + QString::fromUtf16(table) + u"\""_s);
        p.exec(u"UPDATE \"Employé\" SET check1 = 1, \"Déjener\" = 1 WHERE \"N°\" = 1"_s);
        putDayList(p, {member(1, u"بن علي أحمد"_s, 50), guest(8, 40), flat});
        saveDay(p.conn(), dayFigures(2));
        p.exec(u"UPDATE \"Employé\" SET check1 = 1, \"Déjener\" = 1 WHERE \"N°\" = 1"_s);
        putDayList(p, {member(1, u"بن علي أحمد"_s, 50), guest(8, 40)});
    };
    // Folds everything the resave can touch into one string: the month book, the count and sum of
    // the postings, Efective's head count, the day-list size and member 1's check1.
    const auto state = [&p] {
        return shown(p.monthBook()).join(u" | "_s) + u" / "_s +
               p.scalar(u"SELECT COUNT(*) || ',' || SUM(Montant_G) FROM table_com_jour"_s).toString() + u" / "_s +
               p.scalar(u"SELECT Nbr_elev FROM Efective"_s).toString() + u" / "_s +
               QString::number(p.dayList().size()) + u" / "_s + QString::number(int(p.member(1).marks.check1));
    };
    firstSave();
    const QString before = state();
    // Head count 5 is three members plus two guests; the guest row owes 2 × 40 = 80 and the flat
    // row 9000.
    QCOMPARE(before, u"1 بن علي أحمد 12-03-2025 50 50 [12] | 0 ضيـــوف القطاع 12-03-2025 40 80 [12] | "
                     u"2 سعيدي عمر 12-03-2025 300 9000 [] / 3,4300000 / 5 / 2 / 1"_s);
    // After the resave the flat row is gone, the guests owe 3 × 40 = 120, 6 are fed, and the list
    // and member 1's mark are cleared for the next day.
    const QString after = u"1 بن علي أحمد 12-03-2025 50 50 [12] | 0 ضيـــوف القطاع 12-03-2025 40 120 [12] / "
                          u"2,1700000 / 6 / 0 / 0"_s;
    // The first callable sets up, the second resaves, and the check runs with an Outcome after
    // each run. When the run ended Killed, the state must equal `before`, otherwise `after`; no
    // mixed state is accepted.
    const int runs = killatwrite::atEveryWrite(
        firstSave, [&p] { saveDay(p.conn(), dayFigures(3)); },
        [&](int, const killatwrite::Outcome& out) {
            QCOMPARE(state(), out.end == killatwrite::End::Killed ? before : after);
        });
    // The returned run count must reach at least 8.
    QVERIFY(runs >= 8);
}

void TstSaveDay::unreadableFiguresWriteNothing()
{
    // Every field gets readable text first, so a throw below can only come from the one field that
    // was spoiled.
    SaveTexts t;
    t.day = kDay;
    t.consumption = u"1250.5"_s;
    t.totalFed = u"3"_s;
    t.credit = u"150.00"_s;
    t.breakfast.fill(u"0"_s);
    t.lunch.fill(u"0"_s);
    t.dinner.fill(u"0"_s);
    t.totals.fill(u"0"_s);
    t.guestAmounts.fill(u"0.00"_s);
    t.flatTariffs.fill(u"0.00"_s);
    t.tariffs.fill(u"40.00"_s);
    // The consumption keeps its decimal, so 1250.5, and the credit text 150.00 reads as 150.
    const SaveFigures f = readSaveFigures(t);
    QCOMPARE(f.consumption, dzd(1250.5));
    QCOMPARE(f.credit, dzd(150));
    QCOMPARE(f.tariffs[7], dzd(40));
    // Each spoiler breaks one field on its own: letters, empty text, a comma decimal, a fraction
    // in an integer total, a lone minus sign.
    const std::vector<std::function<void(SaveTexts&)>> spoil = {
        [](SaveTexts& s) { s.consumption = u"abc"_s; }, [](SaveTexts& s) { s.totalFed = u""_s; },
        [](SaveTexts& s) { s.credit = u"1,5"_s; },      [](SaveTexts& s) { s.lunch[6] = u"x"_s; },
        [](SaveTexts& s) { s.totals[9] = u"1.5"_s; },   [](SaveTexts& s) { s.guestAmounts[2] = u"-"_s; },
        [](SaveTexts& s) { s.flatTariffs[1] = u"x"_s; }, [](SaveTexts& s) { s.tariffs[4] = u""_s; }};
    for (const auto& s : spoil) {
        // Works on a copy, so one spoiler does not carry over into the next case.
        SaveTexts bad = t;
        s(bad);
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, readSaveFigures(bad));
    }
}

void TstSaveDay::cancel()
{
    cx::Program p;
    p.addEmployee(1, u"بن علي"_s, u"أحمد"_s, 12, {{u"check1"_s, 1}, {u"Déjener"_s, 1}});
    p.addEmployee(2, u"سعيدي"_s, u"عمر"_s, 12, {{u"check1"_s, 1}, {u"forfitaire_ext"_s, 1}});
    putDayList(p, {member(1, u"بن علي أحمد"_s, 50), guest(9, 70)});
    // Month-book row inserted directly; the cancel must leave it in place.
    p.insert(u"table_com1"_s,
             {{u"Num"_s, 1}, {u"Nom_Prénom"_s, u"بن علي أحمد"_s}, {u"Date"_s, u"2025-03-03 00:00:00"_s}});
    // Cancelling empties the day list and resets every member's marks to default-constructed
    // Marks, whatever marks they had before.
    cancelCommonTable(p.conn());
    QVERIFY(p.dayList().empty());
    for (const Member& m : p.members())
        QCOMPARE(m.marks, Marks{});
    QCOMPARE(p.monthBook().size(), size_t(1)); // the month book is not touched
}

void TstSaveDay::savedDayReadBack()
{
    cx::Program p;
    p.addEmployee(1, u"بن علي"_s, u"أحمد"_s, 12, {{u"check1"_s, 1}, {u"Déjener"_s, 1}});
    p.addEmployee(2, u"سعيدي"_s, u"عمر"_s, 12);
    putDayList(p, {member(1, u"بن علي أحمد"_s, 50), guest(8, 40)});
    SaveFigures f = figures({80, 0, 0});
    // Counts for classes at indexes 0, 1, 4 and 7, as breakfast/lunch/dinner; the loop then
    // derives each class total and the meal totals from them, as a form would.
    f.counts[0] = {120, 120, 120};
    f.counts[1] = {0, 35, 0};
    f.counts[4] = {0, 11, 0};
    f.counts[7] = {0, 2, 0};
    for (size_t i = 0; i < size_t(kClassCount); ++i) {
        const ClassCounts& c = f.counts[i];
        f.totals[i] = c.breakfast + c.lunch + c.dinner;
        f.totalFed += f.totals[i];
        f.breakfasts += c.breakfast;
        f.lunches += c.lunch;
        f.dinners += c.dinner;
    }
    saveDay(p.conn(), f);
    // A day that was never saved reads back as no value.
    QVERIFY(!readSavedDay(p.conn(), kDay.addDays(1)));
    const auto counts = [](const std::array<ClassCounts, kClassCount>& a) {
        QStringList out;
        for (const ClassCounts& c : a)
            out << u"%1/%2/%3"_s.arg(c.breakfast).arg(c.lunch).arg(c.dinner);
        return out.join(u' ');
    };

    // The counts as entered; the member who ate, with his price and his meal as saved.
    const std::optional<SavedDay> saved = readSavedDay(p.conn(), kDay);
    QVERIFY(saved);
    QCOMPARE(counts(saved->counts), counts(f.counts));
    QCOMPARE(saved->members.size(), size_t(1));
    QCOMPARE(saved->members[0].num, qint64(1));
    QCOMPARE(saved->members[0].montant, dzd(50));
    // Only the numbered member comes back; the guest row is not a member. He has day 12 ticked, is
    // not flat rate and has his saved price of 50.
    QVERIFY(saved->members[0].day(12) && !saved->members[0].check);
    QVERIFY(saved->members[0].lunch && !saved->members[0].breakfast && !saved->members[0].dinner);

    // Put back once at the common table, with his lunch, however often it is asked.
    restoreSavedDay(p.conn(), *saved);
    restoreSavedDay(p.conn(), *saved);
    QCOMPARE(p.dayList().size(), size_t(1));
    QVERIFY(p.dayList()[0].lunch && !p.dayList()[0].breakfast);
    QCOMPARE(p.member(1).marks, (Marks{true, false, true, false, false, false}));
    QVERIFY(!p.member(2).marks.check1);

    // A day saved before its postings were kept: the members whose day the month book holds,
    // priced as it charged them, without meals.
    p.exec(u"DELETE FROM table_com_jour"_s);
    const std::optional<SavedDay> before = readSavedDay(p.conn(), kDay);
    QCOMPARE(before->members.size(), size_t(1));
    QCOMPARE(before->members[0].montant, dzd(50));
    QVERIFY(before->members[0].day(12) && !before->members[0].lunch);

    // A day saved without its counts by meal: the class totals spread over the meals, every
    // stored figure the same.
    p.insert(u"Efective"_s, {{u"Date"_s, u"2025-03-13 00:00:00"_s},
                             {u"Nbr_elev"_s, 406},
                             {u"Petit_déj"_s, 120},
                             {u"Déjener"_s, 166},
                             {u"Diner"_s, 120},
                             {u"Pens"_s, 360},
                             {u"d_pens"_s, 35},
                             {u"maitre"_s, 11}});
    const std::optional<SavedDay> older = readSavedDay(p.conn(), kDay.addDays(1));
    QVERIFY(older);
    QVERIFY(older->members.empty());
    QCOMPARE(counts(older->counts), u"120/120/120 0/35/0 0/0/0 0/0/0 0/11/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0"_s);
}

void TstSaveDay::spreadOverMeals_data()
{
    // Ten class totals, then the three meal totals the spread must honour.
    QTest::addColumn<QList<qint64>>("totals");
    QTest::addColumn<QList<qint64>>("meals"); // breakfasts, lunches, dinners
    // The totals sum to 420, as do 120 + 170 + 130, so the meal totals must be met exactly.
    QTest::newRow("boarders and teachers")
        << QList<qint64>{360, 35, 1, 10, 11, 0, 0, 3, 0, 0} << QList<qint64>{120, 170, 130};
    QTest::newRow("staff at breakfast too")
        << QList<qint64>{2, 0, 3, 0, 4, 5, 0, 0, 0, 1} << QList<qint64>{9, 3, 3};
    // The totals sum to 7 against 3 meals, so only the per-class checks apply.
    QTest::newRow("figures that do not add up")
        << QList<qint64>{5, 2, 0, 0, 0, 0, 0, 0, 0, 0} << QList<qint64>{1, 1, 1};
}

void TstSaveDay::spreadOverMeals()
{
    QFETCH(QList<qint64>, totals);
    QFETCH(QList<qint64>, meals);
    std::array<qint64, kClassCount> t{};
    for (int k = 0; k < kClassCount; ++k)
        t[size_t(k)] = totals[k];
    const auto counts = stock::canteen::spreadOverMeals(t, meals[0], meals[1], meals[2]);
    qint64 b = 0, l = 0, d = 0, all = 0;
    // k is the 1-based class number that lunchOnly expects; counts and totals are indexed k - 1.
    for (int k = 1; k <= kClassCount; ++k) {
        const ClassCounts& c = counts[size_t(k - 1)];
        // Each class must split its total exactly, with no negative share; lunch-only classes must
        // get nothing at breakfast or dinner.
        QCOMPARE(c.breakfast + c.lunch + c.dinner, t[size_t(k - 1)]);
        QVERIFY(c.breakfast >= 0 && c.lunch >= 0 && c.dinner >= 0);
        if (lunchOnly(k))
            QVERIFY(c.breakfast == 0 && c.dinner == 0);
        b += c.breakfast;
        l += c.lunch;
        d += c.dinner;
        all += t[size_t(k - 1)];
    }
    // The meal totals are checked only when the class totals add up to them, as in the first two
    // rows.
    if (all == meals[0] + meals[1] + meals[2]) {
        QCOMPARE(b, meals[0]);
        QCOMPARE(l, meals[1]);
        QCOMPARE(d, meals[2]);
    }
}
