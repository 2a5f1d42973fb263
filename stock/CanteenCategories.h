#pragma once
// The four stock categories whose articles the canteen's consumption sheets list, each with the
// group letter the sheets give it (A to D, the order in which they print). Category texts are
// compared exactly, elongation marks and blanks included.
#include <QChar>
#include <QString>
#include <array>
#include <optional>

namespace stock::canteen {

struct CanteenCategory
{
    QChar group;
    QString text;
};

// Bakery, meat, general food, vegetables and fruit, in group order.
const std::array<CanteenCategory, 4>& canteenCategories();
// The group letter of a category text; none for the twelve other categories.
std::optional<QChar> canteenGroupOf(const QString& category);

} // namespace stock::canteen
