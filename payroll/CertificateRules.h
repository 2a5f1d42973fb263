#pragma once
// Rules of the work and wage certificate window that need no window: the checks of what a
// print reads, the hand corrections of the month lines and the dates of the attestations.
// The window calls these; the tests call them directly.
#include "payroll/PayrollInputs.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class TableObject;
}

namespace payroll::certificates {

// The month lists of the period (the seventh and eighth names end with a blank).
QStringList monthNames();
// The absence reasons of the certificate.
QStringList absenceReasons();

// What the window's fields hold when a print starts.
struct PrintForm
{
    QString year;              // Edit2
    int monthFrom = -1;        // ComboBox6's chosen item
    int monthTo = -1;          // ComboBox2's chosen item
    QString day;               // ComboBox1's text
    bool dayChosen = false;    // ComboBox1 has a chosen item
    bool reasonChosen = false; // ComboBox3 has a chosen item
    QString startDate;         // Edit6: first day of the non-interruption period
};

struct PrintInputs
{
    CertificateNumbers numbers;
    QDate startDate; // valid when a reason is chosen
};

// Checks every field the print and the payroll engine read: the year (100 to 2500), the day
// of the last month when one is chosen (1 to 31) and, with an absence reason, the start date
// ("dd-mm-yyyy"). Throws text::ConversionError carrying the message to show.
PrintInputs checkPrintInputs(const PrintForm& form);
QString badStartDateMessage(const QString& typed);

// Amounts written into Total and R_ss: four decimals, halves to even.
double roundAmount(double x);
// The worker's share: Total × 9 / 100, rounded as above.
double contribution(double total);

// The worked days of a Jours text: its digits "0" to "9" in order, read as one number. Empty
// when there is no digit or they read 0 (the count cannot scale an amount).
std::optional<int> dayCount(const QString& jours);
QString unreadableDaysMessage();

// " يوم " followed by the count on at least two digits.
QString daysText(int days);

struct DayCorrection
{
    QString jours;
    double total = 0;
    double rSs = 0;
};
// A month line's new day count: Total × 30 ÷ old × new ÷ 30 with its contribution; nothing
// for a count outside 0 to 30.
std::optional<DayCorrection> correctDays(double total, int oldDays, int newDays);

// Enter on a Total typed in the current row of `ats`: that row and every later row that has a
// month take the Total, its contribution and " يوم 30", and are saved in one transaction;
// the current row is the starting one again afterwards.
void carryTotal(db::TableObject& ats);

// Dates of the certificate's pages, "dd mmm yyyy" (10 مارس 2025).
QString documentDate(const QDate& d);
// The unpaid period of page 3: the day after the last working day to the day before the
// resumption.
QString unpaidPeriod(const QDate& lastWorkingDay, const QDate& resumption);
// The period without interruption of page 4: the typed start to the last working day.
QString unbrokenServicePeriod(const QDate& start, const QDate& lastWorkingDay);

// The attestations' periods read forwards: the unpaid period ends on or after its first day
// (the resumption at least two days after the last working day), and the period without
// interruption starts on or before the last working day. Empty when both do; otherwise the
// warning that refuses the print, naming the period and what to change.
QString invertedPeriodMessage(const QDate& lastWorkingDay, const QDate& resumption, const QDate& start);

} // namespace payroll::certificates
