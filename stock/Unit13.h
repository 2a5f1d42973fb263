#pragma once
// The entry vouchers window: deliveries received from suppliers, one voucher at a time with its
// header, its current line and the grid of its lines; every line recorded, changed or deleted
// moves the stock of its article (stock/StockMovements.h). Prints the supplier's invoice.
#include "stock/UnitVouchers.h"

#include <memory>

namespace Ui {
class TForm13;
}

class TForm13 : public TVoucherForm
{
    Q_OBJECT

public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

    QLineEdit* Edit11;                 // the category, read only
    QLineEdit *Edit2, *Edit9;          // unit price, "المخزون"
    QLineEdit *Edit6, *Edit7, *Edit10; // hidden: category letter, article number, working category

    // Modes of the window; at most one is on.
    bool& EntryAddVoucherMode = addVoucherMode;
    bool& EntrySearchMode = searchMode;
    bool& EntryChangeLineMode = changeLineMode;
    bool& EntryAddLineMode = addLineMode;

    // Handlers of this window, named as its events.
    void ToolButton9Click() override; // new voucher
    void ComboBox3Change();           // supplier typed or picked
    void DateTimePicker1CloseUp();
    void BitBtn1Enter(); // letter of the category
    void ComboBox2Enter() override;
    void ComboBox2Change() override;
    void ComboBox2Exit() override;
    void ToolButton17Click() override; // add lines
    void ToolButton16Click() override; // change the line
    void ToolButton18Click() override; // delete the line
    void ToolButton11Click() override; // delete the voucher
    void LineMoved() override;
    void BitBtn5Click() override; // print the invoice

    static QString categoryNotice(); // "يجب عليك إدراج الفئة (نوع التجارة) في ملف الممونين"

protected:
    void FormActivate() override;
    QStringList parties() override;
    void displayOwnLine(db::TableObject* lines, bool withNumber) override;
    bool headerAccepted() override;
    void headerStored() override;
    bool lineComplete() override;
    bool recordLine(bool adding, const QString& designation) override;

private:
    QString lineCategory();
    void showCategoryLetter(const QString& category);

    std::unique_ptr<Ui::TForm13> form;
};

extern TForm13* Form13;
