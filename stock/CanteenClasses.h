#pragma once
// The ten diner classes of the canteen day and the rules of its count panel: each class's
// total and cost, the total fed, the allowed daily credit and the day-list rows that stand for
// the three guest classes. The window keeps the figures as texts in its edit fields, addressed
// by the names below; its change handlers call these rules and write the results back.
#include "platform/text/Currency.h"

#include <QString>
#include <array>
#include <optional>

namespace stock::canteen {

// Classes are numbered 1 to 10 in the count panel's order; class k takes its tariff from the
// row at position k of prix_table_com.
constexpr int kClassCount = 10;
// The flat-rate subscribers count as dinners of class 3 (internal) and lunches of class 4
// (external).
constexpr int kInternalFlatRateClass = 3;
constexpr int kExternalFlatRateClass = 4;

enum class Meal { Breakfast, Lunch, Dinner };
constexpr std::array<Meal, 3> kMeals{Meal::Breakfast, Meal::Lunch, Meal::Dinner};

// Caption of class k: the count panel's label, the tariff row's Désignation and, for the guest
// classes, the name of their day-list row.
QString classCaption(int k);
// The Efective column that keeps the head count of class k.
QString efectiveColumn(int k);
// The Efective column that keeps class k's count of one meal: "Petit_déj_k", "Déjener_k",
// "Diner_k".
QString efectiveMealColumn(int k, Meal meal);
// The Efective column that keeps the tariff of class k the day was saved at: "Tarif_k".
QString efectiveTariffColumn(int k);
// Classes whose breakfast and dinner counts are disabled: they eat lunch only.
bool lunchOnly(int k);

// The window's edit fields of class k.
QString countField(int k, Meal meal); // Edit k, Edit 33+k, Edit 43+k
QString totalField(int k);            // Edit 53+k
QString tariffField(int k);           // Edit 12+k
QString costField(int k);             // Edit 23+k, but Edit29 for class 5 and Edit28 for class 6

// Classes 8, 9 and 10 keep one row each in the day's list.
bool isGuestClass(int k);
// The guest class whose caption is exactly `name`.
std::optional<int> guestClassOf(const QString& name);

// Counts and totals are whole numbers; tariffs, costs and the credit decimal numbers. Both
// throw text::ConversionError on a text that is not such a number (the standard error box).
qint64 readCount(const QString& text);
double readAmount(const QString& text);

qint64 classTotal(qint64 breakfast, qint64 lunch, qint64 dinner);
// Total × tariff, divided by 30 for classes 1 and 2 (their tariff is by the month), brought to
// the centime, halves away from zero, exactly: the tariff as kept, every decimal of it.
text::Currency classCost(int k, qint64 total, text::Currency tariff);
// The cost as its field shows it: "#0.00".
QString costText(int k, qint64 total, text::Currency tariff);
// The total fed: the sum of the ten class totals.
qint64 totalFed(const std::array<qint64, kClassCount>& totals);
// The allowed daily credit: the sum of the ten costs as they are shown, "#0.00".
QString creditText(const std::array<QString, kClassCount>& costTexts);

// What a guest class's day-list row becomes after its total changed: kept (made when missing,
// else updated) with the meals that have diners, or removed when the total is 0 or less.
struct GuestRow
{
    bool keep = false;
    bool breakfast = false, lunch = false, dinner = false;
};
GuestRow guestRowFor(qint64 total, qint64 breakfast, qint64 lunch, qint64 dinner);

// The whole panel computed from its thirty counts and ten tariffs, as a fresh entry of every
// count leaves it.
struct ClassCounts
{
    qint64 breakfast = 0, lunch = 0, dinner = 0;
};
struct Panel
{
    std::array<qint64, kClassCount> totals{};
    std::array<QString, kClassCount> costs;
    qint64 totalFed = 0;
    QString credit;
    std::array<GuestRow, 3> guests; // classes 8, 9, 10
};
Panel panelFor(const std::array<ClassCounts, kClassCount>& counts,
               const std::array<text::Currency, kClassCount>& tariffs);

// A tariff as its field holds it, typed or pasted: an amount read as every amount is, with at
// most the four decimals a tariff keeps (the tariff column's). Throws text::ConversionError when
// the text is no amount, text::Error (the decimals message) when it carries more decimals: a
// fifth is never rounded away.
text::Currency readTariff(const QString& text);
// A tariff as its field shows it: with the decimals it holds, two to four ("50.00", "91.2345"),
// so that what the window reckons and charges with, read back from the field, is the tariff
// as kept.
QString tariffText(text::Currency tariff);

} // namespace stock::canteen
