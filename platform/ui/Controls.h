#pragma once
// Handlers of single controls with the program's rules for changes made by code:
//  - check box: its click handler runs on every state change, by the user or by code;
//  - radio button: its click handler runs when it becomes checked (user or code); unchecking
//    from code runs nothing, and every button of a group may be left unchecked;
//  - edit: its change handler runs, also for code, only when the text differs;
//  - combo box: a user's pick runs its handler (even the same item again), typing too;
//    setting its text or item from code runs nothing.
// Enter/Exit handlers run only for focus moves inside the window (not when a box opens or
// the window loses activation), and treat a control with its own parts as one: the focus
// moving into a grid's cell editor is no exit from the grid, and coming back from it no entry.
#include "platform/text/Currency.h"
#include "platform/ui/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <memory>

namespace db {
class Field;
}

namespace ui {

template <class F> void onCheckBoxClick(QCheckBox* box, const QObject* context, F f)
{
    on(box, &QCheckBox::toggled, context, [f = std::move(f)]() mutable { f(); });
}

template <class F> void onRadioClick(QRadioButton* button, const QObject* context, F f)
{
    on(button, &QRadioButton::toggled, context, [f = std::move(f)](bool checked) mutable {
        if (checked)
            f();
    });
}

// Unchecks a radio button from code (its group may stay with none checked).
void uncheckRadio(QRadioButton* button);

template <class F> void onEditChange(QLineEdit* edit, const QObject* context, F f)
{
    on(edit, &QLineEdit::textChanged, context, [f = std::move(f)]() mutable { f(); });
}

namespace detail {
// Runs f when the user edits the text of the combo's line edit, also of one it gets later
// from pickOnlyWhileTyping.
void onComboTyping(QComboBox* combo, const QObject* context, std::function<void()> f);
} // namespace detail

template <class F> void onComboChange(QComboBox* combo, const QObject* context, F f)
{
    auto shared = std::make_shared<F>(std::move(f));
    on(combo, qOverload<int>(&QComboBox::activated), context, [shared] { (*shared)(); });
    detail::onComboTyping(combo, context, [shared] { (*shared)(); });
}

// An editable combo box that completes what the user types: a typed beginning becomes the first
// item that begins with it (case ignored), the completed tail selected, so that typing on replaces
// it; the change handler (onComboChange) sees the completed text. Deleting (Backspace, Delete)
// and typing inside the text complete nothing.
void autoComplete(QComboBox* combo);

// Code changes of a combo box: no handler runs.
void setComboText(QComboBox* combo, const QString& text);
void setComboIndex(QComboBox* combo, int index);

// List style that follows the keyboard: a key typed in the editable drop-down `combo` turns it
// into a pick-only list, so the key picks an item by its first letters (the user's pick runs
// the combo's change handler) instead of writing free text; leaving the list makes it an
// editable drop-down again, showing the picked item, and then runs `left`, which may set the
// text it shows (a placeholder when nothing is picked). Leaving a list no key turned
// pick-only runs nothing.
void pickOnlyWhileTyping(QComboBox* combo, const QObject* context, std::function<void()> left = {});

// The rules every box of the program follows, installed once by Application::setup():
//  - a box given the focus by the program (a search button, a refused entry) shows its text
//    selected, so that what is typed replaces it, as Tab does; so does a box that opens
//    pre-filled (its text put there by the program, not typed) when its window's activation
//    gives it the focus; a click puts the caret where it points;
//  - a box the user cannot change (a read-only edit or memo) shows the read-only colour
//    (kReadOnlyBox) and the arrow pointer, and no caret.
void installBoxRules();
// Money boxes: an amount is dinars and centimes. The amount a money box holds, read as every
// amount the user types is read (text::strToMoney): as typed or as printed ("1500.5",
// "1,500.00"); any other text ("1e3", "1,5", letters) throws its text::ConversionError, and an
// amount with more than two decimals ("0.005000") is refused with text::Error
// (text::moneyDecimalsMessage), so that it is never stored. Refused, the box keeps its text,
// selected, with the focus (readBox).
text::Currency moneyOf(const QLineEdit* box);
text::Currency moneyOf(const QString& typed);
// A field that holds money (db::Field::holdsMoney). A data-aware box or a grid cell bound to one
// reads what is typed as moneyOf does (db::Field::setEditText).
bool holdsMoney(const db::Field& field);

// Gives a box the focus with its text selected, also when it has the focus already (a search
// button that takes no focus, pressed again after a search).
void focusSelected(QLineEdit* box);

void onEnter(QWidget* widget, const QObject* context, std::function<void()> f);
void onExit(QWidget* widget, const QObject* context, std::function<void()> f);

} // namespace ui
