#pragma once
// The test classes of the budget: seed, rules, windows and documents.
#include "BudgetFixture.h"

#include <QObject>
#include <memory>

class TstSeed : public QObject
{
    Q_OBJECT
    std::unique_ptr<budgetfx::BuiltDatabase> built;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rowNumbersAndCounts_data();
    void rowNumbersAndCounts();
    void workingCopiesShipEmpty();
    void articlesAndChapters();
    void chapterKeys();
    void paymentOrderKeys();
    void revenueArticlesFollowTheLabels();
    void subLineOwnership();
    void mealsArticle();
};
