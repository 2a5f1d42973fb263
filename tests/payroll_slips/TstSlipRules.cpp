// The plain rules of the pay-slip and staff windows: document cells, titles, the grid of a
// reference date and the employee filters (their texts and the rows they keep).
#include "../payroll/PayrollFixture.h"
#include "SlipsFixture.h"
#include "TstSlips.h"

#include "payroll/PayrollInputs.h"
#include "payroll/SlipRules.h"
#include "payroll/StaffLists.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace payroll;

// Each row pairs a typed day count and amount with the three cells expected. The worked cell is 30
// minus the days, so 4 gives 26 and 30 gives 0. The absence cell is empty for zero days and
// otherwise holds the count with the suffix shown. The deduction cell is empty unless the amount
// is above zero; then it is grouped with two decimals, so 1500.5 becomes 1,500.50.
void TstSlipRules::slipCells_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("absenceCell");
    QTest::addColumn<QString>("workedCell");
    QTest::addColumn<QString>("deductionCell");
    QTest::newRow("nothing") << u"0"_s << u"0"_s << QString() << u"30"_s << QString();
    // A zero written with decimals acts like a plain zero and leaves the deduction cell empty.
    QTest::newRow("cancelled box") << u"0"_s << u"0.00"_s << QString() << u"30"_s << QString();
    QTest::newRow("four days, grouped amount")
        << u"4"_s << u"1500.5"_s << u"4غ"_s << u"26"_s << u"1,500.50"_s;
    QTest::newRow("whole month") << u"30"_s << u"12"_s << u"30غ"_s << u"0"_s << u"12.00"_s;
    // A negative amount empties the deduction cell without being refused, while its one day still
    // counts against the 30.
    QTest::newRow("negative amount") << u"1"_s << u"-5"_s << u"1غ"_s << u"29"_s << QString();
}

void TstSlipRules::slipCells()
{
    QFETCH(QString, days);
    QFETCH(QString, amount);
    QFETCH(QString, absenceCell);
    QFETCH(QString, workedCell);
    QFETCH(QString, deductionCell);
    // slipDays fills both day cells from the one day input; the amount goes through
    // otherDeductionCell on its own.
    const payroll::slips::SlipDays cells = payroll::slips::slipDays(days);
    QCOMPARE(cells.absence, absenceCell);
    QCOMPARE(cells.worked, workedCell);
    QCOMPARE(payroll::slips::otherDeductionCell(amount), deductionCell);
}

// Each row spoils exactly one of the two inputs and keeps the other valid, so whichever call
// throws, the refusal comes from the spoiled one.
void TstSlipRules::refusedInputs_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("amount");
    QTest::newRow("letters for days") << u"x"_s << u"0"_s;
    // An empty day count is refused rather than read as zero.
    QTest::newRow("no days") << QString() << u"0"_s;
    QTest::newRow("more than a month") << u"31"_s << u"0"_s;
    QTest::newRow("negative days") << u"-1"_s << u"0"_s;
    // A comma is refused here, though otherDeduction accepts grouped amounts such as 1,500.50.
    QTest::newRow("amount with a comma") << u"0"_s << u"1,5"_s;
    QTest::newRow("amount in letters") << u"0"_s << u"abc"_s;
}

void TstSlipRules::refusedInputs()
{
    QFETCH(QString, days);
    QFETCH(QString, amount);
    // Both calls share one try block, so a throw from slipDays skips otherDeductionCell. The row
    // only needs one of them to refuse, with the digitsOnly text.
    bool refused = false;
    try {
        payroll::slips::slipDays(days);
        payroll::slips::otherDeductionCell(amount);
    } catch (const text::ConversionError& e) {
        refused = true;
        QCOMPARE(e.message(), given(u"digitsOnly"_s));
    }
    // Fails when neither call throws, so an input that is read instead of refused is caught.
    QVERIFY(refused);
}

void TstSlipRules::otherDeduction_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("pays");    // what the slip pays before it
    QTest::addColumn<QString>("read");   // the amount read, or the refusal where it is typed
    QTest::addColumn<QString>("beyond"); // the refusal when the slip is printed, empty when it prints
    // An empty field reads as zero and, being within any pay, prints.
    QTest::newRow("nothing") << QString() << 1000.0 << u"0"_s << QString();
    QTest::newRow("as printed") << u"1,500.50"_s << 60000.0 << u"1500.5"_s << QString();
    // An amount equal to the pay is allowed; only a larger one is refused, as the next row shows
    // with one centime more.
    QTest::newRow("all the slip pays") << u"60000"_s << 60000.0 << u"60000"_s << QString();
    QTest::newRow("a centime beyond")
        << u"60000.01"_s << 60000.0 << u"60000.01"_s
        << u"لا يطبع الكشف : مبلغ الإقتطاع 60,000.01 دج أكبر مما يدفعه كشف بن علي  أحمد قبله ، و هو 60,000.00 دج"_s;
    QTest::newRow("a slip that pays nothing") << u"0.01"_s << 0.0 << u"0.01"_s
        << u"لا يطبع الكشف : مبلغ الإقتطاع 0.01 دج أكبر مما يدفعه كشف بن علي  أحمد قبله ، و هو 0.00 دج"_s;
    // Negative amounts are refused by otherDeduction itself, so read holds the message and beyond
    // is never checked.
    QTest::newRow("below zero") << u"-5000"_s << 1000.0 << u"لا يقبل مبلغ الإقتطاع أقل من الصفر : -5000"_s << QString();
    // The spaces around the typed value are gone from the value quoted in the message.
    QTest::newRow("a centime below zero")
        << u" -0.01 "_s << 1000.0 << u"لا يقبل مبلغ الإقتطاع أقل من الصفر : -0.01"_s << QString();
    QTest::newRow("an exponent") << u"1e3"_s << 1000.0 << u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : 1e3"_s
                                 << QString();
}

// The other deduction as the pay-slip window reads it where it is typed and checks it against
// what the slip pays when it is printed.
void TstSlipRules::otherDeduction()
{
    QFETCH(QString, typed);
    QFETCH(double, pays);
    QFETCH(QString, read);
    QFETCH(QString, beyond);
    QString got;
    // When otherDeduction throws, deductionBeyondPay is skipped, so got carries the message and
    // that row's beyond column goes unused.
    try {
        const text::Currency amount = payroll::slips::otherDeduction(typed);
        got = text::currToStr(amount);
        // The name is passed with its two inner spaces, which the expected refusal repeats as
        // typed. An empty result means the slip may print.
        QCOMPARE(payroll::slips::deductionBeyondPay(u"بن علي  أحمد"_s, amount, text::Currency::fromDouble(pays)),
                 beyond);
    } catch (const text::Error& e) {
        got = e.message();
    }
    QCOMPARE(got, read);
}

void TstSlipRules::titles()
{
    // Only the month and year of the date count: the 31st and the 1st give the same kind of title.
    QCOMPARE(payroll::slips::slipTitle(QDate(2025, 3, 31), false), u"كشف الراتب لشهر مارس / 2025"_s);
    QCOMPARE(payroll::slips::slipTitle(QDate(2026, 12, 1), false), u"كشف الراتب لشهر ديسمبر / 2026"_s);
    // The second argument switches to the yearly title, which keeps the year only.
    QCOMPARE(payroll::slips::slipTitle(QDate(2025, 3, 31), true), u"كشف الراتب السنوي 2025"_s);
    // The quarter's name is kept as given, and the title ends in three spaces.
    QCOMPARE(payroll::slips::bonusTitle(u"الثلاثي الأول"_s, 2026),
             u"كشف المردودية الثلاثي الأول / 2026   "_s);
    // Each employee's own absences: none recorded reads as a full quarter.
    QCOMPARE(payroll::slips::bonusDaysWorked(QVariant()), u"90"_s);
    // Worked days are 90 minus the absences, so 5 gives 85; a null value and zero both give the
    // full 90.
    QCOMPARE(payroll::slips::bonusDaysWorked(QVariant(0)), u"90"_s);
    QCOMPARE(payroll::slips::bonusDaysWorked(QVariant(5)), u"85"_s);
}

void TstSlipRules::gridOfReferenceDate_data()
{
    // Fixture grids: N°_indcat = categ * 100 + period (1 Baréme3, 2 Baréme, 3 Baréme2,
    // 4 Baréme4), N°_indech = 10 * step.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("categ");
    QTest::addColumn<int>("echel");
    QTest::addColumn<int>("index");
    // Each expected index is the category grid number plus ten times the step: 12*100+1 plus 50
    // gives 1251 for the first grid.
    QTest::newRow("28-02-2022 Baréme3") << QDate(2022, 2, 28) << 12 << 5 << 1251;
    // The grid changes on 1 March 2022, 1 January 2023 and 1 January 2024; the dates on each side
    // of a change pick different grids.
    QTest::newRow("01-03-2022 Baréme") << QDate(2022, 3, 1) << 12 << 5 << 1252;
    QTest::newRow("31-12-2022 Baréme") << QDate(2022, 12, 31) << 12 << 5 << 1252;
    QTest::newRow("01-01-2023 Baréme2") << QDate(2023, 1, 1) << 12 << 5 << 1253;
    QTest::newRow("31-12-2023 Baréme2") << QDate(2023, 12, 31) << 12 << 5 << 1253;
    QTest::newRow("01-01-2024 Baréme4") << QDate(2024, 1, 1) << 12 << 5 << 1254;
    // Step zero adds nothing: category 10 in the fourth grid gives 1004.
    QTest::newRow("step zero") << QDate(2025, 3, 31) << 10 << 0 << 1004;
    // A category or step missing from the fixture grids gives 0 instead of an error.
    QTest::newRow("no such step") << QDate(2025, 3, 31) << 17 << 3 << 0;
    QTest::newRow("no such category") << QDate(2025, 3, 31) << 40 << 1 << 0;
}

void TstSlipRules::gridOfReferenceDate()
{
    QFETCH(QDate, date);
    QFETCH(int, categ);
    QFETCH(int, echel);
    QFETCH(int, index);
    // Static, so the fixture tables are built once and shared by every row.
    static const ReferenceTables tables = testing::fixtureTables();
    QCOMPARE(payroll::slips::gradeIndex(tables, date, categ, echel), index);
}

void TstSlipRules::staffFilters_data()
{
    QTest::addColumn<bool>("schooling");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<bool>("fromCycleList");
    QTest::addColumn<QString>("filter");
    // Choosing all groups or all cycles adds no clause, so when both are on all the filter is
    // empty.
    const QString all = staff::allGroups(), every = staff::allCycles();
    QTest::newRow("both on all") << false << all << every << false << QString();
    QTest::newRow("group") << false << u"أساتذة"_s << every << false << u"Group ='أساتذة'"_s;
    QTest::newRow("cycle") << false << all << u"متوسط"_s << true << u"Cycle ='متوسط'"_s;
    // With both chosen, the clause from the list the choice came from comes first. The text must
    // match exactly, down to the missing space before and.
    QTest::newRow("both, from the group list")
        << false << u"عمال"_s << u"ثانوي"_s << false << u"(Group ='عمال')and (Cycle ='ثانوي')"_s;
    QTest::newRow("both, from the cycle list")
        << false << u"عمال"_s << u"ثانوي"_s << true << u"(Cycle ='ثانوي')and (Group ='عمال')"_s;
    // A single quote in a value is doubled inside the quoted literal.
    QTest::newRow("quote doubled") << false << u"O'Neil"_s << every << false << u"Group ='O''Neil'"_s;
    // The schooling grant filter always starts with the Nbr_Scol test and ignores the list flag.
    // With both values set, its spacing differs from the single-value rows.
    QTest::newRow("grant, all") << true << all << every << false << u"(Nbr_Scol > 0)"_s;
    QTest::newRow("grant, group") << true << u"عمال"_s << every << false
                                  << u"(Nbr_Scol > 0) and (Group ='عمال')"_s;
    QTest::newRow("grant, cycle") << true << all << u"ثانوي"_s << false
                                  << u"(Nbr_Scol > 0) and (Cycle ='ثانوي')"_s;
    QTest::newRow("grant, both") << true << u"عمال"_s << u"ثانوي"_s << false
                                 << u" (Nbr_Scol > 0)  and (Group ='عمال')and (Cycle ='ثانوي')"_s;
}

void TstSlipRules::staffFilters()
{
    QFETCH(bool, schooling);
    QFETCH(QString, group);
    QFETCH(QString, cycle);
    QFETCH(bool, fromCycleList);
    QFETCH(QString, filter);
    const QString built = schooling ? staff::schoolingGrantFilter(group, cycle)
                                    : staff::groupCycleFilter(group, cycle,
                                                              fromCycleList ? staff::ChosenFrom::CycleList
                                                                            : staff::ChosenFrom::GroupList);
    QCOMPARE(built, filter);
}

void TstSlipRules::filtersSelectTheRightRows()
{
    fx::Program p;
    db::TableObject& e = p.employe();
    // Applies a filter and collects the Nom of each row it keeps, in table order. It then turns
    // filtering off so the next call starts from the whole table; the filter text itself stays
    // set.
    auto shown = [&](const QString& filter) {
        e.setFilter(filter);
        e.setFiltered(true);
        QStringList names;
        for (e.First(); !e.Eof(); e.Next())
            names << e.FieldByName(u"Nom"_s)->AsString();
        e.setFiltered(false);
        return names;
    };
    // The name search matches on the start of Nom.
    QCOMPARE(shown(payroll::slips::nameSearchFilter(u"بن"_s)), QStringList{u"بن علي"_s});
    // Typed wildcards and quotes stay literal characters of the prefix.
    QCOMPARE(shown(payroll::slips::nameSearchFilter(u"%"_s)), QStringList());
    QCOMPARE(shown(payroll::slips::nameSearchFilter(u"*"_s)), QStringList());
    QCOMPARE(shown(payroll::slips::nameSearchFilter(u"' or 1=1 or Nom='"_s)), QStringList());
    // Among the fixture rows, only one employee is in both that group and that cycle; the next
    // pair matches none.
    QCOMPARE(shown(staff::groupCycleFilter(u"عمال"_s, u"ثانوي"_s, staff::ChosenFrom::CycleList)),
             QStringList{u"حمدي"_s});
    QCOMPARE(shown(staff::groupCycleFilter(u"أساتذة"_s, u"ثانوي"_s, staff::ChosenFrom::GroupList)),
             QStringList());
    // With all groups and cycles chosen, the grant filter keeps only the employees whose Nbr_Scol
    // is above zero.
    QCOMPARE(shown(staff::schoolingGrantFilter(staff::allGroups(), staff::allCycles())),
             (QStringList{u"بن علي"_s, u"حمدي"_s}));
    QCOMPARE(shown(staff::schoolingGrantFilter(u"أساتذة"_s, u"متوسط"_s)), QStringList{u"بن علي"_s});

    // The ticked rows of what the window shows: a name search narrows them further.
    p.clickTick(1);
    p.clickTick(3);
    QCOMPARE(payroll::slips::tickedCount(*p.dm().ADOconnection1), 2);
    e.setFilter(payroll::slips::nameSearchFilter(u"ح"_s));
    e.setFiltered(true);
    // tickedRowsFilter is built while the name search is on. The text it returns keeps that
    // narrowing even after shown replaces the table's filter.
    QCOMPARE(shown(payroll::slips::tickedRowsFilter(e)), QStringList{u"حمدي"_s});
    e.setFiltered(false);
    // Built with no name search in effect, the ticked filter keeps both ticked rows.
    QCOMPARE(shown(payroll::slips::tickedRowsFilter(e)), (QStringList{u"بن علي"_s, u"حمدي"_s}));
    // Clearing the ticks through the table brings tickedCount back to 0.
    payroll::slips::setTicks(e, false);
    QCOMPARE(payroll::slips::tickedCount(*p.dm().ADOconnection1), 0);
}
