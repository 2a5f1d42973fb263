/*
 * Shows the rows of DataSource26 in a grid where only Date_N can be edited; everything is set up
 * in the constructor. A click on a Date_N cell opens its editor, and BitBtn4 closes the window.
 */
#include "annual/Unit41.h"

#include "ui_Unit41.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TForm41* Form41 = nullptr;

TForm41::TForm41(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm41>())
{
    form->setupUi(this);
    setObjectName(u"Form41"_s);
    DBGrid8 = form->DBGrid8;
    BitBtn4 = form->BitBtn4;
    setBorderIcons(false, false, false);

    DBGrid8->addColumns({
        {u"Date", u"تاريخ التسجيل", 70, Qt::AlignCenter},
        {u"N°_Quit", u"رقم الوصل", 60, Qt::AlignCenter},
        {u"N°_Cheq", u"رقم الصك", 60, Qt::AlignCenter},
        {u"Montant_D", u"مبلغ النفقة", 64, Qt::AlignLeft | Qt::AlignVCenter},
        {u"Montant_R", u"مبلغ الإيراد", 64, Qt::AlignLeft | Qt::AlignVCenter},
        {u"Date_N", u"تاريخ التحيين", 70, Qt::AlignCenter},
    });
    // Every column except Date_N is made read-only, so editing mode on the grid reaches only that
    // field.
    for (int i = 0; i < DBGrid8->columnCount(); ++i) {
        ui::GridColumn& col = DBGrid8->column(i);
        col.readOnly = col.fieldName != u"Date_N"_s;
    }
    DBGrid8->columnByField(u"Date"_s)->dateFormat = u"dd-MM-yyyy"_s;
    DBGrid8->columnByField(u"Date_N"_s)->dateFormat = u"dd-MM-yyyy"_s;
    DBGrid8->fitTitles();
    // When the window is built before DataModule1 exists, the grid stays unbound.
    if (DataModule1)
        DBGrid8->setDataSource(DataModule1->DataSource26);
    // Only Date_N takes typing: Enter or a click on it opens its date editor.
    DBGrid8->setEditing(true);
    ui::on(DBGrid8, &ui::DBGrid::CellClick, this, [this](const QString& field) {
        if (field.compare(u"Date_N"_s, Qt::CaseInsensitive) == 0)
            DBGrid8->editCurrentCell();
    });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
}

TForm41::~TForm41() = default;

