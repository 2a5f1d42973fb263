#pragma once
// The balance-update dates: for each item of the reconciliation table Depense_T, the date on
// which it was cleared after 31 December (Date_N, the only column changed here).
#include "platform/ui/Form.h"

#include <memory>

class QPushButton;

namespace Ui {
class TForm41;
}

namespace ui {
class DBGrid;
}

class TForm41 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm41(QWidget* parent = nullptr);
    ~TForm41() override;

    ui::DBGrid* DBGrid8;
    QPushButton* BitBtn4;

private:
    std::unique_ptr<Ui::TForm41> form;
};

extern TForm41* Form41;
