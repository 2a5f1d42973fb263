#pragma once
// A date picker's calendar used as a person uses it: opened by a click on the picker's drop-down
// button, a day picked by a click on it.
#include "platform/ui/DatePicker.h"

#include <QCalendarWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

namespace testui {

// A click on the picker's drop-down button.
inline void openCalendar(ui::DatePicker* picker)
{
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, arrow.center());
}

// A click on a day of the open calendar: the one shown selected, or the one `weeks` rows below
// (above, when negative) it. Returns that day.
inline QDate clickDay(QCalendarWidget* calendar, int weeks = 0)
{
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    // Clicked before the drop-down is on the screen, a click would land outside it and close it.
    if (!days || !QTest::qWaitForWindowExposed(calendar->window()))
        return {};
    const QModelIndex selected = days->currentIndex();
    const QRect cell = days->visualRect(days->model()->index(selected.row() + weeks, selected.column()));
    const QDate day = calendar->selectedDate().addDays(7 * weeks);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, cell.center());
    return day;
}

} // namespace testui
