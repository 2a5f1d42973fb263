#pragma once
// What the windows say about their documents.
#include <QString>

namespace report {

// "لا يوجد ما يطبع": what a window says, in a warning box, instead of showing a document that
// would hold no row (a decision without a transfer, an invoice without a voucher).
QString nothingToPrintMessage();

} // namespace report
