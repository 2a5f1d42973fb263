/*
 * Maps the ten diner classes to captions, Efective columns and the window's edit-field names, and
 * computes each class's total and cost, the total fed, the credit and the guest rows. panelFor
 * runs the per-class rules in class order and then sums them. Costs are kept in Currency's raw
 * units and rounded to the centime with integer arithmetic.
 */
#include "stock/CanteenClasses.h"

#include "core/data/Schema.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

// Every class-indexed function expects k from 1 to kClassCount. The check is a Q_ASSERT, so it
// acts only in debug builds.
void requireClass(int k)
{
    Q_ASSERT(k >= 1 && k <= kClassCount);
    Q_UNUSED(k);
}

QString edit(int number)
{
    return u"Edit"_s + QString::number(number);
}

} // namespace

QString classCaption(int k)
{
    requireClass(k);
    static const std::array<QString, kClassCount> captions{
        u"التلاميذ الداخليين"_s,
        u"التلاميذ النصف داخليين"_s,
        u"المساعدين التربويين الداخليين"_s,
        u"المساعدين التربويين الخارجيين"_s,
        u"الأساتــــــــــذة"_s,
        u"الأعـــــوان من صنف 1 - 6"_s,
        u"الأعـــــوان من صنف 7 - 10"_s,
        u"ضيـــوف القطاع"_s,
        u"ضيـــوف خارج القطاع"_s,
        u"أخـــــــــــــــــــــــــــرون"_s,
    };
    // Captions are indexed from k - 1, so class 1 is the first entry.
    return captions[size_t(k - 1)];
}

QString efectiveColumn(int k)
{
    requireClass(k);
    static const std::array<QString, kClassCount> columns{
        u"Pens"_s,      u"d_pens"_s,     u"Surv_Pens"_s,  u"Surv_d_pens"_s, u"maitre"_s,
        u"agent_1-6"_s, u"agent_7-10"_s, u"invit_educ"_s, u"invit"_s,       u"autre"_s,
    };
    return columns[size_t(k - 1)];
}

QString efectiveTariffColumn(int k)
{
    requireClass(k);
    return u"Tarif_"_s + QString::number(k);
}

QString efectiveMealColumn(int k, Meal meal)
{
    requireClass(k);
    switch (meal) {
    case Meal::Breakfast:
        return u"Petit_déj_"_s + QString::number(k);
    case Meal::Lunch:
        return u"Déjener_"_s + QString::number(k);
    case Meal::Dinner:
        return u"Diner_"_s + QString::number(k);
    }
    // Reached only for a Meal value outside the three enumerators.
    return {};
}

bool lunchOnly(int k)
{
    return k == 2 || k == 4;
}

QString countField(int k, Meal meal)
{
    requireClass(k);
    switch (meal) {
    case Meal::Breakfast:
        return edit(k);
    case Meal::Lunch:
        return edit(33 + k);
    case Meal::Dinner:
        return edit(43 + k);
    }
    return {};
}

QString totalField(int k)
{
    requireClass(k);
    return edit(53 + k);
}

QString tariffField(int k)
{
    requireClass(k);
    return edit(12 + k);
}

// Classes 1–4 give Edit24–27 and classes 7–10 give Edit30–33. Classes 5 and 6 take Edit29 and
// Edit28, the reverse of what the formula would give.
QString costField(int k)
{
    requireClass(k);
    if (k == 5)
        return edit(29);
    if (k == 6)
        return edit(28);
    return edit(23 + k);
}

bool isGuestClass(int k)
{
    return k >= 8 && k <= kClassCount;
}

std::optional<int> guestClassOf(const QString& name)
{
    for (int k = 8; k <= kClassCount; ++k)
        if (name == classCaption(k))
            return k;
    return std::nullopt;
}

qint64 readCount(const QString& text)
{
    return text::strToInt(text);
}

double readAmount(const QString& text)
{
    return text::strToAmount(text);
}

qint64 classTotal(qint64 breakfast, qint64 lunch, qint64 dinner)
{
    return breakfast + lunch + dinner;
}

text::Currency classCost(int k, qint64 total, text::Currency tariff)
{
    // In 1/10000 of a dinar: total × tariff, over 100 × (30 or 1) to the centime.
    constexpr qint64 kPerCent = text::Currency::kScale / 100;
    // The 128-bit product of two qint64 values cannot overflow. The magnitude is rounded and the
    // sign is put back afterwards, so halves go away from zero for both signs.
    const __int128 product = __int128(total) * tariff.raw();
    const __int128 divisor = k <= 2 ? 30 * kPerCent : kPerCent;
    const __int128 magnitude = product < 0 ? -product : product;
    // Adding divisor to twice the magnitude rounds half up. For class 5, total 3 and tariff
    // 91.2345 (raw 912345): product 2,737,035, cents (5,474,070 + 100) / 200 = 27,370, which is
    // 273.70. For class 1, total 30 and tariff 50.00: product 15,000,000, divisor 3,000, giving
    // 5,000 cents, which is 50.00.
    const __int128 cents = (2 * magnitude + divisor) / (2 * divisor);
    // A count no cost can be kept for is no count the panel takes.
    if (cents > std::numeric_limits<qint64>::max() / kPerCent)
        throw text::ConversionError(text::invalidInteger(text::intToStr(total)));
    // The check above guarantees that cents × kPerCent fits in qint64.
    return text::Currency::fromRaw(qint64((product < 0 ? -cents : cents) * kPerCent));
}

QString costText(int k, qint64 total, text::Currency tariff)
{
    return text::formatCurrency(u"#0.00"_s, classCost(k, total, tariff));
}

qint64 totalFed(const std::array<qint64, kClassCount>& totals)
{
    qint64 sum = 0;
    for (qint64 t : totals)
        sum += t;
    return sum;
}

QString creditText(const std::array<QString, kClassCount>& costTexts)
{
    // Summing the displayed, already-rounded cost texts makes the credit equal the sum of what the
    // fields show.
    double sum = 0;
    for (const QString& c : costTexts)
        sum += readAmount(c);
    return text::formatFloat(u"#0.00"_s, sum);
}

GuestRow guestRowFor(qint64 total, qint64 breakfast, qint64 lunch, qint64 dinner)
{
    // A total of 0 or less gives a GuestRow with keep false, meaning the row is removed.
    if (total <= 0)
        return {};
    return {true, breakfast > 0, lunch > 0, dinner > 0};
}

Panel panelFor(const std::array<ClassCounts, kClassCount>& counts,
               const std::array<text::Currency, kClassCount>& tariffs)
{
    Panel p;
    for (int k = 1; k <= kClassCount; ++k) {
        const ClassCounts& c = counts[size_t(k - 1)];
        const qint64 total = classTotal(c.breakfast, c.lunch, c.dinner);
        p.totals[size_t(k - 1)] = total;
        p.costs[size_t(k - 1)] = costText(k, total, tariffs[size_t(k - 1)]);
        if (isGuestClass(k))
            p.guests[size_t(k - 8)] = guestRowFor(total, c.breakfast, c.lunch, c.dinner);
    }
    p.totalFed = totalFed(p.totals);
    p.credit = creditText(p.costs);
    return p;
}

text::Currency readTariff(const QString& text)
{
    // The column's decimals are looked up once, on the first call, and reused afterwards.
    static const int decimals = coredata::schema::field(u"prix_table_com"_s, u"Montant"_s).domain.decimals;
    return text::strToMoney(text, decimals);
}

QString tariffText(text::Currency tariff)
{
    return text::formatCurrency(u"#0.00##"_s, tariff);
}

} // namespace stock::canteen
