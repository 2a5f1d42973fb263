#pragma once
#include <QObject>

// Plain rules of the certificate: the passes of a period, the checks of a print, the hand
// corrections and the attestation dates.
class TstCertificateRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passesOfAPeriod_data();
    void passesOfAPeriod();
    void printInputs_data();
    void printInputs();
    void dayCorrections_data();
    void dayCorrections();
    void amountsRoundHalfToEven();
    void attestationPeriods();
};

// The window driven as the bursar drives it: employees, periods, month lines, inputs, boxes.
class TstForm11 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void employeesPrintedOneAfterTheOther_data();
    void employeesPrintedOneAfterTheOther();
    void monthLines_data();
    void monthLines();
    void bonusFollowsTheButtonShown();
    void badInputsChangeNothing_data();
    void badInputsChangeNothing();
    void categoryOutsideTheGrid_data();
    void categoryOutsideTheGrid();
    void boxesKeepTheChoices();
    void dateWarning();
    void invertedPeriodsRefused_data();
    void invertedPeriodsRefused();
    void nameSearchTakesTypedCharactersLiterally();
    void navigationDoesNotChangeThePrintedEmployee();
    void scrollingNote();
};

// The correction mode: the rules of the grid and its life across prints, employees and
// closing.
class TstForm11Corrections : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void corrections_data();
    void corrections();
    void correctionModeLifecycle();
};

// The captured certificate: pages, orientation, the window's texts and the printed lines.
class TstForm11Document : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void twoPagesWithoutReason();
    void fourPagesWithReason();
};
