// The retirement statement's own rules, without its window: the months of a computed year
// from fixed pass totals, the split years, the contributions and totals, the period's dates,
// the grade and month choices, the checks before a computation and the document's cells.
#include "TstRetirement.h"

#include "payroll/RetirementStatement.h"

#include "platform/text/Error.h"

#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace payroll;
using namespace payroll::retirement;

namespace {

// Totals of the five passes, each one easy to tell from the others.
RetirementTotals fixedTotals()
{
    RetirementTotals t;
    t.hasElements = true;
    t.feb2022 = 30000.00;
    t.dec2022 = 32500.50;
    t.dec2023 = 35000.25;
    t.dec2024 = 37000.75;
    t.today = 39999.99;
    return t;
}

constexpr qint64 kEmployee = 7;

PreparedYear prepared(int year)
{
    static const std::vector<PayElement> elements{{1, 3, u"الأجر القاعدي"_s}};
    PreparedYear p;
    p.grade = RetirementGrade{10, 2, u"مقتصد"_s, 3};
    p.elements = &elements;
    p.year = year;
    return p;
}

// A statement whose year k is ticked, with a grade chosen, the year field at `year`.
Statement statementWithYear(int k, int year)
{
    Statement st;
    st.activate(QDate(2026, 12, 14), {u"مقتصد"_s, u"عون إدارة"_s});
    st.setFirstYear(QString::number(year - (k - 1)));
    st.setTicked(k, true);
    st.chooseGrade(k, GradeList::JobTitle, 0, u"مقتصد"_s);
    st.chooseGrade(k, GradeList::Category, 9, u"10"_s);
    st.chooseGrade(k, GradeList::Step, 2, u"2"_s);
    return st;
}

void compute(Statement& st, int k, const RetirementTotals& totals = fixedTotals(),
             qint64 employee = kEmployee)
{
    st.applyYear(k, prepared(st.year(k).yearText.toInt()), totals, employee);
}

QStringList column(const MonthGrid& g, int col)
{
    QStringList out;
    for (int row = 1; row <= 12; ++row)
        out << g.cell(col, row);
    return out;
}

QStringList repeated(const QString& text, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out;
}

QStringList labels(int from, int to, const QString& year)
{
    QStringList out;
    for (int m = from; m <= to; ++m)
        out << monthLabel(m, year);
    return out;
}

} // namespace

void TstStatement::monthsOfAYear_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QStringList>("salaries");
    QTest::addColumn<QString>("salaryTotal");
    QTest::addColumn<QStringList>("contributions");
    QTest::addColumn<QString>("contributionTotal");
    QTest::addColumn<QString>("endDate");

    const QString feb = u"30000.00"_s, dec = u"32500.50"_s;
    // 9 % of 32,500.50 is 2,925.045: each month rounds to 2,925.05, so the year's contribution
    // (34,650.50) is 0.05 above 9 % of the year's salaries (385,005.00 × 9 % = 34,650.45).
    QTest::newRow("2022: two pass totals")
        << 2 << 2022 << 0 << 11 << (QStringList{feb, feb} + repeated(dec, 10)) << u"385005.00"_s
        << (QStringList{u"2700.00"_s, u"2700.00"_s} + repeated(u"2925.05"_s, 10)) << u"34650.50"_s
        << u" 31 "_s + monthLabel(11, u"2022"_s);
    QTest::newRow("2020: the total at 28-02-2022")
        << 1 << 2020 << 0 << 11 << repeated(feb, 12) << u"360000.00"_s << repeated(u"2700.00"_s, 12)
        << u"32400.00"_s << u" 31 "_s + monthLabel(11, u"2020"_s);
    QTest::newRow("2021") << 3 << 2021 << 0 << 11 << repeated(feb, 12) << u"360000.00"_s
                          << repeated(u"2700.00"_s, 12) << u"32400.00"_s
                          << u" 31 "_s + monthLabel(11, u"2021"_s);
    QTest::newRow("2023") << 4 << 2023 << 0 << 11 << repeated(u"35000.25"_s, 12) << u"420003.00"_s
                          << repeated(u"3150.02"_s, 12) << u"37800.24"_s
                          << u" 31 "_s + monthLabel(11, u"2023"_s);
    QTest::newRow("2024") << 5 << 2024 << 0 << 11 << repeated(u"37000.75"_s, 12) << u"444009.00"_s
                          << repeated(u"3330.07"_s, 12) << u"39960.84"_s
                          << u" 31 "_s + monthLabel(11, u"2024"_s);
    QTest::newRow("2025: the total at today")
        << 6 << 2025 << 0 << 11 << repeated(u"39999.99"_s, 12) << u"479999.88"_s << repeated(u"3600.00"_s, 12)
        << u"43200.00"_s << u" 31 "_s + monthLabel(11, u"2025"_s);
    QTest::newRow("year 4 in 2025: today, like every year")
        << 4 << 2025 << 0 << 11 << repeated(u"39999.99"_s, 12) << u"479999.88"_s << repeated(u"3600.00"_s, 12)
        << u"43200.00"_s << u" 31 "_s + monthLabel(11, u"2025"_s);
    QTest::newRow("March to September, not split")
        << 2 << 2023 << 2 << 8 << (repeated(u"35000.25"_s, 7) + repeated(u"0"_s, 5)) << u"245001.75"_s
        << (repeated(u"3150.02"_s, 7) + repeated(QString(), 5)) << u"22050.14"_s
        << u" 30 "_s + monthLabel(8, u"2023"_s);
    QTest::newRow("February of a leap year")
        << 1 << 2024 << 0 << 1 << (repeated(u"37000.75"_s, 2) + repeated(u"0"_s, 10)) << u"74001.50"_s
        << (repeated(u"3330.07"_s, 2) + repeated(QString(), 10)) << u"6660.14"_s
        << u"29 "_s + monthLabel(1, u"2024"_s);
}

void TstStatement::monthsOfAYear()
{
    QFETCH(int, k);
    QFETCH(int, year);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QStringList, salaries);
    QFETCH(QString, salaryTotal);
    QFETCH(QStringList, contributions);
    QFETCH(QString, contributionTotal);
    QFETCH(QString, endDate);

    Statement st = statementWithYear(k, year);
    QCOMPARE(st.chooseEndMonth(k, end), false);
    QCOMPARE(st.chooseStartMonth(k, start), false);
    compute(st, k);

    const QString yearText = QString::number(year);
    const QStringList months = labels(start, end, yearText) + repeated(QString(), 11 - end + start);
    QCOMPARE(column(st.StringGrid1, labelColumn(k)), months);
    QCOMPARE(column(st.StringGrid1, amountColumn(k)), salaries);
    QCOMPARE(st.StringGrid1.cell(amountColumn(k), 13), salaryTotal);
    QCOMPARE(column(st.StringGrid2, labelColumn(k)), months);
    QCOMPARE(column(st.StringGrid2, amountColumn(k)), contributions);
    QCOMPARE(st.StringGrid2.cell(amountColumn(k), 13), contributionTotal);
    QCOMPARE(st.Edit2, endDate);
    QCOMPARE(lastDay(st.StringGrid1), endDate);
    QCOMPARE(firstDay(st.StringGrid1), u" 01 "_s + monthLabel(start, yearText));
    // The salary field shows the last month's amount; the pass fields and their copies the totals.
    QCOMPARE(st.year(k).salaryText, salaries[end - start]);
    QCOMPARE(st.Edit3, u"39999.99"_s);
    QCOMPARE(st.Edit22, u"32500.50"_s);
    QCOMPARE(st.Edit25, u"30000.00"_s);
    QCOMPARE(st.Edit29, u"37000.75"_s);
    QCOMPARE(st.Edit16, u"10"_s);
    QCOMPARE(st.Edit18, u"مقتصد"_s);
    QCOMPARE(st.Edit19, u"3"_s);
    // Nothing outside the year's own columns.
    for (int other = 1; other <= kYears; ++other)
        if (other != k)
            QVERIFY(!st.holdsMonths(other));
    QCOMPARE(st.StringGrid1.cell(labelColumn(k), 13), QString());
}

void TstStatement::splitYear()
{
    // Three periods (a promotion in November, another in December); 2023 pays one total, so
    // the grade of each period shows in its salary.
    Statement st = statementWithYear(2, 2023);
    st.setVariableSalary(2, true);
    QVERIFY(st.year(2).periodsEnabled);
    st.choosePeriods(2, 1, u"3"_s);
    QCOMPARE(st.year(2).endMonth, 9); // October: a month left for each later period
    QVERIFY(!st.year(2).periodsEnabled);

    RetirementTotals first = fixedTotals(), second = first, third = first;
    second.dec2023 = 36000.00;
    third.dec2023 = 37500.00;
    compute(st, 2, first);
    QCOMPARE(st.year(2).periods.text, u"2"_s);
    QCOMPARE(st.year(2).periods.index, 1);
    QCOMPARE(st.year(2).startMonth, 10);
    QCOMPARE(st.year(2).endMonth, 10); // November to November proposed
    QVERIFY(!st.year(2).startEnabled);
    QVERIFY(st.year(2).endEnabled);
    QCOMPARE(st.Edit2, u" 31 "_s + monthLabel(9, u"2023"_s));

    // With two periods left the end month is held at November.
    QCOMPARE(st.chooseEndMonth(2, 11), false);
    QCOMPARE(st.year(2).endMonth, 10);
    compute(st, 2, second);
    QCOMPARE(st.year(2).periods.text, u"1"_s);
    QCOMPARE(st.year(2).startMonth, 11);
    QCOMPARE(st.year(2).endMonth, 11);
    QCOMPARE(st.chooseEndMonth(2, 11), false); // one period left: December stays
    QCOMPARE(st.year(2).endMonth, 11);
    compute(st, 2, third);
    QCOMPARE(st.year(2).periods.text, u"0"_s);
    QVERIFY(!st.year(2).startEnabled);
    QVERIFY(!st.year(2).endEnabled);

    const QStringList salaries = repeated(u"35000.25"_s, 10) + QStringList{u"36000.00"_s, u"37500.00"_s};
    QCOMPARE(column(st.StringGrid1, labelColumn(2)), labels(0, 11, u"2023"_s));
    QCOMPARE(column(st.StringGrid1, amountColumn(2)), salaries);
    QCOMPARE(st.StringGrid1.cell(amountColumn(2), 13), u"423502.50"_s);
    QCOMPARE(st.StringGrid2.cell(amountColumn(2), 11), u"3240.00"_s);
    QCOMPARE(st.StringGrid2.cell(amountColumn(2), 13), u"38115.20"_s);
    QCOMPARE(st.Edit2, u" 31 "_s + monthLabel(11, u"2023"_s));

    // A fourth OK writes no month; it only works the contributions, totals and end date again.
    const MonthGrid salariesBefore = st.StringGrid1, contributionsBefore = st.StringGrid2;
    RetirementTotals fourth = fixedTotals();
    fourth.dec2023 = 99999.00;
    compute(st, 2, fourth, 8);
    QCOMPARE(st.StringGrid1, salariesBefore);
    QCOMPARE(st.StringGrid2, contributionsBefore);
    QCOMPARE(st.year(2).periods.text, u"0"_s);
    QCOMPARE(st.checkPrint(kEmployee), Refusal::None); // the fourth OK added no month of employee 8
}

void TstStatement::splitYearFromMarch()
{
    Statement st = statementWithYear(1, 2022);
    st.setVariableSalary(1, true);
    st.choosePeriods(1, 0, u"2"_s);
    QCOMPARE(st.year(1).endMonth, 10);
    QCOMPARE(st.chooseStartMonth(1, 2), false);
    QCOMPARE(st.chooseEndMonth(1, 5), false); // March to June
    compute(st, 1);
    QCOMPARE(st.year(1).startMonth, 6);
    QCOMPARE(st.year(1).endMonth, 11);
    compute(st, 1, fixedTotals(), 8); // July to December, another employee
    QCOMPARE(column(st.StringGrid1, labelColumn(1)), labels(2, 11, u"2022"_s) + repeated(QString(), 2));
    QCOMPARE(column(st.StringGrid1, amountColumn(1)), repeated(u"32500.50"_s, 10) + repeated(u"0"_s, 2));
    QCOMPARE(st.StringGrid1.cell(amountColumn(1), 13), u"325005.00"_s);
    QCOMPARE(firstDay(st.StringGrid1), u" 01 "_s + monthLabel(2, u"2022"_s));
    // Half of the year was computed for another employee: neither may print it.
    QCOMPARE(st.checkPrint(kEmployee), Refusal::OtherEmployee);
    QCOMPARE(st.checkPrint(8), Refusal::OtherEmployee);
    // Unticking empties the year, and with it the record of whom it was computed for.
    st.setTicked(1, false);
    QCOMPARE(st.checkPrint(kEmployee), Refusal::None);
}

void TstStatement::endDates_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("endDate");
    QTest::newRow("January") << 0 << 2023 << u" 31  جانفي  2023"_s;
    QTest::newRow("July") << 6 << 2023 << u" 31  جويلية   2023"_s;
    QTest::newRow("August") << 7 << 2023 << u" 31  أوت   2023"_s;
    QTest::newRow("April") << 3 << 2023 << u" 30  أفريل  2023"_s;
    QTest::newRow("November") << 10 << 2023 << u" 30  نوفمبر  2023"_s;
    QTest::newRow("February 2024") << 1 << 2024 << u"29  فيفري  2024"_s;
    QTest::newRow("February 2023") << 1 << 2023 << u"28  فيفري  2023"_s;
    QTest::newRow("February 2000") << 1 << 2000 << u"29  فيفري  2000"_s;
    QTest::newRow("February 1900") << 1 << 1900 << u"28  فيفري  1900"_s;
}

void TstStatement::endDates()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, endDate);
    const QString yearText = QString::number(year);
    QCOMPARE(endDateText(monthLabel(month, yearText), yearText, year), endDate);
}

void TstStatement::periodOfTheStatement()
{
    Statement st = statementWithYear(3, 2024);
    QCOMPARE(firstDay(st.StringGrid1), QString());
    QCOMPARE(lastDay(st.StringGrid1), QString());

    // Year 3 (2024) to February, then year 1 (2022) from March: the period runs from year 1's
    // March to year 3's February, whichever was computed last.
    st.chooseEndMonth(3, 1);
    compute(st, 3);
    st.setTicked(1, true);
    st.chooseGrade(1, GradeList::JobTitle, 0, u"مقتصد"_s);
    st.chooseGrade(1, GradeList::Category, 9, u"10"_s);
    st.chooseGrade(1, GradeList::Step, 2, u"2"_s);
    st.chooseStartMonth(1, 2);
    compute(st, 1);
    QCOMPARE(st.Edit2, u" 31  ديسمبر  2022"_s); // the year computed last
    QCOMPARE(firstDay(st.StringGrid1), u" 01  مارس  2022"_s);
    QCOMPARE(lastDay(st.StringGrid1), u"29  فيفري  2024"_s);

    // Ticking a later year without computing it changes neither day.
    st.setTicked(5, true);
    QCOMPARE(st.Edit2, QString());
    QCOMPARE(firstDay(st.StringGrid1), u" 01  مارس  2022"_s);
    QCOMPARE(lastDay(st.StringGrid1), u"29  فيفري  2024"_s);

    // Unticking the latest year moves the last day back.
    st.setTicked(3, false);
    QCOMPARE(lastDay(st.StringGrid1), u" 31  ديسمبر  2022"_s);
}

void TstStatement::carriedChoices()
{
    Statement st;
    st.activate(QDate(2025, 5, 1), {u"مقتصد"_s, u"عون إدارة"_s, u"مساعد تربوي"_s});
    auto categories = [&] {
        QStringList out;
        for (const YearBlock& y : st.years)
            out << QString::number(y.category.index) + u":"_s + y.category.text;
        return out;
    };
    st.chooseGrade(2, GradeList::Category, 11, u"12"_s);
    QCOMPARE(categories(),
             (QStringList{u"-1:الصنف"_s, u"11:12"_s, u"11:12"_s, u"11:12"_s, u"11:12"_s, u"11:12"_s}));
    st.chooseGrade(1, GradeList::Category, 11, u"12"_s);
    QCOMPARE(categories(), repeated(u"11:12"_s, 6));

    // Year 4's category carries only its position: a text typed there stays in year 4.
    st.chooseGrade(4, GradeList::Category, 8, u"9 "_s);
    QCOMPARE(categories(), (QStringList{u"11:12"_s, u"11:12"_s, u"11:12"_s, u"8:9 "_s, u"8:9"_s, u"8:9"_s}));
    st.chooseGrade(3, GradeList::Category, 6, u"7"_s);
    QCOMPARE(categories().mid(2), repeated(u"6:7"_s, 4));

    // Titles and steps the same way; the additional year carries nothing.
    st.chooseGrade(5, GradeList::JobTitle, 2, u"مساعد تربوي"_s);
    st.chooseGrade(6, GradeList::Step, 4, u"4"_s);
    QCOMPARE(st.year(4).jobTitle.text, placeholder(GradeList::JobTitle));
    QCOMPARE(st.year(6).jobTitle.text, u"مساعد تربوي"_s);
    QCOMPARE(st.year(6).jobTitle.index, 2);
    QCOMPARE(st.year(5).step.text, stepDesignText());
    // A list left after typing shows its item, or its placeholder: typed text is gone.
    st.year(4).category.text = u"1O"_s;
    st.showPicked(4, GradeList::Category);
    QCOMPARE(st.year(4).category.text, u"7"_s);
    st.year(1).step = {-1, u"x"_s};
    st.showPicked(1, GradeList::Step);
    QCOMPARE(st.year(1).step.text, u"الدرجة"_s);
    // Carried choices leave the later blocks as enabled as they were.
    QVERIFY(!st.year(6).gradeEnabled);
}

void TstStatement::monthChoices()
{
    Statement st = statementWithYear(3, 2023);
    // An end month before the start month: refused, back to December.
    QCOMPARE(st.chooseStartMonth(3, 4), false);
    QCOMPARE(st.chooseEndMonth(3, 2), true);
    QCOMPARE(st.year(3).endMonth, 11);
    // A start month after the end month: refused, back to January.
    QCOMPARE(st.chooseEndMonth(3, 5), false);
    QCOMPARE(st.chooseStartMonth(3, 8), true);
    QCOMPARE(st.year(3).startMonth, 0);

    // Four periods: the end month September, the periods list closed.
    st.setVariableSalary(3, true);
    st.choosePeriods(3, 2, u"4"_s);
    QCOMPARE(st.year(3).endMonth, 8);
    QVERIFY(!st.year(3).periodsEnabled);
    // While four periods remain, a later end month is held at September.
    QCOMPARE(st.chooseEndMonth(3, 10), false);
    QCOMPARE(st.year(3).endMonth, 8);
    QCOMPARE(st.chooseEndMonth(3, 7), false);
    QCOMPARE(st.year(3).endMonth, 7);

    // A typed periods text that is no number cannot cap the month.
    st.year(3).periods.text = u"x"_s;
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, st.chooseEndMonth(3, 9));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, st.choosePeriods(3, 0, u"two"_s));
}

void TstStatement::variableSalaryBox()
{
    Statement st = statementWithYear(1, 2023);
    compute(st, 1);
    const MonthGrid contributions = st.StringGrid2;
    st.setVariableSalary(1, true);
    QCOMPARE(column(st.StringGrid1, 1), repeated(QString(), 12));
    QCOMPARE(column(st.StringGrid1, 2), repeated(QString(), 12));
    QCOMPARE(st.StringGrid1.cell(2, 13), QString());
    QCOMPARE(st.StringGrid2, contributions);
    QVERIFY(st.year(1).periodsEnabled);
    st.choosePeriods(1, 0, u"2"_s);
    st.setVariableSalary(1, false);
    QVERIFY(!st.year(1).periodsEnabled);
    QCOMPARE(st.year(1).periods.index, 0); // still split
    QCOMPARE(st.year(1).periods.text, u"2"_s);
}

void TstStatement::tickingAndClosing()
{
    Statement st = statementWithYear(2, 2023);
    compute(st, 2);
    st.setVariableSalary(2, true);
    st.choosePeriods(2, 0, u"2"_s);

    // Unticking: the columns and the grade go, the lists show their placeholders in colour.
    st.setTicked(2, false);
    const YearBlock& y = st.year(2);
    QVERIFY(!st.holdsMonths(2));
    QCOMPARE(st.StringGrid1.cell(amountColumn(2), 13), QString());
    QCOMPARE(y.category, (ListChoice{-1, u"الصنف"_s}));
    QCOMPARE(y.step, (ListChoice{-1, u"الدرجة"_s}));
    QCOMPARE(y.periods, (ListChoice{-1, u"عدد الفترات"_s}));
    QCOMPARE(y.jobTitle, (ListChoice{-1, u"الوظيفة"_s}));
    QVERIFY(y.coloured);
    QVERIFY(!y.gradeEnabled && !y.periodsEnabled && !y.startEnabled && !y.endEnabled);
    QVERIFY(y.variableSalary); // the box keeps its tick
    QCOMPARE(st.Edit16, QString());
    // Ticked again: January to December, no grade, the periods list closed.
    st.setTicked(2, true);
    QVERIFY(y.gradeEnabled && y.startEnabled && y.endEnabled && !y.periodsEnabled);
    QCOMPARE(y.startMonth, 0);
    QCOMPARE(y.endMonth, 11);

    // Closing keeps the ticks but closes every block; the pass totals stay.
    st.chooseGrade(2, GradeList::Category, 3, u"4"_s);
    compute(st, 2);
    st.close();
    QVERIFY(st.year(2).ticked);
    QVERIFY(!st.year(2).gradeEnabled);
    QVERIFY(!st.holdsMonths(2));
    QCOMPARE(st.year(2).category.text, u"الصنف"_s);
    QCOMPARE(st.Edit3, QString());
    QCOMPARE(st.Edit22, u"32500.50"_s);
}

void TstStatement::yearFields()
{
    Statement st;
    QCOMPARE(st.year(1).yearText, u"100"_s);
    st.activate(QDate(2025, 6, 30), {});
    QStringList years;
    for (const YearBlock& y : st.years)
        years << y.yearText;
    QCOMPARE(years, (QStringList{u"2020"_s, u"2021"_s, u"2022"_s, u"2023"_s, u"2024"_s, u"2025"_s}));
    st.setFirstYear(u"2021"_s);
    QCOMPARE(st.year(6).yearText, u"2026"_s);
    // A first year that is no number: the error, the later years kept.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, st.setFirstYear(u"20a"_s));
    QCOMPARE(st.year(1).yearText, u"20a"_s);
    QCOMPARE(st.year(2).yearText, u"2022"_s);
}

void TstStatement::refusals()
{
    PayrollData data;
    data.tables.jobTitles = {{u"مقتصد"_s, u"إداريون"_s, 3, 0}, {u"حارس"_s, u"عمال"_s, 42, 0}};
    data.tables.indexJobTitles();
    data.elementsByCode[3] = {{1, 3, u"الأجر القاعدي"_s}};

    Statement st;
    st.activate(QDate(2025, 6, 30), {u"مقتصد"_s, u"حارس"_s, u"مقتصد أول"_s});
    st.setTicked(1, true);
    PreparedYear p;
    QCOMPARE(st.prepareYear(1, true, data, p), Refusal::NoGrade);
    st.chooseGrade(1, GradeList::JobTitle, 0, u"مقتصد"_s);
    st.chooseGrade(1, GradeList::Category, 9, u"10"_s);
    QCOMPARE(st.prepareYear(1, true, data, p), Refusal::NoGrade);
    st.chooseGrade(1, GradeList::Step, 2, u"2"_s);
    QCOMPARE(st.prepareYear(1, false, data, p), Refusal::NoEmployee);
    QCOMPARE(st.prepareYear(1, true, data, p), Refusal::None);
    QCOMPARE(p.grade, (RetirementGrade{10, 2, u"مقتصد"_s, 3}));
    QCOMPARE(p.year, 2020);
    QCOMPARE(int(p.elements->size()), 1);

    struct Case
    {
        const char* name;
        std::function<void(Statement&)> change;
        Refusal refusal;
    };
    const Case cases[] = {
        {"category typed as text", [](Statement& s) { s.year(1).category.text = u"1O"_s; },
         Refusal::NotANumber},
        {"category 0", [](Statement& s) { s.year(1).category.text = u"0"_s; }, Refusal::NotANumber},
        {"step with a quote", [](Statement& s) { s.year(1).step.text = u"2'"_s; }, Refusal::NotANumber},
        {"decimal step", [](Statement& s) { s.year(1).step.text = u"2.5"_s; }, Refusal::NotANumber},
        {"year 4's placeholder carried", [](Statement& s) { s.year(1).category.text = u"الصنف"_s; },
         Refusal::NotANumber},
        {"bad first year", [](Statement& s) { s.year(1).yearText = u"20x"_s; }, Refusal::NotANumber},
        {"periods text",
         [](Statement& s) {
             s.year(1).periods = {0, u"x"_s};
         },
         Refusal::NotANumber},
        {"unknown title", [](Statement& s) { s.chooseGrade(1, GradeList::JobTitle, 2, u"مقتصد أول"_s); },
         Refusal::UnknownJobTitle},
        {"title of another case", [](Statement& s) { s.year(1).jobTitle.text = u"مقتصد "_s; },
         Refusal::UnknownJobTitle},
        {"job without pay elements",
         [](Statement& s) { s.chooseGrade(1, GradeList::JobTitle, 1, u"حارس"_s); }, Refusal::NoPayElements},
    };
    for (const Case& c : cases) {
        Statement copy = st;
        c.change(copy);
        PreparedYear out;
        QVERIFY2(copy.prepareYear(1, true, data, out) == c.refusal, c.name);
        QVERIFY2(!refusalMessage(c.refusal).isEmpty(), c.name);
        QVERIFY2(copy.StringGrid1 == st.StringGrid1 && copy.Edit16 == st.Edit16, c.name);
    }
    QCOMPARE(refusalMessage(Refusal::NoEmployee), u"لم تقم بتحديد الموظف..!"_s);
    QCOMPARE(refusalMessage(Refusal::NotANumber), u"عليك ادخال الارقام فقط"_s);
    QCOMPARE(refusalMessage(Refusal::NoGrade), QString());
}

void TstStatement::cellObjects()
{
    const std::vector<CellObject>& cells = payroll::retirement::cellObjects();
    QCOMPARE(int(cells.size()), 4 * 72);
    QSet<QString> names;
    int perPage[5] = {};
    for (const CellObject& c : cells) {
        names.insert(c.object.toLower());
        ++perPage[c.page];
        QVERIFY(c.row >= 1 && c.row <= 12);
        QVERIFY(c.col >= (c.page <= 2 ? 1 : 7) && c.col <= (c.page <= 2 ? 6 : 12));
    }
    QCOMPARE(names.size(), 4 * 72);
    for (int page = 1; page <= 4; ++page)
        QCOMPARE(perPage[page], 72);

    auto objectAt = [&](int page, int col, int row) {
        for (const CellObject& c : cells)
            if (c.page == page && c.col == col && c.row == row)
                return c.object;
        return QString();
    };
    // Page 1 by its table, including the numbers it skips.
    QCOMPARE(objectAt(1, 1, 1), u"Memo20"_s);
    QCOMPARE(objectAt(1, 6, 2), u"Memo32"_s);
    QCOMPARE(objectAt(1, 3, 3), u"Memo37"_s);
    QCOMPARE(objectAt(1, 6, 3), u"Memo43"_s);
    QCOMPARE(objectAt(1, 1, 4), u"Memo44"_s);
    QCOMPARE(objectAt(1, 6, 12), u"Memo97"_s);
    // The others by their formulas.
    QCOMPARE(objectAt(2, 1, 1), u"Memo242"_s);
    QCOMPARE(objectAt(2, 6, 12), u"Memo313"_s);
    QCOMPARE(objectAt(3, 7, 1), u"Memo134"_s);
    QCOMPARE(objectAt(3, 12, 12), u"Memo205"_s);
    QCOMPARE(objectAt(4, 7, 1), u"Memo335"_s);
    QCOMPARE(objectAt(4, 10, 7), u"Memo374"_s);
    QCOMPARE(objectAt(4, 12, 12), u"Memo406"_s);
    // No cell object is one of the document's fixed texts.
    for (const char16_t* fixed :
         {u"Memo31", u"Memo35", u"Memo40", u"Memo41", u"Memo42", u"Memo106", u"Memo108", u"Memo209",
          u"Memo213", u"Memo215", u"Memo314", u"Memo327", u"Memo407", u"Memo410", u"Memo411"})
        QVERIFY(!names.contains(QString::fromUtf16(fixed).toLower()));
}

void TstStatement::documentTexts()
{
    Statement st = statementWithYear(2, 2023);
    st.chooseStartMonth(2, 2);
    compute(st, 2);
    const auto texts = payroll::retirement::documentTexts(st);
    QHash<QString, QString> byName;
    for (const auto& [name, text] : texts) {
        QVERIFY2(!byName.contains(name), qPrintable(name));
        byName.insert(name, text);
    }
    QCOMPARE(byName.size(), 4 * 72 + 4 * 4 + 4);
    QCOMPARE(byName[u"Memo22"_s], u" مارس  2023"_s); // page 1, row 1, year 2's label
    QCOMPARE(byName[u"Memo23"_s], u"35000.25"_s);
    QCOMPARE(byName[u"Memo95"_s], u"0"_s);     // a salary row without a month
    QCOMPARE(byName[u"Memo311"_s], QString()); // its contribution
    QCOMPARE(byName[u"Memo97"_s], QString());  // a year never computed
    QCOMPARE(byName[u"Memo109"_s], u"350002.50"_s);
    QCOMPARE(byName[u"Memo108"_s], QString());      // a year never computed: empty total,
    QCOMPARE(byName[u"Memo111"_s], u"350002.50"_s); // counted as 0 in the general total
    QCOMPARE(byName[u"Memo325"_s], u"31500.20"_s);
    QCOMPARE(byName[u"Memo327"_s], u"31500.20"_s);
    QCOMPARE(byName[u"Memo216"_s], QString());
    QCOMPARE(byName[u"Memo219"_s], u"0.00"_s);
    QCOMPARE(byName[u"Memo417"_s], u"0.00"_s);
    QCOMPARE(byName[u"Memo112"_s], u" 01  مارس  2023"_s);
    QCOMPARE(byName[u"Memo220"_s], byName[u"Memo112"_s]);
    QCOMPARE(byName[u"Memo114"_s], u" 31  ديسمبر  2023"_s);
    QCOMPARE(byName[u"Memo222"_s], byName[u"Memo114"_s]);
    // Working the texts out writes nothing back.
    const Statement before = st;
    payroll::retirement::documentTexts(st);
    QCOMPARE(st.StringGrid1, before.StringGrid1);
    QCOMPARE(st.StringGrid2, before.StringGrid2);
}
