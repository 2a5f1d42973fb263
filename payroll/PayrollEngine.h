#pragma once
// The payroll engine: computes every pay element of one employee for a reference date, then
// the employee's totals, the slip texts and each job's own results, in one explicit call.
// Windows fill a Context, call compute() before building a document, and read the result.
#include "payroll/PayrollTypes.h"

namespace payroll {

enum class PayScalePeriod { Before2022, Year2022, Year2023, From2024 };

// The grid period of a reference date (Baréme3, Baréme, Baréme2, Baréme4).
PayScalePeriod payScalePeriod(const QDate& d);

// The reference date of a computation: today, the month picker in the pay-slip job, or the
// fixed date of the pass flag that is set.
QDate referenceDate(const ModeFlags& flags, const QDate& today, const QDate& slipDate);

// Whether a job computes this employee at all.
bool isAdmitted(const Employee& e, const ModeFlags& flags);

// The wage of a certificate month: a pass result by year, or the current Total from 2025.
double certificateMonthWage(const PassResults& passes, double currentTotal, int year, int month);

// The passes a certificate period needs: one per fixed reference date that some month of the
// period reads (2021 or earlier and January, February 2022: 28-02-2022; March to December 2022:
// 31-12-2022; 2023: 31-12-2023; 2024: 31-12-2024), and whether a month from 2025 on reads the
// final computation at today. The period runs into the next year when monthTo < monthFrom;
// month indexes 0 to 11, none needed without both.
struct CertificatePasses
{
    bool dec2022 = false;
    bool feb2022 = false;
    bool dec2023 = false;
    bool dec2024 = false;
    bool today = false;

    bool operator==(const CertificatePasses&) const = default;
};
CertificatePasses certificatePasses(int year, int monthFrom, int monthTo);

// The certificate's month rows from the pass results and the current Total (always rowCount
// rows; rows past the period are empty).
std::vector<AtsRow> certificateRows(const CertificateChoices& choices, const PassResults& passes,
                                    double currentTotal, int rowCount);

// Totals of a retirement computation, one per reference date, and whether the job had elements.
struct RetirementTotals
{
    bool hasElements = false;
    double dec2022 = 0; // 31-12-2022
    double feb2022 = 0; // 28-02-2022
    double dec2023 = 0; // 31-12-2023
    double dec2024 = 0; // 31-12-2024
    double today = 0;
    // The passes whose salary grid has no row for the chosen category (no base salary).
    struct Missing
    {
        bool dec2022 = false, feb2022 = false, dec2023 = false, dec2024 = false, today = false;
    } outsideGrid;

    // The salary of a month of the statement (the total of the pass that covers it); month 1
    // to 12.
    double forMonth(int year, int month) const;
    // Whether the pass that covers the month had no grid row for the category.
    bool outsideGridFor(int year, int month) const;
};

class PayrollEngine
{
public:
    explicit PayrollEngine(const ReferenceTables& tables) : tables(tables) {}

    // One computation over the employee's pay elements (stored order). Not admitted, or no
    // elements: nothing is computed and every amount stays empty.
    PayResult compute(const Employee& employee, const std::vector<PayElement>& elements,
                      const Context& context) const;

    // The certificate job: runs every pass that some month of the period needs (results reset
    // for each print), then the final computation with the certificate mode on, and returns it.
    // Its categoryMissing tells whether a month of the period reads a pass (or today's
    // computation) whose grid has no row for the employee's category.
    PayResult certificate(const Employee& employee, const std::vector<PayElement>& elements,
                          Context context) const;

    // The retirement job for one year block: every pass in the same order for every year, with
    // the chosen grade handed over in context.retirement (the employee row is never changed).
    RetirementTotals retirement(const Employee& employee, const std::vector<PayElement>& jobElements,
                                Context context) const;

private:
    const ReferenceTables& tables;
};

} // namespace payroll
