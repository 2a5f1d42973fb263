#include "stock/CanteenSave.h"

#include "stock/CanteenRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

const QString kMonthBook = u"table_com1"_s;
const QString kEfective = u"Efective"_s;
const QString kDayList = u"table_com"_s;
const QString kPostings = u"table_com_jour"_s;

QString dayColumn(int d)
{
    return QString::number(d);
}

bool sameMonth(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// The month-book rows of one person: by N° for members, by the caption for guest classes.
bool samePerson(const MonthBookRow& row, qint64 num, const QString& name)
{
    return num > 0 ? row.num == num : row.name == name;
}

// The person's month-book row of the month of `day`, the first in Date order.
MonthBookRow* rowOfMonth(std::vector<MonthBookRow>& book, qint64 num, const QString& name, const QDate& day)
{
    const auto found = std::find_if(book.begin(), book.end(), [&](const MonthBookRow& row) {
        return samePerson(row, num, name) && sameMonth(row.date, day);
    });
    return found == book.end() ? nullptr : &*found;
}

ColumnValues dayColumns(const std::array<bool, 31>& days)
{
    ColumnValues v;
    for (int d = 1; d <= 31; ++d)
        v.emplace_back(dayColumn(d), days[size_t(d - 1)]);
    return v;
}

} // namespace

double readConsumption(const QString& text)
{
    return readAmount(text);
}

SaveFigures readSaveFigures(const SaveTexts& t)
{
    SaveFigures f;
    f.day = t.day;
    f.consumption = text::Currency::fromDouble(readConsumption(t.consumption));
    f.totalFed = readCount(t.totalFed);
    f.credit = text::Currency::fromDouble(readAmount(t.credit));
    for (size_t i = 0; i < size_t(kClassCount); ++i) {
        f.counts[i] = {readCount(t.breakfast[i]), readCount(t.lunch[i]), readCount(t.dinner[i])};
        f.breakfasts += f.counts[i].breakfast;
        f.lunches += f.counts[i].lunch;
        f.dinners += f.counts[i].dinner;
        f.totals[i] = readCount(t.totals[i]);
    }
    for (size_t i = 0; i < 3; ++i)
        f.guestAmounts[i] = readAmount(t.guestAmounts[i]);
    return f;
}

SavePlan planSave(const SaveFigures& f, std::vector<DayRow> dayList, std::vector<MonthBookRow> book,
                  const std::vector<EfectiveRow>& efective, const std::vector<Posting>& posted)
{
    const QDate day = f.day;
    const int d = day.day();
    SavePlan plan;

    // The flat-rate rows belong to the day being saved.
    for (DayRow& r : dayList)
        if (r.check)
            r.date = day;

    const EfectiveRow* stored = nullptr;
    for (const EfectiveRow& e : efective)
        if (e.date == day) {
            stored = &e;
            break;
        }
    plan.efectiveKey = stored ? std::optional<qint64>(stored->key) : std::nullopt;

    // The month book in Date order, as its table object shows it.
    std::stable_sort(book.begin(), book.end(),
                     [](const MonthBookRow& a, const MonthBookRow& b) { return a.date < b.date; });

    // Take the day out: what its earlier save posted, row by row.
    for (const Posting& p : posted) {
        MonthBookRow* row = rowOfMonth(book, p.num, p.name, day);
        if (!row)
            continue; // the row has gone from the month book since
        row->montantG -= p.added;
        if (p.ticked)
            row->days[size_t(d - 1)] = false;
        row->changed = true;
    }
    // A day saved without its postings: members at their price, guest classes at their price
    // times the head count stored for the day. A guest row without a stored day stays as it is.
    for (MonthBookRow& row : book) {
        if (!posted.empty())
            break;
        if (!sameMonth(row.date, day) || !row.days[size_t(d - 1)] || row.montantG <= text::Currency())
            continue;
        if (const std::optional<int> k = guestClassOf(row.name)) {
            if (!stored)
                continue;
            row.montantG -= row.montant * double(stored->headCounts[size_t(*k - 1)]);
        } else {
            row.montantG -= row.montant;
        }
        row.days[size_t(d - 1)] = false;
        row.changed = true;
    }

    // Post the day's list.
    for (const DayRow& r : dayList) {
        const int rd = r.date.day();
        const std::optional<int> guest = guestClassOf(r.name);
        // A member by the meal pays for a day he ate; a flat-rate subscriber for every day.
        const bool ate = r.day(rd) || r.breakfast || r.lunch || r.dinner;
        const text::Currency amount = guest ? text::Currency::fromDouble(f.guestAmounts[size_t(*guest - 8)])
                                      : r.check || ate ? r.montant
                                                       : text::Currency();
        Posting posting{day,     r.num,       r.name,  r.fonction, r.montant, amount,
                        r.check, r.breakfast, r.lunch, r.dinner,   r.day(rd)};
        if (MonthBookRow* found = rowOfMonth(book, r.num, r.name, r.date)) {
            found->days[size_t(rd - 1)] = r.day(rd);
            found->montantG += amount;
            found->changed = true;
            plan.postings.push_back(posting);
            continue;
        }
        // The first posting fixes the person's price for the month: never at 0, never for nothing.
        if (r.montant == text::Currency() || amount == text::Currency())
            continue;
        plan.postings.push_back(posting);
        MonthBookRow row;
        row.date = r.date;
        row.name = r.name;
        row.num = r.num;
        row.fonction = r.fonction;
        row.montant = r.montant;
        row.check = r.check;
        row.days[size_t(rd - 1)] = r.day(rd);
        row.mois = r.mois;
        row.montantG = amount;
        row.changed = true;
        // A later row of the same person and month finds it (Date order kept).
        book.insert(
            std::upper_bound(book.begin(), book.end(), row,
                             [](const MonthBookRow& a, const MonthBookRow& b) { return a.date < b.date; }),
            row);
    }
    plan.monthBook = std::move(book);
    return plan;
}

std::vector<MonthBookRow> readMonthBook(db::Connection& connection)
{
    std::vector<MonthBookRow> out;
    db::TableReader r(connection, kMonthBook);
    while (r.next()) {
        MonthBookRow row;
        row.key = r.key();
        row.date = db::toDateTime(r.value(u"Date"_s)).date();
        row.name = db::toText(r.value(u"Nom_Prénom"_s));
        row.num = db::toInteger(r.value(u"Num"_s));
        row.fonction = db::toText(r.value(u"Fonction"_s));
        row.montant = db::toCurrency(r.value(u"Montant"_s));
        row.check = db::toBoolean(r.value(u"Check"_s));
        for (int d = 1; d <= 31; ++d)
            row.days[size_t(d - 1)] = db::toBoolean(r.value(dayColumn(d)));
        row.mois = db::toInteger(r.value(u"Mois"_s));
        row.montantG = db::toCurrency(r.value(u"Montant_G"_s));
        out.push_back(row);
    }
    return out;
}

std::vector<EfectiveRow> readEfective(db::Connection& connection)
{
    std::vector<EfectiveRow> out;
    db::TableReader r(connection, kEfective);
    while (r.next()) {
        EfectiveRow row;
        row.key = r.key();
        row.date = db::toDateTime(r.value(u"Date"_s)).date();
        for (int k = 1; k <= kClassCount; ++k)
            row.headCounts[size_t(k - 1)] = db::toInteger(r.value(efectiveColumn(k)));
        out.push_back(row);
    }
    return out;
}

std::vector<Posting> readPostings(db::Connection& connection, const QDate& day)
{
    std::vector<Posting> out;
    db::TableReader r(connection, kPostings);
    while (r.next()) {
        if (db::toDateTime(r.value(u"Date"_s)).date() != day)
            continue;
        out.push_back({day, db::toInteger(r.value(u"Num"_s)), db::toText(r.value(u"Nom_prénom"_s)),
                       db::toText(r.value(u"Fonction"_s)), db::toCurrency(r.value(u"Montant"_s)),
                       db::toCurrency(r.value(u"Montant_G"_s)), db::toBoolean(r.value(u"Check"_s)),
                       db::toBoolean(r.value(u"Petit déj"_s)), db::toBoolean(r.value(u"Déjener"_s)),
                       db::toBoolean(r.value(u"Diner"_s)), db::toBoolean(r.value(u"Jour"_s))});
    }
    return out;
}

namespace {

// The day's postings replaced by this save's.
void writePostings(db::Connection& connection, const QDate& day, const std::vector<Posting>& postings)
{
    std::vector<qint64> earlier;
    db::TableReader r(connection, kPostings);
    while (r.next())
        if (db::toDateTime(r.value(u"Date"_s)).date() == day)
            earlier.push_back(r.key());
    for (qint64 key : earlier)
        deleteRow(connection, kPostings, key);
    RowInserter rows(connection, kPostings);
    for (const Posting& p : postings)
        rows.insert({{u"Date"_s, QDateTime(day, QTime(0, 0))},
                     {u"Num"_s, p.num},
                     {u"Nom_prénom"_s, p.name},
                     {u"Fonction"_s, p.fonction},
                     {u"Montant"_s, db::currencyValue(p.montant)},
                     {u"Montant_G"_s, db::currencyValue(p.added)},
                     {u"Check"_s, p.check},
                     {u"Petit déj"_s, p.breakfast},
                     {u"Déjener"_s, p.lunch},
                     {u"Diner"_s, p.dinner},
                     {u"Jour"_s, p.ticked}});
}

} // namespace

AfterSave saveDay(db::Connection& connection, const SaveFigures& f)
{
    db::Transaction tx(connection);
    const std::vector<DayRow> dayList = readDayList(connection);
    const SavePlan plan = planSave(f, dayList, readMonthBook(connection), readEfective(connection),
                                   readPostings(connection, f.day));
    const QDateTime day(f.day, QTime(0, 0));
    writePostings(connection, f.day, plan.postings);

    for (const DayRow& r : dayList)
        if (r.check)
            updateRow(connection, kDayList, r.key, {{u"Date"_s, day}});

    RowInserter monthBook(connection, kMonthBook);
    for (const MonthBookRow& row : plan.monthBook) {
        if (!row.changed)
            continue;
        ColumnValues v = dayColumns(row.days);
        v.emplace_back(u"Montant_G"_s, db::currencyValue(row.montantG));
        if (row.key != 0) {
            updateRow(connection, kMonthBook, row.key, v);
            continue;
        }
        v.emplace_back(u"Num"_s, row.num);
        v.emplace_back(u"Mois"_s, row.mois);
        v.emplace_back(u"Date"_s, QDateTime(row.date, QTime(0, 0)));
        v.emplace_back(u"Nom_Prénom"_s, row.name);
        v.emplace_back(u"Fonction"_s, row.fonction);
        v.emplace_back(u"Montant"_s, db::currencyValue(row.montant));
        v.emplace_back(u"Check"_s, row.check);
        monthBook.insert(v);
    }

    ColumnValues efective{
        {u"Nbr_elev"_s, f.totalFed},    {u"Montant_ouv"_s, db::currencyValue(f.credit)},
        {u"Petit_déj"_s, f.breakfasts}, {u"Déjener"_s, f.lunches},
        {u"Diner"_s, f.dinners},        {u"Montant_cons"_s, db::currencyValue(f.consumption)}};
    for (int k = 1; k <= kClassCount; ++k) {
        const ClassCounts& c = f.counts[size_t(k - 1)];
        efective.emplace_back(efectiveColumn(k), f.totals[size_t(k - 1)]);
        efective.emplace_back(efectiveMealColumn(k, Meal::Breakfast), c.breakfast);
        efective.emplace_back(efectiveMealColumn(k, Meal::Lunch), c.lunch);
        efective.emplace_back(efectiveMealColumn(k, Meal::Dinner), c.dinner);
    }
    if (plan.efectiveKey) {
        updateRow(connection, kEfective, *plan.efectiveKey, efective);
    } else {
        efective.emplace_back(u"Date"_s, day);
        RowInserter(connection, kEfective).insert(efective);
    }

    for (const DayRow& r : dayList)
        if (!r.check)
            deleteRow(connection, kDayList, r.key);

    AfterSave after;
    std::vector<qint64> withdrawn;
    for (const Member& m : readMembers(connection)) {
        if (!m.marks.check1)
            continue;
        if (m.marks.flatInt)
            ++after.internal;
        if (m.marks.flatExt)
            ++after.external;
        if (!m.marks.flatInt && !m.marks.flatExt)
            withdrawn.push_back(m.key);
    }
    clearMarks(connection, withdrawn, false);
    tx.commit();
    return after;
}

void cancelCommonTable(db::Connection& connection)
{
    db::Transaction tx(connection);
    db::deleteRows(connection, kDayList);
    std::vector<qint64> everyone;
    for (const Member& m : readMembers(connection))
        everyone.push_back(m.key);
    clearMarks(connection, everyone, true);
    tx.commit();
}

bool daySaved(db::Connection& connection, const QDate& day)
{
    for (const EfectiveRow& e : readEfective(connection))
        if (e.date == day)
            return true;
    return false;
}

QString replaceSavedDayQuestion(const QDate& day)
{
    return u"يوم "_s + text::dateToStr(day) + u" محفوظ من قبل. هل تريد تعويضه بما هو معروض الآن ؟"_s;
}

std::array<ClassCounts, kClassCount> spreadOverMeals(const std::array<qint64, kClassCount>& totals,
                                                     qint64 breakfasts, qint64 lunches, qint64 dinners)
{
    std::array<ClassCounts, kClassCount> counts{};
    // Takes up to `left` of the meals still unplaced, in the order given.
    const auto take = [](qint64& left, std::initializer_list<std::pair<qint64*, qint64*>> order) {
        for (const auto& [count, meal] : order) {
            const qint64 taken = std::max<qint64>(0, std::min(left, *meal));
            *count += taken;
            *meal -= taken;
            left -= taken;
        }
    };
    // The half-board classes eat lunch only; staff and guests mostly lunch; the boarders and
    // the internal assistants take what is left of the three meals.
    const int order[] = {2, 4, 5, 6, 7, 8, 9, 10, 1, 3};
    for (const int k : order) {
        ClassCounts& c = counts[size_t(k - 1)];
        qint64 left = totals[size_t(k - 1)];
        if (lunchOnly(k))
            take(left, {{&c.lunch, &lunches}});
        else if (k == 1 || k == 3)
            take(left, {{&c.breakfast, &breakfasts}, {&c.lunch, &lunches}, {&c.dinner, &dinners}});
        else
            take(left, {{&c.lunch, &lunches}, {&c.breakfast, &breakfasts}, {&c.dinner, &dinners}});
        // Figures that do not add up: what is left counts as lunches.
        c.lunch += left;
    }
    return counts;
}

std::optional<SavedDay> readSavedDay(db::Connection& connection, const QDate& day)
{
    std::optional<SavedDay> saved;
    db::TableReader r(connection, kEfective);
    while (r.next()) {
        if (db::toDateTime(r.value(u"Date"_s)).date() != day)
            continue;
        saved.emplace();
        std::array<qint64, kClassCount> totals{};
        bool complete = true;
        for (int k = 1; k <= kClassCount; ++k) {
            ClassCounts& c = saved->counts[size_t(k - 1)];
            totals[size_t(k - 1)] = db::toInteger(r.value(efectiveColumn(k)));
            const db::Value b = r.value(efectiveMealColumn(k, Meal::Breakfast));
            const db::Value l = r.value(efectiveMealColumn(k, Meal::Lunch));
            const db::Value d = r.value(efectiveMealColumn(k, Meal::Dinner));
            if (db::isNull(b) || db::isNull(l) || db::isNull(d))
                complete = false;
            c = {db::toInteger(b), db::toInteger(l), db::toInteger(d)};
            if (classTotal(c.breakfast, c.lunch, c.dinner) != totals[size_t(k - 1)])
                complete = false;
        }
        if (!complete)
            saved->counts =
                spreadOverMeals(totals, db::toInteger(r.value(u"Petit_déj"_s)),
                                db::toInteger(r.value(u"Déjener"_s)), db::toInteger(r.value(u"Diner"_s)));
        break;
    }
    if (!saved)
        return saved;

    // The members posted by the meal, as they were saved.
    const int d = day.day();
    const std::vector<Posting> posted = readPostings(connection, day);
    for (const Posting& p : posted) {
        if (p.num <= 0 || p.check || guestClassOf(p.name))
            continue;
        DayRow member;
        member.num = p.num;
        member.date = day;
        member.mois = day.month();
        member.name = p.name;
        member.fonction = p.fonction;
        member.montant = p.montant;
        member.breakfast = p.breakfast;
        member.lunch = p.lunch;
        member.dinner = p.dinner;
        member.setDay(d, p.ticked);
        saved->members.push_back(member);
    }
    if (!posted.empty())
        return saved;
    // A day saved before: the members who ate that day, as the month book charged them.
    for (const MonthBookRow& row : readMonthBook(connection)) {
        if (!sameMonth(row.date, day) || !row.days[size_t(d - 1)] || row.check || row.num <= 0 ||
            guestClassOf(row.name))
            continue;
        DayRow member;
        member.num = row.num;
        member.date = day;
        member.mois = day.month();
        member.name = row.name;
        member.fonction = row.fonction;
        member.montant = row.montant;
        member.setDay(d, true);
        saved->members.push_back(member);
    }
    return saved;
}

void restoreSavedDay(db::Connection& connection, const SavedDay& saved)
{
    db::Transaction tx(connection);
    const std::vector<DayRow> list = readDayList(connection);
    const std::vector<Member> everyone = readMembers(connection);
    for (const DayRow& member : saved.members) {
        const bool listed = std::any_of(list.begin(), list.end(), [&](const DayRow& r) {
            return r.num == member.num && !guestClassOf(r.name);
        });
        if (listed)
            continue;
        insertDayRow(connection, member);
        for (const Member& e : everyone)
            if (e.number == member.num) {
                updateRow(connection, u"Employé"_s, e.key,
                          {{u"check1"_s, true},
                           {u"Petit_déj"_s, member.breakfast},
                           {u"Déjener"_s, member.lunch},
                           {u"Diner"_s, member.dinner}});
                break;
            }
    }
    tx.commit();
}

} // namespace stock::canteen
