#pragma once
// The entry vouchers window: deliveries received from suppliers, one voucher at a time with its
// header, its current line and the grid of its lines; every line recorded, changed or deleted
// moves the stock of its article (stock/StockMovements.h). Prints the supplier's invoice.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

namespace Ui {
class TForm13;
}

namespace stock {
struct VoucherTables;
}

namespace ui {
class DBGrid;
class DatePicker;
class ScrollingNotice;
} // namespace ui

class TForm13 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

    QLabel* Label8;
    ui::DBGrid* DBGrid1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QComboBox* ComboBox3;
    ui::DatePicker* DateTimePicker1;
    QLineEdit* Edit11;
    QPushButton* BitBtn1;
    QGroupBox* GroupBox2;
    QComboBox* ComboBox2;
    QLineEdit *Edit2, *Edit3, *Edit5, *Edit9;
    QPushButton *BitBtn3, *BitBtn4;
    QToolBar *ToolBar1, *ToolBar2;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton9, *ToolButton11,
        *ToolButton13, *ToolButton15;
    QToolButton *ToolButton8, *ToolButton10, *ToolButton12, *ToolButton14, *ToolButton16, *ToolButton17,
        *ToolButton18, *ToolButton20;
    QWidget* Panel1;
    QPushButton *BitBtn5, *BitBtn2;
    QLineEdit *Edit6, *Edit7, *Edit10;
    ui::DatePicker* DateTimePicker2;
    QWidget* Panel4;
    QLabel* Label20;
    ui::ScrollingNotice* Timer1;

    report::Report frxReport1; // the supplier's invoice

    // Modes of the window; at most one is on.
    bool EntryAddVoucherMode = false;
    bool EntrySearchMode = false;
    bool EntryChangeLineMode = false;
    bool EntryAddLineMode = false;

    // Handlers, named as the window's events.
    void ToolButton9Click(); // new voucher
    void ComboBox3Change();  // supplier typed or picked
    void DateTimePicker1CloseUp();
    void BitBtn1Enter(); // letter of the category
    void BitBtn1Click(); // save the header
    void ComboBox2Enter();
    void ComboBox2Change();
    void ComboBox2Exit();
    void BitBtn3Click();      // record the line
    void ToolButton17Click(); // add lines
    void ToolButton16Click(); // change the line
    void ToolButton18Click(); // delete the line
    void ToolButton11Click(); // delete the voucher
    void BitBtn4Click();      // finish
    void ToolButton15Click(); // cancel (both cancel buttons)
    void ToolButton13Click(); // search
    void Edit1KeyPress();     // Enter in the number field
    void VoucherMoved();      // voucher tool bar
    void LineMoved();         // line tool bar
    void GridMoved();         // grid events
    void BitBtn5Click();      // print the invoice
    void BitBtn2Click();      // close

    static QString categoryNotice(); // "يجب عليك إدراج الفئة (نوع التجارة) في ملف الممونين"

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void FormClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    void setMode(bool* mode);
    void enableVoucherButtons();
    void showLines(bool shown);
    // Display of the shown voucher and line; `number` false leaves Edit7 alone.
    void display(bool withNumber = true);
    void displayLine(bool withNumber);
    // "المخزون": the stock on hand of the article named in the line's designation, "0"
    // for none. It follows every change of the designation, typed or shown, and every movement.
    void showStock();
    // Stock reopened after a movement, and the box with it.
    void stockMoved();
    QString lineCategory();
    stock::VoucherTables tables();

    std::unique_ptr<Ui::TForm13> form;
};

extern TForm13* Form13;
