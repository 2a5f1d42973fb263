#pragma once
// Internal state of one engine computation, shared by the element rules and the closing step.
#include "payroll/PayrollTypes.h"
#include "platform/text/Currency.h"
#include "platform/text/Rounding.h"

namespace payroll::detail {

using text::Currency;

inline constexpr double kIndexPoint = 45.0;

// Rounded to cents, half away from zero.
inline Currency cents(double x)
{
    return Currency::fromDouble(text::roundHalfAwayFromZero(x, 2));
}
inline Currency cents(Currency c)
{
    return cents(c.toDouble());
}
// x % of an amount, kept to four decimals.
inline Currency percentOf(Currency amount, double x)
{
    return Currency::fromDouble(amount.toDouble() * x / 100.0);
}
inline Currency times12(Currency c)
{
    return Currency::fromRaw(c.raw() * 12);
}

struct Run
{
    const Employee& e;
    const Context& ctx;
    const ReferenceTables& tables;
    const SalaryGrid& grid; // grid of the reference date
    QDate date;
    PayResult& result;

    const ModeFlags& flags() const { return ctx.flags; }
    bool retirement() const { return ctx.flags.RetirementMode; }
    bool annual() const { return ctx.flags.AnnualStatementMode; }
    RunningAmounts& amounts() { return result.amounts; }
    Currency be() const { return result.amounts.BaseAmount + result.amounts.ExperienceAmount; }

    // The grade: a retirement computation pays the grade chosen for the year (category, step,
    // job title and its code) in every rule that depends on the grade, whatever the employee
    // holds today; the rest (status, family, cycle, allowances of the record) stays the
    // employee's own.
    int gradeCateg() const { return retirement() ? ctx.retirement.categ : e.categ; }
    int gradeEchel() const { return retirement() ? ctx.retirement.echel : e.echel; }
    int jobCode() const { return retirement() ? ctx.retirement.jobCode : e.code; }
    const QString& gradeTitle() const { return retirement() ? ctx.retirement.jobTitle : e.fonction; }
};

// Rules of the individual elements; the closing step runs once after them.
void computeBaseRow(Run& run, ElementResult& out);
void computeElement(Run& run, const PayElement& element, ElementResult& out);
bool isExperience(const PayElement& element);
void computeClosing(Run& run, const std::vector<PayElement>& elements);

} // namespace payroll::detail
