#pragma once
// Checks of what the payroll windows' fields hold, done before a job starts so that a
// document is never half computed. Each parser throws text::ConversionError carrying the
// program's digits-only message when a field does not hold a number of the expected kind.
#include "payroll/PayrollTypes.h"

#include <QString>

namespace payroll {

// The message shown for a field that must hold a number.
QString numbersOnlyMessage();

// A whole number (grade category or step, year, day, month index, job code).
int parseWholeNumber(const QString& text);
// A whole number within [low, high].
int parseWholeNumber(const QString& text, int low, int high);
// A decimal number ("." separator); an empty field reads as 0.
double parseAmount(const QString& text);

// The pay slip's absence days and other deduction.
struct SlipInputs
{
    double absenceDays = 0;
    double otherDeduction = 0;
};
SlipInputs parseSlipInputs(const QString& absenceDays, const QString& otherDeduction);

// The retirement window's category, step, job title and job code. Category from 1 upward.
RetirementGrade parseRetirementGrade(const QString& categ, const QString& echel, const QString& jobTitle,
                                     const QString& jobCode);

// The certificate window's year (Edit2), month indexes (Edit3, Edit4; -1 when the list has
// no selection) and the day of the last month (ComboBox1; empty when none is chosen).
struct CertificateNumbers
{
    int year = 0;
    int monthFrom = -1;
    int monthTo = -1;
    std::optional<int> lastMonthDays;
};
CertificateNumbers parseCertificateNumbers(const QString& year, int monthFromIndex, int monthToIndex,
                                           const QString& lastMonthDays, bool lastMonthDaysChosen);

} // namespace payroll
