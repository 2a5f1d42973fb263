/*
 * Supplies the fixed labels the accounting screens compare and list: account types, the transfer
 * chapter taken from the schema, the three off-budget chapters and the revenue and expense chapter
 * lists. Rows are classified by matching their texts against these exact strings, so changing one
 * changes which rows count as what.
 */
#include "accounting/OperationNames.h"

#include "core/data/Schema.h"

using namespace Qt::StringLiterals;

namespace accounting::names {

QString treasury()
{
    return u"حساب خزينة"_s;
}

QString cash()
{
    return u"نـــــقــــــــدا"_s;
}

QString internal()
{
    return u"عملية داخلية"_s;
}

QString transfer()
{
    return coredata::schema::transferChapter();
}

// Index 0, 1 and 2 give the chapters ending 511, 512 and 513; offBudgetIndex inverts this and
// returns -1 for any other text.
QString offBudget(int index)
{
    return u"الباب 51"_s + QString::number(index + 1);
}

int offBudgetIndex(const QString& chapter)
{
    for (int i = 0; i < 3; ++i)
        if (chapter == offBudget(i))
            return i;
    return -1;
}

// A budget chapter is anything that is neither the transfer chapter nor one of the three
// off-budget ones, including an empty string.
bool isBudgetChapter(const QString& chapter)
{
    return chapter != transfer() && offBudgetIndex(chapter) < 0;
}

// The order matters: DailyCash uses these positions as treasury 0, cash 1 and internal 2.
QStringList accountTypes()
{
    return {treasury(), cash(), internal()};
}

const std::array<QString, 16>& revenueArticleLabels()
{
    static const std::array<QString, 16> labels = {
        u"الباب 01-01"_s, u"الباب 01-02"_s, u"الباب 01-03"_s, u"الباب 01-04"_s,
        u"الباب 02"_s,    u"الباب 03"_s,    u"الباب 04"_s,    u"الباب 05"_s,
        u"الباب 06"_s,    u"الباب 07-1"_s,  u"الباب 07-2"_s,  u"الباب 07-3"_s,
        u"الباب 08-1"_s,  u"الباب 09"_s,    u"الباب 10"_s,    u"الباب 11"_s};
    return labels;
}

// Sixteen article labels followed by the three off-budget chapters, 19 in all.
QStringList revenueChapters()
{
    QStringList out;
    for (const QString& label : revenueArticleLabels())
        out << label;
    for (int i = 0; i < 3; ++i)
        out << offBudget(i);
    return out;
}

// Sixteen numbered chapters, four further ones and the three off-budget chapters, 23 in all.
QStringList expenseChapters()
{
    QStringList out;
    for (int i = 1; i <= 16; ++i)
        out << u"ف1-ب"_s + QString::number(i);
    out << u"ف2-باب وحيد"_s << u"ف3-باب وحيد"_s << u"ف3-ب1"_s << u"ف3-ب2"_s;
    for (int i = 0; i < 3; ++i)
        out << offBudget(i);
    return out;
}

QStringList revenueDesignations()
{
    return {u"اعانة التسيير"_s,
            u"منح الداخلي و نصف الداخلي"_s,
            u"إعانات تسيير وحدة الكشف و المتابعة "_s,
            u"إيرادات الإعباء الملحقة"_s,
            u"حقوق الطاولة المشتركة"_s,
            u"حقوق النصف داخلي"_s,
            u"إيرادات الإطعام"_s,
            u"حقوق الاتلاف"_s,
            u"إيرادات حقوق التسجيل"_s,
            u"إيرادات مجانية الكتاب المدرسي"_s,
            u"إيرادات بيع الكتاب المدرسي"_s,
            u"إعانات دعم المكتبات المدرسية"_s,
            u"الباقي للتحصيل للسنوات السابقة"_s,
            u"إيرادات إطعام تلاميذ أخرون"_s,
            u"إعانات الإصلاحات الكبرى"_s,
            u"الهبات والوصايا"_s,
            u"إيرادات مختلفة"_s};
}

QStringList payees()
{
    return {treasurer(),
            u"مركز سونلغاز"_s,
            u"الجزائرية للمياه"_s,
            u"اتصالات الجزائر"_s,
            u"الديوان الوطني للمطبوعات المدرسية"_s,
            u"المسير المالي"_s};
}

QString treasurer()
{
    return u"أمين الخزينة"_s;
}

} // namespace accounting::names
