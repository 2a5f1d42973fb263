#pragma once
// Key rules of single controls. A rule on what a box takes holds for every road into it: typed
// keys, Ctrl+V or Shift+Insert, the context menu's paste, text dropped on it, the middle button's
// paste; what a key would be refused is refused pasted too, with the same message.
#include <QString>

class QKeyEvent;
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

// A key that only changes the modifiers or the keyboard's layout (Shift, Ctrl, Alt, AltGr, the
// layout switch, the locks), or types nothing but a direction mark: a real keyboard sends Shift
// before a character typed with it (a capital, a digit of a French AZERTY keyboard) and the
// layout switch between Latin and Arabic typing. It types nothing and moves nothing: what is
// being typed goes on through it.
bool modifierOnly(const QKeyEvent* key);

// The text a one-line box or cell keeps: each line break (CR, LF or CR LF) and tab becomes a blank.
QString oneLineText(const QString& text);

// What comes into a box, by typing, a paste or the program, before the box takes it: never a
// direction mark (text::withoutDirectionMarks), which is nobody's typing. What a paste brings (by
// the keys, the context menu, the middle button or a drop, as the box rules see it) comes
// without the line ends and tabs around it (the line end of a copied cell or line), and, pasted
// as the box's whole text, without the blanks around it either: a pasted number, figure or date
// is the number, figure or date alone. A one-line box (`Text`) then turns
// the breaks left inside into blanks; a box with a key rule (`Figure`) leaves them for its rule
// to refuse. `text` is the box's whole text as it is about to become.
enum class Arrival { Text, Figure };
// Every box given a key rule or the one-line rule, and every grid's cell editor, knows its pastes
// so (the program's pastes are watched from the first such box on).
QString arrivingText(const QLineEdit* box, const QString& text, Arrival kind);

namespace detail {
// Watches the program's pastes into line edits from now on (once).
void watchPastes();
} // namespace detail

// A one-line box keeps one line, as it shows it: a line break or tab that comes in by any road
// (a paste by the keys or the context menu, a drop, the middle button, the program) becomes a
// blank as it arrives, before the box's text is read or stored. A box with a key rule of its own
// (digitsOnly, moneyBox, countBox) refuses such a text instead. Given by the box rules to every
// box and editable list of the program (installBoxRules); a grid's cell does the same.
void oneLine(QLineEdit* box);

} // namespace ui
