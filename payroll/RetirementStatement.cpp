/*
 * Keeps the retirement statement's state and turns the user's choices into it: fixed list items,
 * two column-major month grids, per-year list choices carried from one year to the next, and the
 * working fields. An OK press runs prepareYear, then the engine, then applyYear, which writes the
 * salaries into StringGrid1, their 9 % into StringGrid2, the totals in row 13 and the end date.
 * Split years fill their months over several presses, resuming at the first empty row. Printing
 * reads the grids through cellObjects and documentTexts, after checkPrint has made sure no written
 * year mixes employees.
 */
#include "payroll/RetirementStatement.h"

#include "payroll/PayrollInputs.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace payroll::retirement {

namespace {

// Decimal texts from `from` to `to`, both included, so numbers(2, 5) gives "2", "3", "4", "5";
// empty when from > to.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// The items a grade list picks from: the statement's job titles, or one of the fixed static lists,
// so the returned reference stays valid.
const QStringList& itemsOf(GradeList which, const QStringList& jobTitles)
{
    switch (which) {
    case GradeList::JobTitle:
        return jobTitles;
    case GradeList::Periods:
        return periodItems();
    case GradeList::Category:
        return categoryItems();
    case GradeList::Step:
        return stepItems();
    }
    return jobTitles;
}

// A list's position set from code: the shown text follows the item (none: empty).
void setPosition(ListChoice& choice, int index, const QStringList& items)
{
    // An index outside the items, such as a job title past the end of a shorter list, becomes -1
    // with an empty text.
    choice.index = index >= 0 && index < items.size() ? index : -1;
    choice.text = choice.index >= 0 ? items[choice.index] : QString();
}

// Texts that tryStrToInt reads but that lie outside int range give nullopt instead of wrapping.
std::optional<int> wholeNumber(const QString& text)
{
    qint64 v = 0;
    if (!text::tryStrToInt(text, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

QString money(text::Currency c)
{
    return text::formatCurrency(u"0.00"_s, c);
}

// 9 % of a salary, rounded to cents half away from zero, exactly.
text::Currency contributionOf(text::Currency salary)
{
    // Example: 1234.56 has raw 12,345,600; times 9 is 111,110,400; 11,111 cents with rest 400, so
    // 111.11. A result of 0.50 × 9 % = 0.045 leaves rest 5,000 and rounds up to 0.05.
    const qint64 scaled = salary.raw() * 9; // in 1/1,000,000 of a unit: cents × 10,000
    qint64 cents = scaled / 10000;
    const qint64 rest = scaled % 10000;
    // Integer division truncates toward zero and the rest keeps the sign, so negative salaries
    // need their own branch to round away from zero.
    if (rest * 2 >= 10000)
        ++cents;
    else if (rest * 2 <= -10000)
        --cents;
    return text::Currency::fromRaw(cents * 100);
}

// The month and the year text of a grid label; false for a label of no month.
bool splitLabel(const QString& label, int& month, QString& yearText)
{
    // Matches the prefix monthLabel writes (item plus two blanks); the first month whose prefix
    // matches wins.
    for (int m = 0; m < kMonths; ++m) {
        const QString head = monthItems()[m] + u"  "_s;
        if (label.startsWith(head)) {
            month = m;
            yearText = label.mid(head.size());
            return true;
        }
    }
    return false;
}

} // namespace

const QStringList& monthItems()
{
    // Built once on first call; labels and end dates are compared against these exact texts,
    // blanks included.
    static const QStringList items{u" جانفي"_s,  u" فيفري"_s,  u" مارس"_s,    u" أفريل"_s,
                                   u" ماي"_s,    u" جوان"_s,   u" جويلية "_s, u" أوت "_s,
                                   u" سبتمبر"_s, u" أكتوبر"_s, u" نوفمبر"_s,  u" ديسمبر"_s};
    return items;
}

const QStringList& firstYearEndMonthItems()
{
    // Drops only the first character, the leading blank; trailing blanks stay.
    static const QStringList items = [] {
        QStringList out;
        for (const QString& m : monthItems())
            out << m.mid(1);
        return out;
    }();
    return items;
}

const QStringList& periodItems()
{
    static const QStringList items = numbers(2, 5);
    return items;
}

const QStringList& categoryItems()
{
    static const QStringList items = numbers(1, 17);
    return items;
}

const QStringList& stepItems()
{
    static const QStringList items = numbers(0, 20);
    return items;
}

QString placeholder(GradeList list)
{
    switch (list) {
    case GradeList::JobTitle:
        return u"الوظيفة"_s;
    case GradeList::Periods:
        return u"عدد الفترات"_s;
    case GradeList::Category:
        return u"الصنف"_s;
    case GradeList::Step:
        return u"الدرجة"_s;
    }
    return {};
}

QString stepDesignText()
{
    return u"الدرجـة"_s;
}

// at() throws for a month outside 0 to 11.
QString monthLabel(int month, const QString& yearText)
{
    return monthItems().at(month) + u"  "_s + yearText;
}

// ---- month grid ----------------------------------------------------------------------------

std::size_t MonthGrid::index(int col, int row)
{
    // Every grid access goes through here, so an address outside 13 × 14 throws instead of
    // reaching another cell.
    if (col < 0 || col >= kCols || row < 0 || row >= kRows)
        throw std::out_of_range("month grid cell outside 13 x 14");
    // Column-major: (2, 13), year 1's total, is cell 2 × 14 + 13 = 41.
    return std::size_t(col) * kRows + std::size_t(row);
}

const QString& MonthGrid::cell(int col, int row) const
{
    return cells[index(col, row)];
}

void MonthGrid::setCell(int col, int row, const QString& text)
{
    cells[index(col, row)] = text;
}

void MonthGrid::clearColumn(int col)
{
    // Rows 0 to 13, so the year's total in row 13 goes too.
    for (int row = 0; row < kRows; ++row)
        setCell(col, row, QString());
}

void MonthGrid::clear()
{
    cells.fill(QString());
}

// ---- year block ----------------------------------------------------------------------------

ListChoice& YearBlock::list(GradeList which)
{
    switch (which) {
    case GradeList::JobTitle:
        return jobTitle;
    case GradeList::Periods:
        return periods;
    case GradeList::Category:
        return category;
    case GradeList::Step:
        return step;
    }
    return jobTitle;
}

const ListChoice& YearBlock::list(GradeList which) const
{
    // Reuses the non-const switch; the result is only read through a const reference.
    return const_cast<YearBlock*>(this)->list(which);
}

QString refusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
    case Refusal::NoGrade:
        return {};
    case Refusal::NoEmployee:
        return u"لم تقم بتحديد الموظف..!"_s;
    case Refusal::NotANumber:
        return numbersOnlyMessage();
    case Refusal::UnknownJobTitle:
        return u"الوظيفة غير موجودة في قائمة الوظائف..!"_s;
    case Refusal::NoPayElements:
        return u"لا توجد عناصر أجر لهذه الوظيفة..!"_s;
    case Refusal::OtherEmployee:
        return u"أشهر هذا الكشف محسوبة لموظف آخر، أعد حسابها للموظف الحالي..!"_s;
    }
    return {};
}

PassTexts passTexts(const RetirementTotals& t)
{
    auto f = [](double x) { return text::formatFloat(u"0.00"_s, x); };
    return {f(t.dec2022), f(t.feb2022), f(t.dec2023), f(t.dec2024), f(t.today)};
}

// ---- the statement ---------------------------------------------------------------------------

Statement::Statement()
{
    // Year 1 starts at "100"; the other years keep "0" until activate or setFirstYear fills them.
    year(1).yearText = u"100"_s;
}

void Statement::activate(const QDate& today, const QStringList& titles)
{
    // Every end month goes back to December each time; a job-title index past the new list becomes
    // -1, but its text stays.
    for (YearBlock& y : years)
        y.endMonth = kDecember;
    jobTitles = titles;
    for (YearBlock& y : years)
        if (y.jobTitle.index >= jobTitles.size())
            y.jobTitle.index = -1;
    // Today in 2025 gives years "2020" to "2025".
    setFirstYear(QString::number(today.year() - 5));
}

void Statement::setFirstYear(const QString& text)
{
    // Year 1 takes the text before any conversion, so a text that throws at year 2 leaves year 1
    // changed and years 2 to 6 as they were; "1998" gives 1999 to 2003.
    year(1).yearText = text;
    for (int k = 2; k <= kYears; ++k)
        year(k).yearText = QString::number(text::strToInt(year(k - 1).yearText) + 1);
}

void Statement::clearYear(int k)
{
    // Emptying computedFor together with the columns keeps checkPrint from refusing over months
    // that are gone.
    for (MonthGrid* g : {&StringGrid1, &StringGrid2}) {
        g->clearColumn(labelColumn(k));
        g->clearColumn(amountColumn(k));
    }
    year(k).computedFor.clear();
}

void Statement::resetLists(YearBlock& y)
{
    // The step list takes placeholder(Step), not stepDesignText(); ticked, variableSalary and
    // coloured are left as they are.
    for (GradeList which : {GradeList::Periods, GradeList::Category, GradeList::Step, GradeList::JobTitle})
        y.list(which) = ListChoice{-1, placeholder(which)};
    y.startMonth = 0;
    y.endMonth = kDecember;
    y.gradeEnabled = y.periodsEnabled = y.startEnabled = y.endEnabled = false;
}

void Statement::setTicked(int k, bool ticked)
{
    // Either way the shared grade and end-date fields and this year's salary and columns are
    // emptied; a ticked year opens its grade and month lists with the whole year chosen, while the
    // periods list waits for the variable-salary box.
    YearBlock& y = year(k);
    Edit2.clear();
    Edit16.clear();
    Edit17.clear();
    Edit18.clear();
    Edit19.clear();
    y.salaryText.clear();
    clearYear(k);
    y.ticked = ticked;
    if (ticked) {
        y.gradeEnabled = y.startEnabled = y.endEnabled = true;
        y.startMonth = 0;
        y.endMonth = kDecember;
    } else {
        resetLists(y);
        y.coloured = true;
    }
}

void Statement::close()
{
    // The pass copies Edit22 to Edit29, the year texts and the tick boxes survive a close.
    Edit3.clear();
    Edit19.clear();
    Edit18.clear();
    Edit17.clear();
    Edit16.clear();
    Edit2.clear();
    for (int k = 1; k <= kYears; ++k) {
        year(k).salaryText.clear();
        clearYear(k);
        resetLists(year(k));
    }
}

void Statement::chooseGrade(int k, GradeList which, int index, const QString& text)
{
    if (which == GradeList::Periods) {
        choosePeriods(k, index, text);
        return;
    }
    // Periods were routed away above because they are never carried; every other list stores the
    // choice in year k first.
    year(k).list(which) = ListChoice{index, text};
    if (k >= kYears)
        return; // nothing after the additional year
    const QStringList& items = itemsOf(which, jobTitles);
    // Each later year takes the position of the year before it, already updated, through
    // setPosition: category index 4 in year 2 puts index 4 and its item in years 3 to 6.
    for (int j = k + 1; j <= kYears; ++j)
        setPosition(year(j).list(which), year(j - 1).list(which).index, items);
    // Here years 5 and 6 keep the item texts setPosition gave them, not a typed text.
    if (which == GradeList::Category && k == 4)
        return; // year 4's category carries its position only
    // Copies the shown text too, so a typed text reaches every later year.
    for (int j = k + 1; j <= kYears; ++j)
        year(j).list(which).text = year(j - 1).list(which).text;
}

void Statement::showPicked(int k, GradeList which)
{
    ListChoice& choice = year(k).list(which);
    const QStringList& items = itemsOf(which, jobTitles);
    // A step list with nothing chosen now shows its placeholder rather than the design text.
    choice.text = choice.index >= 0 && choice.index < items.size() ? items[choice.index] : placeholder(which);
}

void Statement::choosePeriods(int k, int index, const QString& text)
{
    YearBlock& y = year(k);
    // The choice is stored before the conversion, so a text that throws leaves the choice stored
    // and the end month unchanged.
    y.periods = ListChoice{index, text};
    const qint64 n = text::strToInt(text);
    // Three periods give end month 9, leaving months 10 and 11 for the two later periods.
    y.endMonth = int(std::clamp<qint64>(12 - n, 0, kDecember));
    y.periodsEnabled = false;
}

bool Statement::chooseStartMonth(int k, int month)
{
    YearBlock& y = year(k);
    // A start later than the current end is refused: the start goes back to 0.
    y.startMonth = month;
    if (y.endMonth < month) {
        y.startMonth = 0;
        return true;
    }
    return false;
}

bool Statement::chooseEndMonth(int k, int month)
{
    YearBlock& y = year(k);
    y.endMonth = month;
    // An end before the start is refused and set to December.
    if (month < y.startMonth) {
        y.endMonth = kDecember;
        return true;
    }
    // With periods chosen, the end is capped at 12 - left: two periods left and December picked
    // give end 10.
    if (y.periods.index >= 0) {
        const qint64 left = text::strToInt(y.periods.text);
        if (month + left > kDecember)
            y.endMonth = int(std::clamp<qint64>(12 - left, 0, kDecember));
    }
    return false;
}

void Statement::setVariableSalary(int k, bool on)
{
    YearBlock& y = year(k);
    // Only the salary grid's columns are emptied; the contribution grid and computedFor are left
    // alone.
    y.variableSalary = on;
    StringGrid1.clearColumn(labelColumn(k));
    StringGrid1.clearColumn(amountColumn(k));
    y.periodsEnabled = on;
}

Refusal Statement::prepareYear(int k, bool employeeChosen, const PayrollData& data, PreparedYear& out) const
{
    const YearBlock& y = year(k);
    // NoGrade is checked before the employee, so an empty grade only sounds even without an
    // employee.
    if (y.category.index < 0 || y.step.index < 0 || y.jobTitle.index < 0)
        return Refusal::NoGrade;
    if (!employeeChosen)
        return Refusal::NoEmployee;
    const auto categ = wholeNumber(y.category.text);
    const auto echel = wholeNumber(y.step.text);
    const auto yearNumber = wholeNumber(y.yearText);
    // The category must be at least 1 and the step at least 0; any whole number is taken as the
    // year.
    if (!categ || *categ < 1 || !echel || *echel < 0 || !yearNumber)
        return Refusal::NotANumber;
    if (y.periods.index >= 0 && !wholeNumber(y.periods.text))
        return Refusal::NotANumber;
    // The job is found by its text, so a typed title that names no row is refused even when an
    // index is chosen.
    const JobTitle* job = data.tables.jobTitle(y.jobTitle.text);
    if (!job)
        return Refusal::UnknownJobTitle;
    const std::vector<PayElement>& elements = data.elementsOf(job->code);
    if (elements.empty())
        return Refusal::NoPayElements;
    out.grade = RetirementGrade{*categ, *echel, y.jobTitle.text, job->code};
    // The pointer refers to the vector returned by data.elementsOf, so it is valid only while that
    // vector is.
    out.elements = &elements;
    out.year = *yearNumber;
    return Refusal::None;
}

void Statement::applyYear(int k, const PreparedYear& prepared, const RetirementTotals& totals,
                          qint64 employee)
{
    YearBlock& y = year(k);
    // Shows the grade of this computation; the same fields are emptied by setTicked and close.
    Edit19 = QString::number(prepared.grade.jobCode);
    Edit16 = y.category.text;
    Edit17 = y.step.text;
    Edit18 = y.jobTitle.text;

    const PassTexts passes = passTexts(totals);
    Edit22 = passes.dec2022;
    Edit23 = passes.feb2022;
    Edit26 = passes.dec2023;
    Edit28 = passes.dec2024;
    Edit3 = passes.current;
    y.salaryText = Edit3;
    // writeMonths reads these copies to pick each month's salary; Edit3, today's total, stays the
    // default.
    Edit24 = Edit22;
    Edit25 = Edit23;
    Edit27 = Edit26;
    Edit29 = Edit28;

    // An unsplit year records only this employee; a split year adds each period's employee, so a
    // year filled for two employees is refused at print.
    const bool split = y.periods.index >= 0;
    if (writeMonths(k, prepared.year)) {
        if (!split)
            y.computedFor.clear();
        y.computedFor.insert(employee);
    } else if (!split) {
        y.computedFor.clear();
    }
    writeContributions(k);
    writeEndDate(k);
}

bool Statement::outsideGrid(int k, const PreparedYear& prepared, const RetirementTotals& totals) const
{
    const YearBlock& y = year(k);
    // A split year with no period left writes no month.
    if (y.periods.index >= 0 && text::strToInt(y.periods.text) <= 0)
        return false;
    // Month numbers go out 1-based, from the same start and end writeMonths would use.
    for (int m = y.startMonth; m <= y.endMonth; ++m)
        if (totals.outsideGridFor(prepared.year, m + 1))
            return true;
    return false;
}

bool Statement::writeMonths(int k, int yearNumber)
{
    YearBlock& y = year(k);
    const int labels = labelColumn(k), amounts = amountColumn(k);
    const int s = y.startMonth, e = y.endMonth;
    bool wrote = false;
    // Rows past 12 are skipped, and `wrote` stays false when no cell is written.
    auto write = [&](int month, int row) {
        if (row > kMonths)
            return; // the grid has twelve month rows
        // January and February 2022 and all earlier years take the 28-02-2022 total, the rest of
        // 2022 the 31-12-2022 total, 2023 and 2024 their own, later years today's total.
        if (yearNumber <= 2021 || (yearNumber == 2022 && month < 2))
            y.salaryText = Edit25;
        else if (yearNumber == 2022)
            y.salaryText = Edit24;
        else if (yearNumber == 2023)
            y.salaryText = Edit27;
        else if (yearNumber == 2024)
            y.salaryText = Edit29;
        // From 2025 the salary field keeps the total at today.
        StringGrid1.setCell(labels, row, monthLabel(month, y.yearText));
        StringGrid1.setCell(amounts, row, y.salaryText);
        wrote = true;
    };

    // Unsplit: the columns are emptied and the months fill from row 1, so start 3 to end 8 gives
    // rows 1 to 6.
    if (y.periods.index < 0) {
        StringGrid1.clearColumn(labels);
        StringGrid1.clearColumn(amounts);
        for (int m = s; m <= e; ++m)
            write(m, m - s + 1);
        return wrote;
    }

    int left = int(text::strToInt(y.periods.text));
    if (left <= 0)
        return false;
    // A split year resumes at the first empty label row; with none, first is 13 and every write is
    // skipped.
    int first = kMonths + 1;
    for (int row = 1; row <= kMonths; ++row)
        if (StringGrid1.cell(labels, row).isEmpty()) {
            first = row;
            break;
        }
    for (int m = s; m <= e; ++m)
        write(m, first + m - s);
    // The remaining count is written back into the list's text, which prepareYear and
    // chooseEndMonth read next time.
    --left;
    y.periods.text = QString::number(left);
    y.startEnabled = false;
    if (left == 0)
        y.endEnabled = false;
    // Example with three periods: months 0 to 9 fill rows 1 to 10, then the next period is month
    // 10 in row 11, then month 11 in row 12, when the end list closes.
    if (left > 0 && s < kDecember) {
        y.startMonth = std::min(e + 1, kDecember);
        y.endMonth = std::clamp(12 - left, 0, kDecember);
    }
    return wrote;
}

void Statement::writeContributions(int k)
{
    const int labels = labelColumn(k), amounts = amountColumn(k);
    StringGrid2.clearColumn(labels);
    StringGrid2.clearColumn(amounts);
    // An empty salary is read as "0"; each row's contribution is 9 % of its salary, so 1000.00
    // gives 90.00.
    for (int row = 1; row <= kMonths; ++row) {
        StringGrid2.setCell(labels, row, StringGrid1.cell(labels, row));
        if (StringGrid1.cell(amounts, row).isEmpty())
            StringGrid1.setCell(amounts, row, u"0"_s);
        StringGrid2.setCell(amounts, row,
                            money(contributionOf(text::strToCurr(StringGrid1.cell(amounts, row)))));
        if (StringGrid1.cell(amounts, row) == u"0.00"_s)
            StringGrid1.setCell(amounts, row, QString());
    }
    // Row 13 is rewritten after each row as the running sum, so it ends as the year's total:
    // twelve months of 90.00 give 1080.00; amounts of "0.00" are blanked so zero months print
    // empty.
    for (MonthGrid* g : {&StringGrid2, &StringGrid1}) {
        text::Currency total;
        g->setCell(amounts, 13, u"0"_s);
        for (int row = 1; row <= kMonths; ++row) {
            if (g->cell(amounts, row).isEmpty())
                g->setCell(amounts, row, u"0"_s);
            total += text::strToCurr(g->cell(amounts, row));
            g->setCell(amounts, 13, money(total));
            if (g->cell(amounts, row) == u"0.00"_s)
                g->setCell(amounts, row, QString());
        }
    }
}

void Statement::writeEndDate(int k)
{
    const YearBlock& y = year(k);
    const auto yearNumber = wholeNumber(y.yearText);
    // Scans up from row 12 for the last written month; without any, Edit2 keeps its text.
    for (int row = kMonths; row >= 0; --row) {
        const QString& label = StringGrid1.cell(labelColumn(k), row);
        if (label.isEmpty())
            continue;
        // A year text that is no number gives year 0, for which QDate has no valid date, so
        // February ends on 28.
        Edit2 = endDateText(label, y.yearText, yearNumber.value_or(0));
        return;
    }
}

Refusal Statement::checkPrint(qint64 current) const
{
    // Years without months are skipped even if their computedFor is not empty, and an empty
    // computedFor passes.
    for (int k = 1; k <= kYears; ++k) {
        if (!holdsMonths(k))
            continue;
        for (qint64 who : year(k).computedFor)
            if (who != current)
                return Refusal::OtherEmployee;
    }
    return Refusal::None;
}

bool Statement::holdsMonths(int k) const
{
    // Either grid counts, and only rows 1 to 12.
    for (const MonthGrid* g : {&StringGrid1, &StringGrid2})
        for (int row = 1; row <= kMonths; ++row)
            if (!g->cell(labelColumn(k), row).isEmpty())
                return true;
    return false;
}

// ---- dates of the period -------------------------------------------------------------------

QString endDateText(const QString& label, const QString& yearText, int yearNumber)
{
    // Positions of the 31-day months; the label must carry this year text, and any other label
    // falls through to " 30 ".
    for (int m : {0, 2, 4, 6, 7, 9, 11})
        if (label == monthLabel(m, yearText))
            return u" 31 "_s + label;
    if (label == monthLabel(1, yearText)) {
        // Tries 30, then 29, and stops at 28: 2024 gives 29, 2023 gives 28.
        int day = 30;
        while (day > 28 && !QDate::isValid(yearNumber, 2, day))
            --day;
        return QString::number(day) + u" "_s + label;
    }
    return u" 30 "_s + label;
}

QString firstDay(const MonthGrid& salaries)
{
    // Row 1 of the lowest-numbered year with a label, not the earliest date.
    for (int k = 1; k <= kYears; ++k) {
        const QString& label = salaries.cell(labelColumn(k), 1);
        if (!label.isEmpty())
            return u" 01 "_s + label;
    }
    return {};
}

QString lastDay(const MonthGrid& salaries)
{
    QString latest;
    // The isEmpty test lets the first readable label win even with a negative year; later ones
    // replace it only when strictly later, so ties keep the first.
    std::pair<int, int> when{0, -1};
    for (int k = 1; k <= kYears; ++k)
        for (int row = 1; row <= kMonths; ++row) {
            const QString& label = salaries.cell(labelColumn(k), row);
            int month = 0;
            QString yearText;
            if (label.isEmpty() || !splitLabel(label, month, yearText))
                continue;
            const auto yearNumber = wholeNumber(yearText);
            if (!yearNumber)
                continue;
            const std::pair<int, int> at{*yearNumber, month};
            // Pairs compare by year and then by month position.
            if (latest.isEmpty() || at > when) {
                when = at;
                latest = endDateText(label, yearText, *yearNumber);
            }
        }
    return latest;
}

// ---- the document --------------------------------------------------------------------------

const std::vector<CellObject>& cellObjects()
{
    // 4 pages × 12 rows × 6 columns give 288 objects; pages 1 and 2 hold columns 1 to 6, pages 3
    // and 4 columns 7 to 12.
    static const std::vector<CellObject> cells = [] {
        // Page 1's objects, row by row (columns 1 to 6 of the salary grid).
        static const int page1[12][6] = {
            {20, 21, 22, 23, 24, 25}, {26, 27, 28, 29, 30, 32}, {33, 34, 37, 38, 39, 43},
            {44, 45, 46, 47, 48, 49}, {50, 51, 52, 53, 54, 55}, {56, 57, 58, 59, 60, 61},
            {62, 63, 64, 65, 66, 67}, {68, 69, 70, 71, 72, 73}, {74, 75, 76, 77, 78, 79},
            {80, 81, 82, 83, 84, 85}, {86, 87, 88, 89, 90, 91}, {92, 93, 94, 95, 96, 97}};
        // First object of row 1 on pages 2, 3 and 4; each row takes the next six numbers.
        const int firstOf[] = {0, 0, 242, 134, 335};
        std::vector<CellObject> out;
        // Pages 1 and 3 print the salary grid and pages 2 and 4 the contribution grid;
        // documentTexts picks the grid by page.
        for (int page = 1; page <= 4; ++page) {
            const int firstCol = page <= 2 ? 1 : 7;
            for (int row = 1; row <= kMonths; ++row)
                for (int i = 0; i < 6; ++i) {
                    // Outside page 1 the numbers run on: page 3, row 2, column 7 is 134 + 6 + 0,
                    // Memo140.
                    const int number = page == 1 ? page1[row - 1][i] : firstOf[page] + 6 * (row - 1) + i;
                    out.push_back({page, firstCol + i, row, u"Memo"_s + QString::number(number)});
                }
        }
        return out;
    }();
    return cells;
}

std::vector<std::pair<QString, QString>> documentTexts(const Statement& st)
{
    std::vector<std::pair<QString, QString>> out;
    // The period line is written first, each date into two objects.
    const QString last = lastDay(st.StringGrid1);
    const QString first = firstDay(st.StringGrid1);
    out.emplace_back(u"Memo114"_s, last);
    out.emplace_back(u"Memo222"_s, last);
    out.emplace_back(u"Memo112"_s, first);
    out.emplace_back(u"Memo220"_s, first);

    struct Totals
    {
        int page;
        const MonthGrid* grid;
        int firstAmountCol;
        int totalObjects[3];
        int generalObject;
    };
    const Totals totals[] = {{1, &st.StringGrid1, 2, {108, 109, 110}, 111},
                             {2, &st.StringGrid2, 2, {324, 325, 326}, 327},
                             {3, &st.StringGrid1, 8, {216, 217, 218}, 219},
                             {4, &st.StringGrid2, 8, {414, 415, 416}, 417}};
    // For each page: its cells, then the three year totals from row 13, then their sum.
    for (const Totals& t : totals) {
        for (const CellObject& c : cellObjects())
            if (c.page == t.page)
                out.emplace_back(c.object, t.grid->cell(c.col, c.row));
        text::Currency general;
        for (int i = 0; i < 3; ++i) {
            // Amount columns firstAmountCol, +2, +4: on page 3 columns 8, 10 and 12; totals
            // "1080.00", empty and "540.00" give a general total of "1620.00".
            const QString& total = t.grid->cell(t.firstAmountCol + 2 * i, 13);
            out.emplace_back(u"Memo"_s + QString::number(t.totalObjects[i]), total);
            if (!total.isEmpty())
                general += text::strToCurr(total);
        }
        out.emplace_back(u"Memo"_s + QString::number(t.generalObject), money(general));
    }
    return out;
}

} // namespace payroll::retirement
