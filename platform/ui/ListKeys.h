#pragma once
// Keys typed into a list (a combo box the user picks from, not one he writes into).
class QComboBox;
class QKeyEvent;
class QObject;
class QEvent;

namespace ui {

// The characters typed into a pick-only list spell the beginning of the item picked: "1" then
// "4" pick "14", "1" then "1" pick "11", whatever item the list showed, as long as each key
// follows the one before within a second. The item whose text (blanks around it aside) begins
// with all the characters typed is picked, the first of the list; when none does and the same
// character was typed again, the next item that begins with it ("ج", "ج": جانفي, then جوان).
// The pick is the user's (the list's activated signal). True: the key was the list's.
bool pickTyped(QComboBox* list, const QKeyEvent* key);

// Gives the list the rule above (once; the box rules do so for every combo box). The window's
// key step sees a key before its list does.
void typedKeysPick(QComboBox* list);

// Called by the box rules for every event: a combo box's text box, dropped as the combo box
// becomes a pick-only list while it has the focus, takes no focus away with it.
void keepListFocus(QObject* object, QEvent* event);

} // namespace ui
