#pragma once
// The treasury's deposit form ("FICHE DE VERSEMENT") of a transfer from the cash box to the
// treasury: the amount in Arabic words as the form writes it, and the count of notes and coins
// made in the cash count window with the cells it fills on the form's second page.
#include "platform/text/Currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>

namespace accounting {

// The deposited amount in words: its dinars with milliards, millions and thousands, " دينار"
// ("صفر دينار" when none), " و ", then its centimes and " سنتيم" (" صفر سنتيم" when none). The
// amount is first rounded to two decimals (halves away from zero); no " و" stands before a
// scale word and "ألفين" always follows a blank.
QString depositAmountInWords(text::Currency amount);

// One line of the cash count: a note or a coin of a face value, its count and amount fields in
// the cash count window and its count and amount cells on the deposit form.
struct Denomination
{
    bool note;
    text::Currency face;     // dinars and centimes
    const char* countField;  // the window's count box
    const char* amountField; // the window's amount box
    const char* countCell;   // the form's "Nombre" cell
    const char* amountCell;  // the form's "Montant" cell
};
// The nineteen lines in window order: five notes from 2000 down, then fourteen coins.
const std::array<Denomination, 19>& denominations();

// The amount of a line: the count read as a number times the face value, "#0.00". Throws
// text::ConversionError for a count that is not a number.
QString lineAmount(const QString& count, text::Currency face);
// The sum of the line amounts, "#0.00" (each read as a number, summed in dinars and centimes).
QString countTotal(const QStringList& amounts);

struct CountedCash
{
    QString notes;                      // "#0.00" (Edit40)
    QString coins;                      // "#0.00" (Edit41)
    QString total;                      // "#0.00", the transfer's amount
    std::map<QString, QString> cells;   // deposit form cell -> text
};
// Everything the exit of the cash count writes, from the nineteen counts in window order. Every
// count is read before anything is built: a count that is not a whole number of zero or more
// throws text::ConversionError. Counts print with at least two digits, amounts "#,##0.00".
CountedCash countedCash(const QStringList& counts);

} // namespace accounting
