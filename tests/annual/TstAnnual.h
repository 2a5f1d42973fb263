/*
 * Declares the QtTest classes of the annual windows and of the rules behind them. In the four
 * window classes, init and cleanup bracket every slot. TstRules has neither, so its slots share no
 * per-test fixture, and its three _data slots each feed the slot declared after them.
 */
#pragma once
#include <QObject>

/* Test slots with no init or cleanup, so they open no window and no books. */
class TstRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fiscalYear();
    void remainingTotals_data();
    void remainingTotals();
    void cover_data();
    void cover();
    void minutesTexts_data();
    void minutesTexts();
};

/* Each slot runs between init and cleanup; fitsTheScreen comes last. */
class TstForm12 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void activationWithoutAndWithHandover();
    void invoiceRowForTheAccounts();
    void activationChargesTheOrders();
    void totalsFollowTheGrid();
    void addedRowLeftEmptyLeavesNoRow();
    void changeAndCancel();
    void deleteFollowsTheFocus();
    void handoverBoxes();
    void closingClearsTheHandover();
    void reactivation();
    void fitsTheScreen();
};

/* Its slots are defined in TstAccounts.cpp, and each one runs on a fresh office::Office. */
class TstAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void coverOfEitherAccount_data();
    void coverOfEitherAccount();
    void handoverDateTyped();
    void chapterTotalsAndLinks();
    void failingPageStepShowsNothing();
    void failingChapterTotalChangesNothing();
    void sameAccountTwiceSameDocument();
    void everyStepInItsPlace();
};

/* Three slots, each bracketed by init and cleanup. */
class TstForm41 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void onlyTheUpdateDateOpens();
    void typedDateStoredOnMoveAndClose();
    void datesSurviveTheRebuild();
};

/* Four slots with no data tables, each run once between init and cleanup. */
class TstForm42 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void memberListsHoldEachEmployeeOnce();
    void agendaSavedOnPrintAndClose();
    void councilUntilACycleIsPicked();
    void minutesDocument();
};
