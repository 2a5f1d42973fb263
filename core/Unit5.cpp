#include "core/Unit5.h"

#include "core/InstitutionRecord.h"
#include "core/Unit30.h"
#include "core/Unit6.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guarded.h"

#include "ui_Unit5.h"

#include <QComboBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

TForm5* Form5 = nullptr;

namespace {

// A pick-only list of rates, showing 00 (no allowance) until the stored value is read.
void fillRates(QComboBox* box, const QStringList& items)
{
    box->addItems(items);
    box->setCurrentIndex(int(items.indexOf(u"00"_s)));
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

TForm5::TForm5(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm5>())
{
    form->setupUi(this);
    setObjectName(u"Form5"_s);
    keyPreview = true;
    enterMovesFocus = true;
    setBorderIcons(true, true, false);

    Panel10 = form->Panel10, Panel15 = form->Panel15, Panel13 = form->Panel13, Panel31 = form->Panel31;
    DBEdit2 = form->DBEdit2, DBEdit3 = form->DBEdit3, DBEdit4 = form->DBEdit4, DBEdit5 = form->DBEdit5;
    DBEdit6 = form->DBEdit6, DBEdit7 = form->DBEdit7, DBEdit8 = form->DBEdit8;
    DBEdit9 = form->DBEdit9, DBEdit10 = form->DBEdit10, DBEdit11 = form->DBEdit11, DBEdit15 = form->DBEdit15;
    DBEdit12 = form->DBEdit12, DBEdit17 = form->DBEdit17, DBEdit13 = form->DBEdit13, DBEdit1 = form->DBEdit1;
    DBEdit14 = form->DBEdit14, DBEdit16 = form->DBEdit16;
    ComboBox3 = form->ComboBox3, ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2;
    BitBtn2 = form->BitBtn2, BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4, BitBtn1 = form->BitBtn1;
    // The items come from the same lists that the activation shows the stored rates with.
    fillRates(ComboBox3, housingItems());
    fillRates(ComboBox1, zoneItems());
    fillRates(ComboBox2, southItems());

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    bindData();
    lockIdentity();
    adjustSize();
    // The rates are chosen in lists that no field holds: a changed rate is an entry as much as
    // a typed field, and Yes on closing saves both through the save button.
    setEntryBoxes({ComboBox1, ComboBox2, ComboBox3});
    setEntrySave([this] {
        BitBtn2Click();
        return true;
    });
}

TForm5::~TForm5() = default;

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
    startEntry();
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
    // Closing saves nothing: changes typed since the last save are dropped by the closing
    // itself (ui::Form), and the access given by the code ends with the window.
    lockIdentity();
}

void showInstitutionRecord()
{
    Form5->showModal();
}
