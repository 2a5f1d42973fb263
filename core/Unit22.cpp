#include "core/Unit22.h"

#include "core/SignInPasswordChange.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm22* Form22 = nullptr;

namespace {

const QString kWrongPassword = u"كلمة السر غير صحيحة"_s;

QLineEdit* passwordEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(core::kPasswordMaxLength);
    return edit;
}

} // namespace

TForm22::TForm22(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"Form22"_s);
    setWindowTitle(u"تغيير كلمة المرور"_s);
    setBorderIcons(true, true, false);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    Label2 = new QLabel(u"أدخل كلمة المرور القديمة"_s, GroupBox1);
    Label2->setObjectName(u"Label2"_s);
    Edit1 = passwordEdit(GroupBox1, "Edit1");
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(Label2);
    group->addWidget(Edit1);

    Label1 = new QLabel(u"أدخل كلمة المرور الجديدة"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Edit2 = passwordEdit(this, "Edit2");

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BitBtn3 = new QPushButton(u"خروج "_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(Label1);
    layout->addWidget(Edit2);
    layout->addLayout(buttons);

    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { VerifyOldPassword(); });
    ui::on(Edit2, &QLineEdit::returnPressed, this, [this] { ChangeSignInPassword(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    adjustSize();
}

void TForm22::FormActivate()
{
    media::PlayOpenSound();
    Edit1->clear();
    Edit1->setFocus();
}

void TForm22::VerifyOldPassword()
{
    if (DataModule1->SignInPasswordMatches(Edit1->text())) {
        Edit2->clear();
        Edit2->setEnabled(true);
        Edit2->setFocus();
        return;
    }
    ui::showMessage(kWrongPassword);
    Edit1->clear();
    Edit1->setFocus();
}

void TForm22::ChangeSignInPassword()
{
    if (Edit2->text().isEmpty()) {
        ui::showMessage(u"أدخل كلمة المرور الجديدة"_s);
        Edit2->setFocus();
        return;
    }
    if (!ui::askYesNo(u"سيتم تغيير كلمة السر"_s)) {
        Edit2->clear();
        return;
    }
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
    media::PlayCloseSound();
    return true;
}

void showPasswordChange()
{
    Form22->showModal();
}
