#include "shell/Entries.h"
#include "shell/Unit1.h"

namespace shell {

// Entries of the accounting windows that do more than open their window (the plain ones come from
// the table in Entries.cpp).
void addAccountingEntries([[maybe_unused]] TForm1& form)
{
}

} // namespace shell
