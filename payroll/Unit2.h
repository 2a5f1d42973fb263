#pragma once
// The employee file: the list of employees with identity, family, grade, job and allowances,
// add / change / delete / search, the photograph, the spouse panel and the children grid.
// The rules live in payroll/EmployeeFile.h; the handlers read the fields and call them.
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class TForm2;
}

namespace payroll {
enum class Refusal;
struct EmployeeEntry;
struct EmployeeTables;
} // namespace payroll

namespace ui {
class DatePicker;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBImage;
class ScrollingNotice;
} // namespace ui

class TForm2 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    QFrame *ToolBar1, *ToolBar2, *Panel1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton2, *ToolButton9,
        *ToolButton11, *ToolButton13, *ToolButton15, *ToolButton4;
    QToolButton *ToolButton10, *ToolButton12, *ToolButton14, *ToolButton16, *ToolButton18, *ToolButton19,
        *ToolButton20, *ToolButton21, *ToolButton22;
    QGroupBox *GroupBox3, *GroupBox2, *GroupBox1;
    QLineEdit *Edit1, *Edit2, *MaskEdit1, *Edit3, *Edit4, *Edit5, *Edit6, *Edit9, *Edit11, *Edit10, *Edit7,
        *Edit8, *Edit12;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox5, *ComboBox6, *ComboBox4, *ComboBox8, *ComboBox7;
    ui::DatePicker* DateTimePicker2;
    ui::DBEdit *DBEdit1, *DBEdit6, *DBEdit3, *DBEdit4;
    ui::DBImage* DBImage1;
    ui::DBCheckBox* DBCheckBox1;
    ui::DBGrid *DBGrid1, *DBGrid2;
    QLabel* Label20;
    ui::ScrollingNotice* Timer1;
    QPushButton* BitBtn2;

    // Window state.
    bool EmployeeAddMode = false;
    bool EmployeeEditMode = false;
    bool EmployeeSearchMode = false;
    bool ChildAddMode = false;
    QString PrimeDsText; // income-difference allowance stored at the next save
    int shownNumber = 0; // N° of the employee whose values the boxes show

    // Employees.
    void ToolButton9Click();  // add
    void ToolButton2Click();  // change
    void ToolButton13Click(); // save
    void ToolButton11Click(); // delete
    void ToolButton15Click(); // cancel
    void ToolButton4Click();  // search
    void SearchChange(QLineEdit* edit);
    void DBImage1DblClick();
    void DBGrid1Moved(); // cell click, keys: the controls follow the list
    void DBGrid1Enter();
    void DBEdit1Change();
    void BitBtn2Click();
    // Spouse and children.
    void ComboBox1Change();
    void DBCheckBox1Click();
    void ToolButton19Click(); // add a child
    void ToolButton18Click(); // change a child
    void ToolButton21Click(); // save a child
    void ToolButton20Click(); // delete a child
    void ToolButton22Click(); // cancel
    void DBGrid2Exit();
    // Job titles.
    void ComboBox2Change();
    void ComboBox5Change();
    void ComboBox5CloseUp();

    // Shows the current employee in the entry fields (but the two name fields while they
    // are the search fields).
    void loadControls();
    // An addition or a change being typed in the boxes, not yet saved.
    bool entryOpen() const;

protected:
    void FormActivate() override;
    // An employee added or changed and not saved, or a child typed in its grid and not stored.
    bool EntryUnsaved() override;
    bool SaveEntry() override;
    bool FormCloseQuery() override;

private:
    void wireHandlers();
    void wireFamilyAndLists();
    void setUpGrids();
    void browsingButtons();
    void editingButtons();
    void enableEntry(bool on);
    void childButtons(bool editing);
    void leaveModes();
    void setSpouseFields(bool on);
    payroll::EmployeeEntry readEntry() const;
    // The box a refused save is about: the first required one left empty, the job title, the
    // category.
    QWidget* refusedBox(payroll::Refusal refusal, const payroll::EmployeeEntry& entry) const;
    payroll::EmployeeTables tables() const;
    void showCounts(int children, int schooled);
    void recount();
    void storeChild(); // posts the child being typed when it has a name, else drops it

    std::unique_ptr<Ui::TForm2> form;
};

extern TForm2* Form2;

// Opens the employee file modally (main window: ToolButton25, MenuItem38).
void showEmployeeFile();
