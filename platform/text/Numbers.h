#pragma once
// Number formatting and parsing with the program's fixed locale.
#include "platform/text/Currency.h"
#include <QString>

namespace text {

// Delphi FormatFloat: "0" digit, "#" optional digit, "," anywhere turns grouping on,
// "." decimal point, every other character literal ("%" does not scale).
// Rounds half away from zero on the decimal form. Masks: "#,##0.00", "#0.00", "0.00",
// "#0.##", "0#.##", "#,##0.## ", "##0.00", "#0", "0#", "00", "####" (0 prints empty),
// "#,##0.00%", "#0.00%", "0.00%", "#0.00 دج".
QString formatFloat(const QString& mask, double x);
QString formatCurrency(const QString& mask, Currency c);   // exact; an empty mask gives currToStr
QString currToStr(Currency c);                              // shortest text: "1234.5", "0.0001"

// Delphi Format for one number: "%2.2n" (grouped, 2 dp), "%2.2f", "%g", "%d", "%s".
QString formatNumber(const QString& pattern, double x);
// Same with a chosen decimal separator (report objects that force "." or ",").
QString formatNumber(const QString& pattern, double x, QChar decimalSeparator);

// Shortest text with 15 significant digits; exponent form for very large or small values.
QString floatToStr(double x);
QString intToStr(qint64 x);

double strToFloat(const QString& s);                // throws ConversionError
bool tryStrToFloat(const QString& s, double& out);
// For the fields whose keys let both "." and "," through (stock quantities): either is the point.
double strToFloatAcceptingComma(const QString& s);  // throws ConversionError
bool tryStrToFloatAcceptingComma(const QString& s, double& out);
// A quantity or price typed in a voucher: "." or "," as the point ("2,5", "2.5"), or the
// grouped form "#,##0.00" puts in the field ("1,234.50"). Throws ConversionError.
double strToFloatTyped(const QString& s);
bool tryStrToFloatTyped(const QString& s, double& out);
// Such a typed number in the program's own form ("2.5", "1234.50"), its decimals as typed.
// Throws ConversionError.
QString typedNumberText(const QString& s);
qint64 strToInt(const QString& s);                  // throws ConversionError
// The refusal of a text that is no whole number (or none the count may be), naming it.
QString invalidInteger(const QString& s);
bool tryStrToInt(const QString& s, qint64& out);
Currency strToCurr(const QString& s);               // throws ConversionError
// An amount of money typed by the user, in dinars and centimes, read one way wherever it is
// typed: digits 0-9 with a "." point ("1500", "1250.5"), or the form the program prints it in,
// its groups of three parted by "," before the point ("1,500.00"); a sign, blanks around. Any
// other text (a comma for the point as in "1,5", an exponent as in "1e3", letters, other
// digits) is its ConversionError, notAnAmountMessage. At most two decimals, trailing zeros
// aside ("5000.00" is whole, "0.005000" is not): more is refused with Error
// (moneyDecimalsMessage).
Currency strToMoney(const QString& typed);
// An amount written as strToMoney takes it, with any number of decimals (a figure the program
// computes and shows, a tariff kept with the currency's four decimals): the same texts refused
// with notAnAmountMessage.
double strToAmount(const QString& typed);
// "لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : " and the amount as typed.
QString moneyDecimalsMessage(const QString& typed);
// "لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : " and the text as typed.
QString notAnAmountMessage(const QString& typed);

// q(x): x in single quotes with inner quotes doubled.
QString quoted(const QString& s);

} // namespace text
