#pragma once
// The test classes of the budget execution: the recompute and its rules, the documents' figures.
#include "BudgetFixture.h"

#include <QObject>

class TstRecompute : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recompute_data();
    void recompute();
    void articleTableLeftUnlinked();
    void spendingPassesAlone();
    void chapterTotals();
    void registerArticle();
    void registerLines();
};

class TstFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summary();
    void surplus();
    void surplusWithoutOpeningBalances();
    void byChapter();
    void titles();
};
