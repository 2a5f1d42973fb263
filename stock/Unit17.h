#pragma once
// The monthly consumption sheet window: prints the canteen's cost-price sheet for the month of
// its first picker, or for the months from its second picker to its third (the period sheet).
// Both set the canteen days of Efective against the tariffs and the exits against the stock
// carried over at the year change; the figures are the plain functions of CostPrice.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Ui {
class TForm17;
}

namespace ui {
class DatePicker;
}

class TForm17 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm17(QWidget* parent = nullptr);
    ~TForm17() override;

    QRadioButton *RadioButton1, *RadioButton2;
    ui::DatePicker *DateTimePicker1, *DateTimePicker2, *DateTimePicker3;
    QPushButton *BitBtn3, *BitBtn2;
    QProgressBar* ProgressBar1;

    report::Report frxReport1; // Page1 the month sheet, Page2 the period sheet

    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm17> form;
};

extern TForm17* Form17;
