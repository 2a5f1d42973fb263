#include "platform/ui/UpDown.h"

#include "platform/text/Numbers.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up(new QToolButton(this)), down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [button, arrow] : {std::pair{up, Qt::UpArrow}, std::pair{down, Qt::DownArrow}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setAssociate(QLineEdit* field)
{
    if (edit)
        edit->removeEventFilter(this);
    QObject::disconnect(forget);
    edit = field;
    watched = field;
    if (field) {
        field->installEventFilter(this);
        // Events keep coming while the field is destroyed: from then on it is not looked at.
        forget = connect(field, &QObject::destroyed, this, [this] { watched = nullptr; });
    }
}

void UpDown::setRange(int min, int max)
{
    low = min;
    high = qMax(min, max);
    pos = qBound(low, pos, high);
}

void UpDown::setPosition(int position)
{
    pos = qBound(low, position, high);
    if (edit)
        edit->setText(QString::number(pos));
}

void UpDown::step(int delta)
{
    qint64 typed = 0;
    if (edit && text::tryStrToInt(edit->text(), typed))
        pos = int(std::clamp<qint64>(typed, low, high));
    setPosition(pos + delta);
}

bool UpDown::eventFilter(QObject* object, QEvent* event)
{
    // The identity is compared as a plain object: a field being destroyed is no line edit any
    // more, and is never used as one.
    if (event->type() == QEvent::KeyPress && object == watched && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

} // namespace ui
