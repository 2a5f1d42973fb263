/*
 * Declares the Qt Test classes of the display suite, each a QObject whose private slots QTest runs
 * as test functions. A slot named X_data fills the table of rows that QTest feeds to slot X, each
 * row run as a case of its own. TstEntryWalk routes its four date walks through one private
 * helper, dateThenListBy.
 */
#pragma once
// The test classes of the display suite; each is a CTest entry of its own (CMakeLists.txt).
#include <QObject>

class TstStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signInAndOpen();
    void pasteIntoABox();
    void everyWindowWhereItsCodePutsIt();
};

class TstEmployeeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Adds employee 46, then moves to employees 2 and 3 and changes each, checking that every save
    // writes only the employee shown.
    void savedThenMoved();
    void childPasted();
    void childClickedThenTyped();
};

class TstPaymentOrders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pickListKeepsItsItem();
    void caretWhereClicked();
    void dateTypedAfterAClick();
};

class TstGridPastes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The _data suffix must match pasted exactly, or QTest runs pasted with no rows.
    void pasted_data();
    void pasted();
};

class TstRefusals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mealsAmountAfterARefusal();
    void subLineAmountInTheRowShown();
    void correctionKeptAfterARefusal();
    void supplierRefusalOnClosing_data();
    void supplierRefusalOnClosing();
    void refusalThenCorrection_data();
    void refusalThenCorrection();
    void keptChequeIsNoTyping();
    void stockCorrectionAsTyped_data();
    void stockCorrectionAsTyped();
    void canteenCountTakesDigitsOnly();
    void canteenDayChangeAsks();
    void depositCountMadeAgain();
};

class TstMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pdfIntoAMissingFolder();
    void photoThatIsNoPicture();
    void numberBoxesGivenLettersOrDigits();
    void markGivenALetter();
    void textLongerThanItsColumn();
    void registerChooserGoesWithItsWindow();
};

class TstEntryWalk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row holds only an index into a static table, tagged with that entry's name; the test
    // reads it with QFETCH(int, row).
    void refusalThenClick_data();
    void refusalThenClick();
    void dateThenList_data();
    void dateThenList();
    // Reuses dateThenList_data, so the pasted and keyboard walks cover the same windows.
    void datePastedThenList_data();
    void datePastedThenList();
    void dateOnFrenchKeyboardThenList_data();
    void dateOnFrenchKeyboardThenList();
    void dateOnArabicKeyboardThenList_data();
    void dateOnArabicKeyboardThenList();
    void saveMoveSave_data();
    void saveMoveSave();

private:
    // pasted pastes the date, by Shift+Insert on odd rows and Ctrl+V on even ones. A keyboard name
    // is only added to the run's name, for example "date-then-list-pay-slips-fr"; the caller loads
    // the layout itself.
    void dateThenListBy(int row, bool pasted, const QString& keyboard = {});
};

class TstPastes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void datesPasted();
    void addressPasted();
    void canteenDayPickedOverTyping();
    void monthNamesPasted();
    void marksPasted();
};

class TstKeyboards : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void datesTyped_data();
    void datesTyped();
};

class TstWalkCoverage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyWindowWalkedOrListed();
};

class TstReconciliationWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clickBringingItForwardAfterAnExpenseBeside();
};
