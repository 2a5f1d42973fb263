#include "core/Unit46.h"

#include "core/RestoreJobs.h"
#include "core/Unit45.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm46* Form46 = nullptr;

TForm46::TForm46(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"Form46"_s);
    setWindowTitle(u"إسترداد الموظفين"_s);
    setBorderIcons(true, true, false);

    Label3 = new QLabel(u"إستـــــــرداد الموظفين"_s, this);
    Label3->setObjectName(u"Label3"_s);
    Label3->setAlignment(Qt::AlignCenter);
    QFont big = Label3->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    Label3->setFont(big);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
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
        ui::GridColumn& c = DBGrid1->addColumn(name, QString::fromUtf16(title), name == u"check"_s ? 30 : 100);
        c.titleColour = QColor(Qt::red);
        c.titleFont = titleFont;
        c.readOnly = true;
    }
    DBGrid1->columnsChanged();

    BitBtn1 = new QPushButton(u"إسترداد"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn3 = new QPushButton(u"خروج "_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    resize(900, 480);
}

void TForm46::FormActivate()
{
    media::PlayOpenSound();
    // Every activation starts with no employee ticked.
    if (DataModule1->ADOConnection3->isOpen())
        core::prepareEmployeeTicks(*DataModule1);
    DataModule1->ADOTable1->Close();
    DataModule1->ADOTable1->Open();
    DBGrid1->setDataSource(DataModule1->DataSource52);
}

void TForm46::BitBtn1Click()
{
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
