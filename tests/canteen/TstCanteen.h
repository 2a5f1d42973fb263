#pragma once
#include <QObject>

// The count panel, common-table and tariff rules as plain functions.
class TstCanteenRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void countPanel_data();
    void countPanel();
    void guestRows();
    void tariffsAsStored_data();
    void tariffsAsStored();
    void mealClasses_data();
    void mealClasses();
    void clickRules_data();
    void clickRules();
    void clickWithoutRowChangesNothing();
    void dayStartKeepsFlatRates();
    void shippedTariffRows();
    void pricesOfDaysSavedWithoutThem();
    void savedMealClasses_data();
    void savedMealClasses();
};

// The daily sheet's work rows and cells on a fixture stock.
class TstDailySheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workRows();
    void stockBeforeTheDay_data();
    void stockBeforeTheDay();
    void namesMatchExactly();
    void workRowsStoredInOrder();
    void decimalQuantitiesOfAYear();
    void cells();
    void costColour_data();
    void costColour();
};

// The save of the day over a fixture month book.
class TstSaveDay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scenarios();
    void efectiveRowInsertedThenUpdated();
    void failureWritesNothing();
    void resaveIsOneStep();
    void unreadableFiguresWriteNothing();
    void cancel();
    void savedDayReadBack();
    void spreadOverMeals_data();
    void spreadOverMeals();
};

// The canteen day window driven by keys and clicks.
class TstForm16 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void countPanel_data();
    void countPanel();
    void guestRowsFollowTheCounts_data();
    void guestRowsFollowTheCounts();
    void tariffStore();
    void fifthDecimalRefused();
    void commonTable_data();
    void commonTable();
    void sameNameEmployees();
    void gridClicksWithTheMouse();
    void dayStartWithANameSearch();
};

// The day: activation, change of day, warning, menus, search, close, save and cancel.
class TstForm16Day : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void activation();
    void changeOfDay();
    void changeOfDayAsksFirst_data();
    void changeOfDayAsksFirst();
    void countBoxesTakeDigitsOnly();
    void unsavedDayWarning_data();
    void unsavedDayWarning();
    void menus();
    void nameSearchIsLiteral();
    void closeRestoresTables();
    void nineTariffRows();
    void saveFromTheWindow();
    void cancelFromTheWindow();
    void newUserDay();
    void savedDayOpensAndIsReplacedOnlyOnYes();
    void savedDayComesBackWithItsMeals();
    void daySavedAgainChargesOnce();
    void savedDayKeepsWhoseStatusChanged_data();
    void savedDayKeepsWhoseStatusChanged();
    void savedDayKeepsItsPostings_data();
    void savedDayKeepsItsPostings();
    void savedDayResavedOverStaffChanges_data();
    void savedDayResavedOverStaffChanges();
    void dayWithoutConsumption();
    void saveWritesTheShownDay_data();
    void saveWritesTheShownDay();
    void windowFitsTheScreen();
};

// A saved day's tariffs through a tariff change.
class TstForm16Tariffs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void savedDayKeepsItsPrices_data();
    void savedDayKeepsItsPrices();
    void fourDecimalsChargedAsStored_data();
    void fourDecimalsChargedAsStored();
    void earlierVersionDaysKeepTheirMoney();
};

// The daily sheet printed from the window.
class TstForm16Print : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusedWithoutDiners();
    void errorLeavesTablesAndSaveAlone();
    void document();
    void totalIsItsPrintedRows();
    void noCommonTable();
    void longCommonTable_data();
    void longCommonTable();
};

// Scripted series of canteen days through the window, the counts and the month book checked
// after every step.
class TstCanteenSeries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthBookHolds_data();
    void monthBookHolds();
};
