/*
 * Restore window: three check boxes choose what to take back from an archive copy, and BitBtn1
 * picks the archive file and opens it through core::openArchive. Only after it opens does it run
 * the reconciliation and stock restores, in that order, and then show Form46 for employees. Every
 * activation unticks the three boxes. The two static messages are shared with Form46.
 */
#include "core/Unit45.h"

#include "core/RestoreJobs.h"
#include "core/Unit46.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include "ui_Unit45.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

TForm45* Form45 = nullptr;

TForm45::TForm45(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm45>())
{
    form->setupUi(this);
    setObjectName(u"Form45"_s);
    setBorderIcons(true, true, false);
    CheckBox1 = form->CheckBox1, CheckBox2 = form->CheckBox2, CheckBox3 = form->CheckBox3;
    BitBtn1 = form->BitBtn1, BitBtn3 = form->BitBtn3;
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    adjustSize();
}

TForm45::~TForm45() = default;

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
    // Unticks every box on each activation, so an earlier choice is not reused by accident.
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        c->setChecked(false);
}

void TForm45::BitBtn1Click()
{
    // The dialog opens in the archive folder and never offers the working database itself.
    const QDir program(DataModule1->programDir());
    const QString path = ui::openFileDialog(QString(), program.filePath(u"Archive"_s), u"Access Database (*.mdb)"_s,
                                            {program.filePath(u"Ledgora.mdb"_s)});
    // An empty path means the dialog was cancelled; nothing is opened or restored.
    if (path.isEmpty())
        return;
    QString why;
    // Only Opened goes on. Each of the other three outcomes shows its own message and returns
    // before any restore runs; Refused and NotDone add the reason reported in why.
    switch (core::openArchive(*DataModule1, path, &why)) {
    case core::ArchiveOpening::Opened:
        break;
    case core::ArchiveOpening::NoKey:
        ui::showMessage(failedConnectionMessage());
        return;
    case core::ArchiveOpening::Refused:
        ui::showMessage(u"فشل في استرجاع الملف من الأرشيف."_s + u'\n' + why);
        return;
    case core::ArchiveOpening::NotDone:
        ui::showMessage(u"لم يتم الاسترجاع، وقاعدة البيانات الحالية لم تتغير.\n"_s + why);
        return;
    }
    // Every ticked restore shows its own success message, so ticking both the first and second
    // boxes gives two messages.
    if (CheckBox1->isChecked()) {
        core::restoreReconciliation(*DataModule1);
        ui::showMessage(copiedMessage());
    }
    if (CheckBox2->isChecked()) {
        core::restoreYearEndStock(*DataModule1);
        ui::showMessage(copiedMessage());
    }
    // Employees are not restored here: Form46 lets the user tick them and runs the restore itself.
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
