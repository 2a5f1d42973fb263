#include "core/Unit6.h"

#include "core/InstitutionRecord.h"
#include "core/Unit5.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"Form6"_s);
    setWindowTitle(u"كلمة المرور"_s);
    setBorderIcons(true, true, false);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    Label1 = new QLabel(u"أدخل كلمة المرور "_s, GroupBox1);
    Label1->setObjectName(u"Label1"_s);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(Label1);
    group->addWidget(Edit1);

    BitBtn1 = new QPushButton(u"تأكيد "_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn3 = new QPushButton(u"خروج  "_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { AcceptAccessCode(); });
    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { AcceptAccessCode(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    adjustSize();
}

void TForm6::FormActivate()
{
    media::PlayOpenSound();
    Edit1->clear();
    Edit1->setFocus();
}

void TForm6::AcceptAccessCode()
{
    const QString stored = DataModule1->settings().accessCodeHash();
    if (!core::accessCodeMatches(Edit1->text(), stored)) {
        ui::showMessage(u"كلمة المرور خاطئة !"_s);
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    Form5->unlockIdentity();
    Edit1->clear();
    close();
    Form5->raise();
    Form5->activateWindow();
}

void TForm6::BitBtn3Click()
{
    close();
}

bool TForm6::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}
