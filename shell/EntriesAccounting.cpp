#include "shell/Entries.h"
#include "shell/Unit1.h"

#include "accounting/Unit28.h"
#include "accounting/YearClosing.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/ui/Boxes.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace shell {

// Entries of the accounting windows that do more than open their window (the plain ones come from
// the table in Entries.cpp).
void addAccountingEntries(TForm1& form)
{
    // The year closing runs in the main window; the tool button and the menu entry are one.
    form.enableEntry(u"ToolButton21"_s, u"N10"_s, [] {
        if (!DataModule1)
            return;
        accounting::CloseFinancialYear(*DataModule1, ui::askDestructive(accounting::closingQuestion()));
    });
    // The payment orders, without the send that only the situation window offers.
    if (Form28)
        form.enableEntry(u"ToolButton28"_s, u"N11"_s, [] {
            Form28->BitBtn3->setVisible(false);
            TForm1::openModal(Form28);
        });
}

} // namespace shell
