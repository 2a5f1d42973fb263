#pragma once
// Restore of chosen employees from the archive copy that Form45 opened. The ticks are kept
// apart from the archive file, which stays unchanged.
#include "platform/ui/Form.h"

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class TForm46;
}

namespace ui {
class DBGrid;
}

class TForm46 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm46(QWidget* parent = nullptr);
    ~TForm46() override;

    QLabel* Label3;
    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn1;   // restore
    QPushButton* BitBtn3;   // close

    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm46> form;
};

extern TForm46* Form46;
