#pragma once
// A scrolling notice: a label whose left position is a counter moved by `step` pixels on each
// tick, set back to `resetTo` once it reaches `bound`. Left-origin coordinates, also in
// right-to-left windows.
#include <QObject>
#include <QPointer>
#include <QTimer>

class QLabel;

namespace ui {

class ScrollingNotice : public QObject
{
    Q_OBJECT

public:
    ScrollingNotice(QLabel* label, int intervalMs, int step, int bound, int resetTo);

    void start() { timer.start(); }
    void stop() { timer.stop(); }
    bool isActive() const { return timer.isActive(); }
    int position() const { return left; }
    void setPosition(int x);
    // One tick (the timer calls it).
    void tick();

private:
    QPointer<QLabel> label;
    QTimer timer;
    int step;
    int bound;
    int resetTo;
    int left;
};

} // namespace ui
