/*
 * Builds the employee search window's filter texts from a group and a cycle choice, where each
 * list's "all" entry drops its term, and builds the line naming the chosen category.
 */
#include "payroll/StaffLists.h"

#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace payroll::staff {

QString allGroups()
{
    return u"كل الفئات"_s;
}

QString allCycles()
{
    return u"كل الأطوار"_s;
}

QString groupCycleFilter(const QString& group, const QString& cycle, ChosenFrom from)
{
    // A choice counts as "all" only when it equals the sentinel text exactly.
    const bool anyGroup = group == allGroups();
    const bool anyCycle = cycle == allCycles();
    if (anyGroup && anyCycle)
        return {};
    const QString g = text::quoted(group);
    const QString c = text::quoted(cycle);
    if (anyCycle)
        return u"Group ="_s + g;
    if (anyGroup)
        return u"Cycle ="_s + c;
    // With both chosen, the term of the list the choice came from goes first.
    if (from == ChosenFrom::GroupList)
        return u"(Group ="_s + g + u")"_s + u"and (Cycle ="_s + c + u")"_s;
    return u"(Cycle ="_s + c + u")"_s + u"and (Group ="_s + g + u")"_s;
}

QString schoolingGrantFilter(const QString& group, const QString& cycle)
{
    const bool anyGroup = group == allGroups();
    const bool anyCycle = cycle == allCycles();
    const QString g = text::quoted(group);
    const QString c = text::quoted(cycle);
    if (anyGroup && anyCycle)
        return u"(Nbr_Scol > 0)"_s;
    if (anyCycle)
        return u"(Nbr_Scol > 0) and (Group ="_s + g + u")"_s;
    if (anyGroup)
        return u"(Nbr_Scol > 0) and (Cycle ="_s + c + u")"_s;
    return u" (Nbr_Scol > 0)  and (Group ="_s + g + u")"_s + u"and (Cycle ="_s + c + u")"_s;
}

QString categoryLine(const QString& group, const QString& cycle)
{
    return group + u" / "_s + cycle;
}

} // namespace payroll::staff
