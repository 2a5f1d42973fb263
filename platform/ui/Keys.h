#pragma once
// Key rules of single controls.
#include <QString>

class QWidget;

namespace ui {

// The message of digits-only fields.
QString digitsOnlyMessage();

// Digits-only field: Backspace, Delete and "0"-"9" pass (plus the characters of
// `alsoAllowed`, e.g. ",." or "-/\\"); any other character key shows the notice
// "عليك ادخال الارقام فقط" and inserts nothing. Keys that type no character (arrows,
// Tab, Enter, shortcuts) pass untouched.
void digitsOnly(QWidget* field, const QString& alsoAllowed = {});

} // namespace ui
