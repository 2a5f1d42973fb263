/*
 * Access-code window for the institution record. The typed code is checked against a stored hash
 * read from the settings; a match unlocks Form5's identity fields, closes this window and brings
 * Form5 back to the front. A wrong code empties the field and keeps the window open.
 */
#include "core/Unit6.h"

#include "core/InstitutionRecord.h"
#include "core/Unit5.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include "ui_Unit6.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm6>())
{
    form->setupUi(this);
    setObjectName(u"Form6"_s);
    setBorderIcons(true, true, false);
    GroupBox1 = form->GroupBox1, Label1 = form->Label1, Edit1 = form->Edit1;
    BitBtn1 = form->BitBtn1, BitBtn3 = form->BitBtn3;

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { AcceptAccessCode(); });
    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { AcceptAccessCode(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    adjustSize();
}

TForm6::~TForm6() = default;

void TForm6::FormActivate()
{
    media::PlayOpenSound();
    Edit1->clear();
    Edit1->setFocus();
}

void TForm6::AcceptAccessCode()
{
    // Read on every attempt, so a changed stored hash counts from the next try.
    const QString stored = DataModule1->settings().accessCodeHash();
    // A mismatch empties the field before the refusal, so the next try starts blank.
    if (!core::accessCodeMatches(Edit1->text(), stored)) {
        Edit1->clear();
        ui::refuseWithMessage(Edit1, u"كلمة المرور خاطئة !"_s);
        return;
    }
    // Unlocks before this window closes; raising Form5 afterwards returns the user to the now
    // editable record.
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
