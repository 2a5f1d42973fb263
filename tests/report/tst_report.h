/*
 * Declares the Qt Test class that holds the report tests. QtTest runs its private slots in
 * declaration order, and the slots are grouped by the file that defines them. A slot with a _data
 * twin is data-driven: QtTest first calls the _data slot to build named rows, then runs the test
 * once per row and fetches each column. The private helpers and the two directory strings are open
 * to every group.
 */
#pragma once
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QObject>
#include <functional>

class TstReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // expressions and formats (tst_report_expressions.cpp)
    void expressions_data();
    void expressions();
    void expressionErrors_data();
    void expressionErrors();
    void formats_data();
    void formats();
    void templateErrors_data();
    void templateErrors();

    // layout against golden dumps (tst_report.cpp)
    void bands();
    void objects();
    void pages();
    void cells300();
    void events();
    void codeTextsAreLiteral();
    void resetCodeFilled();
    void chartDrawnByItsWindow();
    void pictureFromBlob_data();
    void pictureFromBlob();
    void bandMaxRows();
    void tablesRunOntoTheNextSheet_data();
    void tablesRunOntoTheNextSheet();
    void groupsAcrossSheets();
    void subReportRowsContinueAfterTheirBand_data();
    void subReportRowsContinueAfterTheirBand();
    void registry();
    void tableObjectWrapper();
    void tableObjectMasterDetail();
    void capture();
    void commandLineRenderer();
    void templateFromResource();
    void pdfMixedArabicFrench();
    void pdfOnAFullDisk();

    // drawing (tst_report_render.cpp)
    void shapedTextsDrawLikeDrawText_data();
    void shapedTextsDrawLikeDrawText();
    void clippedTexts_data();
    void clippedTexts();
    void textsAreNeverCut_data();
    void textsAreNeverCut();
    void lowTextBoxesGrowInTheirBand();
    void textsShrinkWhereTheirBoxCannotGrow_data();
    void textsShrinkWhereTheirBoxCannotGrow();
    void itemsOutsideMargins();

    // every shipped template with its longest texts (tst_report_templates.cpp)
    void everyTemplateShowsItsLongestTexts();
    void everyFigureWholeAtItsLargest();
    void valuesReadInStoredOrder();
    void everyTextFieldReadsInStoredOrder();
    void everyTemplateAcrossSheets();

private:
    QString caseDir(const QString& name) const;
    report::Document runCase(const QString& name, const std::function<void(report::Report&)>& code = {});
    void compareGolden(const QString& name, const QString& dump);
    // Prepares a report that holds one text object with the given text and attributes over a
    // one-row sample. It returns that object's text, or "<missing>" when the first sheet lacks it.
    QString firstText(const QString& text, const QString& formatAttrs = {});

    QString source;
    // Directory in which the database tests create their database files.
    QString work;
};
