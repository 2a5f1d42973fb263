#pragma once
// The common-table month book (table_com1): what a row owes, the payments, the month a picked
// date shows, and what deleting a row does.
//
// What a row owes for its month is one rule, chargeOf, and every writer of Montant_G and Reste
// (the save of a day, the month-book window's opening, a payment) goes through it:
//  - a flat-rate subscriber's row (Check): its price × 30, whatever its days (the save of a day
//    removes the row when it takes out the last day that had the person at the flat rate);
//  - any other row, a member's or a guest class's: for each ticked day, what that saved day
//    posted to it (a member his price of the day, a guest class the day's head count × tariff);
//    a ticked day whose posting was not kept counts the row's price (for a guest class, times
//    the head count stored for the day; one guest when that day is no longer on file).
// Nothing a day posts counts below zero, so no charge is below zero. Reste = owed − paid (Vers).
//
// Month-book rows belong to a month by the year and month of their Date. A member has one row
// by the meal and one at the flat rate per month, matched by Num (the employee's N°); a guest
// class one row, matched by its caption.
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock::canteen {

// A row of the month book.
struct MonthBookRow
{
    qint64 key = 0; // rowid; 0 for a row to insert
    QDate date;     // the person's first posted day of the month
    QString name;   // Nom_Prénom
    qint64 num = 0;
    QString fonction;
    text::Currency montant; // the day price of the first posting
    bool check = false;     // flat-rate subscriber
    std::array<bool, 31> days{};
    qint64 mois = 0;
    text::Currency montantG; // owed for the month
    text::Currency vers;     // paid
    text::Currency reste;    // owed − paid
    bool changed = false;
};

// What one save posted into the month book for one row of the day's list (table_com_jour).
struct Posting
{
    QDate day;      // the day saved
    qint64 num = 0; // the employee's N°; 0 for a guest class
    QString name;   // Nom_prénom
    QString fonction;
    text::Currency montant; // the row's price
    text::Currency added;   // what the day charges the month-book row
    bool check = false;     // a flat-rate subscriber's row
    // The meals taken; on a flat-rate row, the meal its class counts it in: dinner for an
    // internal subscriber, lunch for an external one.
    bool breakfast = false, lunch = false, dinner = false;
    bool ticked = false; // the day column it ticked
    // The class a member by the meal was counted in (5, 6 or 7); 0 on the other rows and on the
    // postings of a version that kept none.
    int mealClass = 0;
};

// Whether a posting went to that month-book row: same month, same person and kind of row.
bool postedTo(const Posting& posting, const MonthBookRow& row);

// The saved days as the rule reads them: every posting kept, and the head counts of the three
// guest classes stored by day (Efective).
class SavedDays
{
public:
    SavedDays() = default;
    SavedDays(std::vector<Posting> postings, std::map<QDate, std::array<qint64, 3>> guests);

    // The postings of the month of `day`.
    const std::vector<Posting>& ofMonth(const QDate& day) const;
    // The postings of that day, in the order they were posted.
    std::vector<Posting> ofDay(const QDate& day) const;
    // The day's postings replaced by `postings`.
    void replaceDay(const QDate& day, const std::vector<Posting>& postings);
    // The head count of guest class k (8 to 10) stored for the day; none when the day is not on
    // file.
    std::optional<qint64> guestsOn(const QDate& day, int k) const;

private:
    std::map<int, std::vector<Posting>> byMonth; // year × 12 + month
    std::map<QDate, std::array<qint64, 3>> guests;
};

std::vector<Posting> readPostings(db::Connection& connection);
SavedDays readSavedDays(db::Connection& connection);
std::vector<MonthBookRow> readMonthBook(db::Connection& connection);

struct MonthBookCharge
{
    text::Currency montantG; // owed for the month
    text::Currency reste;    // owed − paid
    bool operator==(const MonthBookCharge&) const = default;
};

// The meals a row is charged for at one price, and what they come to (price × meals, exactly).
struct MealsAtPrice
{
    text::Currency price;
    qint64 meals = 0;
    text::Currency amount;
};

// The rule, by price, in the order the prices come in the month: a flat-rate row 30 days at its
// price; any other row, for each ticked day, what that saved day posted to it (a member one meal
// at his price of the day, a guest class the day's head count at the day's tariff), a ticked day
// without its posting at the row's price (a guest class its head count stored for the day, one
// guest when the day is gone). A tariff changed within the month makes a line per price.
std::vector<MealsAtPrice> mealsByPrice(const MonthBookRow& row, const SavedDays& saved);

// The rule: what the row owes is the sum of the amounts of mealsByPrice.
MonthBookCharge chargeOf(const MonthBookRow& row, const SavedDays& saved);

// ---- the printed book --------------------------------------------------------------------------

// A row of the printed book's per-meal table: its meals, prices and amounts by price, a line
// each, so that each line's meals × price is its amount (brought to the centime); what it owes
// is the sum of those printed amounts, what is left that less the payment as printed.
struct PrintedBookRow
{
    QString meals, prices, amounts; // one line per price
    text::Currency owed, paid, rest;
};

// The book as the report prints it, row by row, with the totals of the rows printed so far.
class PrintedMonthBook
{
public:
    // Reads the book and the saved days.
    explicit PrintedMonthBook(db::Connection& connection);
    // The printed figures of the row of that key (nothing for a key not on file), added to the
    // totals.
    PrintedBookRow print(qint64 key);
    text::Currency owed, paid, rest;

private:
    SavedDays saved;
    std::map<qint64, MonthBookRow> rows;
};

// Rewrites Montant_G and Reste of every row of every month that the rule charges otherwise, in
// one transaction.
void recomputeMonthBook(db::Connection& connection);

// ---- payments --------------------------------------------------------------------------------

// The largest payment the book takes: what the printed column and the month's totals hold.
text::Currency largestPayment();
// "لا يقبل المبلغ المحصل أقل من الصفر : %1"
QString paymentBelowZeroMessage(const QString& typed);
// "المبلغ المحصل %1 يتجاوز أكبر مبلغ يقبله الدفتر : %2"
QString paymentTooLargeMessage(const QString& typed);
// A changed payment must be 0 or more (0: no payment, a mistaken one taken back) and at most
// largestPayment(); throws text::Error.
void checkPayment(text::Currency paid);

// The rule that runs before each post of a month-book row: an emptied payment is 0; a changed
// payment is checked against the payment as stored (when refused, the row's payment goes back
// to it and text::Error is thrown), then Reste := Montant_G − Vers.
void monthBookBeforePost(db::TableObject& table);

// ---- the window's month and search -----------------------------------------------------------

// The filter of the month of `picked`: the rows dated after the last day of the month before and
// before the first day of the month after (dates as typed values).
QString monthFilter(const QDate& picked);
// The name search: Nom_Prénom starting with the typed text, typed wildcards and quotes literal.
QString nameSearchFilter(const QString& typed);

// ---- deleting a row --------------------------------------------------------------------------

// What deleting a month-book row does.
enum class MonthBookDeletion {
    RowOnly,               // the row goes with its postings; nothing else changes
    EndSubscriptionAndRow, // the employee leaves the flat rate and the common table, then the row goes
};

// `rowDate` the row's Date, `picked` the window's month; `employeeFound` whether an employee has
// the row's Num. Another month means another year or another month number.
MonthBookDeletion deletionOf(bool flatRate, const QDate& rowDate, const QDate& picked, bool employeeFound);

// How many saved days posted to the row of that key (0 when there is no such row).
int savedDaysOf(db::Connection& connection, qint64 rowKey);
// "لا يمكن حذف هذا المشترك : سجل له تحصيل بمبلغ %1 ، أرجع التحصيل إلى 0 قبل حذفه"
QString paidRowNotice(text::Currency paid);
// Why the row of that key may not be deleted: paidRowNotice while a payment stands on it; empty
// when it may.
QString deletionRefused(db::Connection& connection, qint64 rowKey);
// "أتريد حذف هذا المشترك ؟ تحذف معه الأيام المحفوظة له في هذا الشهر (%1)"
QString deleteWithDaysQuestion(int days);

// Deletes the row with that key and what the saved days posted to it, and, for
// EndSubscriptionAndRow, clears forfitaire_ext, forfitaire_int and check1 of the employee whose
// N° is `num`; one transaction. A row deletionRefused refuses is not deleted (text::Error with
// its reason) and nothing is written.
void deleteMonthBookRow(db::Connection& connection, qint64 rowKey, qint64 num, MonthBookDeletion what);

} // namespace stock::canteen
