#pragma once
// An amount of dinars written in Arabic words, dinars then centimes, for the sentences of
// printed documents that state a sum in letters ("... دينار و ... سنتيم").
#include "platform/text/Currency.h"

#include <QString>

namespace text {

// The separator rule, then the word of n for 1 <= n <= 9 (nothing else for other n).
void AppendUnitsWord(QString& text, int n);
// The separator rule, then the word of n for 10 <= n <= 19 (nothing else for other n).
void AppendTeensWord(QString& text, int n);
// The separator rule, then the words of n, 0 <= n <= 999.
void AppendHundredsWords(QString& text, int n);

// The amount is first brought to two decimals, halves away from zero, through "#0.00".
// Defined for 0 to 999,999,999,999.99; a negative amount is written as its absolute value.
QString AmountInArabicWords(double amount);
// Same for a currency value, rounded to the centime exactly (halves away from zero).
QString AmountInArabicWords(Currency amount);

} // namespace text
