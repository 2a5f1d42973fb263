#pragma once
// Text put into a box by every road a person has besides typing: Ctrl+V, Shift+Insert, the
// context menu's paste, a drop; into a date picker, by the keys and its context menu.
#include "platform/ui/DatePicker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace testui {

inline const QStringList& pasteRoads()
{
    static const QStringList roads = {QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"),
                                      QStringLiteral("context menu"), QStringLiteral("drop")};
    return roads;
}

// The paste of a box's context menu: named so by Qt, or known by its shortcut written after its
// text.
inline QAction* pasteActionOf(const QMenu* menu)
{
    const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QStringLiteral("edit-paste") || a->text().endsWith(u'\t' + shortcut))
            paste = a;
    return paste;
}

// Puts `text` into the box by that road; a drop lands at the end of the box's text.
inline bool pasteInto(QLineEdit* box, const QString& text, const QString& road)
{
    if (road == QStringLiteral("drop")) {
        QMimeData mime;
        mime.setText(text);
        QPoint at(box->width() - 2, box->height() / 2);
        for (int x = 1; x < box->width(); ++x)
            if (box->cursorPositionAt(QPoint(x, at.y())) == box->text().size()) {
                at.setX(x);
                break;
            }
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        QCoreApplication::processEvents(); // what the box does once the text is in
        return true;
    }
    QApplication::clipboard()->setText(text);
    if (road == QStringLiteral("Ctrl+V")) {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return true;
    }
    if (road == QStringLiteral("Shift+Insert")) {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        return true;
    }
    const QPoint at = box->rect().center();
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &ask);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction* paste = pasteActionOf(menu);
    // As a click on the item does: the menu goes, then its action runs.
    menu->close();
    if (paste)
        paste->trigger();
    QCoreApplication::processEvents();
    return paste != nullptr;
}

// The roads into a date picker: its field takes no drop.
inline const QStringList& pickerPasteRoads()
{
    static const QStringList roads = {QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"),
                                      QStringLiteral("context menu")};
    return roads;
}

// Pastes `text` into the picker by that road: the keys go to the picker, which has the focus; the
// context menu is asked for on its field and its paste clicked once it shows (the menu of a spin
// box runs a loop of its own). False when no menu or no paste item came.
inline bool pasteIntoPicker(ui::DatePicker* picker, const QString& text, const QString& road)
{
    QApplication::clipboard()->setText(text);
    if (road == QStringLiteral("Ctrl+V") || road == QStringLiteral("Shift+Insert")) {
        if (road == QStringLiteral("Ctrl+V"))
            QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(picker, Qt::Key_Insert, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        return true;
    }
    bool clicked = false;
    QTimer::singleShot(0, picker, [&clicked] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* paste = pasteActionOf(menu);
        // As a click on the item does: the menu goes, then its action runs.
        menu->close();
        if (paste && paste->isEnabled()) {
            clicked = true;
            paste->trigger();
        }
    });
    auto* field = picker->findChild<QLineEdit*>();
    const QPoint at = field->rect().center();
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &ask);
    QCoreApplication::processEvents();
    return clicked;
}

} // namespace testui
