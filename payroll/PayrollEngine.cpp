/*
 * Drives the computation of one employee's pay and the multi-pass jobs built on it. compute()
 * checks admission, fixes the reference date from the mode flags and picks that date's salary
 * grid. It then fills the base row, the experience rows, the other elements and the closing step
 * through one shared Run. certificate() and retirement() call compute() once per pass, each pass
 * with a different fixed-date flag, and collect the pass totals; certificate() ends with a final
 * computation that reads them. The month helpers map a year and month to the pass that covers it.
 */
#include "payroll/PayrollEngine.h"

#include "payroll/PayrollNames.h"
#include "payroll/PayrollRun.h"
#include "platform/text/Dates.h"

namespace payroll {

using detail::Run;

namespace {
const QDate kMarch2022(2022, 3, 1);
const QDate kFeb2022(2022, 2, 28);
const QDate kDec2022(2022, 12, 31);
const QDate kDec2023(2023, 12, 31);
const QDate kJan2024(2024, 1, 1);
const QDate kDec2024(2024, 12, 31);

const SalaryGrid& gridFor(const ReferenceTables& t, const QDate& d)
{
    // The final return is reached only for a value outside the four enumerators.
    switch (payScalePeriod(d)) {
    case PayScalePeriod::Before2022:
        return t.bareme3;
    case PayScalePeriod::Year2022:
        return t.bareme;
    case PayScalePeriod::Year2023:
        return t.bareme2;
    case PayScalePeriod::From2024:
        return t.bareme4;
    }
    return t.bareme4;
}
} // namespace

PayScalePeriod payScalePeriod(const QDate& d)
{
    // kFeb2022 falls before kMarch2022, so the February pass reads Before2022 and bareme3.
    if (d < kMarch2022)
        return PayScalePeriod::Before2022;
    if (d <= kDec2022)
        return PayScalePeriod::Year2022;
    if (d < kJan2024)
        return PayScalePeriod::Year2023;
    return PayScalePeriod::From2024;
}

QDate referenceDate(const ModeFlags& f, const QDate& today, const QDate& slipDate)
{
    QDate d = today;
    if (f.PaySlipMode)
        d = slipDate;
    // Each pass date overrides the ones before it; a window sets at most one.
    if (f.RetRefDate2024 || f.AtsRefDate2024)
        d = kDec2024;
    if (f.RetRefDate2022 || f.AtsRefDate2022)
        d = kDec2022;
    if (f.RetRefDateFeb2022 || f.AtsRefDateFeb2022)
        d = kFeb2022;
    if (f.RetRefDate2023 || f.AtsRefDate2023)
        d = kDec2023;
    return d;
}

bool isAdmitted(const Employee& e, const ModeFlags& f)
{
    // job is set in the certificate, retirement and pass runs, which ignore both check and
    // PaySlipMode; otherwise the employee needs check and PaySlipMode together, so a checked
    // employee outside the pay-slip mode is not admitted.
    const bool job = f.AtsMode || f.RetirementMode || f.anyPassFlag();
    return (e.check || job) && (f.PaySlipMode || job);
}

PayResult PayrollEngine::compute(const Employee& employee, const std::vector<PayElement>& elements,
                                 const Context& context) const
{
    PayResult result;
    // The elements are sized before the admission test, so a refused run still returns one empty
    // result per element.
    result.elements.resize(elements.size());
    if (elements.empty() || !isAdmitted(employee, context.flags))
        return result;

    result.admitted = true;
    result.referenceDate = referenceDate(context.flags, context.today, context.slipDate);
    result.ReferenceDateText = text::dateToStr(result.referenceDate);
    // run holds a reference to result, so the element functions write straight into the returned
    // value.
    Run run{employee, context, tables, gridFor(tables, result.referenceDate), result.referenceDate, result};

    // Base row first, then experience (every rate reads base plus experience), then the other
    // elements in stored order, then one closing step: the figures no longer depend on the
    // order in which the rows are stored.
    std::optional<size_t> baseRow;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].name != names::baseSalary())
            continue;
        if (!baseRow) {
            detail::computeBaseRow(run, result.elements[i]);
            baseRow = i;
        } else {
            result.elements[i] = result.elements[*baseRow]; // a repeated base row shows the same
        }
    }
    for (size_t i = 0; i < elements.size(); ++i)
        if (detail::isExperience(elements[i]))
            detail::computeElement(run, elements[i], result.elements[i]);
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name != names::baseSalary() && !detail::isExperience(elements[i]))
            detail::computeElement(run, elements[i], result.elements[i]);
    detail::computeClosing(run, elements);
    return result;
}

double certificateMonthWage(const PassResults& p, double currentTotal, int year, int month)
{
    // Each year reads one pass, e.g. 2022 month 2 reads feb2022 and 2022 month 3 reads dec2022.
    if (year >= 2025)
        return currentTotal;
    if (year == 2024)
        return p.dec2024.total.toDouble();
    if (year == 2023)
        return p.dec2023.total.toDouble();
    if (year == 2022 && month >= 3)
        return p.dec2022.total.toDouble();
    return p.feb2022.total.toDouble();
}

CertificatePasses certificatePasses(int year, int monthFrom, int monthTo)
{
    CertificatePasses p;
    // Any index outside 0 to 11 returns no passes at all.
    if (monthFrom < 0 || monthFrom > 11 || monthTo < 0 || monthTo > 11)
        return p;
    auto need = [&](int y, int month) {
        if (y >= 2025)
            p.today = true;
        else if (y == 2024)
            p.dec2024 = true;
        else if (y == 2023)
            p.dec2023 = true;
        else if (y == 2022 && month >= 3)
            p.dec2022 = true;
        else
            p.feb2022 = true;
    };
    // Indexes are 0-based and reach need as months 1 to 12; when monthTo < monthFrom the period
    // wraps, e.g. year 2022 from 10 to 1 covers months 11 and 12 of 2022 (dec2022) and months 1
    // and 2 of 2023 (dec2023).
    if (monthTo >= monthFrom) {
        for (int m = monthFrom; m <= monthTo; ++m)
            need(year, m + 1);
    } else {
        for (int m = monthFrom; m <= 11; ++m)
            need(year, m + 1);
        for (int m = 0; m <= monthTo; ++m)
            need(year + 1, m + 1);
    }
    return p;
}

PayResult PayrollEngine::certificate(const Employee& employee, const std::vector<PayElement>& elements,
                                     Context context) const
{
    const CertificateChoices& c = context.certificate;
    const CertificatePasses needed = certificatePasses(c.year, c.monthFrom, c.monthTo);

    // Pass results start from zero at each print: a month never takes another employee's wage.
    context.passes = PassResults{};
    // Every pass and the final run start from the caller's flags with the certificate, retirement
    // and every date flag turned off, so each pass sets exactly one date flag.
    ModeFlags base = context.flags;
    base.AtsMode = false;
    base.AtsRefDate2022 = base.AtsRefDateFeb2022 = base.AtsRefDate2023 = base.AtsRefDate2024 = false;
    base.RetRefDate2022 = base.RetRefDateFeb2022 = base.RetRefDate2023 = base.RetRefDate2024 = false;
    base.RetirementMode = false;
    bool outsideGrid = false;
    auto runPass = [&](bool ModeFlags::*flag, PassResult& into) {
        Context pass = context;
        pass.flags = base;
        pass.flags.*flag = true;
        const PayResult r = compute(employee, elements, pass);
        // A run without a pass result leaves that PassResult at its reset value.
        if (r.pass)
            into = *r.pass;
        outsideGrid = outsideGrid || r.categoryMissing;
    };
    // Results gather in a local and reach context only after every pass, so no pass reads another
    // pass's result.
    PassResults results;
    if (needed.dec2022)
        runPass(&ModeFlags::AtsRefDate2022, results.dec2022);
    if (needed.feb2022)
        runPass(&ModeFlags::AtsRefDateFeb2022, results.feb2022);
    if (needed.dec2023)
        runPass(&ModeFlags::AtsRefDate2023, results.dec2023);
    if (needed.dec2024)
        runPass(&ModeFlags::AtsRefDate2024, results.dec2024);

    context.passes = results;
    context.flags = base;
    context.flags.AtsMode = true;
    // The final computation reads the pass results through context.passes.
    PayResult result = compute(employee, elements, context);
    // Today's grid counts only when a month of the period reads today's wage.
    result.categoryMissing = outsideGrid || (needed.today && result.categoryMissing);
    return result;
}

namespace {
// The pass of the retirement statement that covers a month (1 to 12) of a year.
template <class T> const T& passOfMonth(int year, int month, const T& dec2022, const T& feb2022,
                                        const T& dec2023, const T& dec2024, const T& today)
{
    if (year >= 2025)
        return today;
    if (year == 2024)
        return dec2024;
    if (year == 2023)
        return dec2023;
    if (year == 2022 && month >= 3)
        return dec2022;
    return feb2022;
}
} // namespace

double RetirementTotals::forMonth(int year, int month) const
{
    return passOfMonth(year, month, dec2022, feb2022, dec2023, dec2024, today);
}

bool RetirementTotals::outsideGridFor(int year, int month) const
{
    const Missing& m = outsideGrid;
    return passOfMonth(year, month, m.dec2022, m.feb2022, m.dec2023, m.dec2024, m.today);
}

RetirementTotals PayrollEngine::retirement(const Employee& employee,
                                           const std::vector<PayElement>& jobElements, Context context) const
{
    RetirementTotals totals;
    totals.hasElements = !jobElements.empty();
    // Without elements no pass runs and every total stays 0.
    if (!totals.hasElements)
        return totals;
    // Default-constructed flags with only RetirementMode set, so none of the caller's flags carry
    // over.
    ModeFlags base;
    base.RetirementMode = true;
    auto runPass = [&](bool ModeFlags::*flag, double& total, bool& outsideGrid) {
        Context pass = context;
        pass.flags = base;
        if (flag)
            pass.flags.*flag = true;
        const PayResult r = compute(employee, jobElements, pass);
        // A pass without a Total counts as 0.
        total = r.totals.Total.value_or(0.0);
        outsideGrid = r.categoryMissing;
    };
    // The same order for every year: the four fixed dates, then today.
    RetirementTotals::Missing& missing = totals.outsideGrid;
    runPass(&ModeFlags::RetRefDate2022, totals.dec2022, missing.dec2022);
    runPass(&ModeFlags::RetRefDateFeb2022, totals.feb2022, missing.feb2022);
    runPass(&ModeFlags::RetRefDate2023, totals.dec2023, missing.dec2023);
    runPass(&ModeFlags::RetRefDate2024, totals.dec2024, missing.dec2024);
    // nullptr sets no date flag, so referenceDate picks no fixed date for this pass.
    runPass(nullptr, totals.today, missing.today);
    return totals;
}

} // namespace payroll
