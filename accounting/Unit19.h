#pragma once
// The transfers window, beside the situation window: moves money from the cash box to the
// treasury (with the treasury's deposit form) or back, as the two rows of a transfer.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TForm19;
}

class TForm19 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm19(QWidget* parent = nullptr);
    ~TForm19() override;

    QRadioButton *RadioButton1, *RadioButton2;
    QLineEdit* Edit1; // amount; also written by the cash count
    QPushButton* BitBtn4;
    report::Report frxReport1; // the deposit form, two pages; its count cells keep the last count

    void BitBtn4Click(); // the transfer, then the window closes

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    std::unique_ptr<Ui::TForm19> form;
};

extern TForm19* Form19;
