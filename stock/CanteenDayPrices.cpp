#include "stock/CanteenDayPrices.h"

#include "stock/CanteenRows.h"

#include "core/data/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Domain.h"
#include "platform/db/Readers.h"
#include "platform/db/Transaction.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

const QString kEfective = u"Efective"_s;
constexpr qint64 kCent = text::Currency::kScale / 100;

// A price as the versions that kept no tariffs with their days showed it and reckoned with it:
// to the centime.
text::Currency asShown(text::Currency price)
{
    return text::roundHalfAwayFromZero(price, 2);
}

// A price that the tariff columns of a day take.
bool storable(text::Currency price)
{
    static const db::FieldDef& column = coredata::schema::field(kEfective, efectiveTariffColumn(1));
    return db::domainRefusal(column, db::currencyValue(price)).isEmpty();
}

// Class k's cost of the day in centimes, as the count panel shows it.
qint64 costCents(int k, qint64 total, text::Currency tariff)
{
    return text::roundToCents(classCost(k, total, tariff));
}

void addDistinct(std::vector<text::Currency>& prices, text::Currency price)
{
    if (std::find(prices.begin(), prices.end(), price) == prices.end())
        prices.push_back(price);
}

// The prices the day shows for one class.
struct ClassPrices
{
    std::optional<text::Currency> kept; // a guest class's: what the month book owes
    std::vector<text::Currency> likely; // a member's for his present class, a subscriber's flat rate
    std::vector<text::Currency> other;  // a member's for the other member classes
};

std::array<ClassPrices, kClassCount> pricesShown(const StoredDay& day, const std::vector<Member>& staff)
{
    std::array<ClassPrices, kClassCount> prices;
    const auto of = [&prices](int k) -> ClassPrices& { return prices[size_t(k - 1)]; };
    const auto guest = [&](int k, text::Currency price) {
        if (!of(k).kept)
            of(k).kept = price;
    };
    const auto member = [&](qint64 num, text::Currency price) {
        const auto now = std::find_if(staff.begin(), staff.end(), [num](const Member& m) { return m.number == num; });
        const int present = now == staff.end() ? 0 : mealClassOf(now->categ); // 0: no longer on file
        for (int k : {5, 6, 7})
            addDistinct(k == present ? of(k).likely : of(k).other, price);
    };
    for (const Posting& p : day.postings) {
        if (p.montant <= text::Currency())
            continue;
        if (p.num <= 0) {
            if (const std::optional<int> k = guestClassOf(p.name))
                guest(*k, p.montant);
            continue;
        }
        if (!p.check) {
            member(p.num, p.montant);
            continue;
        }
        // A flat rate is the tariff of the class its subscriber is counted in.
        if (p.dinner)
            addDistinct(of(kInternalFlatRateClass).likely, p.montant);
        if (p.lunch)
            addDistinct(of(kExternalFlatRateClass).likely, p.montant);
        if (!p.dinner && !p.lunch)
            for (int k : {kInternalFlatRateClass, kExternalFlatRateClass})
                addDistinct(of(k).other, p.montant);
    }
    if (day.postings.empty())
        for (const MonthBookRow& row : day.ticking) {
            if (row.check || row.montant <= text::Currency())
                continue;
            if (row.num <= 0) {
                if (const std::optional<int> k = guestClassOf(row.name))
                    guest(*k, row.montant);
                continue;
            }
            member(row.num, row.montant);
        }
    return prices;
}

// The class tariffs that give the credit, with the cost of each class's options in centimes.
struct Reckoning
{
    const StoredDay& day;
    std::array<std::vector<text::Currency>, kClassCount> options; // the likely one first
    std::vector<int> open;                                          // classes with diners to price
    qint64 owed = 0; // the credit in centimes less the cost of the classes already priced

    qint64 cost(int k, text::Currency tariff) const { return costCents(k, day.totals[size_t(k - 1)], tariff); }
};

// Among the options, the choice that gives the credit and departs least from the likely prices
// (the sum of the options' ranks); none when no choice does.
std::optional<std::vector<text::Currency>> chooseAmong(const Reckoning& r)
{
    const size_t n = r.open.size();
    std::vector<std::vector<qint64>> costs(n);
    std::vector<std::vector<text::Currency>> options(n);
    size_t combinations = 1;
    for (size_t i = 0; i < n; ++i) {
        options[i] = r.options[size_t(r.open[i] - 1)];
        if (options[i].empty())
            return std::nullopt;
        combinations *= options[i].size();
    }
    // Few prices per class as a rule; a day showing very many keeps the first three of each.
    if (combinations > 100000)
        for (std::vector<text::Currency>& o : options)
            o.resize(std::min<size_t>(o.size(), 3));
    for (size_t i = 0; i < n; ++i)
        for (text::Currency t : options[i])
            costs[i].push_back(r.cost(r.open[i], t));

    std::vector<size_t> at(n, 0), best;
    size_t bestRank = SIZE_MAX;
    while (true) {
        qint64 sum = 0;
        size_t rank = 0;
        for (size_t i = 0; i < n; ++i) {
            sum += costs[i][at[i]];
            rank += at[i];
        }
        if (sum == r.owed && rank < bestRank) {
            best = at;
            bestRank = rank;
            if (rank == 0)
                break;
        }
        size_t i = 0;
        while (i < n && ++at[i] == options[i].size())
            at[i++] = 0;
        if (i == n)
            break;
    }
    if (bestRank == SIZE_MAX)
        return std::nullopt;
    std::vector<text::Currency> chosen(n);
    for (size_t i = 0; i < n; ++i)
        chosen[i] = options[i][best[i]];
    return chosen;
}

// The tariff of class k whose cost is `cents`, to the centime, when there is one the tariff
// columns take.
std::optional<text::Currency> tariffCosting(const Reckoning& r, int k, qint64 cents)
{
    const qint64 total = r.day.totals[size_t(k - 1)];
    if (total == 0)
        return std::nullopt;
    const double dinars = double(cents) / 100.0 * (k <= 2 ? 30.0 : 1.0) / double(total);
    if (!std::isfinite(dinars) || std::fabs(dinars) > 1e12)
        return std::nullopt;
    const text::Currency near = asShown(text::Currency::fromDouble(dinars));
    for (qint64 step : {0, 1, -1, 2, -2, 3, -3}) {
        const text::Currency t = near + text::Currency::fromRaw(step * kCent);
        if (storable(t) && r.cost(k, t) == cents)
            return t;
    }
    return std::nullopt;
}

// The classes no price of the day shows (or all when each shows one) take the table's tariffs
// scaled to carry what the others leave of the credit; the first that can takes the last
// centimes. The others keep their likely prices.
std::optional<std::array<text::Currency, kClassCount>> scaled(const Reckoning& r,
                                                              const std::array<ClassPrices, kClassCount>& shown)
{
    std::vector<int> free;
    for (int k : r.open)
        if (shown[size_t(k - 1)].likely.empty())
            free.push_back(k);
    if (free.empty())
        free = r.open;
    std::array<text::Currency, kClassCount> t{};
    qint64 rest = r.owed;
    for (int k : r.open) {
        const std::vector<text::Currency>& o = r.options[size_t(k - 1)];
        t[size_t(k - 1)] = o.empty() ? text::Currency() : o.front();
        if (std::find(free.begin(), free.end(), k) != free.end())
            continue;
        if (o.empty())
            return std::nullopt;
        rest -= r.cost(k, t[size_t(k - 1)]);
    }
    qint64 base = 0;
    for (int k : free)
        base += r.cost(k, t[size_t(k - 1)]);
    for (int k : free) {
        text::Currency& tk = t[size_t(k - 1)];
        tk = base == 0 ? text::Currency() : asShown(tk * (double(rest) / double(base)));
        if (!storable(tk))
            tk = text::Currency();
    }
    // The pupils' costs move by less than a centime for a centime of tariff: they take the last
    // centimes first, then the classes of fewest diners.
    std::vector<int> takers = free;
    std::stable_sort(takers.begin(), takers.end(), [&r](int a, int b) {
        const auto weight = [&r](int k) {
            return std::pair(k > 2, std::llabs(r.day.totals[size_t(k - 1)]));
        };
        return weight(a) < weight(b);
    });
    const auto costOf = [&](int skip) {
        qint64 sum = 0;
        for (int k : free)
            if (k != skip)
                sum += r.cost(k, t[size_t(k - 1)]);
        return sum;
    };
    const auto absorb = [&]() -> bool {
        for (int a : takers)
            if (const std::optional<text::Currency> ta = tariffCosting(r, a, rest - costOf(a))) {
                t[size_t(a - 1)] = *ta;
                return true;
            }
        return false;
    };
    if (absorb())
        return t;
    // Centimes no single class can take: another class's tariff moved by a few centimes first.
    for (int b : free)
        for (qint64 step = 1; step <= 30; ++step)
            for (qint64 sign : {1, -1}) {
                const text::Currency was = t[size_t(b - 1)];
                const text::Currency moved = was + text::Currency::fromRaw(sign * step * kCent);
                if (!storable(moved))
                    continue;
                t[size_t(b - 1)] = moved;
                for (int a : takers)
                    if (a != b)
                        if (const std::optional<text::Currency> ta = tariffCosting(r, a, rest - costOf(a))) {
                            t[size_t(a - 1)] = *ta;
                            return t;
                        }
                t[size_t(b - 1)] = was;
            }
    return std::nullopt;
}

StoredDay storedFigures(const db::TableReader& row)
{
    StoredDay day;
    day.date = db::toDateTime(row.value(u"Date"_s)).date();
    day.credit = db::toCurrency(row.value(u"Montant_ouv"_s));
    for (int k = 1; k <= kClassCount; ++k)
        day.totals[size_t(k - 1)] = db::toInteger(row.value(efectiveColumn(k)));
    return day;
}

bool keepsNoTariff(const db::TableReader& row)
{
    for (int k = 1; k <= kClassCount; ++k)
        if (!db::isNull(row.value(efectiveTariffColumn(k))))
            return false;
    return true;
}

// The postings of the day and, when it has none, the month-book rows that tick it.
void addWhatTheDayPosted(StoredDay& day, const std::vector<Posting>& postings, const std::vector<MonthBookRow>& book)
{
    for (const Posting& p : postings)
        if (p.day == day.date)
            day.postings.push_back(p);
    if (!day.postings.empty() || !day.date.isValid())
        return;
    const int d = day.date.day();
    for (const MonthBookRow& row : book)
        if (row.date.year() == day.date.year() && row.date.month() == day.date.month() && !row.check &&
            row.days[size_t(d - 1)])
            day.ticking.push_back(row);
}

} // namespace

DayTariffs pricesOfStoredDay(const StoredDay& day, const DayTariffs& table, const std::vector<Member>& staff)
{
    const std::array<ClassPrices, kClassCount> shown = pricesShown(day, staff);
    Reckoning r{day, {}, {}, 0};
    DayTariffs out;
    std::vector<int> kept;
    for (int k = 1; k <= kClassCount; ++k) {
        const ClassPrices& p = shown[size_t(k - 1)];
        std::vector<text::Currency>& o = r.options[size_t(k - 1)];
        const auto add = [&o](text::Currency price) {
            const text::Currency t = asShown(price);
            if (storable(t))
                addDistinct(o, t);
        };
        if (p.kept)
            add(*p.kept);
        if (!o.empty()) {
            kept.push_back(k);
        } else {
            for (text::Currency c : p.likely)
                add(c);
            if (table[size_t(k - 1)])
                add(*table[size_t(k - 1)]);
            for (text::Currency c : p.other)
                add(c);
        }
        if (!o.empty())
            out[size_t(k - 1)] = o.front();
        if (day.totals[size_t(k - 1)] != 0 && std::find(kept.begin(), kept.end(), k) == kept.end())
            r.open.push_back(k);
    }
    // The credit as the count panel showed it, to the centime.
    if (day.credit.raw() % kCent != 0)
        return out;
    r.owed = day.credit.raw() / kCent;
    for (int k : kept)
        r.owed -= r.cost(k, *out[size_t(k - 1)]);

    if (const std::optional<std::vector<text::Currency>> chosen = chooseAmong(r)) {
        for (size_t i = 0; i < r.open.size(); ++i)
            out[size_t(r.open[i] - 1)] = (*chosen)[i];
        return out;
    }
    if (const std::optional<std::array<text::Currency, kClassCount>> t = scaled(r, shown))
        for (int k : r.open)
            out[size_t(k - 1)] = (*t)[size_t(k - 1)];
    return out;
}

DayTariffs readTariffTable(db::Connection& connection)
{
    DayTariffs table;
    db::TableReader r(connection, u"prix_table_com"_s);
    for (int k = 1; k <= kClassCount && r.next(); ++k)
        if (const db::Value v = r.value(u"Montant"_s); !db::isNull(v))
            table[size_t(k - 1)] = db::toCurrency(v);
    return table;
}

std::optional<StoredDay> readStoredDay(db::Connection& connection, const QDate& day)
{
    std::optional<StoredDay> stored;
    db::TableReader r(connection, kEfective);
    while (r.next())
        if (db::toDateTime(r.value(u"Date"_s)).date() == day) {
            stored = storedFigures(r);
            break;
        }
    if (stored)
        addWhatTheDayPosted(*stored, readPostings(connection), readMonthBook(connection));
    return stored;
}

void priceDaysSavedWithoutTariffs(db::Connection& connection)
{
    // A file without the canteen's tables is told about by the opening of their table objects.
    for (const QString& table : {kEfective, u"table_com_jour"_s, u"table_com1"_s, u"Employé"_s, u"prix_table_com"_s})
        if (!connection.tableExists(table))
            return;
    std::vector<std::pair<qint64, StoredDay>> days;
    {
        db::TableReader r(connection, kEfective);
        while (r.next())
            if (keepsNoTariff(r))
                days.emplace_back(r.key(), storedFigures(r));
    }
    if (days.empty())
        return;
    const std::vector<Posting> postings = readPostings(connection);
    const std::vector<MonthBookRow> book = readMonthBook(connection);
    const std::vector<Member> staff = readMembers(connection);
    const DayTariffs table = readTariffTable(connection);
    db::Transaction tx(connection);
    for (auto& [key, day] : days) {
        addWhatTheDayPosted(day, postings, book);
        const DayTariffs prices = pricesOfStoredDay(day, table, staff);
        ColumnValues values;
        for (int k = 1; k <= kClassCount; ++k)
            if (const std::optional<text::Currency>& t = prices[size_t(k - 1)])
                values.emplace_back(efectiveTariffColumn(k), db::currencyValue(*t));
        if (!values.empty())
            updateRow(connection, kEfective, key, values);
    }
    tx.commit();
}

} // namespace stock::canteen
