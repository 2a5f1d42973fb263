#pragma once
// Number formatting and parsing with the program's fixed locale.
#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"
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
qint64 strToInt(const QString& s);                  // throws ConversionError
// The refusal of a text that is no whole number (or none the count may be), naming it.
QString invalidInteger(const QString& s);
bool tryStrToInt(const QString& s, qint64& out);
Currency strToCurr(const QString& s);               // throws ConversionError

// ---- figures the user types ----------------------------------------------------------------
// Every figure typed or pasted into a box or a grid cell (an amount, a tariff, a quantity) is
// read by one rule, whatever box it is typed in: digits 0-9 with a "." point ("1500", "1250.5",
// "2.25"), or the form the program prints amounts in, its groups of three parted by "," before
// the point ("1,500.00", "1,500.25"); a sign, blanks around. Any other text is no figure and is
// refused with its ConversionError, naming it as typed: a comma for the point ("1,5"), a comma
// that could be read either way ("1,500": 1.5 or 1500), an exponent ("1e3"), letters, other
// digits. Each kind keeps its own decimals (an amount two, a tariff and a quantity four): more,
// trailing zeros aside ("5000.00" is whole, "0.005000" is not), are refused with Error and the
// text as typed, never rounded away.

// An amount of money in dinars and centimes: at most two decimals (moneyDecimalsMessage); no
// figure: notAnAmountMessage.
Currency strToMoney(const QString& typed);
// The same for an amount kept with `decimals` decimals (2 to 4; a tariff keeps the currency's
// four): more is refused with amountDecimalsMessage.
Currency strToMoney(const QString& typed, int decimals);
// A quantity of goods, kept with `decimals` decimals (0 to 4; Quantity's four unless a column
// keeps fewer): more is refused with quantityDecimalsMessage; no figure: notAQuantityMessage.
Quantity strToQuantity(const QString& typed, int decimals = Quantity::kDecimals);
// A mark (a criterion's points in a month), with four decimals at most as every figure the
// program reads: more is refused with markDecimalsMessage; no figure: notAMarkMessage.
double strToMark(const QString& typed);
// An amount written as strToMoney takes it, with any number of decimals (a figure the program
// computes and shows): the same texts refused with notAnAmountMessage.
double strToAmount(const QString& typed);
// "لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : " and the amount as typed.
QString moneyDecimalsMessage(const QString& typed);
// The same for another count of decimals: "لا يقبل المبلغ أكثر من 4 أرقام بعد الفاصلة : " and
// the amount as typed; for two, moneyDecimalsMessage.
QString amountDecimalsMessage(const QString& typed, int decimals);
// "لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : " and the text as typed.
QString notAnAmountMessage(const QString& typed);
// "لا تقبل الكمية أكثر من رقمين بعد الفاصلة : " (for two), "لا تقبل الكمية أكثر من 4 أرقام بعد
// الفاصلة : " (for four) and the quantity as typed or shown.
QString quantityDecimalsMessage(const QString& shown, int decimals);
// "لا تقبل الكمية إلا أرقاما مثل 12.5 أو 1,500.25 : " and the text as typed.
QString notAQuantityMessage(const QString& typed);
// "لا تقبل النقطة إلا أرقاما مثل 7.5 أو 12 : " and the text as typed.
QString notAMarkMessage(const QString& typed);
// "لا تقبل النقطة أكثر من 4 أرقام بعد الفاصلة : " and the mark as typed.
QString markDecimalsMessage(const QString& typed);
// A quantity as the program writes it in a message: its shortest text ("12.5", "0.0001").
QString quantityToStr(Quantity q);

// q(x): x in single quotes with inner quotes doubled.
QString quoted(const QString& s);

} // namespace text
