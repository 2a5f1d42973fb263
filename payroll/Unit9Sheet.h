#pragma once
// What the two evaluation forms share: the score sheet of one employee over the three months
// of a trimester, its save into the employee the marks window shows, and the printed form.
// Each form is shown beside the marks window and follows its current employee.
#include "payroll/PerformanceMarks.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DBEdit;
}

class EvaluationForm : public ui::Form
{
    Q_OBJECT

public:
    const payroll::marks::SheetLayout& layout() const { return sheet; }
    // The edit of a cell of the sheet ("Edit7"), or nullptr.
    QLineEdit* cell(const QString& name) const;

    ui::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;
    QLineEdit *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13, *Edit14, *Edit15, *Edit16,
        *Edit17, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28, *Edit29, *Edit30;
    QComboBox* ComboBox6;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label10, *Label11;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

    report::Report frxReport1; // the evaluation form

    // Handlers, named as the window's events.
    void MonthCellChange(const QString& cell); // Edit7Change ... Edit24Change
    void MonthTotalChange();                   // Edit26Change, Edit27Change, Edit28Change
    void BitBtn3Click();                       // save
    void BitBtn1Click();                       // print

protected:
    EvaluationForm(const payroll::marks::SheetLayout& layout, const QString& templatePath, QWidget* parent);
    // Finds the controls by name once the derived window's form is set up, and wires them.
    void bindControls();

    void FormActivate() override;
    bool FormCloseQuery() override;
    // Marks typed and not saved go with the window: its closing has asked about them.
    void FormClose() override;

private:
    payroll::marks::SheetCells readCells() const;
    // Shows the cells' texts; the edits' change handlers see them as already applied.
    void showCells(const payroll::marks::SheetCells& cells);
    // Runs a step of the sheet on its cells, then shows what it wrote, also when it failed.
    template <class Step> void runSheetStep(Step step);

    const payroll::marks::SheetLayout& sheet;
    QHash<QString, QLineEdit*> cells;
    bool showing = false;
};
