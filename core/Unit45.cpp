#include "core/Unit45.h"

#include "core/RestoreJobs.h"
#include "core/Unit46.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm45* Form45 = nullptr;

TForm45::TForm45(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"Form45"_s);
    setWindowTitle(u"الإسترداد"_s);
    setBorderIcons(true, true, false);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* boxes = new QVBoxLayout(panel);
    CheckBox1 = new QCheckBox(u"استرداد حالة التقارب من الأرشيف"_s, panel);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox2 = new QCheckBox(u"استرداد باقي المخزون من الأرشيف"_s, panel);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox3 = new QCheckBox(u"استرداد الموظفين من الأرشيف"_s, panel);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        boxes->addWidget(c);

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn3 = new QPushButton(u"خروج "_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    adjustSize();
}

QString TForm45::failedConnectionMessage()
{
    return u"فشل الاتصال بقاعدة البيانات. تأكد من كلمة السر."_s;
}

QString TForm45::copiedMessage()
{
    return u"تم نسخ البيانات بنجاح."_s;
}

void TForm45::FormActivate()
{
    media::PlayOpenSound();
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        c->setChecked(false);
}

void TForm45::BitBtn1Click()
{
    const QString path = ui::openFileDialog(QString(), QDir(DataModule1->programDir()).filePath(u"Archive"_s),
                                            u"Access Database (*.mdb)"_s);
    if (path.isEmpty())
        return;
    if (!core::openArchive(*DataModule1, path)) {
        ui::showMessage(failedConnectionMessage());
        return;
    }
    if (CheckBox1->isChecked()) {
        core::restoreReconciliation(*DataModule1);
        ui::showMessage(copiedMessage());
    }
    if (CheckBox2->isChecked()) {
        core::restoreYearEndStock(*DataModule1);
        ui::showMessage(copiedMessage());
    }
    if (CheckBox3->isChecked())
        Form46->showBeside(this);
}

void TForm45::BitBtn3Click()
{
    close();
}

bool TForm45::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}

void showArchiveRestore()
{
    Form45->showModal();
}
