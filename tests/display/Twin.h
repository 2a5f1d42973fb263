#pragma once
// Where things are in the program's windows: the program's own windows made a second time, in
// the test program, over a copy of the same school's folder, laid out by their own code and
// never put on the screen. A window of the twin shown at the size the real window has on the
// display places every control where the real one is (the same code, fonts and style on the
// same display), so a control is found by its name and clicked on the screen at its place in
// the real window. A message box is placed the same way: the same kind of box at the real box's
// size puts its buttons where the real box has them.
//
// The twin follows the real program only as far as a test takes it along (a page or mode that
// moves the controls is opened in both); its data stay the school's as loaded.
#include "Screen.h"

#include "platform/ui/Boxes.h"

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {
class Form;
class DBGrid;
}

namespace display {

class Twin
{
public:
    static Twin& instance();

    // The twin's window of that name, shown off the screen as the program opens it.
    ui::Form* form(const QString& name);
    // Closes and shows the twin's window again: its activation runs as the program's did when
    // the real window opened.
    void reopen(const QString& name);
    // The view row of the twin's grid whose row holds `value` in `field` (a field of its table,
    // shown or not); -1 when none.
    int rowWhere(const QString& form, const QString& grid, const QString& field, const QString& value);
    // The text the twin's grid shows in a cell (view row, field of the column).
    QString cellText(const QString& form, const QString& grid, int row, const QString& field);
    // The real window of the program showing the twin's window of that name (by its title).
    static bool sameTitle(const XWindow& real, ui::Form* form);
    template <typename T = QWidget>
    T* widget(const QString& form, const QString& name)
    {
        return qobject_cast<T*>(find(form, name));
    }

    // The place on the screen of the named control of `form` shown as `real`; an empty rectangle
    // when the twin's window has no such control, is not shown, or has another size than the
    // real one (what went wrong in why()).
    QRect place(const XWindow& real, const QString& form, const QString& control);
    // The cell of the grid at a view row and the column of a field.
    QRect cell(const XWindow& real, const QString& form, const QString& grid, int row, const QString& field);
    // The blank area of a grid under its rows when it shows `rows` rows (an empty rectangle when
    // they fill it).
    QRect belowRows(const XWindow& real, const QString& form, const QString& grid, int rows);
    // The button of a message box of that kind shown as `box` (its text: "OK", "&Oui", ...).
    QRect boxButton(const XWindow& box, ui::BoxKind kind, const QString& button);
    // The button captioned so of the document preview shown as `preview`.
    QRect previewButton(const XWindow& preview, const QString& caption);
    // A point on the first line of the text of a message box of that kind shown as `box`.
    QPoint boxTextStart(const XWindow& box, ui::BoxKind kind);
    // The closing question's button ("&Oui", "&Non", "Annuler") in the box shown as `box`.
    QRect questionButton(const XWindow& box, const QString& button);
    // The named control of the twin's window drawn as it stands.
    QImage picture(const QString& form, const QString& control);

    QString why() const { return reason; }

private:
    Twin();
    QWidget* find(const QString& form, const QString& name);
    QString reason;
    QString folder;
};

} // namespace display
