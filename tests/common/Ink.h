#pragma once
// Where a control drew its text: the dark pixels of a grabbed picture.
#include <QImage>
#include <QRect>
#include <utility>

namespace testui {

// The first and last columns of `area` holding a dark (text) pixel; -1, -1 when none does.
inline std::pair<int, int> inkColumns(const QImage& image, const QRect& area)
{
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace testui
