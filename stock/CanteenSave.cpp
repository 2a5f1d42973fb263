#include "stock/CanteenSave.h"

#include "stock/CanteenDayPrices.h"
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

// The person's month-book row of the month of `day` and of that kind (flat-rate or not): by N°
// for members, by the caption for guest classes; the first in Date order.
MonthBookRow* rowOfMonth(std::vector<MonthBookRow>& book, const Posting& p)
{
    const auto found = std::find_if(book.begin(), book.end(), [&](const MonthBookRow& row) {
        return postedTo(p, row);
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

SaveFigures readSaveFigures(const SaveTexts& t)
{
    SaveFigures f;
    f.day = t.day;
    f.consumption = text::Currency::fromDouble(readAmount(t.consumption));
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
    for (size_t i = 0; i < 2; ++i)
        f.flatTariffs[i] = readTariff(t.flatTariffs[i]);
    for (size_t i = 0; i < size_t(kClassCount); ++i)
        f.tariffs[i] = readTariff(t.tariffs[i]);
    return f;
}

SavePlan planSave(const SaveFigures& f, std::vector<DayRow> dayList, std::vector<MonthBookRow> book,
                  const std::vector<EfectiveRow>& efective, SavedDays saved)
{
    const QDate day = f.day;
    const int d = day.day();
    SavePlan plan;

    // The day's list belongs to the day being saved.
    for (DayRow& r : dayList)
        r.date = day;

    for (const EfectiveRow& e : efective)
        if (e.date == day) {
            plan.efectiveKey = e.key;
            break;
        }

    // The month book in Date order, as its table object shows it.
    std::stable_sort(book.begin(), book.end(),
                     [](const MonthBookRow& a, const MonthBookRow& b) { return a.date < b.date; });

    // Take the day out: the ticks its earlier save posted; a day saved without its postings by
    // every tick of the day.
    const std::vector<Posting> earlier = saved.ofDay(day);
    for (const Posting& p : earlier)
        if (MonthBookRow* row = rowOfMonth(book, p); row && p.ticked) {
            row->days[size_t(d - 1)] = false;
            row->changed = true;
        }
    if (earlier.empty())
        for (MonthBookRow& row : book)
            if (sameMonth(row.date, day) && !row.check && row.days[size_t(d - 1)]) {
                row.days[size_t(d - 1)] = false;
                row.changed = true;
            }

    // Post the day's list.
    for (const DayRow& r : dayList) {
        const std::optional<int> guest = guestClassOf(r.name);
        // A member by the meal is charged for a day he ate; a guest class for its head count; a
        // flat-rate subscriber holds the month's flat rate.
        const bool ate = guest || r.day(d) || r.breakfast || r.lunch || r.dinner;
        const text::Currency amount = guest ? text::Currency::fromDouble(f.guestAmounts[size_t(*guest - 8)])
                                      : r.check || ate ? r.montant
                                                       : text::Currency();
        const bool ticked = !r.check && ate;
        const Posting posting{day,     r.num,       r.name,  r.fonction, r.montant, amount,
                              r.check, r.breakfast, r.lunch, r.dinner,   ticked};
        if (MonthBookRow* found = rowOfMonth(book, posting)) {
            if (!r.check)
                found->days[size_t(d - 1)] = ticked;
            found->changed = true;
            plan.postings.push_back(posting);
            continue;
        }
        // The first posting fixes the person's price for the month: never at 0 or less, never
        // for nothing.
        if (r.montant <= text::Currency() || amount <= text::Currency())
            continue;
        plan.postings.push_back(posting);
        MonthBookRow row;
        row.date = day;
        row.name = r.name;
        row.num = r.num;
        row.fonction = r.fonction;
        row.montant = r.montant;
        row.check = r.check;
        row.days[size_t(d - 1)] = ticked;
        row.mois = day.month();
        row.changed = true;
        // A later row of the same person and month finds it (Date order kept).
        book.insert(
            std::upper_bound(book.begin(), book.end(), row,
                             [](const MonthBookRow& a, const MonthBookRow& b) { return a.date < b.date; }),
            row);
    }

    // Every row of the month charged by the rule, with what the day posts now. A flat-rate row
    // that no saved day has at the flat rate any more goes, unless a payment stands on it.
    saved.replaceDay(day, plan.postings);
    const auto holds = [](const Posting& p) { return p.check && p.added > text::Currency(); };
    for (const Posting& p : earlier) {
        MonthBookRow* row = holds(p) ? rowOfMonth(book, p) : nullptr;
        if (!row || row->key == 0 || row->vers != text::Currency())
            continue;
        const std::vector<Posting>& month = saved.ofMonth(day);
        if (std::none_of(month.begin(), month.end(), [&](const Posting& q) { return holds(q) && postedTo(q, *row); })) {
            plan.deletedRows.push_back(row->key);
            book.erase(book.begin() + (row - book.data()));
        }
    }
    for (MonthBookRow& row : book) {
        if (!row.changed && !sameMonth(row.date, day))
            continue;
        const MonthBookCharge c = chargeOf(row, saved);
        if (row.changed || c.montantG != row.montantG || c.reste != row.reste) {
            row.montantG = c.montantG;
            row.reste = c.reste;
            row.changed = true;
        }
    }
    plan.monthBook = std::move(book);
    return plan;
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
                     {u"Jour"_s, p.ticked},
                     {u"Classe"_s, p.mealClass}});
}

} // namespace

namespace {

// The kind of flat rate of a flat-rate posting, in the meal its class counts it in. A person the
// day keeps as saved (their place changed since) keeps the kind the day's earlier save posted;
// anyone else has the one the staff file gives them now (a flat rate taken or switched on the day
// shown), or, when the staff file gives none, the earlier save's.
void markFlatKinds(std::vector<Posting>& postings, const std::vector<Member>& staff,
                   const std::vector<Posting>& earlier, const std::vector<qint64>& heldAsSaved)
{
    for (Posting& p : postings) {
        if (!p.check)
            continue;
        const auto before = std::find_if(earlier.begin(), earlier.end(),
                                         [&](const Posting& e) { return e.check && e.num == p.num; });
        const bool held = std::find(heldAsSaved.begin(), heldAsSaved.end(), p.num) != heldAsSaved.end();
        const auto member = std::find_if(staff.begin(), staff.end(), [&](const Member& m) {
            return m.number == p.num && (m.marks.flatInt || m.marks.flatExt);
        });
        if (before != earlier.end() && (held || member == staff.end())) {
            p.dinner = before->dinner;
            p.lunch = before->lunch;
        } else if (member != staff.end()) {
            p.dinner = member->marks.flatInt;
            p.lunch = member->marks.flatExt;
        }
    }
}

// The class of each posting of a member by the meal: the one the day shown counted him in, else
// his category's.
void markMealClasses(std::vector<Posting>& postings, const std::vector<Member>& staff, const DayClasses& dayClasses)
{
    for (Posting& p : postings) {
        if (p.check || p.num <= 0 || guestClassOf(p.name))
            continue;
        const auto member = std::find_if(staff.begin(), staff.end(), [&](const Member& m) { return m.number == p.num; });
        if (member != staff.end()) {
            p.mealClass = mealClassOn(*member, dayClasses);
        } else if (const auto kept = dayClasses.find(p.num); kept != dayClasses.end()) {
            p.mealClass = kept->second;
        }
    }
}

} // namespace

void saveDay(db::Connection& connection, const SaveFigures& f)
{
    db::Transaction tx(connection);
    const SavedDays saved = readSavedDays(connection);
    SavePlan plan = planSave(f, readDayList(connection), readMonthBook(connection), readEfective(connection), saved);
    const std::vector<Member> staff = readMembers(connection);
    markFlatKinds(plan.postings, staff, saved.ofDay(f.day), f.heldAsSaved);
    markMealClasses(plan.postings, staff, f.mealClasses);
    const QDateTime day(f.day, QTime(0, 0));
    writePostings(connection, f.day, plan.postings);

    for (qint64 key : plan.deletedRows)
        deleteRow(connection, kMonthBook, key);
    RowInserter monthBook(connection, kMonthBook);
    for (const MonthBookRow& row : plan.monthBook) {
        if (!row.changed)
            continue;
        ColumnValues v = dayColumns(row.days);
        v.emplace_back(u"Montant_G"_s, db::currencyValue(row.montantG));
        v.emplace_back(u"Reste"_s, db::currencyValue(row.reste));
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
        efective.emplace_back(efectiveTariffColumn(k), db::currencyValue(f.tariffs[size_t(k - 1)]));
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

    // The next day's start, on the day just saved: the subscribers of the staff file alone.
    const DayStart start = rebuildDayTable(staff, f.day, [&f](int k) {
        return f.flatTariffs[k == kInternalFlatRateClass ? 0 : 1];
    });
    writeDayStart(connection, start);
    tx.commit();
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

int savedMealClass(int kept, text::Currency price, const std::array<std::optional<text::Currency>, kClassCount>& tariffs,
                   int present)
{
    const std::array<int, 3> memberClasses{5, 6, 7};
    if (std::find(memberClasses.begin(), memberClasses.end(), kept) != memberClasses.end())
        return kept;
    const auto pricedAt = [&](int k) { return tariffs[size_t(k - 1)] == price; };
    if (present != 0 && pricedAt(present))
        return present;
    for (int k : memberClasses)
        if (pricedAt(k))
            return k;
    return present;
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
            if (const db::Value tariff = r.value(efectiveTariffColumn(k)); !db::isNull(tariff))
                saved->tariffs[size_t(k - 1)] = db::toCurrency(tariff);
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

    // The day's list as it was posted, flat-rate subscribers included.
    const int d = day.day();
    const std::vector<Posting> posted = readSavedDays(connection).ofDay(day);
    const std::vector<Member> staff = readMembers(connection);
    // A day the start has not priced (it keeps none of its tariffs): its prices worked out from
    // what it stored, as the start does.
    if (std::none_of(saved->tariffs.begin(), saved->tariffs.end(), [](const auto& t) { return t.has_value(); }))
        if (const std::optional<StoredDay> stored = readStoredDay(connection, day))
            saved->tariffs = pricesOfStoredDay(*stored, readTariffTable(connection), staff);
    saved->asPosted = true;
    for (const Posting& p : posted) {
        if (p.num <= 0 || guestClassOf(p.name))
            continue;
        DayRow member;
        member.num = p.num;
        member.date = day;
        member.mois = day.month();
        member.name = p.name;
        member.fonction = p.fonction;
        member.montant = p.montant;
        member.check = p.check;
        if (!p.check) {
            member.breakfast = p.breakfast;
            member.lunch = p.lunch;
            member.dinner = p.dinner;
            member.setDay(d, p.ticked);
        }
        saved->members.push_back(member);
        const auto now = std::find_if(staff.begin(), staff.end(), [&](const Member& m) { return m.number == p.num; });
        if (!p.check)
            if (const int k = savedMealClass(p.mealClass, p.montant, saved->tariffs,
                                             now == staff.end() ? 0 : mealClassOf(now->categ)))
                saved->mealClasses[p.num] = k;
        // Held when the place at the table differs since (a kind of flat rate not kept is
        // taken as the one the person has now).
        const bool flatThen = p.check && p.montant > text::Currency();
        const bool flatNow = now != staff.end() && (now->marks.flatInt || now->marks.flatExt);
        const bool otherKind = flatThen && flatNow && (p.dinner || p.lunch) &&
                               (p.dinner != now->marks.flatInt || p.lunch != now->marks.flatExt);
        if (flatThen != flatNow || otherKind)
            saved->heldAsSaved.push_back(p.num);
    }
    if (!posted.empty())
        return saved;
    // A day without postings: saved with nobody at the common table, or before postings were
    // kept, when the month book ticks it: then the members who ate that day, as it charged them,
    // beside today's flat-rate subscribers.
    for (const MonthBookRow& row : readMonthBook(connection)) {
        if (!sameMonth(row.date, day) || !row.days[size_t(d - 1)] || row.check)
            continue;
        saved->asPosted = false;
        if (row.num <= 0 || guestClassOf(row.name))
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
        const auto now = std::find_if(staff.begin(), staff.end(), [&](const Member& m) { return m.number == row.num; });
        if (const int k = savedMealClass(0, row.montant, saved->tariffs, now == staff.end() ? 0 : mealClassOf(now->categ)))
            saved->mealClasses[row.num] = k;
    }
    return saved;
}

void restoreSavedDay(db::Connection& connection, const SavedDay& saved)
{
    db::Transaction tx(connection);
    std::vector<DayRow> list = readDayList(connection);
    if (saved.asPosted) {
        for (const DayRow& r : list)
            if (!guestClassOf(r.name))
                deleteRow(connection, kDayList, r.key);
        list.clear();
    }
    const std::vector<Member> everyone = readMembers(connection);
    for (const DayRow& member : saved.members) {
        const bool listed = std::any_of(list.begin(), list.end(), [&](const DayRow& r) {
            return r.num == member.num && !guestClassOf(r.name);
        });
        if (listed)
            continue;
        insertDayRow(connection, member);
        const bool held = std::find(saved.heldAsSaved.begin(), saved.heldAsSaved.end(), member.num) !=
                          saved.heldAsSaved.end();
        if (member.check || held)
            continue;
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

QString heldAsSavedNotice(const QString& name)
{
    return u"تغيرت وضعية "_s + name + u" في الطاولة المشتركة منذ حفظ هذا اليوم : يبقى فيه كما حفظ"_s;
}

QString noConsumptionNotice()
{
    return u"لا يمكن حفظ هذا اليوم : لا يوجد له استهلاك (لا توجد وصولات خروج بتاريخه)"_s;
}

} // namespace stock::canteen
