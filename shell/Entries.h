#pragma once
// The main window's entries, each opening its window or running its job. Entries that only
// open a window modally come from one table and are enabled when that window exists; the
// others are given, per subsystem, by the functions below.
class TForm1;

namespace shell {

// Gives `form` every entry whose window or job exists (called once every window is made).
void addEntries(TForm1& form);

void addSettingsEntries(TForm1& form);
void addPayrollEntries(TForm1& form);
void addStockEntries(TForm1& form);
void addBudgetEntries(TForm1& form);
void addAccountingEntries(TForm1& form);
void addAnnualEntries(TForm1& form);

// An entry pair that opens one window modally: the tool button, its menu twin (either may be
// empty) and the window's global name.
struct WindowEntry
{
    const char* toolButton;
    const char* menuItem;
    const char* window;
};
extern const WindowEntry kWindowEntries[];
extern const int kWindowEntryCount;

} // namespace shell
