#pragma once
// The evaluation form of employees of category 9 and above: five criteria scored month by
// month over the trimester, shown beside the performance-marks window.
#include "payroll/Unit9Sheet.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TForm9;
}

class TForm9 : public EvaluationForm
{
    Q_OBJECT

public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    // The fourth criterion (training), which the other form does not have.
    QLineEdit *Edit18, *Edit19, *Edit20, *Edit21;

private:
    std::unique_ptr<Ui::TForm9> form;
};

extern TForm9* Form9;
