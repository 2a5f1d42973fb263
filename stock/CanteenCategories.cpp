#include "stock/CanteenCategories.h"

#include "stock/StockRules.h"

namespace stock::canteen {

const std::array<CanteenCategory, 4>& canteenCategories()
{
    // Bakery (F), meat (I), general food (G), vegetables and fruit (H) of the stock categories.
    static const std::array<CanteenCategory, 4> categories{{
        {u'A', categoryText(u'F')},
        {u'B', categoryText(u'I')},
        {u'C', categoryText(u'G')},
        {u'D', categoryText(u'H')},
    }};
    return categories;
}

std::optional<QChar> canteenGroupOf(const QString& category)
{
    for (const CanteenCategory& c : canteenCategories())
        if (c.text == category)
            return c.group;
    return std::nullopt;
}

} // namespace stock::canteen
