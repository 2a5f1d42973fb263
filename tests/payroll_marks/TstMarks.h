#pragma once
#include <QObject>

// Plain rules: the evaluation sheet over both layouts, the group and cycle search, the
// marking of a view in one transaction.
class TstMarkRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void evaluationSheet_data();
    void evaluationSheet();
    void groupCycleSearch_data();
    void groupCycleSearch();
};

// The marks window driven as the bursar drives it: opening, searches, automatic marking,
// emptying, the forms it opens.
class TstForm8 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openingFromTheMainWindow();
    void searches();
    void nameSearchTakesTypedCharactersLiterally();
    void automaticMarkingOfOneGroup_data();
    void automaticMarkingOfOneGroup();
    void emptying();
    void markingFailureWritesNothing();
    void formOfEachCategory_data();
    void formOfEachCategory();
    void formsCloseWithTheMarksWindow();
};

// The evaluation forms beside the marks window: their sheets, the save and the return to the
// marks window.
class TstEvaluationForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typedCellsComputeTheMark_data();
    void typedCellsComputeTheMark();
    void returnToTheMarksWindowKeepsTheEmployee();
    void save_data();
    void save();
    void saveAfterAnUnreadableCellSavesTheCellsMark();
    void markBeyondItsCriterionRefused_data();
    void markBeyondItsCriterionRefused();
};

// The captured documents: the marks sheet and both evaluation forms; the bonus statement
// printing the marks given here.
class TstMarksDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void marksSheetOverTwoPages();
    void evaluationForms_data();
    void evaluationForms();
    void bonusStatementPrintsTheMarks();
};
