#include "shell/Entries.h"
#include "shell/Unit1.h"

namespace shell {

// Entries of the annual windows that do more than open their window (the plain ones come from
// the table in Entries.cpp).
void addAnnualEntries([[maybe_unused]] TForm1& form)
{
}

} // namespace shell
