/*
 * Declares the Qt Test classes for the payroll tests, grouped by area: engine rules, closing
 * figures (contributions, tax, absence), certificates, retirement statements, window inputs,
 * golden pay slips, shipped tables and the data module. Each private slot is one test function
 * that QTest finds through moc, so every class needs its Q_OBJECT line. A slot named with a _data
 * suffix fills the rows for the slot of the same name without it, and QTest runs that slot once
 * per row. A slot without a _data partner runs once and sets up its own cases.
 */
#pragma once
#include <QObject>

/* The slots without a _data partner in this class each build a single fixed scenario rather than a
   table of rows. */
class TstEngineRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gridPeriods_data();
    void gridPeriods();
    void referenceDate_data();
    void referenceDate();
    void admission_data();
    void admission();
    void experience_data();
    void experience();
    void contractExperienceOfTheTexts();
    void allowances_data();
    void allowances();
    void southByRateAndCategory_data();
    void southByRateAndCategory();
    void slipColumnsAndYearlyAmounts();
    void storedOrderDoesNotChangeFigures();
    void categoryMissingFromGrid();
};

class TstClosing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void familySupplements_data();
    void familySupplements();
    void contributionsAndBonusTax();
    void mutualInsurance_data();
    void mutualInsurance();
    void incomeTaxBracket_data();
    void incomeTaxBracket();
    void incomeTaxHalving_data();
    void incomeTaxHalving();
    void absenceAndDeduction_data();
    void absenceAndDeduction();
    void yearlyStatement();
    void bonusStatement_data();
    void bonusStatement();
};

class TstCertificate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthRows_data();
    void monthRows();
    void lastMonth_data();
    void lastMonth();
    void tableIsNeverExtended();
    void cutMonthPrintsItsOwnCents_data();
    void cutMonthPrintsItsOwnCents();
    void passesOfEachPrint();
    void monthsOutsideTheGrid_data();
    void monthsOutsideTheGrid();
    void correctionModeKeepsRows();
};

class TstRetirement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chosenGradeNotTheEmployees();
    void gradeOfTheYearWhateverTheEmployeeHoldsToday_data();
    void gradeOfTheYearWhateverTheEmployeeHoldsToday();
    void chosenCategoryOutsideAGrid();
    void salaryOfEachMonth_data();
    void salaryOfEachMonth();
    void jobWithoutElements();
};

/* Every slot here checks parsing of window text alone, so a slot can fail without the engine ever
   being called. */
class TstInputs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeNumbers_data();
    void wholeNumbers();
    void slipInputs_data();
    void slipInputs();
    void retirementGrade();
    void certificateNumbers();
};

/* The single _data slot builds one row per employee, each with hand-worked expected figures
   compared against a full engine computation. */
class TstGolden : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthlySlip_data();
    void monthlySlip();
};

/* These slots load the files that ship with the program, so a change to those files can fail this
   class without any code change. */
class TstShippedData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void jobTitles();
    void payElementsOfEachCode();
    void codesGiveTheRulesTheirResults();
    void grids();
    void incomeTaxScale_data();
    void incomeTaxScale();
};

class TstDataModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsTheShippedTables();
    void servesAmountsAndTotals();
    void writesTheCertificateRows();
    void modeFlagsFollowTheProgramModes();
};
