/*
 * Runs the two-step sign-in password change window. Step one checks the typed current password
 * with the data module; on success the new-password field is enabled and takes focus. Step two
 * asks for confirmation, then hands both texts to core::changeSignInPassword and closes, or goes
 * back to step one on a wrong password. Whether the new-password field is enabled marks the
 * current step, which the apply button follows.
 */
#include "core/Unit22.h"

#include "core/SignInPasswordChange.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"

#include "ui_Unit22.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

TForm22* Form22 = nullptr;

namespace {

// One text serves both places a wrong current password is refused.
const QString kWrongPassword = u"كلمة السر غير صحيحة"_s;

} // namespace

TForm22::TForm22(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm22>())
{
    form->setupUi(this);
    setObjectName(u"Form22"_s);
    setBorderIcons(true, true, false);
    GroupBox1 = form->GroupBox1, Label2 = form->Label2, Edit1 = form->Edit1;
    Label1 = form->Label1, Edit2 = form->Edit2;
    BitBtn1 = form->BitBtn1, BitBtn3 = form->BitBtn3;

    // The longest password the sign-in accepts, from its one definition, said where it is typed.
    for (QLineEdit* e : {Edit1, Edit2})
        ui::lengthLimit(e, core::kPasswordMaxLength, core::passwordLengthNotice());
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));

    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { VerifyOldPassword(); });
    ui::on(Edit2, &QLineEdit::returnPressed, this, [this] { ChangeSignInPassword(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    adjustSize();
}

TForm22::~TForm22() = default;

void TForm22::FormActivate()
{
    media::PlayOpenSound();
    Edit1->clear();
    Edit1->setFocus();
}

void TForm22::VerifyOldPassword()
{
    // This only checks. The password is checked again when changing, from Edit1's text, so Edit1
    // keeps its text after success.
    if (DataModule1->SignInPasswordMatches(Edit1->text())) {
        Edit2->clear();
        Edit2->setEnabled(true);
        Edit2->setFocus();
        return;
    }
    Edit1->clear();
    ui::refuseWithMessage(Edit1, kWrongPassword);
}

void TForm22::ChangeSignInPassword()
{
    if (Edit2->text().isEmpty()) {
        ui::refuseWithMessage(Edit2, u"أدخل كلمة المرور الجديدة"_s);
        return;
    }
    // Answering No empties only the new password; the window stays at step two.
    if (!ui::askYesNo(u"سيتم تغيير كلمة السر"_s)) {
        Edit2->clear();
        return;
    }
    // The current password is checked again here, so a change made elsewhere in the meantime ends
    // in WrongCurrent.
    switch (core::changeSignInPassword(*DataModule1, Edit1->text(), Edit2->text())) {
    case core::PasswordChange::Changed:
        Edit2->clear();
        Edit2->setEnabled(false);
        close();
        return;
    case core::PasswordChange::WrongCurrent:
        ui::showMessage(kWrongPassword);
        backToFirstStep();
        return;
    // Not normally reached, since an empty new password is refused above before the question.
    case core::PasswordChange::EmptyNew:
        Edit2->setFocus();
        return;
    }
}

// The current password must be given again before a new one.
void TForm22::backToFirstStep()
{
    Edit2->clear();
    Edit2->setEnabled(false);
    Edit1->clear();
    Edit1->setFocus();
}

void TForm22::BitBtn1Click()
{
    // An enabled Edit2 means the current password was accepted, so the button submits the new one.
    if (Edit2->isEnabled())
        ChangeSignInPassword();
    else
        VerifyOldPassword();
}

void TForm22::BitBtn3Click()
{
    close();
}

bool TForm22::FormCloseQuery()
{
    // The close sound plays and closing is always allowed.
    media::PlayCloseSound();
    return true;
}

void showPasswordChange()
{
    // Form22 must exist; the main window checks it before calling.
    Form22->showModal();
}
