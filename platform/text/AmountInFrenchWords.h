#pragma once
// An amount of dinars written in French words, " Dinars", " et", the centimes and " CTS",
// for the line "En lettre:" of the transfer notice.
#include "platform/text/Currency.h"

#include <QString>

namespace text {

// The amount is first brought to two decimals, halves away from zero, through "#0.00".
// Defined for 0 to 999 999 999 999.99; a negative amount gives no number words.
QString AmountInFrenchWords(double amount);
// Same for a currency value, rounded to the centime exactly (halves away from zero).
QString AmountInFrenchWords(Currency amount);

} // namespace text
