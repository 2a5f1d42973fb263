#pragma once
// The retirement salary statement without its window: the six year blocks with their grade and
// month choices, the two 13 × 14 month grids (salaries and 9 % contributions), the months of a
// computed year from the pass totals, and the texts the four-page document prints. The window
// shows this state and calls it from its handlers; tests drive it directly.
//
// Grid addresses are (column, row) from 0, as the window's StringGrid1 and StringGrid2: year k
// (1 to 6) keeps its month labels in column 2k - 1 and its amounts in column 2k, rows 1 to 12;
// row 13 of the amount column holds the year's total; row 0 and column 0 stay empty.
#include "payroll/PayrollData.h"
#include "payroll/PayrollEngine.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace payroll::retirement {

inline constexpr int kYears = 6;
inline constexpr int kMonths = 12;
inline constexpr int kDecember = 11;

// Items of the start- and end-month lists: " جانفي" ... " ديسمبر" (each name begins with a
// blank; July and August also end with one). A month is known by its position, 0 to 11.
const QStringList& monthItems();
// Items of year 1's end-month list: the same names without the leading blank.
const QStringList& firstYearEndMonthItems();
const QStringList& periodItems();   // "2" to "5"
const QStringList& categoryItems(); // "1" to "17"
const QStringList& stepItems();     // "0" to "20"

// The grade lists of a year block.
enum class GradeList { JobTitle, Periods, Category, Step };
// What a grade list shows when nothing is chosen ("الوظيفة", "عدد الفترات", "الصنف", "الدرجة").
QString placeholder(GradeList list);
// The step list's text as the window is built ("الدرجـة", with the elongation mark).
QString stepDesignText();

// A label of the month grids: the month's item, two blanks, the year field's text.
QString monthLabel(int month, const QString& yearText);

class MonthGrid
{
public:
    static constexpr int kCols = 13;
    static constexpr int kRows = 14;

    const QString& cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    void clearColumn(int col);
    void clear();
    bool operator==(const MonthGrid&) const = default;

private:
    static std::size_t index(int col, int row);
    std::array<QString, std::size_t(kCols) * kRows> cells;
};

// The label and amount columns of year k (1 to 6).
inline int labelColumn(int year)
{
    return 2 * year - 1;
}
inline int amountColumn(int year)
{
    return 2 * year;
}

// One drop-down list: the chosen item (-1 for none) and the text it shows.
struct ListChoice
{
    int index = -1;
    QString text;
    bool operator==(const ListChoice&) const = default;
};

// One service year (the sixth is the additional year).
struct YearBlock
{
    bool ticked = false;       // the year's tick box
    bool gradeEnabled = false; // job-title, category and step lists, variable-salary box, OK button
    bool periodsEnabled = false;
    bool startEnabled = false;
    bool endEnabled = false;
    bool coloured = false; // after an untick: periods list in blue, the other grade lists in red
    ListChoice jobTitle{-1, placeholder(GradeList::JobTitle)};
    ListChoice periods{-1, placeholder(GradeList::Periods)};
    ListChoice category{-1, placeholder(GradeList::Category)};
    ListChoice step{-1, stepDesignText()};
    bool variableSalary = false;
    int startMonth = 0;
    int endMonth = 0;
    QString yearText = QStringLiteral("0");
    QString salaryText;
    // The employees (row keys) whose pay filled the year's columns since they were last emptied.
    QSet<qint64> computedFor;

    ListChoice& list(GradeList which);
    const ListChoice& list(GradeList which) const;
};

// Why an OK press or a print does nothing.
enum class Refusal {
    None,
    NoGrade,         // no category, step or job title chosen: only the sound
    NoEmployee,      // "لم تقم بتحديد الموظف..!"
    NotANumber,      // "عليك ادخال الارقام فقط"
    UnknownJobTitle, // the title names no row of Fonction
    NoPayElements,   // the job code has no pay element
    OtherEmployee,   // the grids hold months computed for another employee
};
// The message of a refusal; empty for None and NoGrade.
QString refusalMessage(Refusal refusal);

// What one OK press hands to the engine, checked: the chosen grade with the job's code, the
// job's pay elements, the year.
struct PreparedYear
{
    RetirementGrade grade;
    const std::vector<PayElement>* elements = nullptr;
    int year = 0;
};

// The totals of the five passes of one computation, as the texts the window keeps.
struct PassTexts
{
    QString dec2022; // Edit22: 31-12-2022
    QString feb2022; // Edit23: 28-02-2022
    QString dec2023; // Edit26: 31-12-2023
    QString dec2024; // Edit28: 31-12-2024
    QString current; // Edit3: today
};
PassTexts passTexts(const RetirementTotals& totals);

class Statement
{
public:
    Statement();

    std::array<YearBlock, kYears> years;
    MonthGrid StringGrid1; // month labels and salaries
    MonthGrid StringGrid2; // month labels and 9 % contributions
    QStringList jobTitles; // items of the six job-title lists
    // Working fields: the grade of the computation in progress, the pass totals and their
    // copies, and the end date of the year computed last.
    QString Edit2, Edit3, Edit16, Edit17, Edit18, Edit19;
    QString Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29;

    YearBlock& year(int k) { return years.at(std::size_t(k - 1)); }
    const YearBlock& year(int k) const { return years.at(std::size_t(k - 1)); }

    // Each time the window opens: every end month December, the job titles listed afresh,
    // the first year five years before today's and the others after it.
    void activate(const QDate& today, const QStringList& titles);
    // The first year field changed: each later one is the one before plus one. A text that is
    // no whole number throws text::ConversionError; the later years keep their values.
    void setFirstYear(const QString& text);
    // A year's tick box ticked or unticked.
    void setTicked(int k, bool ticked);
    // Closing the window.
    void close();

    // The user's choices (Refusal-free: they only move the lists).
    // A job title, category or step picked (index) or typed (index kept, text given): carried
    // to the later years; year 4's category carries its position only.
    void chooseGrade(int k, GradeList which, int index, const QString& text);
    // A list that turned pick-only at a typed key and was left: it shows its item again, or
    // its placeholder when none is chosen (a text written over it is gone).
    void showPicked(int k, GradeList which);
    // The number of periods picked: the end month leaves a month for each later period, and
    // the list is closed until the year is unticked. Throws text::ConversionError when the
    // list's text is no whole number.
    void choosePeriods(int k, int index, const QString& text);
    // A start or end month picked; true when the month was refused (the window says so and
    // the month has been reset). The end month is capped while periods remain to be entered.
    bool chooseStartMonth(int k, int month);
    bool chooseEndMonth(int k, int month);
    // The variable-salary box ticked or unticked.
    void setVariableSalary(int k, bool on);

    // An OK press, before the engine runs, in this order: a category, step and job title
    // chosen (NoGrade), a current employee, the category, step, year and remaining periods
    // whole numbers, the job title a row of Fonction, its job code with pay elements. On None
    // `prepared` holds what the engine needs.
    Refusal prepareYear(int k, bool employeeChosen, const PayrollData& data, PreparedYear& prepared) const;
    // Writes a computed year: the grade and pass texts, the months (split or not), the
    // contributions and totals, the year's end date. `employee` is the row key of the employee
    // computed for.
    void applyYear(int k, const PreparedYear& prepared, const RetirementTotals& totals, qint64 employee);
    // Whether a month that applyYear would write is paid from a pass whose salary grid has no
    // row for the chosen category: the year is then refused, as the pay slip refuses it.
    bool outsideGrid(int k, const PreparedYear& prepared, const RetirementTotals& totals) const;

    // The print's check: None, or OtherEmployee when a year holding months was computed,
    // wholly or partly, for another employee than `current`.
    Refusal checkPrint(qint64 current) const;

    // Whether a year's label columns hold any month.
    bool holdsMonths(int k) const;

private:
    void clearYear(int k);
    void resetLists(YearBlock& y);
    bool writeMonths(int k, int year);
    void writeContributions(int k);
    void writeEndDate(int k);
};

// The end date of a month label: " 31 " + label when it is the label of January, March, May,
// July, August, October or December with this year text, February's last day of `year` + " "
// + label for February, " 30 " + label for any other label.
QString endDateText(const QString& label, const QString& yearText, int year);

// The statement's first and last days, worked out from the salary grid: " 01 " + the row-1
// label of the first year that has one, and the end date of the latest month (by year, then
// month) written in any year; empty when no year holds a month.
QString firstDay(const MonthGrid& salaries);
QString lastDay(const MonthGrid& salaries);

// The document's cells: the object each grid cell is printed into.
struct CellObject
{
    int page = 0; // 1 to 4
    int col = 0;  // grid column (StringGrid1 on pages 1 and 3, StringGrid2 on pages 2 and 4)
    int row = 0;  // 1 to 12
    QString object;
};
const std::vector<CellObject>& cellObjects();

// Every text the print writes into the document from code, in the order it writes them: the
// four month tables, the year totals, the general totals ("0.00" form, an empty year total
// counted as 0) and the period line. Nothing is written back into the grids.
std::vector<std::pair<QString, QString>> documentTexts(const Statement& statement);

} // namespace payroll::retirement
