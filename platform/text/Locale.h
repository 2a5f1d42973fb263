#pragma once
// The program's fixed regional settings (never the host's): Arabic (Algeria) names,
// day-month-year dates with "-", "." decimal point, "," thousands, Latin digits.
#include <QString>
#include <QStringList>

namespace text {

struct Locale
{
    static constexpr QChar kDecimal = u'.';
    static constexpr QChar kThousands = u',';
    static constexpr QChar kDateSeparator = u'-';
    static QString shortDateFormat();           // "dd-mm-yyyy"
    static QString longTimeFormat();            // "hh:nn:ss"
    static QString currencySymbol();            // "دج"
    static const QStringList& monthNames();     // جانفي ... ديسمبر (short = long)
    static const QStringList& dayNames();       // الأحد ... السبت (Sunday first)
    static QString monthName(int month);        // 1 = جانفي ... 12 = ديسمبر; empty outside 1..12
    static QString dayName(int day);            // 1 = الأحد (Sunday) ... 7 = السبت; empty outside
};

} // namespace text
