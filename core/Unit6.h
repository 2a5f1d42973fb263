#pragma once
// The access-code window of the institution record: the right code unlocks the identity
// fields of Form5; the code is checked against its salted hash in settings.ini.
#include "platform/ui/Form.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TForm6;
}

class TForm6 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);
    ~TForm6() override;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;   // confirm
    QPushButton* BitBtn3;   // close

    // Click of BitBtn1 or Enter in Edit1.
    void AcceptAccessCode();
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm6> form;
};

extern TForm6* Form6;
