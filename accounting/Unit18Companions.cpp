// The situation window's companions: the reconciliation, the off-budget accounts, the correction
// of operations and the transfers between the cash box and the treasury.
#include "accounting/Unit18.h"

#include "accounting/Unit19.h"
#include "accounting/Unit20.h"
#include "accounting/Unit21.h"
#include "accounting/Unit43.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

void TForm18::RadioButton2Click()
{
    RebuildReconciliationTable();
    Form20->showBeside(this);
}

void TForm18::RadioButton3Click()
{
    Form43->DateTimePicker2->setDate(situationDate());
    Form43->showBeside(this);
}

void TForm18::RadioButton4Click()
{
    reopenOperations();
    Form21->DateTimePicker1->setDate(situationDate());
    Form21->showModal();
    ApplySituationDateFilter();
}

void TForm18::BitBtn2Click()
{
    media::PlayDeleteSound();
    reopenOperations();
    ui::uncheckRadio(Form19->RadioButton1);
    ui::uncheckRadio(Form19->RadioButton2);
    Form19->Edit1->setText(u"0.00"_s);
    Form19->showBeside(this);
}
