#include "core/Unit5.h"

#include "core/InstitutionRecord.h"
#include "core/Unit30.h"
#include "core/Unit6.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guarded.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm5* Form5 = nullptr;

namespace {

QLabel* header(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// One labelled edit of a block, bound later to its column.
ui::DBEdit* row(QGridLayout* grid, const char* name, const QString& label, const QString& column)
{
    auto* edit = new ui::DBEdit(grid->parentWidget());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setProperty("column", column);
    edit->setMinimumWidth(220);
    const int r = grid->rowCount();
    grid->addWidget(new QLabel(label, grid->parentWidget()), r, 0);
    grid->addWidget(edit, r, 1);
    return edit;
}

QComboBox* pickList(QGridLayout* grid, const char* name, const QString& label, const QStringList& items)
{
    auto* box = new QComboBox(grid->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setCurrentIndex(int(items.indexOf(u"00"_s)));
    const int r = grid->rowCount();
    grid->addWidget(new QLabel(label, grid->parentWidget()), r, 0);
    grid->addWidget(box, r, 1);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Shows the stored value in a pick-only list: the item of the same number, or the value itself
// as an extra item.
void showRate(QComboBox* box, const QStringList& items, double stored)
{
    const core::RateChoice choice = core::rateChoice(items, stored);
    box->clear();
    box->addItems(choice.items);
    box->setCurrentIndex(choice.index);
}

} // namespace

const QStringList& TForm5::housingItems()
{
    static const QStringList items{u"2000"_s, u"1000"_s, u"00"_s};
    return items;
}

const QStringList& TForm5::zoneItems()
{
    static const QStringList items{u"00"_s, u"35"_s,   u"31.5"_s, u"28"_s,  u"24.5"_s,
                                   u"21"_s, u"17.5"_s, u"14"_s,   u"10.5"_s};
    return items;
}

const QStringList& TForm5::southItems()
{
    static const QStringList items{u"00"_s, u"90"_s, u"80"_s, u"50"_s, u"40"_s,
                                   u"30"_s, u"20"_s, u"15"_s, u"10"_s};
    return items;
}

TForm5::TForm5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"Form5"_s);
    setWindowTitle(u"تعريف المؤسسة"_s);
    keyPreview = true;
    enterMovesFocus = true;
    setBorderIcons(true, true, false);

    Panel10 = header(this, "Panel10", u"تعريــــــــف المؤسســــــــــــة"_s);
    Panel15 = panel(this, "Panel15");
    auto* identity = new QGridLayout(Panel15);
    DBEdit2 = row(identity, "DBEdit2", u"أسم المؤسسة"_s, u"Nom"_s);
    DBEdit3 = row(identity, "DBEdit3", u"البلدية"_s, u"Commune"_s);
    DBEdit4 = row(identity, "DBEdit4", u"الولاية"_s, u"Wilaya"_s);
    DBEdit5 = row(identity, "DBEdit5", u"الرقم الميكانوغرافي"_s, u"N°_mecano"_s);
    DBEdit6 = row(identity, "DBEdit6", u"رقم المؤسسة لدى الخزينة"_s, u"N°_etab_tresor"_s);
    DBEdit7 = row(identity, "DBEdit7", u"رقم حساب الخزينة"_s, u"N°_cct"_s);
    DBEdit8 = row(identity, "DBEdit8", u"رقم الضمان الإجتماعي"_s, u"N°_ss"_s);

    Panel13 = header(this, "Panel13", u"منحة السكن و المنطقة و الجنوب"_s);
    auto* allowances = new QFrame(this);
    auto* rates = new QGridLayout(allowances);
    ComboBox3 = pickList(rates, "ComboBox3", u"مبلغ منحة السكن"_s, housingItems());
    ComboBox1 = pickList(rates, "ComboBox1", u"% نسبة منحة المنطقة "_s, zoneItems());
    ComboBox2 = pickList(rates, "ComboBox2", u"منحة الجنوب أو الإمتياز"_s, southItems());

    Panel31 = panel(this, "Panel31");
    auto* other = new QGridLayout(Panel31);
    DBEdit9 = row(other, "DBEdit9", u"اسم ولقب الأمر بالصرف"_s, u"Nom_ordonat"_s);
    DBEdit10 = row(other, "DBEdit10", u"اسم ولقب المسير المالي"_s, u"Nom_qasrel"_s);
    DBEdit11 = row(other, "DBEdit11", u"رقم الخزينة (RIB)"_s, u"RIB"_s);
    DBEdit15 = row(other, "DBEdit15", u"البريد الإلكتروني"_s, u"Gmail"_s);
    DBEdit12 = row(other, "DBEdit12", u"دائـــــــــــــــــــرة"_s, u"Daira"_s);
    DBEdit17 = row(other, "DBEdit17", u"المقــاطعــــــــــة"_s, u"Region"_s);
    DBEdit13 = row(other, "DBEdit13", u"العنــــــــــــــــوان"_s, u"Adress"_s);
    DBEdit1 = row(other, "DBEdit1", u"رقم الهاتـــــــف"_s, u"N°_Tel"_s);
    DBEdit14 = row(other, "DBEdit14", u"رقم المتقاضي"_s, u"N°_Jud"_s);
    DBEdit16 = row(other, "DBEdit16", u"رمز الأمر بالصرف"_s, u"Code_Ord"_s);

    BitBtn2 = button(this, "BitBtn2", u"تسجيل "_s);
    BitBtn3 = button(this, "BitBtn3", u"خروج "_s);
    BitBtn4 = button(this, "BitBtn4", u"مساعدة"_s);
    BitBtn1 = button(this, "BitBtn1", u" فــــــــــتــــح "_s);

    auto* left = new QVBoxLayout;
    left->addWidget(Panel10);
    left->addWidget(Panel15);
    left->addWidget(BitBtn1);
    left->addWidget(Panel13);
    left->addWidget(allowances);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(Panel31);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn3})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    bindData();
    lockIdentity();
    adjustSize();
}

void TForm5::bindData()
{
    if (!DataModule1)
        return;
    for (ui::DBEdit* e : findChildren<ui::DBEdit*>()) {
        e->setDataSource(DataModule1->DataSource5);
        e->setDataField(e->property("column").toString());
    }
}

void TForm5::lockIdentity()
{
    for (ui::DBEdit* e : {DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8})
        e->setEnabled(false);
}

void TForm5::unlockIdentity()
{
    for (ui::DBEdit* e : {DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8})
        e->setEnabled(true);
    for (QComboBox* b : {ComboBox1, ComboBox2, ComboBox3})
        b->setEnabled(true);
}

bool TForm5::identityLocked() const
{
    return !DBEdit2->isEnabled();
}

void TForm5::FormActivate()
{
    media::PlayOpenSound();
    db::TableObject& etablissement = *DataModule1->ADOTable5;
    if (!etablissement.Active())
        etablissement.Open();
    const core::InstitutionRates stored = core::storedRates(etablissement);
    showRate(ComboBox1, zoneItems(), stored.zone);
    showRate(ComboBox2, southItems(), stored.south);
    showRate(ComboBox3, housingItems(), double(stored.housing));
}

void TForm5::BitBtn2Click()
{
    media::PlayDeleteSound();
    const core::InstitutionRates rates =
        core::readRates(ComboBox1->currentText(), ComboBox2->currentText(), ComboBox3->currentText());
    core::saveInstitution(*DataModule1->ADOTable5, rates);
    lockIdentity();
}

void TForm5::BitBtn1Click()
{
    Form6->showModal();
}

void TForm5::BitBtn3Click()
{
    close();
}

void TForm5::BitBtn4Click()
{
    media::PlayDeleteSound();
    Form30->showModal();
}

bool TForm5::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}

void TForm5::FormClose()
{
    // Closing saves nothing: changes typed since the last save are dropped, and the access
    // given by the code ends with the window.
    db::TableObject& etablissement = *DataModule1->ADOTable5;
    if (etablissement.State() == db::TableObject::DataSetState::Edit
        || etablissement.State() == db::TableObject::DataSetState::Insert)
        etablissement.Cancel();
    lockIdentity();
}

void showInstitutionRecord()
{
    Form5->showModal();
}
