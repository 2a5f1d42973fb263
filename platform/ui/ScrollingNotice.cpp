/*
 * Slides a label sideways on a timer, keeping its left position in a counter that runs even after
 * the label is gone.
 */
#include "platform/ui/ScrollingNotice.h"

#include "platform/ui/Guarded.h"

#include <QLabel>

namespace ui {

ScrollingNotice::ScrollingNotice(QLabel* l, int intervalMs, int s, int b, int r)
    : QObject(l), label(l), step(s), bound(b), resetTo(r), left(l ? l->x() : 0)
{
    timer.setInterval(intervalMs);
    on(&timer, &QTimer::timeout, label.data(), [this] { tick(); });
}

void ScrollingNotice::setPosition(int x)
{
    left = x;
    if (label)
        label->move(left, label->y());
}

void ScrollingNotice::tick()
{
    int next = left + step;
    // With step -2, bound -300 and resetTo 400, a tick from -298 reaches -300, so the label jumps
    // back to 400.
    if ((step > 0 && next >= bound) || (step < 0 && next <= bound))
        next = resetTo;
    setPosition(next);
}

} // namespace ui
