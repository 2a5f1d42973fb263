/*
 * Hands out the fixed regional texts. Each name list is a function-local static, built once on
 * first use and returned by reference. monthName and dayName index those lists from 1 and return
 * an empty string for any number outside the range, so they never read past a list.
 */
#include "platform/text/Locale.h"

namespace text {

QString Locale::shortDateFormat()
{
    return QStringLiteral("dd-mm-yyyy");
}

QString Locale::longTimeFormat()
{
    return QStringLiteral("hh:nn:ss");
}

QString Locale::currencySymbol()
{
    return QStringLiteral("دج");
}

const QStringList& Locale::monthNames()
{
    static const QStringList names{
        QStringLiteral("جانفي"), QStringLiteral("فيفري"), QStringLiteral("مارس"),
        QStringLiteral("أفريل"), QStringLiteral("ماي"),   QStringLiteral("جوان"),
        QStringLiteral("جويلية"), QStringLiteral("أوت"),  QStringLiteral("سبتمبر"),
        QStringLiteral("أكتوبر"), QStringLiteral("نوفمبر"), QStringLiteral("ديسمبر"),
    };
    return names;
}

const QStringList& Locale::dayNames()
{
    static const QStringList names{
        QStringLiteral("الأحد"),    QStringLiteral("الاثنين"), QStringLiteral("الثلاثاء"),
        QStringLiteral("الأربعاء"), QStringLiteral("الخميس"),  QStringLiteral("الجمعة"),
        QStringLiteral("السبت"),
    };
    return names;
}

QString Locale::monthName(int month)
{
    // Month 1 reads index 0 and month 12 reads index 11; 0, 13 or a negative month give an empty
    // QString.
    return month >= 1 && month <= 12 ? monthNames().at(month - 1) : QString();
}

QString Locale::dayName(int day)
{
    return day >= 1 && day <= 7 ? dayNames().at(day - 1) : QString();
}

} // namespace text
