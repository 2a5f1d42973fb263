#pragma once
// The retirement statement window: the bursar picks an employee, ticks the service years and
// chooses for each the job title, category and step of the time and the months worked; each
// year's OK has the payroll engine compute that grade's pay at the reference dates covering the
// year, and the print turns the two month grids into the four-page statement for the pension
// fund. The statement and its rules live in payroll::retirement::Statement; the handlers call
// it and show what it holds. The employee's record is only read.
#include "payroll/RetirementStatement.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <array>
#include <functional>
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
class TForm25;
}

namespace ui {
class DBEdit;
class DBGrid;
class UpDown;
} // namespace ui

class TForm25 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm25(QWidget* parent = nullptr);
    ~TForm25() override;

    ui::DBGrid* DBGrid1;
    QLabel* Label1;
    QLineEdit* Edit1;
    ui::DBEdit *DBEdit3, *DBEdit4;
    QGroupBox *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5;
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton15, *ToolButton4;
    QPushButton *BitBtn7, *BitBtn8;
    ui::UpDown* UpDown1;

    // The controls of one year block (year k at index k - 1).
    struct YearControls
    {
        QCheckBox* tick;
        QComboBox* jobTitle;
        QComboBox* periods;
        QComboBox* category;
        QComboBox* step;
        QCheckBox* variableSalary;
        QComboBox* startMonth;
        QComboBox* endMonth;
        QLineEdit* year;
        QLineEdit* salary;
        QPushButton* ok;
    };
    std::array<YearControls, payroll::retirement::kYears> years;
    const YearControls& yearControls(int k) const { return years.at(std::size_t(k - 1)); }

    report::Report frxReport1; // the statement

    // The statement: the year blocks, the month grids StringGrid1 and StringGrid2 and the
    // working fields Edit2, Edit3, Edit16 to Edit19 and Edit22 to Edit29.
    payroll::retirement::Statement statement;

    // The pay totals of one computation; the payroll engine's retirement job unless a test
    // puts another in its place.
    using TotalsFunction = std::function<payroll::RetirementTotals(
        const payroll::Employee&, const std::vector<payroll::PayElement>&, const payroll::Context&)>;
    TotalsFunction computeTotals;

    // Handlers, named as the window's events.
    void ToolButton4Click();
    void ToolButton15Click();
    void Edit1Change();
    void Edit4Change();
    void BitBtn7Click();
    void BitBtn8Click();
    // CheckBox1Click to CheckBox6Click: a year ticked or unticked.
    void YearTickClick(int k);
    // BitBtn1Click to BitBtn6Click: the year's computation.
    void YearOkClick(int k);
    // The job-title, category and step lists' Change (ComboBox31Change, ComboBox2Change,
    // ComboBox3Change and their twins) and the periods lists' (ComboBox1Change ...).
    void GradeListChange(int k, payroll::retirement::GradeList list);
    // ComboBox7Change ... (start month) and ComboBox8Change ... (end month).
    void StartMonthChange(int k);
    void EndMonthChange(int k);
    // CheckBox7Click to CheckBox12Click: the variable-salary box.
    void VariableSalaryClick(int k);

    // The message of a refused month choice.
    static QString wrongMonthMessage();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void wireControls();
    void fillLists();
    // Shows what the statement holds, without running any handler.
    void showStatement();
    void showYear(int k);
    QComboBox* gradeList(int k, payroll::retirement::GradeList list) const;
    const payroll::PayrollData& payrollData();

    std::unique_ptr<payroll::PayrollData> data;
    std::unique_ptr<Ui::TForm25> form;
};

extern TForm25* Form25;
