#pragma once
// Rules of the performance-marks window and of its two evaluation forms that need no window:
// the evaluation sheet's arithmetic, the checks of a saved evaluation, the automatic mark and
// the form an employee is evaluated on, the group and cycle search, and the marking of a whole
// view. The windows call these; the tests call them directly.
#include "payroll/StaffLists.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace db {
class TableObject;
}

namespace payroll::marks {

// ---- the evaluation sheet ------------------------------------------------------------------

// One criterion row: its three month cells, its result cell (their mean) and the document's
// four text objects that print them (months 1, 2, 3, result); its name and the highest mark a
// month takes in it, as its caption shows them ("الندوات  (0-6) ").
struct Criterion
{
    std::array<QString, 3> months;
    QString result;
    std::array<QString, 4> printedIn;
    QString name;
    int most = 0;
};

struct SheetLayout
{
    std::vector<Criterion> criteria;
    std::array<QString, 3> totals; // month totals
    QString mark;                  // the mean of the month totals
    std::array<QString, 4> totalsPrintedIn;

    QStringList monthCells() const;
    // Every cell of the sheet, month cells, results, totals and the mark.
    QStringList allCells() const;
};

// Five criteria, for categories 9 and above (the fourth criterion's months 1, 2, 3 are
// Edit21, Edit20, Edit19, its result Edit18).
const SheetLayout& fiveCriteria();
// Four criteria, for categories below 9.
const SheetLayout& fourCriteria();

// The texts of a sheet's cells by edit name ("Edit7" -> "8").
using SheetCells = QHash<QString, QString>;

// A sheet as it stands at design: every cell "0".
SheetCells emptySheet(const SheetLayout& layout);

// Cells are written "##0.00" with ".".
QString cellText(double value);

// The change of a month cell: the criterion's empty month cells become "0" (each running this
// change in turn), the criterion's result becomes the mean of its months, the changed month's
// total the sum of that month's cells over the criteria, and the mark the mean of the three
// totals as written. Throws text::ConversionError when a cell it reads is not a number; the
// steps before stay done, as a handler that ends on an error box leaves them.
void monthCellChanged(const SheetLayout& layout, SheetCells& cells, const QString& cell);
// The change of a month total: the mark.
void monthTotalChanged(const SheetLayout& layout, SheetCells& cells);

// ---- saving an evaluation -----------------------------------------------------------------

struct Evaluation
{
    double mark = 0;     // Prime_Rend, "##0.00" read back
    int absenceDays = 0; // Abs_Rend
    QString reason;      // Observ
};

QString noEmployeeMessage();   // "لم تقم بتحديد الموظف..!"
QString absenceRangeMessage(); // the absence days out of 0 to 90
// A month cell beyond its criterion's range: the criterion, its highest mark, the cell's text.
QString criterionRangeMessage(const Criterion& criterion, const QString& typed);

// A month cell's text read as its mark: a number within its criterion's range (0 to its highest
// mark). Throws text::ConversionError carrying the message to show.
double monthMark(const Criterion& criterion, const QString& typed);
// The absence days' text read as a whole number within their column's domain (0 to 90). Throws
// text::ConversionError carrying the message to show.
int absenceDays(const QString& typed);

// What a save writes, checked before anything is written: every month cell and the mark read
// as numbers, each month cell within its criterion's range (0 to its highest mark), the absence
// days as a whole number within their column's domain (0 to 90). The sheet is then computed again
// from its month cells into `cells` (a change that ended on an unreadable cell may have left a
// result, a total or the mark behind), so the saved mark is the one the cells give. Throws
// text::ConversionError carrying the message to show; `cells` is left as it was then.
Evaluation readEvaluation(const SheetLayout& layout, SheetCells& cells, const QString& absenceDays,
                          const QString& reason);

// The object's current row: is there one to write to.
bool hasCurrentEmployee(const db::TableObject& employe);
// Writes Prime_Rend, Abs_Rend and Observ of the current row (T_Rend is left alone). On any
// error the row is left out of edit, unchanged, and the error goes on.
void saveEvaluation(db::TableObject& employe, const Evaluation& evaluation);

// ---- marking a view -----------------------------------------------------------------------

// The automatic mark: 30 when the job code is above 7, else 40.
double automaticMark(int code);
// The evaluation form of a category: "Form10" below 9, else "Form9".
QString evaluationFormFor(int categ);

enum class MarkFill { Maximum, Empty };

// Every row of the object's current view, from the first to the last, takes T_Rend :=
// trimester and, for Maximum, Prime_Rend := the automatic mark, Abs_Rend := 0, Observ empty;
// for Empty, no Prime_Rend, no Abs_Rend and Observ empty. One transaction: every row or none.
// The row current before stays current. Returns the number of rows written.
int fillMarks(db::TableObject& employe, const QString& trimester, MarkFill fill);

// ---- searching ----------------------------------------------------------------------------

// The group and cycle search: empty when both lists are on all (staff::allGroups(),
// staff::allCycles()); one term when one list holds a choice; with both, the list the choice
// came from gives the first term. Built term by term from the values, never pasted.
QString groupCycleSearch(const QString& group, const QString& cycle, staff::ChosenFrom from);

} // namespace payroll::marks
