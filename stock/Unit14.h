#pragma once
// The exit vouchers window: goods issued from the stock to a receiver, one voucher at a time with
// its header, its current line and the grid of its lines; every line recorded, changed or deleted
// moves the stock of its article (stock/StockMovements.h), never below what is on hand. Prints
// the voucher the receiver signs.
#include "stock/UnitVouchers.h"

#include <memory>

namespace Ui {
class TForm14;
}

class TForm14 : public TVoucherForm
{
    Q_OBJECT

public:
    explicit TForm14(QWidget* parent = nullptr);
    ~TForm14() override;

    QLineEdit *Edit2, *Edit4; // "المخزون", the direction
    QLineEdit* Edit9;         // hidden: the category of the article issued

    // Modes of the window; at most one is on.
    bool& ExitAddVoucherMode = addVoucherMode;
    bool& ExitSearchMode = searchMode;
    bool& ExitChangeLineMode = changeLineMode;
    bool& ExitAddLineMode = addLineMode;

    // Handlers of this window, named as its events.
    void ToolButton9Click() override; // new voucher
    void ComboBox2Enter() override;
    void ComboBox2Change() override;
    void ComboBox2Exit() override;
    void Edit3Exit();                  // quantity against the stock
    void ToolButton17Click() override; // add lines
    void ToolButton16Click() override; // change the line
    void ToolButton18Click() override; // delete the line
    void ToolButton11Click() override; // delete the voucher
    void ToolButton13Click() override; // search
    void LineMoved() override;
    void BitBtn5Click() override; // print the voucher

protected:
    QStringList parties() override;
    void displayOwnLine(db::TableObject* lines, bool withNumber) override;
    bool lineComplete() override;
    bool recordLine(bool adding, const QString& designation) override;
    bool ownBoxKept() const override { return true; }

private:
    std::unique_ptr<Ui::TForm14> form;
};

extern TForm14* Form14;
