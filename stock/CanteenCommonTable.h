#pragma once
// The common table of the canteen day: staff who eat with the pupils, by the meal or at a flat
// rate. Each person has six marks in Employé and, while at the table, one row in the day's list
// table_com. A click on a mark changes the marks, the row and the meal counts of the count panel
// together; the start of a day (RebuildDayTable) keeps only the flat-rate subscribers.
//
// The rules are plain functions of the marks, the person's row and the tariffs; they return
// what to write and how the counts move. The write functions store a result in one
// transaction; the window changes its counts only after they succeed.
#include "stock/CanteenClasses.h"

#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock::canteen {

struct Marks
{
    bool check1 = false; // at the common table
    bool breakfast = false, lunch = false, dinner = false;
    bool flatInt = false; // flat-rate subscriber, internal (class-3 dinners)
    bool flatExt = false; // flat-rate subscriber, external (class-4 lunches)
    bool anyMeal() const { return breakfast || lunch || dinner; }
    bool operator==(const Marks&) const = default;
};

enum class MarkColumn { Check1, Breakfast, Lunch, Dinner, FlatInt, FlatExt };
// The mark of an Employé column (check1, Petit_déj, Déjener, Diner, forfitaire_int,
// forfitaire_ext); none for the name and function columns.
std::optional<MarkColumn> markColumnOf(const QString& fieldName);
QString employeeColumn(MarkColumn column);

// One employee as the common table sees it.
struct Member
{
    qint64 key = 0;    // rowid of the Employé row
    qint64 number = 0; // N°, kept in the day row's Num
    QString nom, prenom, fonction;
    int categ = 0;
    Marks marks;
    // The day row's name: Nom + " " + Prénom.
    QString name() const;
};

// The class whose counts and tariff a meal-taker uses: 5 (teachers, category 11 and above),
// 7 (categories 7 to 10) or 6 (categories 1 to 6, and 0 or below).
int mealClassOf(int categ);

// A person's or guest class's row of the day's list.
struct DayRow
{
    qint64 key = 0; // rowid; 0 for a row to insert
    qint64 num = 0; // the employee's N°; 0 on guest rows
    QDate date;
    QString name; // Nom_prénom
    QString fonction;
    text::Currency montant;
    bool check = false; // carries or carried a flat rate
    bool breakfast = false, lunch = false, dinner = false;
    std::array<bool, 31> days{};
    int mois = 0;
    bool day(int d) const { return days[size_t(d - 1)]; }
    void setDay(int d, bool on) { days[size_t(d - 1)] = on; }
};

// A new member row: Num, Date, Mois, Nom_prénom and Fonction of the person, the rest default.
DayRow memberRow(const Member& m, const QDate& day);

// The classes a saved day counted its members by the meal in, by N°.
using DayClasses = std::map<qint64, int>;
// The class a member's meals count in on the day shown: the one the saved day counted him in,
// whatever his category is now; his category's on any other day, or when the day did not count
// him by the meal.
int mealClassOn(const Member& m, const DayClasses& dayClasses);

struct CountChange
{
    int classK;
    Meal meal;
    int delta;
};

struct ClickResult
{
    enum class RowOp { None, Insert, Update, Delete };
    Marks marks; // the employee's marks after the click
    bool marksChanged = false;
    RowOp rowOp = RowOp::None;
    DayRow row; // the row to insert or update
    std::vector<CountChange> counts;
};

// The tariff of class k as its field holds it, every decimal kept; throws text::ConversionError
// for a non-number.
using TariffOf = std::function<text::Currency(int k)>;

// A click on a mark of the grid, with the person's marks and row (none when they have no row)
// before it. Withdrawing a person (check1) also works without a row; any other click on a
// person without a row changes nothing. Clearing marks lowers their counts. Meals count and are
// priced in the person's class on the day (mealClassOn with `dayClasses`).
ClickResult clickMark(const Member& e, MarkColumn column, const std::optional<DayRow>& row, const QDate& day,
                      const TariffOf& tariff, const DayClasses& dayClasses = {});

// The start of a day: the flat-rate subscribers' rows, the members withdrawn, and the counts
// of flat-rate subscribers (class-3 dinners, class-4 lunches).
struct DayStart
{
    std::vector<DayRow> rows;
    std::vector<qint64> withdrawn; // Employé rowids whose check1 and meals go
    qint64 internal = 0, external = 0;
};
DayStart rebuildDayTable(const std::vector<Member>& everyone, const QDate& day, const TariffOf& tariff);

// ---- reading and writing -------------------------------------------------------------------

// Every employee, whatever a table object shows, in stored order.
std::vector<Member> readMembers(db::Connection& connection);
// The current row of the Employé object.
Member currentMember(const db::TableObject& employe);
// The person's member row: the first row of the day's list with their N° that is not a guest row.
std::optional<DayRow> findMemberRow(db::Connection& connection, qint64 number);
// The guest class's row: the first row named with its caption.
std::optional<DayRow> findGuestRow(db::Connection& connection, int k);
// Every row of the day's list, in stored order.
std::vector<DayRow> readDayList(db::Connection& connection);

// Insert defaults of table_com (empty texts, 0, false) for the columns a row leaves unset.
void insertDayRow(db::Connection& connection, const DayRow& row);
// Writes Check, Montant, the three meals and the 31 day columns of a stored row.
void updateDayRow(db::Connection& connection, const DayRow& row);
void deleteDayRow(db::Connection& connection, qint64 key);

// Stores a click in one transaction: the day row and the employee's marks (on the current row
// of `employe`, which is the clicked person).
void writeClick(db::Connection& connection, db::TableObject& employe, const ClickResult& result);
// Empties the day's list, inserts the flat-rate rows and withdraws the others, in one
// transaction.
void writeDayStart(db::Connection& connection, const DayStart& start);
// Clears the marks (check1, the meals, or everything) of the given employees.
void clearMarks(db::Connection& connection, const std::vector<qint64>& employeeKeys, bool flatRatesToo);

// Keeps the guest row of class k after its total changed (made, updated or removed), in one
// transaction.
void keepGuestRow(db::Connection& connection, int k, const GuestRow& change, text::Currency tariff,
                  const QDate& day);

} // namespace stock::canteen
