#pragma once
// The pay-slip and bonus-statement window: the bursar ticks employees, picks the month (or the
// quarter's data) and prints their pay slips, yearly statements or performance-bonus
// statements. The payroll engine computes every amount; this window steers it through the job
// modes and its inputs, keeps the selection and fills the documents' own texts.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace Ui {
class TForm7;
}

namespace ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBImage;
class DatePicker;
} // namespace ui

namespace payroll {
class NomenCalcFields;
}

class TForm7 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;

    // The payroll engine the documents read; when none is given the window makes its own.
    void setEngine(payroll::NomenCalcFields* engine);
    payroll::NomenCalcFields& engine();

    // The main window's two set-ups; each configures the window and opens it modally.
    void configurePaySlips();
    void configureBonusStatements();
    void openPaySlips();
    void openBonusStatements();

    ui::DBGrid* DBGrid1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    ui::DBEdit *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10, *DBEdit11,
        *DBEdit12, *DBEdit13;
    ui::DBImage* DBImage1;
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton15, *ToolButton4;
    QGroupBox* GroupBox2;
    ui::DatePicker* DateTimePicker1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QGroupBox* GroupBox3;
    ui::DBComboBox* DBComboBox1;
    ui::DBEdit* DBEdit2;
    ui::DBEdit* DBEdit14;
    QWidget* Panel3;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QLineEdit* Edit3;
    QWidget* Panel1;
    QPushButton *BitBtn1, *BitBtn2;
    QLabel* Panel36;

    report::Report frxReport1; // pay slip
    report::Report frxReport2; // bonus statement

    // Handlers, named as the window's events.
    void ToolButton4Click();
    void Edit1Change();
    void DBEdit3Change();
    void DBGrid1CellClick(const QString& fieldName);
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void ComboBox3CloseUp(int index);
    void ToolButton15Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // Absence days and the other deduction are open only while exactly one employee is ticked
    // (counted from the rows); otherwise they go back to "0". Runs after every tick change.
    void refreshDeductionInputs();
    static QString noSelectionMessage(); // "لم تقم بتحديد الموظف..!"

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void wireControls();
    void bindReports();
    void showCheckColumn(bool shown);
    void printPaySlips();
    void printBonusStatements();
    // The index line of the employee being printed (both documents).
    void fillIndexLine(report::Report& report);
    // Names the chosen employees whose category the salary grid lacks and leaves them out of
    // the document (the others print); false when nobody is left to print.
    bool leaveOutUnpayable();

    payroll::NomenCalcFields* payrollEngine = nullptr;
    std::unique_ptr<payroll::NomenCalcFields> ownEngine;
    std::unique_ptr<Ui::TForm7> form;
};

extern TForm7* Form7;
