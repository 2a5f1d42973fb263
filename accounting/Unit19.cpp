#include "accounting/Unit19.h"

#include "ui_Unit19.h"

#include "accounting/DepositForm.h"
#include "accounting/Transfers.h"
#include "accounting/Unit18.h"
#include "accounting/Unit3.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/media/Sounds.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Refusals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using accounting::TransferDirection;

TForm19* Form19 = nullptr;

void initAccountingResources(); // Unit18.cpp

TForm19::TForm19(QWidget* parent)
    : ui::Form(parent), frxReport1((initAccountingResources(), u":/accounting/Unit19_frxReport1.xml"_s)),
      form(std::make_unique<Ui::TForm19>())
{
    form->setupUi(this);
    setObjectName(u"Form19"_s);
    RadioButton1 = form->RadioButton1, RadioButton2 = form->RadioButton2;
    Edit1 = form->Edit1, BitBtn4 = form->BitBtn4;
    ui::moneyBox(Edit1);
    ui::onRadioClick(RadioButton1, this, [this] {
        if (Form3)
            Form3->showBeside(this);
    });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Yes to the closing question records the transfer as the exit button does, once.
    setEntrySave([this] { return transfer(); });
}

TForm19::~TForm19() = default;

void TForm19::FormActivate()
{
    media::PlayOpenSound();
    Edit1->setFocus();
}

void TForm19::FormClose()
{
    recorded = false;
    media::PlayCloseSound();
}

bool TForm19::EntryUnsaved()
{
    // An amount typed and not recorded, whatever it is: "خروج" records it or refuses it, never
    // drops it. The "0.00" the situation window puts, or an emptied box, is no transfer.
    if (recorded || Edit1->text().trimmed().isEmpty())
        return false;
    try {
        return ui::moneyOf(Edit1) != text::Currency();
    } catch (const text::Error&) {
        return true; // a text that is no amount: Yes says why, No drops it
    }
}

void TForm19::setCount(text::Currency total)
{
    counted = total;
}

void TForm19::BitBtn4Click()
{
    if (transfer())
        close();
}

bool TForm19::transfer()
{
    const TransferDirection direction = RadioButton1->isChecked()   ? TransferDirection::CashToTreasury
                                        : RadioButton2->isChecked() ? TransferDirection::TreasuryToCash
                                                                    : TransferDirection::None;
    // The amount is read before anything is written: a text that is not a number, or an amount
    // with more than two decimals, stops here with the error box, the text waiting selected.
    const text::Currency amount = Edit1->text().trimmed().isEmpty() ? text::Currency() : ui::moneyOf(Edit1);
    using Kind = accounting::TransferEntry::Kind;
    const accounting::TransferEntry entry = accounting::judgeTransferEntry(direction, amount, counted);
    switch (entry.kind) {
    case Kind::Nothing:
        return true;
    case Kind::Refused:
        ui::refuseWithWarning(Edit1, entry.refusal);
        return false;
    case Kind::Recount:
        // The count printed with the deposit must add up to it: the count is made again.
        ui::refuseWithWarning(Edit1, entry.refusal);
        if (Form3)
            Form3->showBeside(this);
        return false;
    case Kind::Record:
        break;
    }
    const bool toTreasury = direction == TransferDirection::CashToTreasury;
    const QDate day = Form18->situationDate();
    // A figure the rows' columns cannot take, refused as they are written: the amount waits in
    // its box, selected, as any refused amount does.
    const accounting::RecordedTransfer written =
        ui::judgedFrom(Edit1, [&] { return accounting::recordTransfer(*DataModule1, direction, amount, day); });
    if (written.overdraft) {
        // Above the giving account's balance on the transfer's day, or below zero later on: the
        // amount emptied, its box waiting for the right one.
        Edit1->clear();
        ui::refuseWithWarning(Edit1, written.overdraft->day == day ? accounting::transferRefusal(direction)
                                                                   : accounting::overdraftRefusal(*written.overdraft));
        return false;
    }
    if (!written.refusal.isEmpty()) {
        ui::refuseWithWarning(Edit1, written.refusal); // the amount waits, selected, to be mended
        return false;
    }
    recorded = true;
    if (toTreasury) {
        const QString source = ui::inputBox(u"مصادر النقود "_s, u"مصدر النقود"_s, QString());
        const QString figures = text::formatCurrency(u"#,##0.00"_s, amount);
        for (const char16_t* memo : {u"Memo37", u"Memo38", u"Memo39", u"Memo40", u"Memo41", u"Memo42"})
            frxReport1.setText(QString::fromUtf16(memo), figures);
        const QString words = accounting::depositAmountInWords(amount);
        frxReport1.setText(u"Memo43"_s, words);
        frxReport1.setText(u"Memo44"_s, words);
        frxReport1.setText(u"Memo46"_s, source);
        frxReport1.setText(u"Memo47"_s, source);
        frxReport1.showPreview();
    }
    return true;
}
