// The base salary, the experience allowance and every other allowance, by element name.
#include "payroll/PayrollNames.h"
#include "payroll/PayrollRun.h"
#include "platform/text/Numbers.h"

namespace payroll::detail {

namespace {

const QDate kEndOf2024(2024, 12, 31);

// Two decimals with grouped thousands.
QString money(Currency c)
{
    return text::formatFloat(QStringLiteral("#,##0.00"), c.toDouble());
}

// The computation-base column: BE, times 12 in the yearly statement.
QString baseText(Run& run)
{
    return money(run.annual() ? times12(run.be()) : run.be());
}

// Common ending of a rule that sets an amount: the running amount is the rounded amount
// (flat rules keep it as it is), and the yearly statement shows 12 times it.
void settle(Run& run, ElementResult& out, double montant, Currency& running, bool flat = false)
{
    // Flat rules keep the amount as given, while the others round it to cents. The yearly
    // statement shows 12 times the running amount, so it shows the rounded figure; the monthly row
    // shows the unrounded montant.
    running = flat ? Currency::fromDouble(montant) : cents(montant);
    out.amount = run.annual() ? times12(running).toDouble() : montant;
}

double lookup(const QHash<int, double>& table, int categ)
{
    // A category absent from the table gives 0.0, so the allowance is 0.00.
    return table.value(categ, 0.0);
}

bool isOneOfTeachingSupervisors(const QString& title)
{
    return title == names::supervisorPrimaryTeaching() || title == names::supervisorSecondaryTeaching() ||
           title == names::supervisorMiddleTeaching() || title == names::educationCounsellorTeaching();
}

// School-support rate in percent and its label; 0 when the job has none.
int schoolSupportRate(Run& run)
{
    // Up to kEndOf2024 the rate is 15 for every job.
    if (run.date <= kEndOf2024)
        return 15;
    const int code = run.jobCode();
    const bool supervisor = isOneOfTeachingSupervisors(run.gradeTitle());
    // Later checks override earlier ones: a supervisor with code 4 ends at 15, while a supervisor
    // with code 3 stays at 45 because the code-3 rule leaves supervisors out; code 8 without
    // supervision ends at 0.
    int rate = 0;
    if (code == 1 || code == 2)
        rate = 45;
    if (supervisor)
        rate = 45;
    if (code == 6)
        rate = 45;
    if ((!supervisor && code == 3) || code == 5)
        rate = 30;
    if (code == 4 || code == 7)
        rate = 15;
    return rate;
}

QString percentLabel(int rate)
{
    // Puts the sign first, e.g. 30 gives "%30".
    return QStringLiteral("%") + QString::number(rate);
}

void computeExperience(Run& run, ElementResult& out)
{
    RunningAmounts& a = run.amounts();
    // Tenured staff with a step take the grid's step index times kIndexPoint.
    if (run.e.adject == names::tenured() && run.gradeEchel() > 0) {
        // A category missing from the grid leaves the experience empty, as the base; a step
        // missing from it gives 0.00.
        if (!run.grid.categoryIndex(run.gradeCateg()))
            return;
        // A step absent from the category gives index 0, so the amount is 0.00.
        const int index = run.grid.stepIndex(run.gradeCateg(), run.gradeEchel()).value_or(0);
        settle(run, out, index * kIndexPoint, a.ExperienceAmount);
        return;
    }
    const int step = run.gradeEchel();
    // Contract staff above job code 8 get 1.4 percent of the base per step, e.g. step 3 on a base
    // of 20000.00 gives 3 × 280 = 840.00; every other case leaves the row untouched.
    if (run.e.adject == names::contract() && step > 0 && run.jobCode() > 8) {
        const double montant = step * (a.BaseAmount.toDouble() * 1.4 / 100.0);
        settle(run, out, montant, a.ExperienceAmount);
    }
}

void computeIndexPoint(Run& run, ElementResult& out)
{
    RunningAmounts& a = run.amounts();
    const QString& title = run.gradeTitle();
    // The default is the current grid's category index; contract staff above code 8 read bareme3
    // instead, and tenured staff above code 8 with one of the three worker titles get a fixed
    // base.
    double candidate = run.grid.categoryIndex(run.gradeCateg()).value_or(0) * kIndexPoint;
    if (run.e.adject == names::contract() && run.jobCode() > 8)
        candidate = run.tables.bareme3.categoryIndex(run.gradeCateg()).value_or(0) * kIndexPoint;
    if (run.e.adject == names::tenured() && run.jobCode() > 8) {
        if (title == names::workerClass1())
            candidate = 9000.00;
        else if (title == names::workerClass2())
            candidate = 9855.00;
        else if (title == names::workerClass3())
            candidate = 10800.00;
    }
    // The base is rounded to cents first, and 10 percent of it becomes the amount.
    a.IndexPointBase = cents(candidate);
    settle(run, out, percentOf(a.IndexPointBase, 10).toDouble(), a.IndexPointAmount);
}

void computeSouth(Run& run, ElementResult& out)
{
    const double ps = run.tables.institution.primeSud;
    if (ps <= 0) {
        out.hidden = true;
        return;
    }
    const int categ = run.gradeCateg();
    double rate = 0;
    // Category 11 and up take the institution's rate itself; categories 8 to 10 get 45 or 35, and
    // only when that rate is exactly 90 or 80.
    if (categ >= 11)
        rate = ps;
    else if (categ >= 8 && ps == 90)
        rate = 45;
    else if (categ >= 8 && ps == 80)
        rate = 35;
    if (rate == 0) {
        // No allowance for this category at this rate: the row shows no amount, the running
        // amount is 0.00, and the yearly statement shows 12 times that.
        run.amounts().SouthAmount = Currency();
        if (run.annual())
            out.amount = 0.0;
        return;
    }
    settle(run, out, percentOf(run.be(), rate).toDouble(), run.amounts().SouthAmount);
}

void computeZone(Run& run, ElementResult& out)
{
    const double pz = run.tables.institution.primeZon;
    if (pz <= 0) {
        out.hidden = true;
        return;
    }
    RunningAmounts& a = run.amounts();
    const JobTitle* title = run.tables.jobTitle(run.gradeTitle());
    // A title absent from the job titles zeroes the running amount and leaves the row without an
    // amount.
    if (!title) {
        a.ZoneAmount = Currency();
        return;
    }
    // The title's Salaire1989 value times the zone percentage, rounded through Currency, e.g.
    // 12000 at 20 gives 2400.00.
    settle(run, out, Currency::fromDouble(title->salaire1989 * pz / 100.0).toDouble(), a.ZoneAmount);
}

void computePerformance(Run& run, ElementResult& out)
{
    RunningAmounts& a = run.amounts();
    if (run.retirement()) {
        // Categories below 9 take 30 percent of BE and the others 40, using the chosen retirement
        // category; without a bonus flag the row is then hidden, but this running amount stays.
        const double rate = run.ctx.retirement.categ < 9 ? 30 : 40;
        a.PerformanceAmount = cents(percentOf(run.be(), rate));
        out.amount = percentOf(run.be(), rate).toDouble();
    }
    if (run.flags().SlipWithBonus || run.flags().AtsWithBonus) {
        // The bonus modes use the grade's category with the same 30/40 split and overwrite any
        // amount set above.
        const int rate = run.gradeCateg() < 9 ? 30 : 40;
        out.rateText = percentLabel(rate);
        settle(run, out, percentOf(run.be(), rate).toDouble(), a.PerformanceAmount);
        out.baseText = baseText(run);
        return;
    }
    out.hidden = true;
}

} // namespace

bool isExperience(const PayElement& element)
{
    return element.name == names::experience();
}

void computeBaseRow(Run& run, ElementResult& out)
{
    RunningAmounts& a = run.amounts();
    // own is the employee's own category; the row's amount depends only on it.
    const std::optional<int> own = run.grid.categoryIndex(run.e.categ);
    const double montant = own.value_or(0) * kIndexPoint;
    a.BaseAmount = cents(montant);
    // A retirement computation pays the chosen category; the row itself shows the employee's
    // own base.
    const std::optional<int> paid = run.retirement() ? run.grid.categoryIndex(run.gradeCateg()) : own;
    // In retirement the running base is recomputed from the chosen category, so every allowance
    // that reads BaseAmount follows that category.
    if (run.retirement())
        a.BaseAmount = cents(paid.value_or(0) * kIndexPoint);
    // categoryMissing follows the category that is paid, not the one the row shows.
    if (!paid)
        run.result.categoryMissing = true;
    // A category missing from the grid leaves the base empty; it counts as 0 in the totals.
    if (own)
        out.amount = run.annual() ? times12(a.BaseAmount).toDouble() : montant;
}

void computeElement(Run& run, const PayElement& element, ElementResult& out)
{
    RunningAmounts& a = run.amounts();
    const QString& name = element.name;
    // Substitutes get no pedagogical, material-management, documentation, qualification or
    // school-support allowance.
    const bool substitute = run.e.adject == names::substitute();

    if (name == names::experience()) {
        computeExperience(run, out);
    } else if (name == names::pedagogical() || name == names::materialManagement()) {
        const int step = run.gradeEchel();
        if (!substitute && step > 0) {
            // 4 percent of the base per step, e.g. step 5 on a base of 20000.00 gives 5 × 800 =
            // 4000.00.
            const double montant = step * percentOf(a.BaseAmount, 4).toDouble();
            a.PedagogicalAmount = cents(montant);
            // The retirement statement takes the monthly amount.
            out.amount =
                run.annual() && !run.retirement() ? times12(a.PedagogicalAmount).toDouble() : montant;
        }
    } else if (name == names::documentation()) {
        if (!substitute)
            settle(run, out, lookup(run.tables.primeDoc, run.gradeCateg()), a.DocumentationAmount);
    } else if (name == names::qualification()) {
        if (!substitute) {
            // The Prime_Qualif value is a fraction applied to BE, multiplied by 100 only for the
            // rate text.
            const double rate = lookup(run.tables.primeQualif, run.gradeCateg());
            settle(run, out, Currency::fromDouble(run.be().toDouble() * rate).toDouble(),
                   a.QualificationAmount);
            out.rateText = text::formatFloat(QStringLiteral("%0#"), rate * 100);
            out.baseText = baseText(run);
        }
    } else if (name == names::schoolSupport()) {
        if (!substitute) {
            const int rate = schoolSupportRate(run);
            if (rate > 0) {
                settle(run, out, percentOf(run.be(), rate).toDouble(), a.SchoolSupportAmount);
                out.rateText = percentLabel(rate);
            }
            // The base column is filled even when the rate is 0 and the row has no amount.
            out.baseText = baseText(run);
        }
    } else if (name == names::cycleManagement()) {
        const QString& cycle = run.e.cycle;
        // A cycle other than the three named gives 0 and no amount.
        const double amount = cycle == names::secondary() ? 5000.00
                              : cycle == names::middle()  ? 4000.00
                              : cycle == names::primary() ? 3000.00
                                                          : 0.0;
        if (amount > 0)
            settle(run, out, amount, a.CycleManagementAmount, true);
    } else if (name == names::technicalService() || name == names::administrativeService()) {
        // Categories up to 10 take 25 percent of BE, those above 10 take 40.
        settle(run, out, percentOf(run.be(), run.gradeCateg() <= 10 ? 25 : 40).toDouble(), a.CommonServiceAmount);
    } else if (name == names::nuisance() || name == names::riskAndConstraint()) {
        // Job code 7 up to kEndOf2024 takes 10 percent; every other case takes 25.
        const int rate = run.date <= kEndOf2024 && run.jobCode() == 7 ? 10 : 25;
        // Kept as a floating-point amount, rounded only into the running amount.
        settle(run, out, run.be().toDouble() * rate / 100.0, a.HazardAmount);
        out.rateText = percentLabel(rate);
        out.baseText = baseText(run);
    } else if (name == names::adminSupport()) {
        settle(run, out, percentOf(run.be(), 10).toDouble(), a.AdminSupportAmount);
    } else if (name == names::incomeDifference()) {
        if (run.e.primeDs > 0)
            settle(run, out, run.e.primeDs, a.IncomeDifferenceAmount);
    } else if (name == names::indexPoint()) {
        if (run.e.primeDs > 0)
            computeIndexPoint(run, out);
    } else if (name == names::flatRate()) {
        settle(run, out, lookup(run.tables.primeFor, run.gradeCateg()), a.FlatRateAmount, true);
    } else if (name == names::housing()) {
        const double amount = run.tables.institution.primeLog;
        // Needs an institution housing amount of at least 1 and an employee marked as beneficiary;
        // otherwise the row is hidden.
        if (amount >= 1 && run.e.primeLog == names::housingBeneficiary())
            settle(run, out, amount, a.HousingAmount, true);
        else
            out.hidden = true;
    } else if (name == names::south()) {
        computeSouth(run, out);
    } else if (name == names::zone()) {
        computeZone(run, out);
    } else if (name == names::performance()) {
        computePerformance(run, out);
    }
    // Any other name is a closing row with no amount of its own.
}

} // namespace payroll::detail
