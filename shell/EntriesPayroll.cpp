#include "shell/Entries.h"
#include "shell/Unit1.h"

#include "payroll/Unit2.h"
#include "payroll/Unit4.h"
#include "payroll/Unit7.h"

using namespace Qt::StringLiterals;

namespace shell {

void addPayrollEntries(TForm1& form)
{
    form.enableEntry(u"ToolButton25"_s, u"MenuItem38"_s, [] {
        if (Form2)
            showEmployeeFile();
    });
    form.enableEntry(u"ToolButton27"_s, u"MenuItem39"_s, [] {
        if (Form4)
            Form4->open();
    });
    // The pay-slip window shows its deductions group and the pay-slip title, or its bonus group
    // and title with BonusStatementMode set, then opens.
    form.enableEntry(u"ToolButton11"_s, u"MenuItem45"_s, [] {
        if (Form7)
            Form7->openPaySlips();
    });
    form.enableEntry(u"ToolButton7"_s, u"MenuItem46"_s, [] {
        if (Form7)
            Form7->openBonusStatements();
    });
}

} // namespace shell
