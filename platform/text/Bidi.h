#pragma once
// Values inside right-to-left text, read in their stored order.
//
// After Arabic letters the bidirectional algorithm takes digits for Arabic numbers, and "-" or a
// blank does not join two of them: "4002-0261-58" shows as 58-0261-4002, "025 58 13 47" as
// 47 13 58 025, a date as its year first. Isolating such a value as left-to-right (U+2066 ...
// U+2069) keeps it whole and in its stored order. The isolates are for drawing only: texts keep
// their stored form everywhere else (tables, comparisons, what a test reads back).
#include <QString>
#include <Qt>

namespace text {

inline constexpr char16_t kLeftToRightIsolate = u'\u2066';
inline constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// The text as it is to be drawn in a paragraph of direction `base`: every value that the
// bidirectional algorithm would take apart or turn round is wrapped in a left-to-right isolate.
// A value starts with a digit: groups of digits and Latin letters joined by up to three of "-",
// "/", ".", ",", ":" and blanks (a blank joins groups of digits only), with a sign directly before
// it (not a dash that also closes it, as in the page number "-16-") and a percent sign directly
// after it ("97.14%"); a blank to fill by hand that the value runs into (up to three blanks and
// separators, one a "/" or "-", then dots, an ellipsis or underscores: the year of "31 /12 /
// ........") stays after it. So identifiers that mix digits, Latin letters and separators (the trade
// register "26/00-3346124A15", cheque and bank numbers) read as stored, not "3346124A15-26/00".
// A value is wrapped when the letter before it (or the paragraph, when none is) is right-to-left;
// after a Latin letter ("T2", "CCP 0012", a French line) the value is left alone, the letter
// holding it left to right already. Isolates already in the text are kept as they are, so that
// applying it twice changes nothing. Text without right-to-left letters in a left-to-right
// paragraph comes back unchanged.
QString isolateValues(const QString& text, Qt::LayoutDirection base = Qt::RightToLeft);

// The text without directional isolates (U+2066 to U+2069): the stored form of a drawn text.
QString withoutIsolates(const QString& text);

} // namespace text
