#pragma once
// The performance-marks window: for one trimester the bursar gives every employee of the view
// the maximum mark at once (or empties the marks), evaluates employees one by one on the
// evaluation forms shown beside it, and prints the marks sheet for the director. The bonus
// statement reads the marks written here.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace Ui {
class TForm8;
}

namespace ui {
class DBEdit;
class DBGrid;
} // namespace ui

class TForm8 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    // The chosen trimester (Label1's caption); empty until one is chosen.
    QString trimester() const;

    ui::DBGrid* DBGrid1;
    ui::DBEdit *DBEdit1, *DBEdit2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6,
        *RadioButton7;
    QLineEdit* Edit1;
    QComboBox *ComboBox1, *ComboBox2;
    QLabel* Label1;
    QCheckBox* CheckBox1;
    QPushButton *BitBtn1, *BitBtn4, *BitBtn3, *BitBtn2;
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton15;

    report::Report frxReport1; // the marks sheet

    // Handlers, named as the window's events.
    void RadioButton1Click();
    void Edit1Change();
    void RadioButton2Click();
    void ComboBox1Change();
    void RadioButton3Click();
    void ComboBox2Change();
    void TrimesterClick(QRadioButton* button); // RadioButton4Click to RadioButton7Click
    void BitBtn1Click();
    void CheckBox1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void ToolButton15Click();

    // Texts of the window.
    static QString maximumQuestion(); // automatic marking
    static QString emptyQuestion();   // emptying the marks

protected:
    // Runs once for each opening from the main window, not when the user comes back from an
    // evaluation form beside it: the form works on the current employee, which must not move.
    void FormActivate() override;
    bool FormCloseQuery() override;
    void hideEvent(QHideEvent* event) override;

private:
    void wireControls();
    void applySearch(const QString& filter);

    std::unique_ptr<Ui::TForm8> form;
    bool openedThisShowing = false;
};

extern TForm8* Form8;
