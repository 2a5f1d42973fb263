#pragma once
// Plain inputs and outputs of the payroll engine: what it reads of an employee, the job's
// pay elements, the reference tables, and the job context that the windows fill in.
#include "platform/text/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace payroll {

// The columns of one `Employé` row that the engine reads.
struct Employee
{
    int number = 0; // N°
    bool check = false;
    int categ = 0;    // Categ
    int echel = 0;    // Echel
    QString adject;   // employment status
    int code = 0;     // job code
    QString fonction; // job title
    QString cycle;
    double primeDs = 0; // income-difference allowance
    QString primeLog;   // housing-allowance beneficiary
    int nbrEnf = 0;     // Nbr_Enf
    int nbrPlus10 = 0;  // Nbr+10
    QString sFamil;     // S_famil
    QString sM;         // S_M
    QString mutiel;
    double primeRend = 0; // performance mark of the quarter
    int absRend = 0;      // absence days of the quarter
    // Fonction of the first `conjoin` row of the employee; empty when there is none.
    QString spouseJob;

    bool operator==(const Employee&) const = default;
};

// One `Noménation` row, in stored order.
struct PayElement
{
    int id = 0; // N°
    int code = 0;
    QString name; // Nomenation
};

struct GradeRow
{
    int categ = 0;
    int indCat = 0; // N°_indcat
    int echel = 0;
    int indEch = 0; // N°_indech
};

// One salary grid; lookups follow the stored order (first matching row wins).
class SalaryGrid
{
public:
    SalaryGrid() = default;
    explicit SalaryGrid(std::vector<GradeRow> rows);

    const std::vector<GradeRow>& rows() const { return gradeRows; }
    // N°_indcat of the first row of the category.
    std::optional<int> categoryIndex(int categ) const;
    // N°_indech of the first row of the category and step.
    std::optional<int> stepIndex(int categ, int echel) const;

private:
    std::vector<GradeRow> gradeRows;
    QHash<int, int> firstOfCategory;
    QHash<qint64, int> firstOfStep;
};

struct IrgRow
{
    double montant = 0; // lower bound of the bracket
    double irg = 0;     // monthly tax at that bound
};

// The income-tax scale, searched numerically.
class IrgScale
{
public:
    IrgScale() = default;
    explicit IrgScale(std::vector<IrgRow> rows);

    // IRG of the last row (by Montant) whose Montant is not above the amount; 0 when none.
    double taxFor(double taxable) const;
    bool isEmpty() const { return sorted.empty(); }

private:
    std::vector<IrgRow> sorted;
};

struct JobTitle
{
    QString fonction;
    QString group;
    int code = 0;
    int salaire1989 = 0;
};

// The institution settings the allowances read (`Etablissement`).
struct Institution
{
    double primeSud = 0;
    double primeZon = 0;
    double primeLog = 0;
};

// Everything the engine looks up, loaded once per job.
struct ReferenceTables
{
    SalaryGrid bareme;  // Baréme: 01-03-2022 to 31-12-2022
    SalaryGrid bareme2; // Baréme2: 2023
    SalaryGrid bareme3; // Baréme3: before 01-03-2022
    SalaryGrid bareme4; // Baréme4: from 01-01-2024
    IrgScale irg;
    QHash<int, double> primeDoc;    // Categ -> Prime_doc
    QHash<int, double> primeQualif; // Categ -> Prime_qualif (a fraction)
    QHash<int, double> primeFor;    // Categ -> Prime_for
    std::vector<JobTitle> jobTitles;
    Institution institution;

    const JobTitle* jobTitle(const QString& fonction) const; // exact, case-sensitive
    void indexJobTitles();

private:
    QHash<QString, int> titleIndex;
};

// The job flags under their program names; the windows set them for one job.
struct ModeFlags
{
    bool PaySlipMode = false;
    bool BonusStatementMode = false;
    bool SlipWithBonus = false;
    bool AnnualStatementMode = false;
    bool AtsMode = false;
    bool AtsWithBonus = false;
    bool AtsCorrectionMode = false;
    bool RetirementMode = false;
    bool AtsRefDate2022 = false;
    bool AtsRefDateFeb2022 = false;
    bool AtsRefDate2023 = false;
    bool AtsRefDate2024 = false;
    bool RetRefDate2022 = false;
    bool RetRefDateFeb2022 = false;
    bool RetRefDate2023 = false;
    bool RetRefDate2024 = false;

    bool anyPassFlag() const;
    bool operator==(const ModeFlags&) const = default;
};

// The grade a retirement computation uses instead of the employee's own.
struct RetirementGrade
{
    int categ = 0;
    int echel = 0;
    QString jobTitle;
    int jobCode = 0;

    bool operator==(const RetirementGrade&) const = default;
};

// Wage at one fixed reference date of the certificate: Total and its contribution.
struct PassResult
{
    text::Currency total;
    text::Currency socialSecurity;

    bool operator==(const PassResult&) const = default;
};

// Results of the certificate passes of one print; a pass not run stays at 0.00.
struct PassResults
{
    PassResult dec2022; // 31-12-2022
    PassResult feb2022; // 28-02-2022
    PassResult dec2023; // 31-12-2023
    PassResult dec2024; // 31-12-2024

    bool operator==(const PassResults&) const = default;
};

// The choices of the certificate window for the month rows, already validated.
struct CertificateChoices
{
    int model = 0;                    // 1, 2, or 0 when neither model button is checked
    int year = 0;                     // Edit2
    QString yearText;                 // Edit2 as typed (written into the month labels)
    int monthFrom = -1;               // index 0..11 of the first month (Edit3), -1 without selection
    int monthTo = -1;                 // index 0..11 of the last month (Edit4), -1 without selection
    QStringList firstYearMonths;      // items of ComboBox6
    QStringList nextYearMonths;       // items of ComboBox2
    std::optional<int> lastMonthDays; // ComboBox1 when it has a selection
    QString lastMonthDaysText;
    std::optional<QString> absenceReason; // ComboBox3 text when it has a selection
    bool absenceInLastMonth = false;      // CheckBox1
    QDate lastDayWorked;                  // DateTimePicker3
    QDate workResumed;                    // DateTimePicker4

    bool operator==(const CertificateChoices&) const = default;
};

// What a job hands to the engine besides the employee and its elements.
struct Context
{
    ModeFlags flags;
    QDate today;
    QDate slipDate;             // month picker of the pay slip
    double absenceDays = 0;     // pay-slip absence days
    double otherDeduction = 0;  // pay-slip other deduction
    RetirementGrade retirement; // read only under RetirementMode
    PassResults passes;         // certificate pass results read by the month rows
    CertificateChoices certificate;
    int atsRowCount = 13; // rows of `ATS`

    bool operator==(const Context&) const = default;
};

// One computed pay element.
struct ElementResult
{
    std::optional<double> amount; // Montant; empty when no rule gives one
    QString rateText;             // rate column of the slip
    QString baseText;             // computation-base column of the slip
    bool hidden = false;          // shown with an empty name; the stored name is untouched
};

// The monthly running amounts of one employee.
struct RunningAmounts
{
    text::Currency BaseAmount, ExperienceAmount, PedagogicalAmount, DocumentationAmount, QualificationAmount,
        SchoolSupportAmount, CycleManagementAmount, CommonServiceAmount, HazardAmount, AdminSupportAmount,
        IndexPointBase, IndexPointAmount, IncomeDifferenceAmount, FlatRateAmount, HousingAmount, SouthAmount,
        ZoneAmount, PerformanceAmount;
    text::Currency SalaryWithoutBonus, SocialSecuritySalary, SocialSecurityBonus, TaxBase, BonusTax, GrossPay,
        DeductionTotal, OtherDeduction, QuarterBonus;
};

// The calculated totals of `Employé`; empty where the rules leave them empty.
struct EmployeeTotals
{
    std::optional<double> P_enf, P_su, P_sup, R_ss, Total, R_irg, Metul, Abs;
};

// Footer texts of the pay slip (Memo8, Memo26, Memo31), "#,##0.00".
struct SlipTexts
{
    QString gross, deductions, net;
};

// Texts of the bonus statement (Memo29, Memo8, Memo26, Memo31), "#,##0.00".
struct BonusTexts
{
    QString bonus, gross, deductions, net;
};

// One row of the certificate's month table (`ATS`), empty fields as empty texts / no value.
struct AtsRow
{
    QString mois, jours, abs;
    std::optional<double> total, rSs;

    bool operator==(const AtsRow&) const = default;
};

struct PayResult
{
    bool admitted = false;
    QDate referenceDate;
    QString ReferenceDateText;
    bool categoryMissing = false;        // the grid of the period has no row for the category
    std::vector<ElementResult> elements; // one per input element, same order
    RunningAmounts amounts;
    EmployeeTotals totals;
    SlipTexts slip;
    BonusTexts bonus;
    std::optional<PassResult> pass; // when a certificate pass flag is set
    QString retirementTotalText;    // Total as "0.00" (Edit3; the pass field under RetRefDate*)
    bool atsRefilled = false;
    std::vector<AtsRow> atsRows; // atsRowCount rows when refilled
};

} // namespace payroll
