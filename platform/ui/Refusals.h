#pragma once
// Refusals a handler meets past reading a box (ui::readBox): the figure judged by the rules of
// what may be stored as it is written, or refused by the handler with a warning. As with
// readBox, the refused text waits in its box, selected, with the focus, the window in its mode.
#include "platform/text/Error.h"
#include "platform/ui/Guarded.h"

#include <QLineEdit>
#include <QString>

#include <utility>

namespace ui {

namespace detail {
// The box (an edit or a memo) whose text the error being handled refuses.
void refusedIn(QWidget* box);
// The focus is moving (a box's exit or entry steps run).
bool focusIsMoving();
// The whole text of a refused box selected: an edit's, a memo's, an editable list's.
void selectBoxText(QWidget* box);
}

// Runs a step that judges what was read from a box as it is written: a refusal of the program's
// rules it throws (a text::Error of kind General or Conversion) is the box's, as readBox's; a
// failure of the database, a file or the network is not.
template <class F>
auto judgedFrom(const QLineEdit* box, F&& step) -> decltype(std::forward<F>(step)())
{
    try {
        return std::forward<F>(step)();
    } catch (const text::Error& e) {
        if (e.kind() == text::Error::Kind::General || e.kind() == text::Error::Kind::Conversion)
            detail::refusedIn(static_cast<QWidget*>(const_cast<QLineEdit*>(box)));
        throw;
    }
}

// A refusal a handler tells with a warning (showWarning) about what a box holds, the amount of
// an operation the cash rule refuses, say: the box takes the focus with its text selected before
// the warning opens, so the text waits there and the keys typed once it is answered replace it.
// While the focus moves (an exit step), the box is only selected and the focus goes on. The box
// is an edit, a memo or a list (an editable list's text selected; a pick-only list focused).
void refuseWithWarning(QWidget* box, const QString& warning);
// The same refusal told in a notice (showMessage), where the window tells it so.
void refuseWithMessage(QWidget* box, const QString& notice);

} // namespace ui
