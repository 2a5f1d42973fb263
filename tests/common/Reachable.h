#pragma once
// Makes a control that its window enables or shows only in one of its modes reachable, as that
// mode would; puts everything back when it ends.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace testui {

class Reachable
{
public:
    explicit Reachable(QWidget* control)
    {
        for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
            if (!w->isEnabled() && w->testAttribute(Qt::WA_ForceDisabled)) {
                w->setEnabled(true);
                enabled << w;
            }
            if (w->isHidden()) {
                w->show();
                shown << w;
            }
        }
    }
    ~Reachable()
    {
        for (QWidget* w : enabled)
            if (w)
                w->setEnabled(false);
        for (QWidget* w : shown)
            if (w)
                w->hide();
    }
    Reachable(const Reachable&) = delete;
    Reachable& operator=(const Reachable&) = delete;

private:
    QList<QPointer<QWidget>> enabled, shown;
};

} // namespace testui
