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
// A value starts with a digit (or a sign directly before one, not a dash that also closes it, as in
// the page number "-16-") and runs over digits and Latin letters with up to three blanks and
// marks between them, up to the next right-to-left letter, ending on its last digit or Latin
// letter (or a closing bracket it opened): an account number with its key "0012345678 clé 90",
// the trade register "26/00-3346124A15", a French date "12 Janvier 2026" each read as stored,
// not their parts in the reverse order ("clé 90 0012345678"). More blanks or marks in a row part
// two values. A percent sign directly after it belongs to it ("97.14%"), and so does a blank to
// fill by hand that it runs into (up to three blanks and separators, one a "/" or "-", then dots,
// an ellipsis or underscores: the year of "31 /12 / ........"). Blanks and marks after the value
// ("12 ......", "2- ") stay outside, with the text around it.
// A value is wrapped when the letter before it (or the paragraph, when none is) is right-to-left;
// after a Latin letter ("T2", "CCP 0012", a French line) the value is left alone, the letter
// holding it left to right already. Isolates already in the text are kept as they are, so that
// applying it twice changes nothing. Text without right-to-left letters in a left-to-right
// paragraph comes back unchanged.
QString isolateValues(const QString& text, Qt::LayoutDirection base = Qt::RightToLeft);

// The text without directional isolates (U+2066 to U+2069): the stored form of a drawn text.
QString withoutIsolates(const QString& text);

// The invisible characters that only steer the direction of the text around them: the marks
// (U+200E, U+200F, the Arabic letter mark U+061C), the embeddings and overrides (U+202A to
// U+202E) and the isolates (U+2066 to U+2069). A text copied from an Arabic document or from a
// message of the program carries them; they are nobody's typing.
bool isDirectionMark(QChar c);
// The text without them.
QString withoutDirectionMarks(const QString& text);

} // namespace text
