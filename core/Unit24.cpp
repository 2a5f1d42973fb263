/*
 * Wiping window: the constructor takes its widgets from the generated form and pairs each of ten
 * buttons with a data group and its warning question. A click asks that question, adding a line
 * when the wipe also takes transfer rows from the other side, then hands the group to core::wipe
 * and may play the delete sound. BitBtn5 only closes.
 */
#include "core/Unit24.h"

#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include "ui_Unit24.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;
using core::WipeGroup;

TForm24* Form24 = nullptr;

TForm24::TForm24(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm24>())
{
    form->setupUi(this);
    setObjectName(u"Form24"_s);
    setBorderIcons(true, true, false);
    // Copies the generated widgets into the public members.
    BitBtn1 = form->BitBtn1, BitBtn2 = form->BitBtn2, BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4;
    BitBtn6 = form->BitBtn6, BitBtn7 = form->BitBtn7, BitBtn8 = form->BitBtn8, BitBtn9 = form->BitBtn9;
    BitBtn11 = form->BitBtn11, BitBtn10 = form->BitBtn10, BitBtn5 = form->BitBtn5, Edit8 = form->Edit8;

    const QIcon icon = style()->standardIcon(QStyle::SP_TrashIcon);
    struct Wipe
    {
        QPushButton* button;
        WipeGroup group;
        QString question;
    };
    // Questions as the window has always shown them, blanks included.
    const Wipe table[] = {
        {BitBtn1, WipeGroup::Employees, u"حذاري ! سيتم حذف جميع الموظفين"_s},
        {BitBtn2, WipeGroup::Stock, u"حذاري ! سيتم حذف مخزون السلع"_s},
        {BitBtn3, WipeGroup::EntryVouchers, u"حذاري ! سيتم حذف جميع وصولات الدخول"_s},
        {BitBtn4, WipeGroup::ExitVouchers, u"حذاري ! سيتم حذف جميع وصولات الخروج"_s},
        {BitBtn6, WipeGroup::Revenues, u"حذاري ! سيتم حذف جميع الإيرادات"_s},
        {BitBtn7, WipeGroup::Expenses, u"حذاري ! سيتم حذف جميع النفقات"_s},
        {BitBtn8, WipeGroup::PaymentOrders, u"حذاري ! سيتم حذف جميع  حوالات الدفع"_s},
        {BitBtn9, WipeGroup::SharedTable, u"حذاري ! سيتم حذف جميع بيانات الطاولة المشتركة"_s},
        {BitBtn11, WipeGroup::MonthlySheet, u"حذاري ! سيتم حذف ورقة الأستهلاك الشهرية "_s},
        {BitBtn10, WipeGroup::Suppliers, u"حذاري ! سيتم حذف جميع الممونين  "_s},
    };
    // Each lambda captures its own copy of the group and question, because the table is a local
    // array that ends with the constructor.
    for (const Wipe& w : table) {
        w.button->setIcon(icon);
        ui::on(w.button, &QPushButton::clicked, this,
               [this, group = w.group, question = w.question] { wipeClick(group, question); });
    }
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    adjustSize();
}

TForm24::~TForm24() = default;

void TForm24::FormActivate()
{
    media::PlayOpenSound();
}

void TForm24::wipeClick(WipeGroup group, const QString& question)
{
    // A wipe of revenues or expenses says that it takes the other row of each transfer along.
    const int transferRows = core::transferRowsTakenAlong(*DataModule1, group);
    // Example: wiping revenues while the expense table holds 3 transfer rows shows the button's
    // question plus a second line naming expenses and the count 3. Declining returns before
    // anything is deleted.
    if (!ui::askDestructive(transferRows > 0
                                ? question + u"\n"_s + core::transferRowsQuestionLine(group, transferRows)
                                : question))
        return;
    // The count comes back from core::wipe and is used only to decide on the sound.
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
    // Form24 must already exist when this is called.
    Form24->showModal();
}
