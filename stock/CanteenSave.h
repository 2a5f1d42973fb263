#pragma once
// The save of the canteen day: the day's list goes into the month book table_com1 (one row per
// person and month, a tick per day eaten and the amount owed in Montant_G), the day's Efective
// row takes the head counts, the credit and the consumption value, and the day's list keeps
// only the flat-rate subscribers for the next day.
//
// Month-book rows belong to a month by the year and month of their Date. A member's row is
// found by Num (the employee's N°), a guest class's row by its caption. Each save keeps what it
// posted for every row of the day's list (table_com_jour); saving the day again first takes that
// out of the month book, flat-rate rows included, so nobody is charged twice. A day saved before
// these postings were kept is taken out by its ticks, as then.
#include "stock/CanteenClasses.h"
#include "stock/CanteenCommonTable.h"

#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace stock::canteen {

// The window's figures of the day as the save reads them; readSaveFigures checks every one.
struct SaveTexts
{
    QDate day;
    QString consumption;                                       // Edit64
    QString totalFed;                                          // Edit11
    QString credit;                                            // Edit23
    std::array<QString, kClassCount> breakfast, lunch, dinner; // the thirty counts
    std::array<QString, kClassCount> totals;                   // Edit54 to Edit63
    std::array<QString, 3> guestAmounts;                       // Edit31, Edit32, Edit33
};

struct SaveFigures
{
    QDate day;
    text::Currency consumption;
    qint64 totalFed = 0;
    text::Currency credit;
    qint64 breakfasts = 0, lunches = 0, dinners = 0;
    std::array<ClassCounts, kClassCount> counts{}; // the thirty counts, by class
    std::array<qint64, kClassCount> totals{};
    std::array<double, 3> guestAmounts{};
};

// Throws text::ConversionError when a field does not hold a number; nothing has been written.
// The consumption value alone is read by readConsumption: a day without one is not saved.
double readConsumption(const QString& text);
SaveFigures readSaveFigures(const SaveTexts& texts);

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
    bool changed = false;
};

// An Efective row: the head count of each class by Efective column order.
struct EfectiveRow
{
    qint64 key = 0;
    QDate date;
    std::array<qint64, kClassCount> headCounts{};
};

// What one save posted into the month book for one row of the day's list.
struct Posting
{
    QDate day;      // the day saved
    qint64 num = 0; // the employee's N°; 0 for a guest class
    QString name;   // Nom_prénom
    QString fonction;
    text::Currency montant; // the row's price
    text::Currency added;   // what the month book's Montant_G received
    bool check = false;     // a flat-rate subscriber's row
    bool breakfast = false, lunch = false, dinner = false;
    bool ticked = false; // the day column it ticked
};

struct SavePlan
{
    std::vector<MonthBookRow> monthBook; // every row; those changed or new are written
    std::optional<qint64> efectiveKey;   // the day's row to update; none: insert one
    std::vector<Posting> postings;       // what this save posts: they replace the day's earlier ones
};

// Steps on data only: the day taken out of the month book (what `posted`, the day's earlier
// postings, put in; by the ticks of the day when there are none), then the day's list posted (a
// row priced 0 makes no new month-book row), then where the day's Efective row goes.
SavePlan planSave(const SaveFigures& figures, std::vector<DayRow> dayList,
                  std::vector<MonthBookRow> monthBook, const std::vector<EfectiveRow>& efective,
                  const std::vector<Posting>& posted = {});

std::vector<MonthBookRow> readMonthBook(db::Connection& connection);
std::vector<EfectiveRow> readEfective(db::Connection& connection);
// The postings of the saved day, in the order they were posted.
std::vector<Posting> readPostings(db::Connection& connection, const QDate& day);

// What the next day starts from: the flat-rate subscribers counted in class-3 dinners and
// class-4 lunches.
struct AfterSave
{
    qint64 internal = 0, external = 0;
};

// The whole save in one transaction: flat-rate rows dated the day, the month book, the day's
// Efective row, the day's list reduced to the flat-rate rows and the other members withdrawn.
// A failure leaves every table as it was.
AfterSave saveDay(db::Connection& connection, const SaveFigures& figures);

// The cancel: the day's list emptied and every employee taken off the common table, flat
// rates included, in one transaction.
void cancelCommonTable(db::Connection& connection);

// ---- a day saved before ----------------------------------------------------------------------

// Whether the day has its Efective row: saving it again replaces what was stored.
bool daySaved(db::Connection& connection, const QDate& day);
// "يوم 14-12-2026 محفوظ من قبل. هل تريد تعويضه بما هو معروض الآن ؟", the date kept in its
// own order inside the Arabic text.
QString replaceSavedDayQuestion(const QDate& day);

// A saved day as it opens again: its thirty counts, and the members of the common table who
// were posted by the meal (rows for the day's list with their price, meals and day as saved, so
// that saving the day again charges them as before). A day saved before its postings were kept
// brings back the members whose day the month book holds, priced as it charged them.
struct SavedDay
{
    std::array<ClassCounts, kClassCount> counts{};
    std::vector<DayRow> members;
};
// None when the day has no Efective row. A row saved without its counts by meal (by an earlier
// version) has its class totals spread over the meals so that every figure it stores (the class
// totals, the breakfasts, lunches and dinners) comes out the same.
std::optional<SavedDay> readSavedDay(db::Connection& connection, const QDate& day);
// The spreading of stored totals over the meals: the lunch-only classes at lunch, staff and
// guests at lunch first, then the boarders and internal assistants over what is left of the
// breakfasts, lunches and dinners; class totals are kept whatever the meal totals say.
std::array<ClassCounts, kClassCount> spreadOverMeals(const std::array<qint64, kClassCount>& totals,
                                                     qint64 breakfasts, qint64 lunches, qint64 dinners);
// The saved day's members back on the day's list (those not on it already) and at the common
// table with their meals (check1 and the meal marks of the employee of that N°), in one
// transaction.
void restoreSavedDay(db::Connection& connection, const SavedDay& saved);

} // namespace stock::canteen
