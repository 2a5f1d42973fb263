#pragma once
// Typing into a window's control as the user does.
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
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

// The keys a keyboard sends on a real display, unlike type(): each goes to the control that
// has the focus at that moment, and the keys that type nothing come too: the layout switch
// (Alt, then Shift) before Arabic text, and Shift pressed on its own before the characters
// typed with it (capitals, the digits of an AZERTY keyboard), released after them.
class Keyboard
{
public:
    // Alt+Shift: from the Latin layout to the Arabic one, or back.
    void switchLayout()
    {
        send(QTest::Press, Qt::Key_Alt, {}, Qt::AltModifier);
        send(QTest::Press, Qt::Key_Shift, {}, Qt::AltModifier | Qt::ShiftModifier);
        send(QTest::Release, Qt::Key_Shift, {}, Qt::AltModifier);
        send(QTest::Release, Qt::Key_Alt, {}, Qt::NoModifier);
    }
    void type(const QString& text, bool withShift = false)
    {
        const Qt::KeyboardModifiers held = withShift ? Qt::ShiftModifier : Qt::NoModifier;
        if (withShift)
            send(QTest::Press, Qt::Key_Shift, {}, Qt::ShiftModifier);
        for (const QChar ch : text) {
            const auto key = Qt::Key(ch.toUpper().unicode());
            send(QTest::Press, key, QString(ch), held);
            send(QTest::Release, key, QString(ch), held);
        }
        if (withShift)
            send(QTest::Release, Qt::Key_Shift, {}, Qt::NoModifier);
    }
    // As a typist types: each character delivered to the control that has the focus then, and
    // the event loop run between two characters, as it runs between the keys of a person (what
    // a handler left for later, a control deleted later, happens before the next key).
    void typeAtPace(const QString& text, bool withShift = false)
    {
        for (const QChar ch : text) {
            type(QString(ch), withShift);
            QEventLoop between;
            QTimer::singleShot(0, &between, &QEventLoop::quit);
            between.exec();
        }
    }
    // A key that types nothing pressed alone (Ctrl, AltGr, Caps Lock), with what it holds.
    void alone(Qt::Key key, Qt::KeyboardModifiers held)
    {
        send(QTest::Press, key, {}, held);
        send(QTest::Release, key, {}, Qt::NoModifier);
    }
    void press(Qt::Key key)
    {
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
        send(QTest::Press, key, text, Qt::NoModifier);
        send(QTest::Release, key, text, Qt::NoModifier);
    }

private:
    static void send(QTest::KeyAction action, Qt::Key key, const QString& text, Qt::KeyboardModifiers held)
    {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, "no control has the focus: the keys would go nowhere");
        QTest::sendKeyEvent(action, focus, key, text, held);
    }
};

} // namespace testui
