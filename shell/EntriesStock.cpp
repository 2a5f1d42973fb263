#include "shell/Entries.h"
#include "shell/Unit1.h"

#include "stock/StockTransfer.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/ui/Boxes.h"

using namespace Qt::StringLiterals;

namespace shell {

// Entries of the stock windows that do more than open their window (the plain ones come from
// the table in Entries.cpp).
void addStockEntries(TForm1& form)
{
    // The stock transfer to the new year runs in the main window. Both entries ask the same
    // question; the tool-bar entry also empties the common-table month book.
    form.enableEntry(u"ToolButton15"_s, QString(), [] {
        if (DataModule1)
            stock::TransferStockToNewYear(*DataModule1, ui::askDestructive(stock::transferQuestion()), true);
    });
    form.enableEntry(QString(), u"N8"_s, [] {
        if (DataModule1)
            stock::TransferStockToNewYear(*DataModule1, ui::askDestructive(stock::transferQuestion()), false);
    });
}

} // namespace shell
