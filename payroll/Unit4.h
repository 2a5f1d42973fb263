#pragma once
// The employee search window: finds employees by name, group, cycle or schooling grant, and
// prints the personal-information forms of the ticked employees, the nominal list of those
// shown (or ticked) and the schooling-grant list. It writes nothing but the ticks.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace Ui {
class TForm4;
}

namespace ui {
class DBGrid;
}

class TForm4 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    // The main window's entry: opens the window modally.
    void open();

    ui::DBGrid* DBGrid1;
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton15;
    QGroupBox* GroupBox1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QLineEdit* Edit1;
    QComboBox* ComboBox1; // group
    QComboBox* ComboBox2; // cycle
    QCheckBox* CheckBox1; // selective ticking
    QCheckBox* CheckBox2; // tick all
    QWidget* Panel1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn4, *BitBtn3;

    report::Report frxReport1; // personal-information form
    report::Report frxReport2; // nominal list
    report::Report frxReport3; // schooling-grant list

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Edit1Change();
    void ComboBox1Change();
    void ComboBox2Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void ToolButton15Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void wireControls();
    void showCheckColumn(bool shown);
    // The group and cycle filter after the nominal list (the cycle-first form).
    void restoreGroupCycleFilter();

    std::unique_ptr<Ui::TForm4> form;
};

extern TForm4* Form4;
