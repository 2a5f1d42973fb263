/*
 * Builds the lookup structures behind the reference tables. Each lookup returns the same row that
 * a front-to-back scan of the stored order would find. The salary grids hash first-row positions
 * by category and by category-and-step, and the IRG scale is kept sorted for binary search. Job
 * titles are hashed only after indexJobTitles runs, and are scanned linearly otherwise.
 */
#include "payroll/PayrollTypes.h"

#include <algorithm>

namespace payroll {

namespace {
qint64 stepKey(int categ, int echel)
{
    // The category goes in the high 32 bits and the step, cast to unsigned, in the low 32 bits, so
    // a negative step cannot spill into the category bits; for example, category 3, step 2 gives
    // 0x0000000300000002.
    return (qint64(categ) << 32) | quint32(echel);
}
} // namespace

SalaryGrid::SalaryGrid(std::vector<GradeRow> rows) : gradeRows(std::move(rows))
{
    for (int i = 0; i < int(gradeRows.size()); ++i) {
        const GradeRow& row = gradeRows[i];
        // Only the first position is recorded, so later rows with the same category or the same
        // category and step are never returned.
        if (!firstOfCategory.contains(row.categ))
            firstOfCategory.insert(row.categ, i);
        const qint64 key = stepKey(row.categ, row.echel);
        if (!firstOfStep.contains(key))
            firstOfStep.insert(key, i);
    }
}

std::optional<int> SalaryGrid::categoryIndex(int categ) const
{
    const auto it = firstOfCategory.constFind(categ);
    if (it == firstOfCategory.cend())
        return std::nullopt;
    return gradeRows[*it].indCat;
}

std::optional<int> SalaryGrid::stepIndex(int categ, int echel) const
{
    const auto it = firstOfStep.constFind(stepKey(categ, echel));
    if (it == firstOfStep.cend())
        return std::nullopt;
    return gradeRows[*it].indEch;
}

IrgScale::IrgScale(std::vector<IrgRow> rows) : sorted(std::move(rows))
{
    // The stable sort keeps the stored order among rows with equal Montant, and upper_bound then
    // lands after the last of them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const IrgRow& a, const IrgRow& b) { return a.montant < b.montant; });
}

double IrgScale::taxFor(double taxable) const
{
    // First row above the amount; the one before it is the bracket.
    const auto it = std::upper_bound(sorted.begin(), sorted.end(), taxable,
                                     [](double amount, const IrgRow& row) { return amount < row.montant; });
    // For rows with Montant 0, 10000 and 20000: a taxable amount of 15000 stops at the 20000 row
    // and takes the IRG of the 10000 row; exactly 20000 takes the 20000 row; -5 stops at the first
    // row and gives 0.
    if (it == sorted.begin())
        return 0;
    return std::prev(it)->irg;
}

const JobTitle* ReferenceTables::jobTitle(const QString& fonction) const
{
    // A size mismatch means the hash was never built, or was built before jobTitles changed, so
    // the stored order is searched instead.
    if (titleIndex.size() != qsizetype(jobTitles.size())) {
        // Not indexed (tables filled by hand): a plain search in stored order.
        for (const JobTitle& t : jobTitles)
            if (t.fonction == fonction)
                return &t;
        return nullptr;
    }
    const auto it = titleIndex.constFind(fonction);
    return it == titleIndex.cend() ? nullptr : &jobTitles[*it];
}

void ReferenceTables::indexJobTitles()
{
    titleIndex.clear();
    // Walking backwards lets each earlier row overwrite the entry of a later duplicate, so the
    // hash keeps the lowest index of each title.
    for (int i = int(jobTitles.size()) - 1; i >= 0; --i)
        titleIndex.insert(jobTitles[i].fonction, i); // the first row of a title wins
}

bool ModeFlags::anyPassFlag() const
{
    // True when at least one of the eight reference-date flags, certificate or retirement, is set.
    return AtsRefDate2022 || AtsRefDateFeb2022 || AtsRefDate2023 || AtsRefDate2024 || RetRefDate2022 ||
           RetRefDateFeb2022 || RetRefDate2023 || RetRefDate2024;
}

} // namespace payroll
