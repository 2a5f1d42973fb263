#pragma once
// The annual accounts window: the amounts remaining to collect with their totals, the handover
// of the accounting agent and of the authorising officer, the two year-end accounts, and the
// minutes and update-date windows beside it.
#include "annual/AccountFrame.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class TForm12;
}

namespace ui {
class DBGrid;
class DatePicker;
class ScrollingNotice;
} // namespace ui

class TForm12 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm12(QWidget* parent = nullptr);
    ~TForm12() override;

    ui::DBGrid* DBGrid8;
    QToolButton *ToolButton10, *ToolButton12, *ToolButton14, *ToolButton16, *ToolButton1, *ToolButton19,
        *ToolButton20, *ToolButton22;
    // Totals: Edit2 (Σ Montant), Edit4 (Σ Anul), Edit5 (Σ Montant of the fiscal year) as
    // unformatted number texts, not shown; Edit6 and Edit7 show Edit2 and Edit4.
    QLineEdit *Edit2, *Edit4, *Edit5, *Edit6, *Edit7;
    // Handover: the accounting agent (CheckBox2, DateTimePicker1, Edit1) and the authorising
    // officer (CheckBox1, DateTimePicker3, Edit3).
    QCheckBox *CheckBox2, *CheckBox1;
    ui::DatePicker *DateTimePicker1, *DateTimePicker3;
    QLineEdit *Edit1, *Edit3;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn4, *BitBtn5, *BitBtn3;
    QLabel* Label3; // the scrolling notice
    ui::ScrollingNotice* Timer1;

    report::Report frxReport1; // management account
    report::Report frxReport2; // administrative account

    void ToolButton1Click();  // change
    void ToolButton19Click(); // add
    void ToolButton22Click(); // cancel
    void ToolButton20Click(); // delete
    void BitBtn1Click();      // management account
    void BitBtn2Click();      // administrative account
    // Recomputes the five totals (the grid's pending row saved first, or dropped when unchanged).
    void recomputeTotals();
    // The inputs of one account as the window holds them.
    annual::AccountInputs accountInputs(annual::Account account) const;
    // Tests replace the documents' steps or watch the chapter totals.
    annual::AccountSteps steps = annual::documentSteps();
    std::function<void(const budget::ChapterDone&)> onChapter;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void wireControls();
    void handoverClicked(QCheckBox* box, ui::DatePicker* picker, QLineEdit* name);
    void setBrowsing(bool browsing);
    void filtersOff();
    void computeAccount(annual::Account account);

    std::unique_ptr<Ui::TForm12> form;
    bool rowSelect = true;
};

extern TForm12* Form12;
