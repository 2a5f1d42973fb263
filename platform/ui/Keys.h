#pragma once
// Key rules of single controls. A rule on what a box takes holds for every road into it: typed
// keys, Ctrl+V or Shift+Insert, the context menu's paste, text dropped on it, the middle button's
// paste; what a key would be refused is refused pasted too, with the same message.
#include <QString>

class QLineEdit;
class QWidget;

namespace db {
struct FieldDef;
}

namespace ui {

// The message of digits-only fields.
QString digitsOnlyMessage();
// The message of a count box refusing a number its field cannot hold.
QString countTooLargeMessage(qint64 largest);

// Digits-only field: Backspace, Delete and "0"-"9" pass (plus the characters of
// `alsoAllowed`, e.g. ",." or "-/\\"); any other character key shows the notice
// "عليك ادخال الارقام فقط" and inserts nothing. Keys that type no character (arrows,
// Tab, Enter, shortcuts) pass untouched. A pasted or dropped text holding any other character
// is refused whole with the same notice.
void digitsOnly(QWidget* field, const QString& alsoAllowed = {});

// A box that holds an amount of money, read by moneyOf (Controls.h): the digits, the point, the
// comma of the printed groups ("1,500.00") and a sign pass, as digitsOnly lets digits through;
// a letter (the "e" of "1e3") or another digit is refused where it is typed, pasted or dropped,
// with the digits-only notice. Such a box carries the property moneyBoxProperty().
void moneyBox(QLineEdit* box);
const char* moneyBoxProperty();

// A box for a count kept in a whole-number field: digits only, as digitsOnly, and a number
// larger than the field's type holds (32767 for a 16-bit field) is refused where it is typed,
// pasted or dropped, with countTooLargeMessage, so that it never reaches the save.
void countBox(QLineEdit* box, const db::FieldDef& field);
// The same for a count kept nowhere but read as a whole number: none above `largest`.
void countBox(QLineEdit* box, qint64 largest);

// A field that takes at most `length` characters says so where it is typed: a character key
// or a paste that the limit would cut shows `notice` as a tip at the field, instead of being
// cut without a word. What fits is typed as usual; the limit itself stays.
void lengthLimit(QLineEdit* field, int length, const QString& notice);

// The text a one-line box or cell keeps: each line break (CR, LF or CR LF) and tab becomes a blank.
QString oneLineText(const QString& text);

// A one-line box keeps one line, as it shows it: a line break or tab that comes in by any road
// (a paste by the keys or the context menu, a drop, the middle button, the program) becomes a
// blank as it arrives, before the box's text is read or stored. A box with a key rule of its own
// (digitsOnly, moneyBox, countBox) refuses such a text instead. Given by the box rules to every
// box and editable list of the program (installBoxRules); a grid's cell does the same.
void oneLine(QLineEdit* box);

} // namespace ui
