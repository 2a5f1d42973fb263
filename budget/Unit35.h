#pragma once
// The execution chart window, beside the execution window: the opened credit and the
// expenditure of the first twenty chapters as two bar series, as the execution window's chart
// button filled them; its button prints the chart document, which reads the chapters anew.
#include "budget/ExecutionChart.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QPushButton;

namespace Ui {
class TForm35;
}

// The chart area: paints its chart.
class TChart : public QWidget
{
    Q_OBJECT

public:
    explicit TChart(QWidget* parent = nullptr);
    budget::ExecutionChart chart = budget::ExecutionChart::windowLook();

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TForm35 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm35(QWidget* parent = nullptr);
    ~TForm35() override;

    TChart* Chart1;
    QPushButton* BitBtn2;

    report::Report frxReport1; // the chart document

    budget::ExecutionChart& chart() { return Chart1->chart; }
    // Repaints after the series changed.
    void chartChanged();

    void BitBtn2Click();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    std::unique_ptr<Ui::TForm35> form;
};

extern TForm35* Form35;
