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
    // A transfer that "خروج" would record (a direction chosen and an amount above 0, or a text
    // that is no amount) and that is not recorded yet: closing by the title bar asks about it.
    bool EntryUnsaved() override;

private:
    // Records the transfer the boxes hold, when they hold one; false when it is refused (the
    // amount emptied, the window kept open).
    bool transfer();

    std::unique_ptr<Ui::TForm19> form;
    bool recorded = false; // the transfer of this showing is recorded
};

extern TForm19* Form19;
