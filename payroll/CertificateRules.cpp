/*
 * Supplies the work certificate's fixed texts (month names, absence reasons, messages) and checks
 * the typed print inputs. It also does the arithmetic of corrections to ATS rows, with amounts
 * rounded half-even to four decimals and a contribution of 9 percent. carryTotal copies the
 * current row's total onto later rows inside a transaction. The period helpers format the unpaid
 * and unbroken-service spans and build the message shown when either runs backwards.
 */
#include "payroll/CertificateRules.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace payroll::certificates {

QStringList monthNames()
{
    // Twelve names indexed 0..11, as certificateRows requires. Two entries end with a blank, which
    // becomes part of any label built from them.
    return {u"جانفي"_s,   u"فيفري"_s, u"مارس"_s,   u"أفريل"_s,  u"ماي"_s,    u"جوان"_s,
            u"جويلية "_s, u"أوت "_s,  u"سبتمبر"_s, u"أكتوبر"_s, u"نوفمبر"_s, u"ديسمبر"_s};
}

QStringList absenceReasons()
{
    return {u"عطلة مرضية"_s,      u"عطلة أمومة"_s,    u"غـــــيـــــاب"_s,
            u"إنقطاع عن العمل"_s, u"تقاعــــــــد"_s, u"إيــــــــــــداع"_s};
}

QString badStartDateMessage(const QString& typed)
{
    return u"تاريخ بداية عدم الإنقطاع عن العمل غير صحيح : "_s + typed;
}

PrintInputs checkPrintInputs(const PrintForm& form)
{
    PrintInputs in;
    in.numbers = parseCertificateNumbers(form.year, form.monthFrom, form.monthTo, form.day, form.dayChosen);
    // The start date is checked only when a reason was chosen. It is trimmed before parsing, but
    // the message quotes the text as typed.
    if (form.reasonChosen && !text::tryStrToDate(form.startDate.trimmed(), in.startDate))
        throw text::ConversionError(badStartDateMessage(form.startDate));
    return in;
}

double roundAmount(double x)
{
    return text::roundHalfEven(x, 4);
}

double contribution(double total)
{
    return roundAmount(total * 9 / 100);
}

std::optional<int> dayCount(const QString& jours)
{
    qint64 count = 0;
    bool digit = false;
    // Every digit in the text is collected and all other characters are skipped: " يوم 30" gives
    // 30, and "1 يوم 5" gives 15.
    for (const QChar c : jours) {
        if (c < u'0' || c > u'9')
            continue;
        digit = true;
        count = count * 10 + (c.unicode() - u'0');
        if (count > 1000000)
            return std::nullopt; // no month has that many days: the text is not a day count
    }
    // No digits, or a count of zero, gives no count.
    if (!digit || count == 0)
        return std::nullopt;
    return int(count);
}

QString unreadableDaysMessage()
{
    return u"لا يمكن إستعمال عدد أيام العمل المسجل في هذا السطر"_s;
}

QString daysText(int days)
{
    // Pads to two digits, so 7 gives " يوم 07".
    return u" يوم "_s + QString::number(days).rightJustified(2, u'0');
}

std::optional<DayCorrection> correctDays(double total, int oldDays, int newDays)
{
    // New days outside 0..30, or old days of zero or less, give no correction.
    if (newDays < 0 || newDays > 30 || oldDays <= 0)
        return std::nullopt;
    DayCorrection c;
    c.jours = daysText(newDays);
    // Rescales the total from the old day count to the new one. A total of 20000 over 20 days
    // moved to 25 days gives 20000*30/20*25/30 = 25000, with a contribution of 2250.
    c.total = roundAmount(total * 30 / oldDays * newDays / 30);
    c.rSs = contribution(c.total);
    return c;
}

void carryTotal(db::TableObject& ats)
{
    db::Field* total = ats.FieldByName(u"Total"_s);
    db::Field* rSs = ats.FieldByName(u"R_ss"_s);
    db::Field* mois = ats.FieldByName(u"Mois"_s);
    db::Field* jours = ats.FieldByName(u"Jours"_s);
    // The wage comes from the row that is current on entry, and the loop starts at that same row.
    const double wage = roundAmount(total->AsFloat());
    const int start = ats.RecNo();
    db::Transaction tx(*ats.connection());
    ats.DisableControls();
    try {
        for (; !ats.Eof(); ats.Next()) {
            // Only rows with a month label take the wage; rows with an empty Mois are passed over.
            if (!mois->AsString().isEmpty()) {
                if (ats.State() == db::TableObject::DataSetState::Browse)
                    ats.Edit();
                total->setAsFloat(wage);
                rSs->setAsFloat(contribution(wage));
                jours->setAsString(u" يوم 30"_s);
            }
            // Posts any pending edit, including one already open before the loop.
            if (ats.State() != db::TableObject::DataSetState::Browse)
                ats.Post();
        }
        // The cursor returns to its starting row before the commit. On an exception no commit is
        // made and display is switched back on before rethrowing.
        ats.setRecNo(start);
        tx.commit();
    } catch (...) {
        ats.EnableControls();
        throw;
    }
    ats.EnableControls();
}

QString documentDate(const QDate& d)
{
    return text::formatDate(u"dd mmm yyyy"_s, d);
}

QString unpaidPeriod(const QDate& lastWorkingDay, const QDate& resumption)
{
    // Runs from the day after the last working day to the day before resumption.
    return documentDate(lastWorkingDay.addDays(1)) + u"  إلى: "_s + documentDate(resumption.addDays(-1));
}

QString unbrokenServicePeriod(const QDate& start, const QDate& lastWorkingDay)
{
    return documentDate(start) + u"  إلى: "_s + documentDate(lastWorkingDay);
}

QString invertedPeriodMessage(const QDate& lastWorkingDay, const QDate& resumption, const QDate& start)
{
    // Last working day 10 with resumption on day 11 gives a span from 11 to 10, which is refused.
    // After that, a start later than the last working day is refused. An empty string means both
    // periods are in order.
    if (resumption.addDays(-1) < lastWorkingDay.addDays(1))
        return u"لا يمكن طباعة الشهادة : فترة عدم تقاضي الأجر من "_s + unpaidPeriod(lastWorkingDay, resumption) +
               u" تنتهي قبل أن تبدأ.\nأدخل تاريخ آخر يوم عمل و تاريخ إستئناف العمل بعده بيومين على الأقل، ثم أعد الطباعة."_s;
    if (start > lastWorkingDay)
        return u"لا يمكن طباعة الشهادة : فترة عدم الإنقطاع عن العمل من "_s + unbrokenServicePeriod(start, lastWorkingDay) +
               u" تنتهي قبل أن تبدأ.\nإختر سبب الغياب من جديد و أدخل تاريخ بداية لا يتجاوز آخر يوم عمل، ثم أعد الطباعة."_s;
    return {};
}

} // namespace payroll::certificates
