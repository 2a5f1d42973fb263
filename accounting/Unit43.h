#pragma once
// The off-budget accounts of earlier years (table HSP): one row per item still held on the
// accounts 511, 512 and 513, added, changed and deleted here, and the off-budget situation
// printed at the situation date (the summary by account, then one page per account).
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QComboBox;
class QPushButton;
class QToolButton;

namespace Ui {
class TForm43;
}

namespace ui {
class DBEdit;
class DBGrid;
class DatePicker;
} // namespace ui

class TForm43 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm43(QWidget* parent = nullptr);
    ~TForm43() override;

    QComboBox* ComboBox1;            // the account, "511" to "513"
    ui::DatePicker* DateTimePicker1; // date of recording
    ui::DatePicker* DateTimePicker2; // the situation date, handed over, not shown
    ui::DBEdit *DBEdit4, *DBEdit1, *DBEdit2, *DBEdit3;
    ui::DBGrid* DBGrid8;
    QToolButton *ToolButton10, *ToolButton12, *ToolButton14, *ToolButton16, *ToolButton1, *ToolButton19,
        *ToolButton2, *ToolButton20, *ToolButton22;
    QPushButton *BitBtn2, *BitBtn4;

    report::Report frxReport1;

    void ToolButton19Click(); // add
    void ToolButton1Click();  // change
    void ToolButton2Click();  // save
    void ToolButton22Click(); // cancel
    void ToolButton20Click(); // delete
    void BitBtn2Click();      // print
    // The account box and the date picker show the current row (they are not bound).
    void showCurrentRow();

protected:
    // A row being added or changed with a field typed or its account or year chosen.
    bool EntryUnsaved() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyPress(QKeyEvent* event) override;

private:
    void wireControls();
    void setEntryEnabled(bool on);
    void leaveEditing();

    std::unique_ptr<Ui::TForm43> form;
};

extern TForm43* Form43;
