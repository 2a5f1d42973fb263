/*
 * Builds the main window's entries. Each row of the window table whose window exists gets its tool
 * button and menu item enabled, with an action that opens that window modally. The subsystem
 * functions then run, and an entry they give again replaces the table's action for it.
 */
#include "shell/Entries.h"

#include "shell/Unit1.h"

#include "platform/ui/Application.h"

namespace shell {

// Each row names the tool button, its menu twin and the window's global name. ToolButton28/N11 is
// also given by addAccountingEntries, which runs later and so replaces this row's action.
const WindowEntry kWindowEntries[] = {
    {"ToolButton9", "N2", "Form8"},          {"ToolButton17", "MenuItem49", "Form11"},
    {"ToolButton10", "MenuItem50", "Form25"}, {"ToolButton26", "N5", "Form27"},
    {"ToolButton4", "Help2", "Form13"},      {"ToolButton13", "N1", "Form14"},
    {"ToolButton14", "N4", "Form15"},        {"ToolButton19", "N6", "Form16"},
    {"ToolButton16", "N7", "Form17"},        {"ToolButton29", "", "Form36"},
    {"ToolButton6", "N9", "Form18"},         {"ToolButton28", "N11", "Form28"},
    {"ToolButton31", "N13", "Form29"},       {"ToolButton32", "N14", "Form34"},
    {"ToolButton34", "N15", "Form33"},       {"ToolButton30", "N18", "Form12"},
};
const int kWindowEntryCount = int(std::size(kWindowEntries));

void addEntries(TForm1& form)
{
    for (const WindowEntry& e : kWindowEntries) {
        // The lambda captures the name, not a pointer, and looks the window up again on each
        // click.
        const QString name = QString::fromLatin1(e.window);
        // A window that was not created gives no entry, so its button and menu item are left as
        // they are.
        if (ui::Application::window(name))
            form.enableEntry(QString::fromLatin1(e.toolButton), QString::fromLatin1(e.menuItem),
                             [name] { TForm1::openModal(ui::Application::window(name)); });
    }
    // Entries that configure their window first, or run a job, replace the plain ones.
    addSettingsEntries(form);
    // These run after the table loop so that their actions win over the plain ones for the same
    // names.
    addPayrollEntries(form);
    addStockEntries(form);
    addBudgetEntries(form);
    addAccountingEntries(form);
    addAnnualEntries(form);
}

} // namespace shell
