#pragma once
// Changing the sign-in password: the current password first, then the new one, confirmed.
// A wrong current password is said and the window stays open; an empty new one is refused.
#include "platform/ui/Form.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TForm22;
}

class TForm22 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm22(QWidget* parent = nullptr);
    ~TForm22() override;

    QGroupBox* GroupBox1;
    QLabel* Label2;
    QLineEdit* Edit1;     // current password
    QLabel* Label1;
    QLineEdit* Edit2;     // new password; enabled in the second step
    QPushButton* BitBtn1; // go on
    QPushButton* BitBtn3; // close

    void VerifyOldPassword();
    void ChangeSignInPassword();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void backToFirstStep();

    std::unique_ptr<Ui::TForm22> form;
};

extern TForm22* Form22;

// Opens the password change modally (main window: ToolButton3, MenuItem52).
void showPasswordChange();
