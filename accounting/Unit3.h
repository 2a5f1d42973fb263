#pragma once
// The cash count: how many notes and coins of each face value the cash box holds, each line's
// amount and the total at once; its exit writes the count into the deposit form of the
// transfers window and the total into that window's amount. The counts stay for the run.
#include "platform/ui/Form.h"

#include <array>
#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TForm3;
}

class TForm3 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // The nineteen lines in window order (five notes, fourteen coins).
    std::array<QLineEdit*, 19> counts{};
    std::array<QLineEdit*, 19> amounts{};
    QLineEdit *Edit39, *Edit40, *Edit41; // total; notes and coins, filled by the exit
    QPushButton* BitBtn4;

    void countChanged(int line);
    void amountChanged();
    void BitBtn4Click(); // copy the count into the transfers window, then close

protected:
    void FormClose() override;

private:
    std::unique_ptr<Ui::TForm3> form;
};

extern TForm3* Form3;
