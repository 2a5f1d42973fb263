#include "core/Unit24.h"

#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using core::WipeGroup;

TForm24* Form24 = nullptr;

TForm24::TForm24(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"Form24"_s);
    setWindowTitle(u"مسح قواعد البيانات"_s);
    setBorderIcons(true, true, false);

    auto* wipes = new QFrame(this);
    wipes->setFrameShape(QFrame::StyledPanel);
    auto* wipeLayout = new QVBoxLayout(wipes);
    const QIcon icon = style()->standardIcon(QStyle::SP_TrashIcon);
    struct Wipe
    {
        QPushButton*& button;
        const char* name;
        QString caption;
        WipeGroup group;
        QString question;
    };
    // Captions and questions as the window has always shown them, blanks included.
    const Wipe table[] = {
        {BitBtn1, "BitBtn1", u"مسح  بيانات للموظفين  "_s, WipeGroup::Employees, u"حذاري ! سيتم حذف جميع الموظفين"_s},
        {BitBtn2, "BitBtn2", u"مسح بيانات مخزون السلع  "_s, WipeGroup::Stock, u"حذاري ! سيتم حذف مخزون السلع"_s},
        {BitBtn3, "BitBtn3", u"مسح بيانات وصولات الدخول  "_s, WipeGroup::EntryVouchers,
         u"حذاري ! سيتم حذف جميع وصولات الدخول"_s},
        {BitBtn4, "BitBtn4", u"مسح بيانات وصولات الخروج  "_s, WipeGroup::ExitVouchers,
         u"حذاري ! سيتم حذف جميع وصولات الخروج"_s},
        {BitBtn6, "BitBtn6", u"مسح بيانات الإيــــــــرادات  "_s, WipeGroup::Revenues,
         u"حذاري ! سيتم حذف جميع الإيرادات"_s},
        {BitBtn7, "BitBtn7", u"مسح بيانات النفقات  "_s, WipeGroup::Expenses, u"حذاري ! سيتم حذف جميع النفقات"_s},
        {BitBtn8, "BitBtn8", u"مسح بيانات حوالات الدفع  "_s, WipeGroup::PaymentOrders,
         u"حذاري ! سيتم حذف جميع  حوالات الدفع"_s},
        {BitBtn9, "BitBtn9", u"مسح بيانات الطاولة المشتركة  "_s, WipeGroup::SharedTable,
         u"حذاري ! سيتم حذف جميع بيانات الطاولة المشتركة"_s},
        {BitBtn11, "BitBtn11", u"مسح بيانات ورقة الاستهلاك الشهري  "_s, WipeGroup::MonthlySheet,
         u"حذاري ! سيتم حذف ورقة الأستهلاك الشهرية "_s},
        {BitBtn10, "BitBtn10", u"مسح  بيانات الممونيــــــــــــــــــــــــــــــــــــن  "_s, WipeGroup::Suppliers,
         u"حذاري ! سيتم حذف جميع الممونين  "_s},
    };
    for (const Wipe& w : table) {
        w.button = new QPushButton(icon, w.caption, wipes);
        w.button->setObjectName(QString::fromLatin1(w.name));
        wipeLayout->addWidget(w.button);
        ui::on(w.button, &QPushButton::clicked, this,
               [this, group = w.group, question = w.question] { wipeClick(group, question); });
    }

    auto* exitPanel = new QFrame(this);
    exitPanel->setFrameShape(QFrame::StyledPanel);
    auto* exitLayout = new QVBoxLayout(exitPanel);
    BitBtn5 = new QPushButton(u"خروج "_s, exitPanel);
    BitBtn5->setObjectName(u"BitBtn5"_s);
    BitBtn5->setToolTip(u"خروج"_s);
    exitLayout->addWidget(BitBtn5);
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });

    Edit8 = new QLineEdit(this);
    Edit8->setObjectName(u"Edit8"_s);
    Edit8->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wipes);
    layout->addWidget(exitPanel);
    adjustSize();
}

void TForm24::FormActivate()
{
    media::PlayOpenSound();
}

void TForm24::wipeClick(WipeGroup group, const QString& question)
{
    if (!ui::askYesNo(question))
        return;
    const int deleted = core::wipe(*DataModule1, group);
    // Heard only once the wipe is committed.
    if (core::wipeSounds(group, deleted))
        media::PlayDeleteSound();
}

void TForm24::BitBtn5Click()
{
    close();
}

bool TForm24::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}

void showDataWipe()
{
    Form24->showModal();
}
