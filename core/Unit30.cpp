/*
 * Read-only help window about the housing, post and zone allowances. The constructor sets
 * right-to-left layout on the memo's document and fills it from the static helpText, which can
 * also be read without a window. Activation and closing only play sounds.
 */
#include "core/Unit30.h"

#include "platform/media/Sounds.h"

#include "ui_Unit30.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

using namespace Qt::StringLiterals;

TForm30* Form30 = nullptr;

TForm30::TForm30(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm30>())
{
    form->setupUi(this);
    setObjectName(u"Form30"_s);
    setBorderIcons(true, true, false);
    Memo1 = form->Memo1;
    // Every line reads right to left, also those that begin with a French term.
    QTextOption option(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    // Breaks at word boundaries, and inside a word only when one word is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->document()->setDefaultTextOption(option);
    Memo1->setPlainText(helpText());
}

TForm30::~TForm30() = default;

QString TForm30::helpText()
{
    // One literal: the adjacent pieces are joined by the compiler, the u prefix and _s suffix
    // cover the whole text, and each \n makes a line break in the memo.
    return u"طريقة حساب المنحة المنصب حسب المنطقة\n"
           "\n"
           "تختار في نافذة تعريف المؤسسة ثلاث قيم يستعملها حساب الرواتب لكل موظفي المؤسسة:\n"
           "- مبلغ منحة السكن (Indemnite de logement) بالدينار في الشهر.\n"
           "- نسبة منحة المنصب في الجنوب أو منحة الإمتياز (Indemnite de Poste).\n"
           "- نسبة منحة المنطقة (Indemnite de Zone).\n"
           "\n"
           "أولا: منحة المنصب (Indemnite de Poste)\n"
           "تقسم المناطق المعنية إلى ثلاث مناطق، ولكل منطقة ولاياتها وبلدياتها كما تحددها النصوص التنظيمية،\n"
           "وتختلف النسبة بين مقرات الولايات وباقي البلديات وحسب صنف الموظف:\n"
           "المنطقة الأولى:\n"
           "  - الأصناف من 8 إلى 10: 35 % في مقرات الولايات و 45 % في باقي البلديات.\n"
           "  - الصنف 11 فما فوق: 80 % في مقرات الولايات و 90 % في باقي البلديات.\n"
           "  - منحة السكن (Indemnite de logement): 2000.00 دج في الشهر.\n"
           "المنطقة الثانية:\n"
           "  - النسب: 40 % و 50 % و 20 % و 30 %.\n"
           "  - منحة السكن: 1000.00 دج في الشهر.\n"
           "المنطقة الثالثة:\n"
           "  - النسب: 20 % و 15 % و 10 %.\n"
           "  - منحة السكن: 1000.00 دج في الشهر.\n"
           "تمنح منحة السكن لرب عائلة واحد فقط.\n"
           "\n"
           "ثانيا: منحة المنطقة الجغرافية (Indemnite de Zone)\n"
           "تحسب بضرب الراتب الأساسي حسب شبكة الأجور لسنة 1989 في نسبة المجموعة الفرعية التي\n"
           "تنتمي إليها بلدية المؤسسة:\n"
           "  المجموعة A-1 : 35 %\n"
           "  المجموعة A-2 : 31.5 %\n"
           "  المجموعة A-3 : 28 %\n"
           "  المجموعة B-1 : 24.5 %\n"
           "  المجموعة B-2 : 21 %\n"
           "  المجموعة B-3 : 17.5 %\n"
           "  المجموعة C-1 : 14 %\n"
           "  المجموعة C-2 : 10.5 %\n"
           "  المجموعة الأخيرة : 7 %\n"
           "تحدد النصوص التنظيمية الولايات والبلديات التابعة لكل مجموعة فرعية.\n"
           "\n"
           "اختر في كل قائمة القيمة التي تخص مؤسستك، أو 00 إذا لم تكن المنحة مستحقة، ثم اضغط تسجيل."_s;
}

// Only plays the opening sound; the text is set once in the constructor and not refreshed.
void TForm30::FormActivate()
{
    media::PlayOpenSound();
}

// Plays the closing sound and never refuses the close.
bool TForm30::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}
