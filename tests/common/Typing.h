#pragma once
// Typing into a window's control as the user does.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testui {

// One character at a time (Arabic included), each a key press and a key release.
inline void type(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

} // namespace testui
