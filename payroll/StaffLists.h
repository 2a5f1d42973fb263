#pragma once
// Filters and texts of the employee search window: group and cycle choices, the schooling-grant
// search. Values come from the window's pick-only lists and are quoted with inner quotes doubled.
#include <QString>

namespace payroll::staff {

QString allGroups(); // "كل الفئات"
QString allCycles(); // "كل الأطوار"

enum class ChosenFrom { GroupList, CycleList };

// The group/cycle filter; empty when both lists are on all. With both chosen the list the
// choice came from gives the order of the two terms.
QString groupCycleFilter(const QString& group, const QString& cycle, ChosenFrom from);
// Employees with at least one schooled child, narrowed by the chosen group and cycle.
QString schoolingGrantFilter(const QString& group, const QString& cycle);
// The "الفئـــــــــة : " line of the lists: group + " / " + cycle.
QString categoryLine(const QString& group, const QString& cycle);

} // namespace payroll::staff
