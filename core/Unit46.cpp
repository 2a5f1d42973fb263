/*
 * Employee picker for the archive restore: a grid of employee fields with an editable tick column
 * in front. The constructor builds the columns; each activation clears the ticks when
 * ADOConnection3 is open, reopens ADOTable1 and binds the grid to DataSource52. BitBtn1 restores
 * the ticked employees and reports success with Form45's message.
 */
#include "core/Unit46.h"

#include "core/RestoreJobs.h"
#include "core/Unit45.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"

#include "ui_Unit46.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TForm46* Form46 = nullptr;

TForm46::TForm46(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm46>())
{
    form->setupUi(this);
    setObjectName(u"Form46"_s);
    setBorderIcons(true, true, false);
    Label3 = form->Label3, DBGrid1 = form->DBGrid1;
    BitBtn1 = form->BitBtn1, BitBtn3 = form->BitBtn3;

    // The title stands above the window's own font, whatever size that is.
    QFont big = Label3->font();
    // Four points above whatever size the window's font has.
    big.setPointSize(big.pointSize() + 4);
    Label3->setFont(big);

    QFont titleFont = DBGrid1->font();
    titleFont.setBold(true);
    const std::pair<const char16_t*, const char16_t*> columns[] = {
        {u"check", u"تحيين"},          {u"N°", u"الرقم"},
        {u"Nom", u"اللقب"},            {u"Prénom", u"الإسم"},
        {u"Date_N", u"تاريخ الإزدياد"}, {u"Lieu_N", u"مكان الإزدياد"},
        {u"Adresse", u"العنوان"},       {u"S_famil", u"الحالة العائلية"},
        {u"Date_rec", u"تاريخ التوظيف"}, {u"Group", u"الفئة"},
        {u"Fonction", u"الوظيفة"},      {u"Cycle", u"الطور"},
        {u"Categ", u"الصنف"},           {u"Echel", u"الدرجة"},
        {u"S_M", u"المنح العائلية"},     {u"N°_ss", u"رقم الضمان الإجتماعي"},
        {u"N°_ccp", u"رقم الحساب"},     {u"Mutiel", u"التعاضدية"},
    };
    for (const auto& [field, title] : columns) {
        const QString name = QString::fromUtf16(field);
        // The tick column is 30 wide and every other column 100; fitTitles below may widen any of
        // them.
        ui::GridColumn& c = DBGrid1->addColumn(name, QString::fromUtf16(title), name == u"check"_s ? 30 : 100);
        c.titleColour = QColor(Qt::red);
        c.titleFont = titleFont;
        // The tick is the one thing the bursar changes here: a click on it ticks the employee.
        c.readOnly = name != u"check"_s;
    }
    DBGrid1->fitTitles(); // a title wider than its column widens it

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TForm46::~TForm46() = default;

void TForm46::FormActivate()
{
    media::PlayOpenSound();
    // Every activation starts with no employee ticked.
    if (DataModule1->ADOConnection3->isOpen())
        core::prepareEmployeeTicks(*DataModule1);
    // Closing and reopening makes the grid show the current rows, including the freshly cleared
    // ticks.
    DataModule1->ADOTable1->Close();
    DataModule1->ADOTable1->Open();
    // The grid is bound on every activation, after the reopen.
    DBGrid1->setDataSource(DataModule1->DataSource52);
}

void TForm46::BitBtn1Click()
{
    // The message follows once restoreEmployees returns, even when no employee was ticked.
    core::restoreEmployees(*DataModule1, core::tickedEmployees(*DataModule1));
    ui::showMessage(TForm45::copiedMessage());
}

void TForm46::BitBtn3Click()
{
    close();
}

bool TForm46::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}
