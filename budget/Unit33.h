#pragma once
// The transfer chooser: offers the two kinds of credit transfer and shows the window of the
// chosen kind modally; it closes once that window has been closed.
#include "platform/ui/Form.h"

#include <memory>

class QRadioButton;

namespace Ui {
class TForm33;
}

class TForm33 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm33(QWidget* parent = nullptr);
    ~TForm33() override;

    QRadioButton *RadioButton1, *RadioButton4;

    void RadioButton1Click();
    void RadioButton4Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm33> form;
};

extern TForm33* Form33;
