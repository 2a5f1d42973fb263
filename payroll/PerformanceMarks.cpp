/*
 * Drives the quarterly performance-mark sheet. A SheetLayout names the window cells for each
 * criterion's three month marks and its average, plus the three month totals and the final mark.
 * SheetCells holds the texts of those cells by name. While the user types, monthCellChanged and
 * monthTotalChanged keep the averages, totals and mark up to date. readEvaluation then checks
 * every month mark against its criterion's bound and rebuilds the sheet, and saveEvaluation writes
 * the result to the current Employé row. fillMarks separately rewrites every row of the table in
 * one transaction.
 */
#include "payroll/PerformanceMarks.h"

#include "payroll/PayrollInputs.h"

#include "core/data/Schema.h"

#include "platform/db/Domain.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace payroll::marks {

// Three names per criterion, in criterion order; result and total cells are not included.
QStringList SheetLayout::monthCells() const
{
    QStringList out;
    for (const Criterion& c : criteria)
        for (const QString& m : c.months)
            out << m;
    return out;
}

// The order is each criterion's months followed by its result, then the totals, then the mark;
// emptySheet sets each of these cells to "0".
QStringList SheetLayout::allCells() const
{
    QStringList out;
    for (const Criterion& c : criteria) {
        for (const QString& m : c.months)
            out << m;
        out << c.result;
    }
    for (const QString& t : totals)
        out << t;
    out << mark;
    return out;
}

const SheetLayout& fiveCriteria()
{
    // The five bounds sum to 8+8+6+6+12 = 40, which is the highest possible month total and
    // therefore the highest possible mark.
    static const SheetLayout layout{{{{u"Edit7"_s, u"Edit8"_s, u"Edit9"_s},
                                      u"Edit10"_s,
                                      {u"memo32"_s, u"memo33"_s, u"memo34"_s, u"memo36"_s},
                                      u"الغياب و التأخر"_s, 8},
                                     {{u"Edit6"_s, u"Edit11"_s, u"Edit12"_s},
                                      u"Edit13"_s,
                                      {u"memo37"_s, u"memo38"_s, u"memo39"_s, u"memo40"_s},
                                      u"التسيير وعقد المجالس"_s, 8},
                                     {{u"Edit14"_s, u"Edit15"_s, u"Edit16"_s},
                                      u"Edit17"_s,
                                      {u"memo45"_s, u"memo46"_s, u"memo47"_s, u"memo48"_s},
                                      u"الندوات"_s, 6},
                                     {{u"Edit21"_s, u"Edit20"_s, u"Edit19"_s},
                                      u"Edit18"_s,
                                      {u"memo41"_s, u"memo42"_s, u"memo43"_s, u"memo44"_s},
                                      u"عمليات التكوين"_s, 6},
                                     {{u"Edit22"_s, u"Edit23"_s, u"Edit24"_s},
                                      u"Edit25"_s,
                                      {u"memo49"_s, u"memo50"_s, u"memo51"_s, u"memo52"_s},
                                      u"المبادرة الشخصية"_s, 12}},
                                    {u"Edit26"_s, u"Edit27"_s, u"Edit28"_s},
                                    u"Edit29"_s,
                                    {u"memo53"_s, u"memo54"_s, u"memo55"_s, u"memo56"_s}};
    return layout;
}

const SheetLayout& fourCriteria()
{
    // The bounds sum to 10+8+6+6 = 30. The Edit18–Edit21 and memo41–memo44 cells belong to no
    // criterion here, so allCells and emptySheet leave them out.
    static const SheetLayout layout{{{{u"Edit7"_s, u"Edit8"_s, u"Edit9"_s},
                                      u"Edit10"_s,
                                      {u"memo32"_s, u"memo33"_s, u"memo34"_s, u"memo36"_s},
                                      u"المواظبة"_s, 10},
                                     {{u"Edit6"_s, u"Edit11"_s, u"Edit12"_s},
                                      u"Edit13"_s,
                                      {u"memo37"_s, u"memo38"_s, u"memo39"_s, u"memo40"_s},
                                      u"الإنظباط"_s, 8},
                                     {{u"Edit14"_s, u"Edit15"_s, u"Edit16"_s},
                                      u"Edit17"_s,
                                      {u"memo45"_s, u"memo46"_s, u"memo47"_s, u"memo48"_s},
                                      u"المهارة"_s, 6},
                                     {{u"Edit22"_s, u"Edit23"_s, u"Edit24"_s},
                                      u"Edit25"_s,
                                      {u"memo49"_s, u"memo50"_s, u"memo51"_s, u"memo52"_s},
                                      u"حجم ونوعية العمل"_s, 6}},
                                    {u"Edit26"_s, u"Edit27"_s, u"Edit28"_s},
                                    u"Edit29"_s,
                                    {u"memo53"_s, u"memo54"_s, u"memo55"_s, u"memo56"_s}};
    return layout;
}

SheetCells emptySheet(const SheetLayout& layout)
{
    SheetCells cells;
    for (const QString& name : layout.allCells())
        cells.insert(name, u"0"_s);
    return cells;
}

QString cellText(double value)
{
    // The value is formatted with two decimals; for example, 7.5 gives "7.50".
    return text::formatFloat(u"##0.00"_s, value);
}

namespace {

// A cell read as a mark (text::strToMark), by the change handlers and the save alike: a text
// that is no mark ("1e1", a letter, "7,5") or has a third decimal is refused, naming it.
double number(const SheetCells& cells, const QString& name)
{
    return text::strToMark(cells.value(name));
}

double checkedNumber(const QString& typed)
{
    return text::strToMark(typed);
}

} // namespace

void monthCellChanged(const SheetLayout& layout, SheetCells& cells, const QString& cell)
{
    for (const Criterion& c : layout.criteria) {
        const auto at = std::find(c.months.begin(), c.months.end(), cell);
        if (at == c.months.end())
            continue;
        // Position 0..2 of the changed cell within its criterion; it selects which month total is
        // recomputed.
        const auto month = size_t(at - c.months.begin());
        for (const QString& m : c.months) {
            // A blank sibling month is first set to "0" and handled recursively, so its own total
            // is refreshed too. Each recursion fills one empty cell, which guarantees that the
            // recursion ends.
            if (cells.value(m).isEmpty()) {
                cells[m] = u"0"_s;
                monthCellChanged(layout, cells, m);
            }
        }
        // Marks of 8, 6 and 7 give 21 / 3, which is stored as "7.00".
        cells[c.result] = cellText(
            (number(cells, c.months[0]) + number(cells, c.months[1]) + number(cells, c.months[2])) / 3);
        double total = 0;
        // The total adds the same month across every criterion, and the mark is refreshed after
        // it. A cell that belongs to no criterion changes nothing.
        for (const Criterion& other : layout.criteria)
            total += number(cells, other.months[month]);
        cells[layout.totals[month]] = cellText(total);
        monthTotalChanged(layout, cells);
        return;
    }
}

void monthTotalChanged(const SheetLayout& layout, SheetCells& cells)
{
    // The final mark is the mean of the three month totals.
    cells[layout.mark] = cellText((number(cells, layout.totals[0]) + number(cells, layout.totals[1]) +
                                   number(cells, layout.totals[2])) /
                                  3);
}

QString noEmployeeMessage()
{
    return u"لم تقم بتحديد الموظف..!"_s;
}

QString absenceRangeMessage()
{
    return u"عدد أيام الغياب يكون من 0 إلى 90 يوما"_s;
}

QString criterionRangeMessage(const Criterion& criterion, const QString& typed)
{
    return u"لا يقبل المقياس «%1» إلا نقطة من 0 إلى %2 في كل شهر : %3"_s.arg(criterion.name,
                                                                          QString::number(criterion.most), typed);
}

double monthMark(const Criterion& criterion, const QString& typed)
{
    // A text that is not a valid mark throws from strToMark first. Only a readable mark reaches
    // the bound check, whose message quotes the text as typed.
    const double mark = checkedNumber(typed);
    if (mark < 0 || mark > criterion.most)
        throw text::ConversionError(criterionRangeMessage(criterion, typed));
    return mark;
}

int absenceDays(const QString& typed)
{
    // A non-empty refusal from the Abs_Rend column's domain is reported with the fixed
    // absence-range message.
    const int days = parseWholeNumber(typed);
    // The absence days' bound is their column's domain.
    if (!db::domainRefusal(coredata::schema::field(u"Employé"_s, u"Abs_Rend"_s), days).isEmpty())
        throw text::ConversionError(absenceRangeMessage());
    return days;
}

Evaluation readEvaluation(const SheetLayout& layout, SheetCells& cells, const QString& typedDays,
                          const QString& reason)
{
    std::vector<double> months;
    // Every month cell is checked, in layout order, before any cell is rewritten, so the first bad
    // cell throws and leaves the sheet untouched. The mark cell is only checked for being
    // readable, because its value is recomputed.
    for (const Criterion& c : layout.criteria)
        for (const QString& name : c.months)
            months.push_back(monthMark(c, cells.value(name)));
    checkedNumber(cells.value(layout.mark));
    const int days = absenceDays(typedDays);

    // Every value is known to read: the sheet again from its month cells.
    double totals[3] = {0, 0, 0};
    size_t k = 0;
    for (const Criterion& c : layout.criteria) {
        double sum = 0;
        for (size_t m = 0; m < 3; ++m, ++k) {
            sum += months[k];
            totals[m] += months[k];
        }
        cells[c.result] = cellText(sum / 3);
    }
    for (size_t m = 0; m < 3; ++m)
        cells[layout.totals[m]] = cellText(totals[m]);
    monthTotalChanged(layout, cells);

    Evaluation e;
    // The mark cell's text is read, formatted to two decimals and read back. The saved mark
    // therefore equals what the sheet shows; for example, 36.666… is shown as "36.67" and saved as
    // 36.67.
    e.mark = text::strToFloat(cellText(text::strToFloat(cells.value(layout.mark))));
    e.absenceDays = days;
    e.reason = reason;
    return e;
}

bool hasCurrentEmployee(const db::TableObject& employe)
{
    // Needs an open, non-empty dataset that has a current row in its view.
    return employe.Active() && !employe.IsEmpty() && employe.currentViewRow() >= 0;
}

void saveEvaluation(db::TableObject& employe, const Evaluation& evaluation)
{
    if (!hasCurrentEmployee(employe))
        throw text::Error(noEmployeeMessage());
    // If any field write or the Post throws, Cancel drops the partial edit before the error is
    // passed on.
    employe.Edit();
    try {
        employe.FieldByName(u"Prime_Rend"_s)->setAsFloat(evaluation.mark);
        employe.FieldByName(u"Abs_Rend"_s)->setAsInteger(evaluation.absenceDays);
        employe.FieldByName(u"Observ"_s)->setAsString(evaluation.reason);
        employe.Post();
    } catch (...) {
        employe.Cancel();
        throw;
    }
}

double automaticMark(int code)
{
    // A code above 7 gives 30; every other code, including 0 and negative codes, gives 40.
    return code > 7 ? 30 : 40;
}

QString evaluationFormFor(int categ)
{
    // A category below 9 is evaluated on Form10; any other category is evaluated on Form9.
    return categ < 9 ? u"Form10"_s : u"Form9"_s;
}

namespace {

int fillInOneTransaction(db::TableObject& employe, const QString& trimester, MarkFill fill)
{
    db::Field* tRend = employe.FieldByName(u"T_Rend"_s);
    db::Field* primeRend = employe.FieldByName(u"Prime_Rend"_s);
    db::Field* absRend = employe.FieldByName(u"Abs_Rend"_s);
    db::Field* observ = employe.FieldByName(u"Observ"_s);
    db::Field* code = employe.FieldByName(u"Code"_s);
    int written = 0;
    // All rows are written inside one transaction, which commits only after the last Post. An edit
    // that is still open when an error occurs is cancelled first.
    db::Transaction tx(*employe.connection());
    try {
        for (employe.First(); !employe.Eof(); employe.Next()) {
            employe.Edit();
            tRend->setAsString(trimester);
            // Maximum writes the code's automatic mark with zero absence days; any other fill
            // clears both fields. In both cases T_Rend is set to the trimester and Observ is
            // emptied.
            if (fill == MarkFill::Maximum) {
                primeRend->setAsFloat(automaticMark(code->AsInteger()));
                absRend->setAsInteger(0);
            } else {
                primeRend->Clear();
                absRend->Clear();
            }
            observ->setAsString(QString());
            employe.Post();
            ++written;
        }
        tx.commit();
    } catch (...) {
        if (employe.State() == db::TableObject::DataSetState::Edit)
            employe.Cancel();
        throw; // the rollback reopens the object with the rows as they were
    }
    return written;
}

} // namespace

int fillMarks(db::TableObject& employe, const QString& trimester, MarkFill fill)
{
    // A pending edit is posted before the loop moves the cursor. The current key is kept so the
    // same row can be found again afterwards, falling back to the first row if it is gone.
    // Controls stay disabled during the loop and are re-enabled on both the success and the error
    // path.
    if (employe.Editing())
        employe.Post();
    const qint64 current = employe.currentKey();
    auto backToCurrent = [&] {
        if (!employe.gotoKey(current))
            employe.First();
    };
    employe.DisableControls();
    int written = 0;
    try {
        written = fillInOneTransaction(employe, trimester, fill);
    } catch (...) {
        backToCurrent();
        employe.EnableControls();
        throw;
    }
    backToCurrent();
    employe.EnableControls();
    return written;
}

QString groupCycleSearch(const QString& group, const QString& cycle, staff::ChosenFrom from)
{
    // The all-groups and all-cycles values add no condition. When both lists hold a real choice
    // and the cycle list was used last, the cycle condition comes first; otherwise the group
    // condition comes first.
    const bool anyGroup = group == staff::allGroups();
    const bool anyCycle = cycle == staff::allCycles();
    db::FilterBuilder filter;
    if (!anyGroup && !anyCycle && from == staff::ChosenFrom::CycleList)
        filter.where(u"Cycle"_s, u"="_s, cycle).where(u"Group"_s, u"="_s, group);
    else {
        if (!anyGroup)
            filter.where(u"Group"_s, u"="_s, group);
        if (!anyCycle)
            filter.where(u"Cycle"_s, u"="_s, cycle);
    }
    return filter.text();
}

} // namespace payroll::marks
