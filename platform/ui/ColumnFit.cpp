#include "platform/ui/ColumnFit.h"

#include <algorithm>

namespace ui {

namespace {

// Takes up to `excess` pixels from the columns that `gives` lets give way, the widest first: each
// down to a common level, none below its floor. Returns what could not be taken.
long long giveWay(std::vector<int>& widths, const std::vector<int>& floors, const std::vector<bool>& gives,
                  long long excess)
{
    if (excess <= 0)
        return 0;
    const auto takenAt = [&](int level) {
        long long sum = 0;
        for (size_t i = 0; i < widths.size(); ++i)
            if (gives[i])
                sum += std::max(0, widths[i] - std::max(level, floors[i]));
        return sum;
    };
    const auto lowerTo = [&](int level) {
        for (size_t i = 0; i < widths.size(); ++i)
            if (gives[i])
                widths[i] = std::min(widths[i], std::max(level, floors[i]));
    };
    const long long most = takenAt(0);
    if (most <= excess) {
        lowerTo(0);
        return excess - most;
    }
    // The highest level that takes less than the excess; one pixel more from enough of the
    // columns standing at it makes up the rest.
    int low = 0;  // takes at least the excess
    int high = *std::max_element(widths.begin(), widths.end());  // takes less
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        (takenAt(mid) >= excess ? low : high) = mid;
    }
    long long left = excess - takenAt(high);
    lowerTo(high);
    for (size_t i = 0; i < widths.size() && left > 0; ++i)
        if (gives[i] && widths[i] == high && floors[i] < high) {
            --widths[i];
            --left;
        }
    return 0;
}

} // namespace

std::vector<int> fitColumns(const std::vector<ColumnNeed>& columns, int room)
{
    std::vector<int> widths;
    long long total = 0;
    for (const ColumnNeed& c : columns) {
        widths.push_back(c.wanted);
        total += c.wanted;
    }
    long long excess = total - room;
    if (excess <= 0)
        return widths;

    std::vector<int> floors;
    const std::vector<bool> every(columns.size(), true);
    for (const ColumnNeed& c : columns)
        floors.push_back(std::min(c.wanted, std::max(c.whole, c.least)));
    excess = giveWay(widths, floors, every, excess);

    floors.clear();
    std::vector<bool> text;
    for (const ColumnNeed& c : columns) {
        floors.push_back(std::min(c.wanted, c.least));
        text.push_back(c.text);
    }
    giveWay(widths, floors, text, excess);
    return widths;
}

} // namespace ui
