#pragma once
// The evaluation form of employees below category 9: four criteria scored month by month over
// the trimester, shown beside the performance-marks window.
#include "payroll/Unit9Sheet.h"

#include <memory>

namespace Ui {
class TForm10;
}

class TForm10 : public EvaluationForm
{
    Q_OBJECT

public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

private:
    std::unique_ptr<Ui::TForm10> form;
};

extern TForm10* Form10;
