/*
 * Edits the budget's title and article text on the record behind DataSource5. Activation binds
 * both memos to that source and puts ADOTable5 into edit. Closing posts the record if it is still
 * being edited or inserted.
 */
#include "budget/Unit39.h"

#include "ui_Unit39.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/DataControls.h"

using namespace Qt::StringLiterals;

TForm39* Form39 = nullptr;

TForm39::TForm39(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm39>())
{
    form->setupUi(this);
    setObjectName(u"Form39"_s);
    Label1 = form->Label1, Label2 = form->Label2, DBMemo1 = form->DBMemo1, DBMemo2 = form->DBMemo2;
    // The memos get their fields here, but their data source only at each activation.
    DBMemo1->setDataField(u"Titre budjet"_s);
    DBMemo2->setDataField(u"Article"_s);
    // The title is centred.
    QTextOption centred = DBMemo1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignCenter);
    DBMemo1->document()->setDefaultTextOption(centred);
}

TForm39::~TForm39() = default;

void TForm39::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    DBMemo1->setDataSource(dm.DataSource5);
    DBMemo2->setDataSource(dm.DataSource5);
    // Edit runs at each activation, so typing goes straight into the record; it is posted only
    // when the window closes.
    dm.ADOTable5->Edit();
    media::PlayOpenSound();
}

bool TForm39::FormCloseQuery()
{
    db::TableObject& school = *DataModule1->ADOTable5;
    // Post only runs in Edit or Insert. Nothing here cancels, so closing keeps whatever was typed.
    if (school.State() == db::TableObject::DataSetState::Edit ||
        school.State() == db::TableObject::DataSetState::Insert)
        school.Post();
    media::PlayCloseSound();
    return true;
}
