#pragma once
// The category a job title starts in, from the program's fixed list of 76 titles: the
// employee file puts it in the category field when a title is chosen.
#include <QString>
#include <optional>

namespace payroll {

// The category text ("13", "07" ...) of a title compared exactly; nullopt when unknown.
std::optional<QString> categoryOfTitle(const QString& title);
int categoryTitleCount();

} // namespace payroll
