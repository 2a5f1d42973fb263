/*
 * Turns the texts of window fields into checked numbers. Any failure throws text::ConversionError
 * with the one digits-only message, so the user sees the same text whether the field was not a
 * number or was out of range. The bounded whole-number parser builds on the unbounded one, and the
 * slip, grade and certificate parsers apply them field by field.
 */
#include "payroll/PayrollInputs.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include <limits>

namespace payroll {

QString numbersOnlyMessage()
{
    return QStringLiteral("عليك ادخال الارقام فقط");
}

int parseWholeNumber(const QString& text)
{
    qint64 value = 0;
    // tryStrToInt fills a 64-bit value, so a text such as "3000000000" reads but is refused here
    // instead of wrapping when narrowed to int.
    if (!text::tryStrToInt(text, value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw text::ConversionError(numbersOnlyMessage());
    return int(value);
}

int parseWholeNumber(const QString& text, int low, int high)
{
    const int value = parseWholeNumber(text);
    if (value < low || value > high)
        throw text::ConversionError(numbersOnlyMessage());
    return value;
}

double parseAmount(const QString& text)
{
    // A blank or whitespace-only field gives 0, not an error; the isfinite test refuses any
    // infinite or NaN result.
    if (text.trimmed().isEmpty())
        return 0;
    double value = 0;
    if (!text::tryStrToFloat(text, value) || !std::isfinite(value))
        throw text::ConversionError(numbersOnlyMessage());
    return value;
}

SlipInputs parseSlipInputs(const QString& absenceDays, const QString& otherDeduction)
{
    SlipInputs in;
    in.absenceDays = parseAmount(absenceDays);
    in.otherDeduction = parseAmount(otherDeduction);
    // Both fields are parsed before the range test; days must lie in [0, 30], so "31" or "-1"
    // throw, while "2.5" and "30" pass.
    if (in.absenceDays < 0 || in.absenceDays > 30)
        throw text::ConversionError(numbersOnlyMessage());
    return in;
}

RetirementGrade parseRetirementGrade(const QString& categ, const QString& echel, const QString& jobTitle,
                                     const QString& jobCode)
{
    RetirementGrade g;
    // The category must be 1..99 and the step 0..99; the job code has no range, and the job title
    // is copied without any check.
    g.categ = parseWholeNumber(categ, 1, 99);
    g.echel = parseWholeNumber(echel, 0, 99);
    g.jobTitle = jobTitle;
    g.jobCode = parseWholeNumber(jobCode);
    return g;
}

CertificateNumbers parseCertificateNumbers(const QString& year, int monthFromIndex, int monthToIndex,
                                           const QString& lastMonthDays, bool lastMonthDaysChosen)
{
    CertificateNumbers n;
    n.year = parseWholeNumber(year, 100, 2500);
    // A month index outside 0..11 becomes -1 instead of failing. The last-month days stay empty
    // unless chosen, and when chosen must be 1..31.
    n.monthFrom = monthFromIndex >= 0 && monthFromIndex <= 11 ? monthFromIndex : -1;
    n.monthTo = monthToIndex >= 0 && monthToIndex <= 11 ? monthToIndex : -1;
    if (lastMonthDaysChosen)
        n.lastMonthDays = parseWholeNumber(lastMonthDays, 1, 31);
    return n;
}

} // namespace payroll
