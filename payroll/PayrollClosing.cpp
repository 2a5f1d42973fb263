// The closing step: family supplements, totals, contributions, income tax, absence, slip
// texts, pass and retirement results, bonus statement and certificate month rows.
#include "payroll/PayrollEngine.h"
#include "payroll/PayrollNames.h"
#include "payroll/PayrollRun.h"
#include "platform/text/Numbers.h"

namespace payroll::detail {

namespace {

QString money(Currency c)
{
    // Formats with thousands separators and two decimals.
    return text::formatFloat(QStringLiteral("#,##0.00"), c.toDouble());
}

double valueOr0(const std::optional<double>& v)
{
    return v.value_or(0.0);
}

void familySupplements(Run& run, const std::vector<PayElement>& elements)
{
    const Employee& e = run.e;
    EmployeeTotals& t = run.result.totals;
    // Only for the employee's own pay elements.
    if (!run.flags().PaySlipMode || elements.empty() || elements.back().code != e.code)
        return;
    const int factor = run.annual() ? 12 : 1;
    if (e.nbrEnf > 0)
        t.P_enf = double(e.nbrEnf) * 300 * factor;
    // The per-child amount is rounded as currency before the annual factor. For example, 2
    // children over ten give 22.50 monthly. With fewer than one, P_sup is 0 rather than empty.
    t.P_sup = e.nbrPlus10 < 1 ? 0.0 : Currency::fromDouble(e.nbrPlus10 * 11.25).toDouble() * factor;
    if ((e.sFamil == names::married() || e.sFamil == names::divorced()) && e.spouseJob.isEmpty() &&
        e.sM == names::drawsSalary())
        t.P_su = (e.nbrEnf > 0 ? 800.00 : 5.50) * factor;
}

void bonusStatement(Run& run)
{
    RunningAmounts& a = run.amounts();
    EmployeeTotals& t = run.result.totals;
    const bool zone = a.ZoneAmount > Currency();
    // The income tax is 10% of the taxable amount, halved when a zone amount is paid.
    auto tax = [zone](Currency taxable) {
        const Currency irg = taxable * 10 / 100;
        return zone ? irg * 50 / 100 : irg;
    };
    a.OtherDeduction = Currency();
    a.DeductionTotal = Currency();
    // primeRend percent of base plus experience, over three months. For example, 10 on 40000 gives
    // 4000 × 3 = 12000.
    a.QuarterBonus =
        Currency::fromDouble(run.e.primeRend * (a.BaseAmount + a.ExperienceAmount).toDouble() / 100 * 3);
    const Currency bonus = a.QuarterBonus;
    const Currency contribution = bonus * 9 / 100;
    const Currency incomeTax = tax(bonus - contribution);
    const Currency fullNet = bonus - incomeTax - contribution;
    // The bonus is reduced by the absence days of the 90-day quarter.
    const Currency reduced = Currency::fromDouble((90 - run.e.absRend) * bonus.toDouble() / 90);
    const Currency reducedContribution = reduced * 9 / 100;
    const Currency reducedTax = tax(reduced - reducedContribution);
    const Currency reducedNet = reduced - reducedContribution - reducedTax;
    const Currency absence = fullNet - reducedNet;

    // The statement prints each line to the cent: its totals are made of the printed lines, so
    // that the deductions add up to their total and the net is the gross less that total.
    const Currency gross = cents(bonus);
    const Currency printedContribution = cents(contribution);
    const Currency printedTax = cents(incomeTax);
    const Currency printedAbsence = cents(absence);
    t.Total = gross.toDouble();
    t.R_ss = printedContribution.toDouble();
    t.R_irg = printedTax.toDouble();
    t.Abs = printedAbsence.toDouble();
    const Currency deductions = printedAbsence + printedContribution + printedTax;
    // The bonus texts are the gross twice, then the deductions, then the net.
    run.result.bonus = BonusTexts{money(gross), money(gross), money(deductions), money(gross - deductions)};
}

} // namespace

void computeClosing(Run& run, const std::vector<PayElement>& elements)
{
    const ModeFlags& f = run.flags();
    const Employee& e = run.e;
    RunningAmounts& a = run.amounts();
    EmployeeTotals& t = run.result.totals;
    const bool annual = run.annual();

    // 1. Family supplements, outside the total.
    familySupplements(run, elements);

    // 2. Total of the pay elements.
    const Currency sum = a.BaseAmount + a.ExperienceAmount + a.PedagogicalAmount + a.DocumentationAmount +
                         a.QualificationAmount + a.SchoolSupportAmount + a.CycleManagementAmount +
                         a.CommonServiceAmount + a.HazardAmount + a.AdminSupportAmount + a.IndexPointAmount +
                         a.IncomeDifferenceAmount + a.FlatRateAmount + a.PerformanceAmount + a.HousingAmount +
                         a.SouthAmount + a.ZoneAmount;
    const Currency total = cents(sum);
    // The salary excluding the performance bonus is the base of the salary contribution, the tax
    // base and the gross pay below.
    a.SalaryWithoutBonus = cents(total - a.PerformanceAmount);
    t.Total = (annual ? times12(total) : total).toDouble();

    // 3. Social security; the certificate passes keep the monthly figures.
    a.SocialSecuritySalary = cents(a.SalaryWithoutBonus * 9 / 100);
    a.SocialSecurityBonus = cents(a.PerformanceAmount * 9 / 100);
    const Currency socialSecurity = a.SocialSecuritySalary + a.SocialSecurityBonus;
    if (f.AtsRefDate2022 || f.AtsRefDateFeb2022 || f.AtsRefDate2023 || f.AtsRefDate2024)
        run.result.pass = PassResult{Currency::fromDouble(*t.Total), socialSecurity};
    t.R_ss = (annual ? times12(socialSecurity) : socialSecurity).toDouble();

    // 4. Tax bases and mutual insurance.
    a.TaxBase = cents(a.SalaryWithoutBonus - a.ZoneAmount - a.SocialSecuritySalary);
    a.BonusTax = cents(cents(a.PerformanceAmount - a.PerformanceAmount * 9 / 100) * 10 / 100);
    if (e.mutiel == names::mutualMember()) {
        Currency mutual = cents((a.SalaryWithoutBonus + a.PerformanceAmount) * 1 / 100);
        // 1% of salary plus bonus, capped at 1000 a month. For example, 110000 gives 1100, which
        // is capped to 1000, or 12000 annually. A non-member leaves Metul empty.
        if (mutual > Currency::fromUnits(1000))
            mutual = Currency::fromUnits(1000);
        t.Metul = (annual ? cents(times12(mutual)) : mutual).toDouble();
    }

    // 5. Retirement results: the Total as "0.00".
    run.result.retirementTotalText = text::formatFloat(QStringLiteral("0.00"), *t.Total);

    // 6. Income tax, absence and slip texts.
    if (f.PaySlipMode || f.BonusStatementMode) {
        const double bracketTax = run.tables.irg.taxFor(a.TaxBase.toDouble());
        const double tax = bracketTax + a.BonusTax.toDouble();
        Currency incomeTax;
        // An annual run halves the tax when the institution's primeSud is positive, while a
        // monthly run halves it when this employee has a zone amount.
        if (annual)
            incomeTax = run.tables.institution.primeSud <= 0 ? cents(tax * 12) : cents(tax * 12 * 50 / 100);
        else
            incomeTax = a.ZoneAmount > Currency() ? cents(tax * 50 / 100) : cents(tax);
        t.R_irg = incomeTax.toDouble();

        // Absence days and the other deduction belong to the monthly slip only.
        if (!annual && run.ctx.absenceDays > 0) {
            const Currency net =
                cents(a.SalaryWithoutBonus + a.PerformanceAmount - Currency::fromDouble(*t.R_ss) - incomeTax -
                      Currency::fromDouble(valueOr0(t.Metul)));
            const double days = text::roundHalfAwayFromZero(run.ctx.absenceDays, 2);
            // The net is salary plus bonus less contribution, income tax and mutual insurance,
            // prorated over 30 days, with the days rounded to two decimals first. For example, a
            // net of 30000 and 3 days give 3000.
            t.Abs = cents(net.toDouble() * days / 30).toDouble();
        }
        a.OtherDeduction = annual ? Currency() : cents(run.ctx.otherDeduction);
        a.DeductionTotal = cents(valueOr0(t.Abs) + valueOr0(t.R_ss) + valueOr0(t.R_irg) + valueOr0(t.Metul) +
                                 a.OtherDeduction.toDouble());
        // The family supplements are already scaled by 12 on an annual run, so only the salary and
        // the bonus take the factor here.
        const double family = valueOr0(t.P_enf) + valueOr0(t.P_sup) + valueOr0(t.P_su);
        const int factor = annual ? 12 : 1;
        a.GrossPay = cents(family + factor * a.SalaryWithoutBonus.toDouble() +
                           factor * a.PerformanceAmount.toDouble());
        run.result.slip =
            SlipTexts{money(a.GrossPay), money(a.DeductionTotal), money(a.GrossPay - a.DeductionTotal)};
    }

    // 7. Bonus statement.
    if (f.BonusStatementMode)
        bonusStatement(run);

    // 8. Certificate month rows.
    const CertificateChoices& c = run.ctx.certificate;
    // Only certificate models 1 and 2 refill the month rows, and never in correction mode.
    if (f.AtsMode && !f.AtsCorrectionMode && (c.model == 1 || c.model == 2)) {
        run.result.atsRefilled = true;
        run.result.atsRows = certificateRows(c, run.ctx.passes, *t.Total, run.ctx.atsRowCount);
    }
}

} // namespace payroll::detail
