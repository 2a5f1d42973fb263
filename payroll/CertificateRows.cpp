// The month rows of the work and wage certificate (table `ATS`).
#include "payroll/PayrollEngine.h"
#include "platform/text/Dates.h"

namespace payroll {

namespace {

// The two day texts differ on purpose: the original documents print them so.
QString fullMonthWithinYear()
{
    return QStringLiteral(" يوم 30");
}
QString fullMonthAcrossYears()
{
    return QStringLiteral("30 يوم ");
}
// A count goes before this suffix, so 12 becomes "12 يوم ".
QString daysSuffix()
{
    return QStringLiteral(" يوم ");
}
QString separator()
{
    return QStringLiteral(" / ");
}

// The wage and its contribution as computed, unrounded: the document prints them to cents,
// and only the hand corrections of the window are kept to four decimals.
void setWage(AtsRow& row, double wage)
{
    row.total = wage;
    // The contribution is 9 percent of the wage: 30000 gives 2700.
    row.rSs = wage * 9 / 100;
}

} // namespace

// Returns rowCount default rows, filled from the first row on. Every early return leaves the
// remaining rows blank, and a negative count gives an empty vector.
std::vector<AtsRow> certificateRows(const CertificateChoices& c, const PassResults& passes,
                                    double currentTotal, int rowCount)
{
    std::vector<AtsRow> rows(std::max(rowCount, 0));
    // Both month indices must lie in 0..11 and both name lists must hold at least 12 entries;
    // otherwise every row stays blank.
    const bool selected = c.monthFrom >= 0 && c.monthFrom <= 11 && c.monthTo >= 0 && c.monthTo <= 11 &&
                          c.firstYearMonths.size() > c.monthFrom && c.firstYearMonths.size() > 11 &&
                          c.nextYearMonths.size() > 11;
    if (!selected)
        return rows;

    const int y = c.year;
    // A range whose end comes before its start wraps into the next year. For example, from index 9
    // to 2 writes months 10..12 of y and then 1..3 of y+1, which is six rows.
    const bool acrossYears = c.monthTo < c.monthFrom;
    auto wage = [&](int year, int month) { return certificateMonthWage(passes, currentTotal, year, month); };

    // next counts the rows written so far; writes past rowCount are dropped.
    int next = 0;
    auto write = [&](const QString& mois, const QString& jours, double w) {
        if (next >= rowCount)
            return; // the table is never extended
        AtsRow& row = rows[next++];
        row.mois = mois;
        row.jours = jours;
        row.abs = QStringLiteral("/");
        setWage(row, w);
    };
    if (!acrossYears) {
        for (int m = c.monthFrom; m <= c.monthTo; ++m)
            write(c.firstYearMonths[m] + separator() + c.yearText, fullMonthWithinYear(), wage(y, m + 1));
    } else {
        for (int m = c.monthFrom; m <= 11; ++m)
            write(c.firstYearMonths[m] + separator() + c.yearText, fullMonthAcrossYears(), wage(y, m + 1));
        for (int n = 0; n <= c.monthTo; ++n)
            write(c.nextYearMonths[n] + separator() + QString::number(y + 1), fullMonthAcrossYears(),
                  wage(y + 1, n + 1));
    }

    // Day adjustments apply only when the last month's days are set and the model is 1 or 2.
    if (!c.lastMonthDays || (c.model != 1 && c.model != 2))
        return rows;

    // The last month: its days, and the absence that interrupts it.
    const int lastYear = acrossYears ? y + 1 : y;
    const double lastWage = wage(lastYear, c.monthTo + 1);
    const QString lastMonthName = c.nextYearMonths[c.monthTo];
    const QString lastLabel = lastMonthName + separator() + QString::number(lastYear);
    // Finds the last month's row by its label. When that row was never written, for instance
    // because rows ran out, nothing is adjusted.
    int lr = -1;
    for (int i = 0; i < next; ++i)
        if (rows[i].mois == lastLabel) {
            lr = i;
            break;
        }
    if (lr < 0)
        return rows;

    const bool reason = c.absenceReason.has_value();
    const QDate dayBeforeResumption = c.workResumed.addDays(-1);
    // The reason text spans from the day after the last day worked to the day before resumption.
    const QString reasonText =
        reason ? *c.absenceReason + QStringLiteral(" : ") + QStringLiteral(" من ") +
                     text::formatDate(QStringLiteral("DD-MM"), c.lastDayWorked.addDays(1)) +
                     QStringLiteral(" إلى ") +
                     text::formatDate(QStringLiteral("DD-MM"), dayBeforeResumption) + QStringLiteral(" ") +
                     QStringLiteral("/") + text::formatDate(QStringLiteral("YYY"), dayBeforeResumption)
               : QString();
    const int d3 = c.lastDayWorked.day();
    const int d4 = c.workResumed.day();
    const bool sameMonth = c.lastDayWorked.month() == c.workResumed.month();
    auto setDays = [&](AtsRow& row, int days) {
        setWage(row, days * lastWage / 30);
    };

    if (c.model == 1) {
        if (!c.absenceInLastMonth)
            return rows;
        AtsRow& row = rows[lr];
        int days = *c.lastMonthDays;
        if (sameMonth) {
            // Within one month: last worked on day 10 and resumed on day 20 gives 10-20+31 = 21
            // days, and with a 30000 wage a pay of 21*30000/30 = 21000. Equal days give 30.
            days = d3 == d4 ? 30 : d3 - d4 + 31;
            row.jours = QString::number(days) + daysSuffix();
        } else {
            // Across months the typed text is shown, but the pay still uses lastMonthDays.
            row.jours = c.lastMonthDaysText + daysSuffix();
        }
        if (reason)
            row.abs = reasonText;
        setDays(row, days);
        return rows;
    }

    // Model 2: the last month's worked days on their own row, and after an interruption
    // within that month the days from the resumption on a second row.
    if (!acrossYears && !c.absenceInLastMonth)
        return rows;
    const QString yearOfLast = acrossYears ? QString::number(y + 1) : c.yearText;
    AtsRow& row = rows[lr];
    // The last month's row is relabelled as running from day 01 to the typed day count.
    row.mois = QStringLiteral("من 01  إلى ") + c.lastMonthDaysText + QStringLiteral(" ") + lastMonthName +
               separator() + yearOfLast;
    row.jours = c.lastMonthDaysText + daysSuffix();
    if (reason)
        row.abs = *c.absenceReason;
    setDays(row, *c.lastMonthDays);
    // A second row is written only when the absence and resumption fall in the same month and a
    // row is left after lr. Resuming on day 12 gives 31-12 = 19 days.
    if (c.absenceInLastMonth && sameMonth && lr + 1 < rowCount) {
        AtsRow& second = rows[lr + 1];
        const int days = 31 - d4;
        second.mois = QStringLiteral(" من ") + QString::number(d4) + QStringLiteral(" إلى ") +
                      QStringLiteral("30") + QStringLiteral(" ") + lastMonthName + separator() + yearOfLast;
        second.jours = QString::number(days) + daysSuffix();
        // The second row shows "/" when a reason was given and is left empty otherwise.
        second.abs = reason ? QStringLiteral("/") : QString();
        setDays(second, days);
    }
    return rows;
}

} // namespace payroll
