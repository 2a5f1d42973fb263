#pragma once
// The save of the canteen day: the day's list goes into the month book table_com1 (one row per
// person and month, a tick per day eaten and the amount owed in Montant_G), the day's Efective
// row takes the head counts, the credit and the consumption value, and the day's list keeps
// only the flat-rate subscribers for the next day.
//
// Each save keeps what it posted for every row of the day's list (table_com_jour); saving the
// day again first takes out the ticks that posted, then posts the day's list, and every row of
// the month is charged by the month book's rule (MonthBook.h) with the day's new postings, so
// nobody is charged twice and the month-book window's opening finds the same figures. A day
// saved before these postings were kept is taken out by its ticks.
#include "stock/CanteenClasses.h"
#include "stock/CanteenCommonTable.h"
#include "stock/MonthBook.h"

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
    std::array<QString, 2> flatTariffs;                        // Edit15, Edit16: the next day's flat rates
    std::array<QString, kClassCount> tariffs;                  // Edit13 to Edit22: the day's ten tariffs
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
    std::array<text::Currency, 2> flatTariffs{}; // classes 3 and 4
    std::array<text::Currency, kClassCount> tariffs{}; // what the day is priced at, kept with it
    // The employees (N°) the day shown keeps as saved (SavedDay::heldAsSaved): their postings
    // keep their kind of flat rate whatever the staff file says now.
    std::vector<qint64> heldAsSaved;
    // The classes the day shown counted its members by the meal in (SavedDay::mealClasses): their
    // postings keep them; the others' are those of their category.
    DayClasses mealClasses;
};

// Throws text::ConversionError when a field does not hold a number; nothing has been written.
SaveFigures readSaveFigures(const SaveTexts& texts);

// An Efective row: the head count of each class by Efective column order.
struct EfectiveRow
{
    qint64 key = 0;
    QDate date;
    std::array<qint64, kClassCount> headCounts{};
};

struct SavePlan
{
    std::vector<MonthBookRow> monthBook; // every row; those changed or new are written
    std::optional<qint64> efectiveKey;   // the day's row to update; none: insert one
    std::vector<Posting> postings;       // what this save posts: they replace the day's earlier ones
    std::vector<qint64> deletedRows;     // flat-rate rows no saved day has at the flat rate any more
};

// Steps on data only: the day taken out of the month book (the rows its earlier postings, in
// `saved`, ticked; by the ticks of the day when it kept none), the day's list posted (a row
// priced 0 or less makes no new month-book row), every row of the month charged by the rule
// with the day's new postings, and where the day's Efective row goes. A flat-rate row whose
// last saved day at the flat rate is taken out goes, unless a payment stands on it.
SavePlan planSave(const SaveFigures& figures, std::vector<DayRow> dayList,
                  std::vector<MonthBookRow> monthBook, const std::vector<EfectiveRow>& efective,
                  SavedDays saved = {});

std::vector<EfectiveRow> readEfective(db::Connection& connection);

// The whole save in one transaction: the day's postings and month book, the day's Efective
// row, then the next day's start: the day's list holds the flat-rate subscribers of the staff
// file (at the flat tariffs of the figures) and the other members are withdrawn. Each flat-rate
// posting keeps the kind of flat rate (internal, external) the person had that day: a person the
// day keeps as saved (figures.heldAsSaved) the one the day's earlier save posted, whatever the
// staff file says now. Each posting of a member by the meal keeps the class the day counted him
// in (figures.mealClasses, else his category's). A failure leaves every table as it was.
void saveDay(db::Connection& connection, const SaveFigures& figures);

// The cancel: the day's list emptied and every employee taken off the common table, flat
// rates included, in one transaction.
void cancelCommonTable(db::Connection& connection);

// ---- a day saved before ----------------------------------------------------------------------

// Whether the day has its Efective row: saving it again replaces what was stored.
bool daySaved(db::Connection& connection, const QDate& day);
// "يوم 14-12-2026 محفوظ من قبل. هل تريد تعويضه بما هو معروض الآن ؟", the date kept in its
// own order inside the Arabic text.
QString replaceSavedDayQuestion(const QDate& day);

// A saved day as it opens again: its thirty counts, the tariffs it was saved at, and its list as
// saved, the flat-rate
// subscribers included (rows with their price, meals and day as posted, so that saving the day
// again charges everyone as before), whatever changed since in the staff file; a day without
// postings was saved with nobody at the common table. A day saved before its postings were
// kept (no postings, and the month book ticks it) brings back the members whose day the month
// book holds, priced as it charged them, beside today's flat-rate subscribers.
struct SavedDay
{
    std::array<ClassCounts, kClassCount> counts{};
    // The tariffs the day was saved at; for a day saved without them (by an earlier version) and
    // not yet priced by the start, the prices worked out from what it stored (CanteenDayPrices.h).
    std::array<std::optional<text::Currency>, kClassCount> tariffs{};
    std::vector<DayRow> members;
    bool asPosted = false; // the list is the day's postings, flat-rate rows included
    // The employees (N°) whose place at the table differs since: by the meal then and at a flat
    // rate now, or at a flat rate then and not now or at the other one. They stay on the day as
    // saved; their marks are not theirs of that day, so the window takes no click on them.
    std::vector<qint64> heldAsSaved;
    // The class each member by the meal was counted in (savedMealClass): on the day shown his
    // meals count and are priced there, whatever his category is now.
    DayClasses mealClasses;
};
// None when the day has no Efective row. A row saved without its counts by meal (by an earlier
// version) has its class totals spread over the meals so that every figure it stores (the class
// totals, the breakfasts, lunches and dinners) comes out the same.
std::optional<SavedDay> readSavedDay(db::Connection& connection, const QDate& day);
// The class a member by the meal was counted in on a saved day: the one his posting keeps
// (`kept`, 5 to 7); for a posting that keeps none (an earlier version's, or a month-book row of a
// day saved before postings were kept) the member class whose tariff of the day is his price,
// `present` (his category's now, 0 when he is no longer on file) first; `present` when none is.
int savedMealClass(int kept, text::Currency price, const std::array<std::optional<text::Currency>, kClassCount>& tariffs,
                   int present);
// The spreading of stored totals over the meals: the lunch-only classes at lunch, staff and
// guests at lunch first, then the boarders and internal assistants over what is left of the
// breakfasts, lunches and dinners; class totals are kept whatever the meal totals say.
std::array<ClassCounts, kClassCount> spreadOverMeals(const std::array<qint64, kClassCount>& totals,
                                                     qint64 breakfasts, qint64 lunches, qint64 dinners);
// The saved day's list back: for a day kept as posted, the day's list (guest rows aside)
// replaced by its members; otherwise those not on it already are added. The members by the
// meal who are not held are back at the common table with their meals (check1 and the meal
// marks of the employee of that N°). One transaction.
void restoreSavedDay(db::Connection& connection, const SavedDay& saved);

// "تغيرت وضعية %1 في الطاولة المشتركة منذ حفظ هذا اليوم : يبقى فيه كما حفظ"
QString heldAsSavedNotice(const QString& name);
// "لا يمكن حفظ هذا اليوم : لا يوجد له استهلاك (لا توجد وصولات خروج بتاريخه)"
QString noConsumptionNotice();

} // namespace stock::canteen
