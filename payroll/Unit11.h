#pragma once
// The work and wage certificate window: the bursar picks an employee and a period, prints the
// social-insurance fund's certificate (with the two attestations when an absence reason is
// chosen), corrects month lines by hand where the pay record differs, and prints again. The
// payroll engine computes the month lines; this window hands it the choices, stores the lines
// in `ATS` and fills the document's own texts.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QMetaObject>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace Ui {
class TForm11;
}

namespace ui {
class DBGrid;
class DatePicker;
class ScrollingNotice;
class UpDown;
} // namespace ui

namespace payroll {
class NomenCalcFields;
}

class TForm11 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm11(QWidget* parent = nullptr);
    ~TForm11() override;

    // The payroll engine the certificate reads; when none is given the window makes its own for
    // each showing, on the data module of that showing.
    void setEngine(payroll::NomenCalcFields* engine);
    payroll::NomenCalcFields& engine();

    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton15;
    QFrame* Panel2;
    QRadioButton *RadioButton1, *RadioButton5, *RadioButton4;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    ui::UpDown* UpDown1;
    ui::DBGrid* DBGrid1;
    QComboBox *ComboBox6, *ComboBox2, *ComboBox1, *ComboBox3;
    QLabel *Label16, *Label2, *Label5, *Label3, *Label4, *Label20;
    QCheckBox *CheckBox1, *CheckBox2;
    ui::DatePicker *DateTimePicker3, *DateTimePicker4;
    QGroupBox* Panel3;
    QRadioButton *RadioButton2, *RadioButton3;
    QToolBar* ToolBar2;
    QToolButton *SpeedButton1, *SpeedButton2;
    ui::DBGrid* DBGrid2;
    QFrame* Panel4;
    QPushButton *BitBtn3, *BitBtn2;
    ui::ScrollingNotice* Timer1;

    report::Report frxReport1; // the certificate

    // Handlers, named as the window's events.
    void BitBtn3Click();
    void RadioButton1Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void Edit1Change();
    void Edit1Exit();
    void ComboBox3Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void DateTimePicker3Change(); // also its close-up and exit
    void DateTimePicker4Exit();   // also its close-up
    void DBGrid1CellClick();      // also the grid's keys and mouse buttons
    void ToolButton15Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void DBGrid2KeyDown(int key);
    void DBGrid2DblClick();

    // Texts of the window.
    static QString dateErrorMessage();  // "خطأ في التاريخ !"
    static QString dayListText();       // "اليوم"
    static QString reasonListText();    // shown on activation
    static QString clearedReasonText(); // shown after a cancel or a close (two leading blanks)

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void wireControls();
    void copyLastWorkingDay();
    void clearDayAndReason(const QString& reasonText);
    // The chosen employee: the grid's current row copied into Edit1 and Edit5.
    void chooseEmployee();
    // Leaves the correction mode as the cancel button does (without its sound).
    void endCorrection();
    // The correct button is open only while `ATS` holds this showing's lines of the chosen
    // employee.
    void refreshCorrectButton();
    void watchTypedTotals();

    payroll::NomenCalcFields* payrollEngine = nullptr;
    std::unique_ptr<payroll::NomenCalcFields> ownEngine;
    std::unique_ptr<Ui::TForm11> form;
    int printedEmployee = -1; // N° whose lines `ATS` holds from a print of this showing
    QMetaObject::Connection typedTotals;
};

extern TForm11* Form11;
