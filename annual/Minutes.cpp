/*
 * Produces the texts of the council minutes: the member cells copied from the input, the council's
 * name, and an opening sentence that spells out the meeting's weekday, month and time from fixed
 * word tables. minutesCells calls the date and time helpers and emits the member cells first, then
 * memo2, memo4 and memo5.
 */
#include "annual/Minutes.h"

#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace annual {

const std::array<const char16_t*, 12> kMemberCells = {
    u"TableCell11", u"TableCell21", u"TableCell8",  u"TableCell18", u"TableCell20", u"TableCell24",
    u"TableCell67", u"TableCell70", u"TableCell30", u"TableCell62", u"TableCell34", u"TableCell32",
};

namespace {

// The index is the 12-hour hour minus one: index 0 for one o'clock, index 11 for twelve.
const char16_t* const kHours[12] = {
    u"الواحدة", u"الثانية", u"الثلاثة", u"الرابعة", u"الخامسة",      u"السادسة",
    u"السابعة", u"الثامنة", u"التاسعة", u"العاشرة", u"الحادية عشرة", u"الثانية عشرة",
};

// Qt's day numbers: Monday = 1 ... Sunday = 7.
const char16_t* const kWeekdays[7] = {
    u"الاثنين", u"الثلاثاء", u"الأربعاء", u"الخميس", u"الجمعة", u"السبت", u"الأحد",
};

const char16_t* const kMonths[12] = {
    u"جانفي",  u"فيفري", u"مارس",   u"أفريل",  u"ماي",    u"جوان",
    u"جويلية", u"أوت",   u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر",
};

// Indexed directly by QTime::minute(); minutesTimeText handles minute 0 itself, so it never uses
// entry 0.
const char16_t* const kMinutes[60] = {
    u"صفر",          u"واحد",         u"اثنان",         u"ثلاثة",          u"أربعة",
    u"خمسة",         u"ستة",          u"سبعة",          u"ثمانية",         u"تسعة",
    u"عشرة",         u"أحد عشر",      u"اثنا عشر",      u"ثلاثة عشر",      u"أربعة عشر",
    u"خمسة عشر",     u"ستة عشر",      u"سبعة عشر",      u"ثمانية عشر",     u"تسعة عشر",
    u"عشرون",        u"واحد وعشرون",  u"اثنان وعشرون",  u"ثلاثة وعشرون",   u"أربعة وعشرون",
    u"خمسة وعشرون",  u"ستة وعشرون",   u"سبعة وعشرون",   u"ثمانية وعشرون",  u"تسعة وعشرون",
    u"ثلاثون",       u"واحد وثلاثون", u"اثنان وثلاثون", u"ثلاثة وثلاثون",  u"أربعة وثلاثون",
    u"خمسة وثلاثون", u"ستة وثلاثون",  u"سبعة وثلاثون",  u"ثمانية وثلاثون", u"تسعة وثلاثون",
    u"أربعون",       u"واحد وأربعون", u"اثنان وأربعون", u"ثلاثة وأربعون",  u"أربعة وأربعون",
    u"خمسة وأربعون", u"ستة وأربعون",  u"سبعة وأربعون",  u"ثمانية وأربعون", u"تسعة وأربعون",
    u"خمسون",        u"واحد وخمسون",  u"اثنان وخمسون",  u"ثلاثة وخمسون",   u"أربعة وخمسون",
    u"خمسة وخمسون",  u"ستة وخمسون",   u"سبعة وخمسون",   u"ثمانية وخمسون",  u"تسعة وخمسون",
};

QString word(const char16_t* w)
{
    return QString::fromUtf16(w);
}

} // namespace

QString minutesDateText(const QDate& date)
{
    // dayOfWeek() runs 1 to 7 and month() 1 to 12, so subtracting 1 gives the table index; the day
    // and the year stay in digits.
    return u"%1، %2 %3 %4"_s.arg(word(kWeekdays[date.dayOfWeek() - 1]))
        .arg(date.day())
        .arg(word(kMonths[date.month() - 1]))
        .arg(date.year());
}

QString minutesTimeText(const QTime& time)
{
    // Folds the 24-hour clock to 1 to 12: 14 becomes 2, 12 stays 12 and 0 becomes 12, so for a
    // valid time kHours[hour - 1] is always in range.
    int hour = time.hour();
    if (hour > 12)
        hour -= 12;
    if (hour == 0)
        hour = 12;
    const QString h = word(kHours[hour - 1]);
    if (time.minute() == 0)
        return u" "_s + h + u" تماماً "_s;
    // Example: 14:30 gives the word for the second hour, the joining word, then the word for
    // thirty; seconds are never read.
    return u" "_s + h + u" و "_s + word(kMinutes[time.minute()]) + u" دقيقة "_s;
}

QString councilName(bool secondary)
{
    return secondary ? u"مجلس التوجيه و التسيير"_s : u"مجلس التربية و التسيير"_s;
}

CellTexts minutesCells(const MinutesInput& in)
{
    CellTexts cells;
    // Pairs kMemberCells[i] with members[i], so the two arrays must keep the same order.
    for (size_t i = 0; i < kMemberCells.size(); ++i)
        cells.emplace_back(QString::fromUtf16(kMemberCells[i]), in.members[i]);
    const QString council = councilName(in.secondary);
    cells.emplace_back(u"memo2"_s, council);
    // memo4 carries the date in digits through dateToStr, and memo5 carries the same date in
    // words.
    cells.emplace_back(u"memo4"_s, u" في دورته بتاريخ "_s + text::dateToStr(in.date));
    cells.emplace_back(u"memo5"_s, u"في يوم  "_s + minutesDateText(in.date) + u"... "_s + u"وعلى الساعة :"_s +
                                       u" "_s + minutesTimeText(in.time) + u" ... "_s +
                                       u"إجتمع أعضاء مجلس"_s + u" "_s + council + u" "_s +
                                       u"تحت رئاسة السيد(ة)"_s + u" "_s + in.director + u" "_s +
                                       u"مدير(ة) المؤسسة"_s);
    return cells;
}

} // namespace annual
