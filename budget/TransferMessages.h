#pragma once
// The texts the credit transfer windows show: refusals, questions and the entry lock.
#include "platform/text/Currency.h"

#include <QString>

namespace budget {

using text::Currency;

QString transferEntryLockMessage();       // an entry is open: confirm it with Enter
QString transferAboveCreditMessage();     // amount above the open credit / the pending amount
QString transferCancelQuestion();         // cancel a recorded transfer?
QString transferPendingMessage();         // cancel first: the amount is not transferred
QString transferIncreasesFirstMessage();  // cancel the increases first
// A reduction above the credit not yet spent; `free` the amount that can still be given.
QString transferSpentCreditMessage(Currency free);
// An increase taken back would leave the article less credit than it has spent; `free` the
// article's credit not yet spent.
QString transferSpentIncreaseMessage(Currency free);
// A new decision while one stopped before it was printed is on file.
QString transferUnfinishedMessage();
// A stopped decision that cannot be cancelled goes on: `rest` is still to be placed.
QString transferGoesOnMessage(Currency rest);
// A stopped decision between chapters, met in the window within a chapter, which cannot hold it.
QString transferElsewhereMessage();
QString transferUnequalMessage();         // the totals differ: nothing printed
QString transferConfirmQuestion();        // confirm the transfer on the budget?

} // namespace budget
