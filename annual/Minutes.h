#pragma once
// The texts of the council minutes: the Arabic opening sentence with the meeting's date and hour
// in words, the council's name and the members' cells.
#include "annual/CellTexts.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <array>

namespace annual {

// The twelve member cells of the minutes' table, in the order of MinutesInput::members.
extern const std::array<const char16_t*, 12> kMemberCells;

struct MinutesInput
{
    QDate date;            // the meeting's date
    QTime time;            // its hour and minute (seconds ignored)
    bool secondary = true; // the cycle: "ثانوي" (true) or "متوسط"
    QString director;      // Nom_ordonat of the institution
    // Texts of the member controls, in the order of kMemberCells: supervisor, education
    // counsellor, guidance counsellor, teachers (1), teachers (2), supervisors' representative,
    // administrative staff, workers, parents' association, pupils (1), clerk, pupils (2).
    std::array<QString, 12> members;
};

// "الأحد، 5 جانفي 2025".
QString minutesDateText(const QDate& date);
// " الثانية و ثلاثون دقيقة ", or " الثانية عشرة تماماً " on the hour. Hours 13 to 23 give 1 to 11,
// hour 0 the word of 12.
QString minutesTimeText(const QTime& time);
// "مجلس التوجيه و التسيير" for the secondary cycle, "مجلس التربية و التسيير" for the middle one.
QString councilName(bool secondary);

// memo2, memo4, memo5 and the twelve member cells.
CellTexts minutesCells(const MinutesInput& in);

} // namespace annual
