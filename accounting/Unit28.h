#pragma once
// The payment orders window: the bursar numbers each order, charges it to a chapter and
// article within the article's remaining credit, prints the payment orders and the cheque
// transfer requests of model 1 and model 2, and, opened from the situation window, sends the
// current order into its expense entry. The rules live in PaymentOrders and PaymentDocuments.
#include "accounting/PaymentOrders.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Ui {
class TForm28;
}

namespace ui {
class DBEdit;
class DBGrid;
class DatePicker;
class ScrollingNotice;
} // namespace ui

class TForm28 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm28(QWidget* parent = nullptr);
    ~TForm28() override;

    // The order fields.
    QLineEdit *Edit1, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QPlainTextEdit* Memo1;
    ui::DatePicker* DateTimePicker3;
    // Hidden: the request's print flag, its total, the committed amount, the changed position.
    QLineEdit *Edit2, *Edit3, *Edit4, *Edit10;
    ui::DBEdit* DBEdit1;
    ui::DatePicker* DateTimePicker2; // the request date
    ui::DBGrid* DBGrid1;
    QToolButton *ToolButton2, *ToolButton6, *ToolButton9, *ToolButton10, *ToolButton11, *ToolButton12,
        *ToolButton13, *ToolButton14, *ToolButton16, *ToolButton1;
    QPushButton *BitBtn5, *BitBtn3, *BitBtn4;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QCheckBox *CheckBox1, *CheckBox2;
    QLabel* Label20;
    ui::ScrollingNotice* Timer1;

    report::Report frxReport1; // the payment order
    report::Report frxReport2; // transfer request, model 1
    report::Report frxReport5; // transfer request, model 2

    bool OrderAddMode = false;
    bool OrderEditMode = false;
    bool OrderSearchMode = false;
    QString LastSortedField;
    bool SortAscending = false;

    void ShowCurrentOrder();
    void ClearOrderMarks();
    void ToolButton11Click(); // change
    void ToolButton12Click(); // add
    void ToolButton13Click(); // delete
    void ToolButton14Click(); // save
    void ToolButton16Click(); // cancel
    void ToolButton1Click();  // search
    void BitBtn5Click();      // print
    void BitBtn3Click();      // send
    void DBGrid1CellClick(const QString& field);
    void DBGrid1TitleClick(const QString& field);
    void CheckBox1Click();
    void CheckBox2Click();
    void Edit1Change();
    void Edit1Exit();
    void Edit6Exit();

    // The order fields as typed.
    accounting::orders::OrderTexts fieldTexts() const;
    // The key of the order being changed.
    std::optional<qint64> changedOrder() const { return editKey; }

    static QString helpNotice();

protected:
    void FormActivate() override;
    // An order being added or changed whose boxes were typed in.
    bool EntryUnsaved() override;
    void FormClose() override;
    bool FormKeyPress(QKeyEvent* event) override;

private:
    void wireControls();
    void bindReports();
    void setFieldsEnabled(bool on);
    void leaveModes();
    void clearFields();
    bool creditRefused(); // the credit check; shows the notice
    // The notice shown, the amount back to 0 and focused.
    void refuseAmount(const QString& refusal);
    void printPaymentOrders();
    void printRequest(report::Report& report);
    bool isRequestChosen() const;

    std::optional<qint64> editKey;
    std::unique_ptr<Ui::TForm28> form;
};

extern TForm28* Form28;
