#pragma once
// Key rules of single controls.
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// The message of digits-only fields.
QString digitsOnlyMessage();

// Digits-only field: Backspace, Delete and "0"-"9" pass (plus the characters of
// `alsoAllowed`, e.g. ",." or "-/\\"); any other character key shows the notice
// "عليك ادخال الارقام فقط" and inserts nothing. Keys that type no character (arrows,
// Tab, Enter, shortcuts) pass untouched.
void digitsOnly(QWidget* field, const QString& alsoAllowed = {});

// A field that takes at most `length` characters says so where it is typed: a character key
// or a paste that the limit would cut shows `notice` as a tip at the field, instead of being
// cut without a word. What fits is typed as usual; the limit itself stays.
void lengthLimit(QLineEdit* field, int length, const QString& notice);

} // namespace ui
