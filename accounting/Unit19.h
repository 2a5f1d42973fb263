#pragma once
// The transfers window, beside the situation window: moves money from the cash box to the
// treasury (with the treasury's deposit form) or back, as the two rows of a transfer.
#include "platform/report/Report.h"
#include "platform/text/Currency.h"
#include "platform/ui/Form.h"

#include <memory>
#include <optional>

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
    // The total of the count the cash count window wrote into the deposit form's second page:
    // a deposit into the treasury prints that count, so it must add up to the amount.
    void setCount(text::Currency total);

protected:
    void FormActivate() override;
    void FormClose() override;
    // An amount typed that "خروج" would record or refuse (anything but an empty box or 0) and
    // that is not recorded yet: closing by the title bar asks about it.
    bool EntryUnsaved() override;

private:
    // Records the transfer the boxes hold, when they hold one; false when it is refused (the
    // window kept open, the amount waiting in its box: emptied when above the balance).
    bool transfer();

    std::unique_ptr<Ui::TForm19> form;
    bool recorded = false; // the transfer of this showing is recorded
    std::optional<text::Currency> counted; // the last count's total, once a count was made
};

extern TForm19* Form19;
