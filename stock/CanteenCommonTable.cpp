/*
 * Turns clicks on an employee's canteen marks into a planned change, then stores that change.
 * clickMark computes a ClickResult from the member's marks, their row in table_com, the day and a
 * tariff lookup, without touching the database: new marks, one row operation and the count deltas.
 * writeClick then applies the row operation and the marks to the Employé table object. The marks
 * and the row are written in one transaction, and the commit comes last. rebuildDayTable and
 * writeDayStart follow the same compute-then-store split for the start of a day, and keepGuestRow
 * keeps the single row of a guest class.
 */
#include "stock/CanteenCommonTable.h"

#include "stock/CanteenRows.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

// The day's list holds member and guest rows; the employee table holds the six marks per person.
const QString kDayList = u"table_com"_s;
const QString kEmployees = u"Employé"_s;

// The 31 day columns of table_com are named by the bare day number, "1" to "31".
QString dayColumn(int d)
{
    return QString::number(d);
}

// Returns a reference so callers can both read and set a column's mark; FlatExt, and any value
// reaching the end of the switch, resolves to flatExt.
bool& markOf(Marks& m, MarkColumn c)
{
    switch (c) {
    case MarkColumn::Check1:
        return m.check1;
    case MarkColumn::Breakfast:
        return m.breakfast;
    case MarkColumn::Lunch:
        return m.lunch;
    case MarkColumn::Dinner:
        return m.dinner;
    case MarkColumn::FlatInt:
        return m.flatInt;
    case MarkColumn::FlatExt:
        break;
    }
    return m.flatExt;
}

// Same pattern for the three meal flags of a day row; anything but Breakfast or Lunch resolves to
// dinner.
bool& rowMeal(DayRow& r, Meal meal)
{
    switch (meal) {
    case Meal::Breakfast:
        return r.breakfast;
    case Meal::Lunch:
        return r.lunch;
    case Meal::Dinner:
        break;
    }
    return r.dinner;
}

// Callers pass only the three meal columns; any other column would map to Dinner.
Meal mealOf(MarkColumn c)
{
    return c == MarkColumn::Breakfast ? Meal::Breakfast : c == MarkColumn::Lunch ? Meal::Lunch : Meal::Dinner;
}

// The counts a person's meal marks hold in their meal class, each lowered by one.
void lowerMeals(const Marks& m, int mealClass, std::vector<CountChange>& out)
{
    // Only set marks produce a change, so a person with no meal adds nothing.
    if (m.breakfast)
        out.push_back({mealClass, Meal::Breakfast, -1});
    if (m.lunch)
        out.push_back({mealClass, Meal::Lunch, -1});
    if (m.dinner)
        out.push_back({mealClass, Meal::Dinner, -1});
}

// Reads the reader's current row; Date is stored as a date-time and only its date is kept, and the
// day columns fill days[0..30] through setDay.
DayRow readDayRow(const db::TableReader& r)
{
    DayRow row;
    row.key = r.key();
    row.num = db::toInteger(r.value(u"Num"_s));
    row.date = db::toDateTime(r.value(u"Date"_s)).date();
    row.name = db::toText(r.value(u"Nom_prénom"_s));
    row.fonction = db::toText(r.value(u"Fonction"_s));
    row.montant = db::toCurrency(r.value(u"Montant"_s));
    row.check = db::toBoolean(r.value(u"Check"_s));
    row.breakfast = db::toBoolean(r.value(u"Petit déj"_s));
    row.lunch = db::toBoolean(r.value(u"Déjener"_s));
    row.dinner = db::toBoolean(r.value(u"Diner"_s));
    for (int d = 1; d <= 31; ++d)
        row.setDay(d, db::toBoolean(r.value(dayColumn(d))));
    row.mois = int(db::toInteger(r.value(u"Mois"_s)));
    return row;
}

// The columns a click or guest change can alter; insertDayRow writes them after the identity
// columns, and updateDayRow writes only these, so Num, Date, name, Fonction and Mois are never
// rewritten by an update.
ColumnValues changingColumns(const DayRow& row)
{
    ColumnValues v{{u"Montant"_s, db::currencyValue(row.montant)},
                   {u"Check"_s, row.check},
                   {u"Petit déj"_s, row.breakfast},
                   {u"Déjener"_s, row.lunch},
                   {u"Diner"_s, row.dinner}};
    for (int d = 1; d <= 31; ++d)
        v.emplace_back(dayColumn(d), row.day(d));
    return v;
}

} // namespace

// Linear match against employeeColumn's names ignoring case, so "DINER" gives Dinner; an unmatched
// field gives nullopt.
std::optional<MarkColumn> markColumnOf(const QString& fieldName)
{
    for (MarkColumn c : {MarkColumn::Check1, MarkColumn::Breakfast, MarkColumn::Lunch, MarkColumn::Dinner,
                         MarkColumn::FlatInt, MarkColumn::FlatExt})
        if (fieldName.compare(employeeColumn(c), Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

// These names must agree with the columns read in readMembers and cleared in clearMarks.
QString employeeColumn(MarkColumn column)
{
    switch (column) {
    case MarkColumn::Check1:
        return u"check1"_s;
    case MarkColumn::Breakfast:
        return u"Petit_déj"_s;
    case MarkColumn::Lunch:
        return u"Déjener"_s;
    case MarkColumn::Dinner:
        return u"Diner"_s;
    case MarkColumn::FlatInt:
        return u"forfitaire_int"_s;
    case MarkColumn::FlatExt:
        break;
    }
    return u"forfitaire_ext"_s;
}

// Always joined with one space, even when one part is empty.
QString Member::name() const
{
    return nom + u' ' + prenom;
}

// Thresholds are tested from the top: categ 12 gives 5, 8 gives 7, 3 or -1 gives 6.
int mealClassOf(int categ)
{
    if (categ >= 11)
        return 5;
    if (categ >= 7)
        return 7;
    return 6;
}

DayRow memberRow(const Member& m, const QDate& day)
{
    DayRow row;
    row.num = m.number;
    row.date = day;
    // Mois comes from the day, so a row for 14 March carries 3.
    row.mois = day.month();
    row.name = m.name();
    row.fonction = m.fonction;
    return row;
}

// A class saved for the member's N° wins over the category: a saved 7 with categ 12 gives 7, while
// no entry gives mealClassOf(12) = 5.
int mealClassOn(const Member& m, const DayClasses& dayClasses)
{
    const auto saved = dayClasses.find(m.number);
    return saved != dayClasses.end() ? saved->second : mealClassOf(m.categ);
}

ClickResult clickMark(const Member& e, MarkColumn column, const std::optional<DayRow>& row, const QDate& day,
                      const TariffOf& tariff, const DayClasses& dayClasses)
{
    // The result starts as the current marks with no row operation, so every early return below
    // means "nothing to write".
    ClickResult r;
    r.marks = e.marks;
    const int d = day.day();
    const int mealClass = mealClassOn(e, dayClasses);

    if (column == MarkColumn::Check1) {
        if (e.marks.check1) {
            // Withdrawal: the person leaves the table with every mark; the counts they held go
            // down with their row.
            if (row) {
                // Flat-rate counts are internal as a class-kInternalFlatRateClass dinner and
                // external as a kExternalFlatRateClass lunch, mirroring the +1 pushed when the
                // rate was taken.
                if (e.marks.flatInt)
                    r.counts.push_back({kInternalFlatRateClass, Meal::Dinner, -1});
                if (e.marks.flatExt)
                    r.counts.push_back({kExternalFlatRateClass, Meal::Lunch, -1});
                lowerMeals(e.marks, mealClass, r.counts);
                r.rowOp = ClickResult::RowOp::Delete;
                r.row = *row;
            }
            // Without a row, withdrawal still clears every mark, but no count moves.
            r.marks = Marks{};
        } else {
            // Enrolment: a fresh row with no meal and no price; a row left from earlier for the
            // same person is replaced, so that each person has one row.
            r.rowOp = ClickResult::RowOp::Insert;
            r.row = memberRow(e, day);
            // Keeping the old row's key makes writeClick delete it before inserting; 0 means a
            // plain insert.
            r.row.key = row ? row->key : 0;
            r.marks.check1 = true;
        }
        r.marksChanged = r.marks != e.marks;
        return r;
    }

    // Any other mark needs the person at the table and a stored row; otherwise the unchanged
    // result is returned with marksChanged false.
    if (!e.marks.check1 || !row)
        return r;
    // Edits a copy of the stored row, so columns this click does not touch keep their stored
    // values.
    DayRow next = *row;

    if (column == MarkColumn::FlatInt || column == MarkColumn::FlatExt) {
        const bool internal = column == MarkColumn::FlatInt;
        const int k = internal ? kInternalFlatRateClass : kExternalFlatRateClass;
        const Meal counted = internal ? Meal::Dinner : Meal::Lunch;
        // Clicking a flat rate already held drops it: its count goes down, Montant becomes zero,
        // and check stays true because the row carried a flat rate.
        if (internal ? e.marks.flatInt : e.marks.flatExt) {
            next.check = true;
            next.montant = text::Currency();
            r.counts.push_back({k, counted, -1});
            markOf(r.marks, column) = false;
        } else {
            // The tariff is looked up before any count is pushed in this branch, so a throwing
            // tariff leaves the result unbuilt.
            const text::Currency price = tariff(k);
            // The flat rate replaces the other one and the meals: their counts go down and the
            // row forgets them.
            if (internal ? e.marks.flatExt : e.marks.flatInt)
                r.counts.push_back(internal ? CountChange{kExternalFlatRateClass, Meal::Lunch, -1}
                                            : CountChange{kInternalFlatRateClass, Meal::Dinner, -1});
            lowerMeals(e.marks, mealClass, r.counts);
            next.breakfast = next.lunch = next.dinner = false;
            // Only today's day flag is cleared; the other days of the row stay as stored.
            next.setDay(d, false);
            r.counts.push_back({k, counted, +1});
            next.check = true;
            next.montant = price;
            // Marks are reset to check1 plus the chosen rate. Switching from flatExt with a lunch
            // to FlatInt gives -1 external lunch, -1 lunch in the meal class and +1 internal
            // dinner.
            r.marks = Marks{};
            r.marks.check1 = true;
            markOf(r.marks, column) = true;
        }
    } else {
        // While a flat rate is held, meal clicks change nothing.
        if (e.marks.flatInt || e.marks.flatExt)
            return r;
        const text::Currency price = tariff(mealClass);
        const Meal meal = mealOf(column);
        // taken is the mark before the click; the click flips both the row's meal and the mark, so
        // the count moves by -1 when it was taken and +1 otherwise.
        const bool taken = markOf(r.marks, column);
        rowMeal(next, meal) = !taken;
        // A person who eats by the meal is charged by the meal, whatever flat rate the row
        // carried before.
        next.check = false;
        // The day counts while any meal of it is taken.
        next.setDay(d, next.breakfast || next.lunch || next.dinner);
        // Montant is set to the class tariff even when the last meal is removed.
        next.montant = price;
        r.counts.push_back({mealClass, meal, taken ? -1 : +1});
        markOf(r.marks, column) = !taken;
    }
    r.rowOp = ClickResult::RowOp::Update;
    r.row = next;
    r.marksChanged = r.marks != e.marks;
    return r;
}

DayStart rebuildDayTable(const std::vector<Member>& everyone, const QDate& day, const TariffOf& tariff)
{
    DayStart start;
    std::optional<text::Currency> internalPrice, externalPrice;
    // Each flat-rate tariff is fetched at most once, and only if some subscriber needs it, so a
    // day without subscribers never calls tariff.
    auto price = [&](std::optional<text::Currency>& cached, int k) {
        if (!cached)
            cached = tariff(k);
        return *cached;
    };
    for (const Member& m : everyone) {
        // Members not at the table are skipped, and their marks are left as they are.
        if (!m.marks.check1)
            continue;
        if (m.marks.flatInt) {
            DayRow row = memberRow(m, day);
            row.montant = price(internalPrice, kInternalFlatRateClass);
            row.check = true;
            start.rows.push_back(row);
            ++start.internal;
        }
        // A member holding both flat rates gets two rows and counts in both totals.
        if (m.marks.flatExt) {
            DayRow row = memberRow(m, day);
            row.montant = price(externalPrice, kExternalFlatRateClass);
            row.check = true;
            start.rows.push_back(row);
            ++start.external;
        }
        // Table members without a flat rate are withdrawn: writeDayStart clears their check1 and
        // meals.
        if (!m.marks.flatInt && !m.marks.flatExt)
            start.withdrawn.push_back(m.key);
    }
    return start;
}

// ---- reading and writing -------------------------------------------------------------------

std::vector<Member> readMembers(db::Connection& connection)
{
    // Reads every employee row in reader order; the mark columns are the same names employeeColumn
    // gives.
    std::vector<Member> out;
    db::TableReader r(connection, kEmployees);
    while (r.next()) {
        Member m;
        m.key = r.key();
        m.number = db::toInteger(r.value(u"N°"_s));
        m.nom = db::toText(r.value(u"Nom"_s));
        m.prenom = db::toText(r.value(u"Prénom"_s));
        m.fonction = db::toText(r.value(u"Fonction"_s));
        m.categ = int(db::toInteger(r.value(u"Categ"_s)));
        m.marks.check1 = db::toBoolean(r.value(u"check1"_s));
        m.marks.breakfast = db::toBoolean(r.value(u"Petit_déj"_s));
        m.marks.lunch = db::toBoolean(r.value(u"Déjener"_s));
        m.marks.dinner = db::toBoolean(r.value(u"Diner"_s));
        m.marks.flatInt = db::toBoolean(r.value(u"forfitaire_int"_s));
        m.marks.flatExt = db::toBoolean(r.value(u"forfitaire_ext"_s));
        out.push_back(m);
    }
    return out;
}

// Reads the table object's current record; the marks go through employeeColumn, so both mappings
// stay in step.
Member currentMember(const db::TableObject& employe)
{
    Member m;
    m.key = employe.currentKey();
    m.number = employe.FieldByName(u"N°"_s)->AsInteger();
    m.nom = employe.FieldByName(u"Nom"_s)->AsString();
    m.prenom = employe.FieldByName(u"Prénom"_s)->AsString();
    m.fonction = employe.FieldByName(u"Fonction"_s)->AsString();
    m.categ = employe.FieldByName(u"Categ"_s)->AsInteger();
    for (MarkColumn c : {MarkColumn::Check1, MarkColumn::Breakfast, MarkColumn::Lunch, MarkColumn::Dinner,
                         MarkColumn::FlatInt, MarkColumn::FlatExt})
        markOf(m.marks, c) = employe.FieldByName(employeeColumn(c))->AsBoolean();
    return m;
}

std::optional<DayRow> findMemberRow(db::Connection& connection, qint64 number)
{
    // Guest rows are excluded by their caption name, so a guest row whose Num equals `number` (0
    // by default) is never taken; only the first match is read.
    db::TableReader r(connection, kDayList, [number](const db::TableReader& row) {
        return db::toInteger(row.value(u"Num"_s)) == number &&
               !guestClassOf(db::toText(row.value(u"Nom_prénom"_s)));
    });
    if (!r.next())
        return std::nullopt;
    return readDayRow(r);
}

std::optional<DayRow> findGuestRow(db::Connection& connection, int k)
{
    const QString caption = classCaption(k);
    // Exact caption match; the first matching row is returned and any later duplicates are
    // ignored.
    db::TableReader r(connection, kDayList, [&caption](const db::TableReader& row) {
        return db::toText(row.value(u"Nom_prénom"_s)) == caption;
    });
    if (!r.next())
        return std::nullopt;
    return readDayRow(r);
}

std::vector<DayRow> readDayList(db::Connection& connection)
{
    std::vector<DayRow> out;
    db::TableReader r(connection, kDayList);
    while (r.next())
        out.push_back(readDayRow(r));
    return out;
}

void insertDayRow(db::Connection& connection, const DayRow& row)
{
    // Date is written at midnight of the row's day; row.key is not written, so the insert gets a
    // new rowid.
    ColumnValues v{{u"Num"_s, row.num},
                   {u"Date"_s, QDateTime(row.date, QTime(0, 0))},
                   {u"Nom_prénom"_s, row.name},
                   {u"Fonction"_s, row.fonction},
                   {u"Mois"_s, row.mois}};
    const ColumnValues rest = changingColumns(row);
    v.insert(v.end(), rest.begin(), rest.end());
    RowInserter(connection, kDayList).insert(v);
}

void updateDayRow(db::Connection& connection, const DayRow& row)
{
    updateRow(connection, kDayList, row.key, changingColumns(row));
}

void deleteDayRow(db::Connection& connection, qint64 key)
{
    deleteRow(connection, kDayList, key);
}

void writeClick(db::Connection& connection, db::TableObject& employe, const ClickResult& result)
{
    db::Transaction tx(connection);
    switch (result.rowOp) {
    case ClickResult::RowOp::None:
        break;
    case ClickResult::RowOp::Insert:
        // An Insert with a non-zero key replaces the row clickMark found, keeping one row per
        // person.
        if (result.row.key != 0)
            deleteDayRow(connection, result.row.key);
        insertDayRow(connection, result.row);
        break;
    case ClickResult::RowOp::Update:
        updateDayRow(connection, result.row);
        break;
    case ClickResult::RowOp::Delete:
        deleteDayRow(connection, result.row.key);
        break;
    }
    // All six marks are written from the result, not only the changed one, and between Edit and
    // Post on the object's current record.
    if (result.marksChanged) {
        employe.Edit();
        Marks marks = result.marks;
        for (MarkColumn c : {MarkColumn::Check1, MarkColumn::Breakfast, MarkColumn::Lunch, MarkColumn::Dinner,
                             MarkColumn::FlatInt, MarkColumn::FlatExt})
            employe.FieldByName(employeeColumn(c))->setAsBoolean(markOf(marks, c));
        employe.Post();
    }
    tx.commit();
}

void clearMarks(db::Connection& connection, const std::vector<qint64>& employeeKeys, bool flatRatesToo)
{
    // Without flatRatesToo the flat-rate marks survive; the function opens no transaction, so
    // inside writeDayStart it shares that one.
    ColumnValues cleared{
        {u"check1"_s, false}, {u"Petit_déj"_s, false}, {u"Déjener"_s, false}, {u"Diner"_s, false}};
    if (flatRatesToo) {
        cleared.emplace_back(u"forfitaire_int"_s, false);
        cleared.emplace_back(u"forfitaire_ext"_s, false);
    }
    for (qint64 key : employeeKeys)
        updateRow(connection, kEmployees, key, cleared);
}

void writeDayStart(db::Connection& connection, const DayStart& start)
{
    db::Transaction tx(connection);
    // Every row is deleted, guest rows included, before the subscribers' rows are inserted.
    db::deleteRows(connection, kDayList);
    for (const DayRow& row : start.rows)
        insertDayRow(connection, row);
    clearMarks(connection, start.withdrawn, false);
    tx.commit();
}

void keepGuestRow(db::Connection& connection, int k, const GuestRow& change, text::Currency tariff,
                  const QDate& day)
{
    db::Transaction tx(connection);
    std::optional<DayRow> row = findGuestRow(connection, k);
    // There are three cases: not kept means the row is deleted if present, an existing row gets
    // the new tariff and meals, and otherwise a fresh row is inserted.
    if (!change.keep) {
        if (row)
            deleteDayRow(connection, row->key);
    } else if (row) {
        row->montant = tariff;
        row->breakfast = change.breakfast;
        row->lunch = change.lunch;
        row->dinner = change.dinner;
        updateDayRow(connection, *row);
    } else {
        DayRow fresh;
        fresh.date = day;
        fresh.mois = day.month();
        fresh.name = classCaption(k);
        // A fresh guest row ticks only the given day, and its num stays 0 as guest rows expect.
        fresh.setDay(day.day(), true);
        fresh.montant = tariff;
        fresh.breakfast = change.breakfast;
        fresh.lunch = change.lunch;
        fresh.dinner = change.dinner;
        insertDayRow(connection, fresh);
    }
    tx.commit();
}

} // namespace stock::canteen
