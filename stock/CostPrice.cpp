/*
 * Builds the canteen's month and period cost-price sheets as lists of report-object texts.
 * readCostPriceInputs reads prix_table_com, Stock 31-12, Bon_Sort_Ligne and Efective once.
 * monthSheet and periodSheet then work only on that data: they run allocate to value the exits
 * drawn from the carried-over stock, sum the canteen days through DaySums, and append each cell's
 * text through a Writer. writeMonthSheet and writePeriodSheet afterwards store the Check marks, or
 * the month rows of Fiche_stock, inside one transaction.
 */
#include "stock/CostPrice.h"

#include "stock/CanteenCategories.h"
#include "stock/CanteenClasses.h"
#include "stock/CanteenRows.h"

#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <QHash>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

// Table and column names such as "Stock 31-12" and "Désignation" hold spaces and accents, so every
// name in the SQL goes through this quoting.
QString q(const QString& name)
{
    return db::quoteIdentifier(name);
}

QDate dateOf(const db::Statement& st, int column)
{
    return db::toDateTime(st.value(column, db::FieldType::DateTime)).date();
}

QString money(double x)
{
    return text::formatFloat(u"#,##0.00"_s, x);
}

// A figure of the sheet as it prints ("#,##0.00"): every sum, difference and product the sheet
// prints is made of the figures it prints, each brought to the centime first.
text::Currency printed(double x)
{
    return text::printedCents(x);
}

QString money(text::Currency x)
{
    return text::formatCurrency(u"#,##0.00"_s, x);
}

// Numbers months across years so they can be compared and stepped through: March 2024 gives 2024 ×
// 12 + 3 = 24291, and April 2024 gives 24292.
int monthIndex(const QDate& d)
{
    return d.year() * 12 + d.month();
}

// The month sheet's attendance cells, then the period sheet's, by Efective column order; the
// last is the total.
const char16_t* const kMonthCells[11] = {u"TableCell14",  u"TableCell19", u"TableCell24", u"TableCell29",
                                         u"TableCell280", u"TableCell36", u"TableCell40", u"TableCell44",
                                         u"TableCell48",  u"TableCell52", u"TableCell56"};
const char16_t* const kPeriodCells[11] = {u"TableCell38", u"TableCell42", u"TableCell46", u"TableCell50",
                                          u"TableCell54", u"TableCell58", u"TableCell60", u"TableCell62",
                                          u"TableCell64", u"TableCell66", u"TableCell73"};

// Sums of the days: q, r, s, the eight classes, N; and what their tariffs make of them.
struct DaySums
{
    // Keeps a reference to the tariff table, so the table must outlive the sums. Days without
    // their own tariffs fall back on it.
    explicit DaySums(const SheetTariffs& table) : table(table) {}
    const SheetTariffs& table;
    // Σ of each day's consumption as the day rows print it.
    text::Currency printedConsumption;
    // Plain totals over the days, not averages: the sheets divide boarders and half-boarders by
    // the day count themselves, but print the eight class totals as they are.
    double boarders = 0, halfBoarders = 0;
    std::array<double, 8> classes{};
    int days = 0;
    // The common table's value: each day's head counts of the eight classes times its tariffs T3
    // to T10, exactly.
    text::Currency common;
    // Σ T2 × r, Σ T2 × s and Σ T2 over the days; whether every day has the same T2.
    double boardersAtTariff = 0, halfBoardersAtTariff = 0, tariffOfDays = 0;
    std::optional<double> sameTariff;
    bool tariffsDiffer = false;

    double eight() const
    {
        double t = 0;
        for (double c : classes)
            t += c;
        return t;
    }
    void add(const CanteenDay& d)
    {
        // Each day's consumption is brought to the centime before it is added, so the sum matches
        // the day rows as they print.
        printedConsumption += printed(d.consumption);
        boarders += d.counts[0];
        halfBoarders += d.counts[1];
        for (size_t k = 0; k < 8; ++k) {
            classes[k] += d.counts[k + 2];
            // The tariff is converted to Currency and multiplied on its raw value. This keeps the
            // common value exact, with no double rounding per day; the head count is cast to
            // qint64 first.
            const text::Currency tariff = text::Currency::fromDouble(d.tariff(int(k) + 3, table));
            common += text::Currency::fromRaw(tariff.raw() * qint64(d.counts[k + 2]));
        }
        const double t2 = d.tariff(2, table);
        boardersAtTariff += t2 * d.counts[0];
        halfBoardersAtTariff += t2 * d.counts[1];
        tariffOfDays += t2;
        // The flag stays set once two consecutive days differ. sameTariff then holds only the last
        // day's T2, which pupilTariff no longer uses.
        if (sameTariff && *sameTariff != t2)
            tariffsDiffer = true;
        sameTariff = t2;
        ++days;
    }
    // The sheet's T2: the days' own, weighted by the pupils the sheet counts (the half-boarders
    // when there are any, else the boarders), by the days when it counts none; the table's
    // without a day.
    double pupilTariff() const
    {
        if (days == 0)
            return table[0];
        if (!tariffsDiffer)
            return *sameTariff;
        // Example: one day at T2 100 with 10 half-boarders and one at 120 with 30 gives (1000 +
        // 3600) / 40 = 115.
        if (halfBoarders != 0)
            return halfBoardersAtTariff / halfBoarders;
        if (boarders != 0)
            return boardersAtTariff / boarders;
        return tariffOfDays / days;
    }
};

class Writer
{
public:
    explicit Writer(SheetTexts& s) : s(s) {}
    // Appends rather than replaces, so one object written twice keeps both entries.
    // SheetTexts::text returns the later one.
    void operator()(const char16_t* object, const QString& value)
    {
        s.texts.emplace_back(QString::fromUtf16(object), value);
    }

private:
    SheetTexts& s;
};

// The attendance cells as printed, and their total: the sum of the cells printed above it.
struct AttendanceCells
{
    explicit AttendanceCells(Writer& w) : w(w) {}
    void add(const char16_t* object, double count)
    {
        // The total adds the printed cell, not the raw count, so 10.004 and 5.004 print as 10.00
        // and 5.00 with a total of 15.00.
        const text::Currency cell = printed(count);
        total += cell;
        w(object, money(cell));
    }
    Writer& w;
    text::Currency total;
};

} // namespace

double CanteenDay::tariff(int code, const SheetTariffs& table) const
{
    // Codes 2 to 10 map to indices 0 to 8. A code outside that range would index out of the
    // arrays.
    const std::optional<double>& own = tariffs[size_t(code - 2)];
    return own ? *own : table[size_t(code - 2)];
}

QString SheetTexts::text(const QString& object) const
{
    QString found;
    // The whole list is scanned with no early exit, so the last entry for the object wins. An
    // object never written yields an empty string.
    for (const auto& [name, value] : texts)
        if (name == object)
            found = value;
    return found;
}

// ---- allocation -----------------------------------------------------------------------------------

ArticleDraw drawOf(text::Quantity quantity, text::Quantity a, text::Quantity b)
{
    const text::Quantity zero;
    ArticleDraw d;
    d.a = a;
    d.b = b;
    if (quantity <= zero)
        return d;
    // Column 7 is min(A, Q), and zero when A is not positive. Example: Q = 5, A = 7 gives 5.
    const text::Quantity c = (a > zero) ? (a <= quantity ? a : quantity) : zero;
    d.drawnToEnd = c;
    text::Quantity col9 = b - c;
    const text::Quantity rest = b - c;
    if (rest > zero && b <= quantity)
        col9 = b;
    else if (rest > zero && b > quantity)
        col9 = zero;
    // Column 9 is B − column 7 as an absolute value, set to B or 0 first when B exceeds column 7.
    // With Q = 10, A = 7, B = 3 this is |3 − 7| = 4. With Q = 2, A = 7, B = 3, B exceeds Q, so it
    // is 0.
    d.drawnInMonth = col9 < zero ? -col9 : col9;
    return d;
}

bool isCanteenExit(const QString& categ)
{
    return canteenGroupOf(categ.trimmed()).has_value();
}

Allocation allocate(const std::vector<CarriedArticle>& carried, const std::vector<ExitLine>& exits,
                    const QDate& lastDay, const std::optional<QDate>& previousLastDay)
{
    // One walk over the lines: sums by name for each bound.
    struct Sums
    {
        text::Quantity a, b;
    };
    // Each carried name gets a zero entry up front, so exits for articles absent from Stock 31-12
    // are dropped. If a name repeats in Stock 31-12, both of its rows read the same sums.
    QHash<QString, Sums> byName;
    byName.reserve(qsizetype(carried.size()));
    for (const CarriedArticle& c : carried)
        byName.insert(c.name, Sums{});
    for (const ExitLine& e : exits) {
        // Exits after the upper bound are ignored before their name or category is checked.
        if (e.date > lastDay)
            continue;
        const auto it = byName.find(e.designation);
        if (it == byName.end() || !isCanteenExit(e.categ))
            continue;
        it->a += e.quantite;
        // B is only summed on the month sheet. Its lines are a subset of A's, so B ≤ A holds as
        // drawOf expects.
        if (previousLastDay && e.date <= *previousLastDay)
            it->b += e.quantite;
    }
    Allocation out;
    text::Currency value;
    out.rows.reserve(carried.size());
    for (const CarriedArticle& c : carried) {
        const Sums s = byName.value(c.name);
        // Without a previous bound, B is passed as zero and only column 7 feeds the value.
        const ArticleDraw d = drawOf(c.quantity, s.a, previousLastDay ? s.b : text::Quantity());
        const text::Quantity drawn = previousLastDay ? d.drawnInMonth : d.drawnToEnd;
        // Only positive draws are valued, at the article's Prix from Stock 31-12, with amountOf
        // given a precision argument of 4.
        if (drawn > text::Quantity())
            value += text::amountOf(drawn, text::Currency::fromDouble(c.price), 4);
        out.rows.push_back(d);
    }
    out.value = value.toDouble();
    return out;
}

// ---- reading --------------------------------------------------------------------------------------

QString missingTariffNotice()
{
    return u"جدول أسعار الإطعام ناقص: يجب أن يحتوي على عشرة أسعار"_s;
}

CostPriceInputs readCostPriceInputs(db::Connection& connection)
{
    CostPriceInputs in;
    {
        // Marks which codes have been taken. A non-numeric code, a code outside 2 to 10 or a later
        // duplicate row is skipped.
        std::array<bool, 9> found{};
        db::Statement st(connection, u"SELECT "_s + q(u"code"_s) + u", "_s + q(u"Montant"_s) + u" FROM "_s +
                                         q(u"prix_table_com"_s) + u" ORDER BY rowid"_s);
        while (st.step()) {
            bool ok = false;
            const int code = st.textValue(0).toInt(&ok);
            if (!ok || code < 2 || code > 10 || found[size_t(code - 2)])
                continue; // the first row of a code, as a look-up finds it
            found[size_t(code - 2)] = true;
            in.tariffs[size_t(code - 2)] = db::toCurrency(st.value(1, db::FieldType::Currency)).toDouble();
        }
        // Any missing code aborts the whole read before the other tables are read, so nothing
        // partial is returned.
        if (std::find(found.begin(), found.end(), false) != found.end())
            throw text::Error(missingTariffNotice());
    }
    {
        db::Statement st(connection, u"SELECT "_s + q(u"Désignation"_s) + u", "_s + q(u"Quantite"_s) +
                                         u", "_s + q(u"Prix"_s) + u" FROM "_s + q(u"Stock 31-12"_s) +
                                         u" ORDER BY rowid"_s);
        while (st.step())
            in.carried.push_back({st.textValue(0), db::toQuantity(st.value(1, db::FieldType::Quantity)),
                                  db::toCurrency(st.value(2, db::FieldType::Currency)).toDouble()});
    }
    {
        db::Statement st(connection, u"SELECT "_s + q(u"Désignation"_s) + u", "_s + q(u"Categ"_s) + u", "_s +
                                         q(u"Date_BS"_s) + u", "_s + q(u"Quantite"_s) + u" FROM "_s +
                                         q(u"Bon_Sort_Ligne"_s) + u" ORDER BY rowid"_s);
        while (st.step())
            in.exits.push_back({st.textValue(0), st.textValue(1), dateOf(st, 2),
                                db::toQuantity(st.value(3, db::FieldType::Quantity))});
    }
    {
        // Column layout: rowid, Date, Nbr_elev, Montant_ouv and Montant_cons take 0 to 4, the
        // class counts start at 5, and the tariff columns follow them.
        QString sql = u"SELECT rowid, "_s + q(u"Date"_s) + u", "_s + q(u"Nbr_elev"_s) + u", "_s +
                      q(u"Montant_ouv"_s) + u", "_s + q(u"Montant_cons"_s);
        for (int k = 1; k <= kClassCount; ++k)
            sql += u", "_s + q(efectiveColumn(k));
        for (int code = 2; code <= kClassCount; ++code)
            sql += u", "_s + q(efectiveTariffColumn(code));
        db::Statement st(connection, sql + u" FROM "_s + q(u"Efective"_s) + u" ORDER BY rowid"_s);
        while (st.step()) {
            CanteenDay d;
            d.key = st.int64(0);
            d.date = dateOf(st, 1);
            d.fed = db::toDouble(st.value(2));
            d.credit = db::toCurrency(st.value(3, db::FieldType::Currency)).toDouble();
            d.consumption = db::toCurrency(st.value(4, db::FieldType::Currency)).toDouble();
            for (int k = 0; k < kClassCount; ++k)
                d.counts[size_t(k)] = db::toDouble(st.value(5 + k));
            for (int code = 2; code <= kClassCount; ++code)
                if (const db::Value tariff = st.value(5 + kClassCount + code - 2, db::FieldType::Currency);
                    !db::isNull(tariff))
                    d.tariffs[size_t(code - 2)] = db::toCurrency(tariff).toDouble();
            in.days.push_back(d);
        }
        // A stable sort keeps rows sharing a date in rowid order. The period sheet's month
        // grouping relies on this date order.
        std::stable_sort(in.days.begin(), in.days.end(),
                         [](const CanteenDay& a, const CanteenDay& b) { return a.date < b.date; });
    }
    return in;
}

// ---- the month sheet --------------------------------------------------------------------------------

MonthSheet monthSheet(const QDate& picked, const CostPriceInputs& in)
{
    MonthSheet out;
    SheetTexts& t = out.sheet;
    Writer w(t);
    // The month runs from the day after the previous month's last day up to its own last day. For
    // a day picked in February 2024 that is 1 to 29 February.
    const QDate last = text::firstDayOfNextMonth(picked).addDays(-1);
    const QDate before = text::lastDayOfPreviousMonth(picked);

    // allocate gets both bounds here, so the value is Σ Prix × column 9: what the month itself
    // drew from the carried-over stock.
    const text::Currency v = printed(allocate(in.carried, in.exits, last, before).value);
    w(u"Memo72", money(v));

    DaySums sums(in.tariffs);
    text::Currency credit;
    double fed = 0;
    for (const CanteenDay& d : in.days)
        if (d.date > before && d.date <= last) {
            sums.add(d);
            credit += printed(d.credit);
            fed += d.fed;
            out.dayKeys.push_back(d.key);
        }
    // Credit per person fed stays 0 when no person was fed, so it never divides by zero.
    t.creditPerFed = fed == 0 ? 0 : credit.toDouble() / fed;
    const int n = sums.days;
    // Boarders and half-boarders are averaged per day, while the eight classes below stay totals.
    // With no day, both averages are 0 and their cells are not written.
    const double r = n > 0 ? sums.boarders / n : 0;
    const double s = n > 0 ? sums.halfBoarders / n : 0;
    AttendanceCells cells(w);
    if (n > 0) {
        cells.add(kMonthCells[0], r);
        cells.add(kMonthCells[1], s);
    }
    for (size_t k = 0; k < 8; ++k)
        cells.add(kMonthCells[k + 2], sums.classes[k]);
    w(kMonthCells[10], money(cells.total));

    // The cost bases add the day-averaged boarders or half-boarders to the eight class totals.
    const double baseBoarders = r + sums.eight();
    const double baseHalf = s + sums.eight();
    const text::Currency common = text::roundHalfAwayFromZero(sums.common, 2);
    w(u"Memo60", money(common));

    const double t2 = sums.pupilTariff();
    t.pupilDayTariff = t2 / 30;
    // The daily pupil tariff is doubled whenever the month has boarders. It is also the limit the
    // cost price is compared against.
    double g = t2 / 30;
    if (r > 0)
        g *= 2;
    // Pupils × monthly tariff, as the side panel prints the two.
    std::optional<text::Currency> pupilsCredit;
    const auto pupils = [&](double count) {
        const text::Currency tariff = printed(g * 30), average = printed(count);
        w(u"Memo100", money(tariff));
        w(u"Memo98", money(average));
        pupilsCredit = text::printedProduct({tariff, average});
        w(u"Memo105", money(*pupilsCredit));
    };
    // When both averages are positive, the half-boarders' call runs second. It appends newer
    // Memo100, Memo98 and Memo105 texts and replaces pupilsCredit, so their figures are the ones
    // read back.
    if (r > 0)
        pupils(r);
    if (s > 0)
        pupils(s);
    const text::Currency q = sums.printedConsumption;
    // The expense is the printed consumption minus the value drawn from the 31-12 stock.
    const text::Currency expense = q - v;
    if (pupilsCredit)
        w(u"Memo63", money(*pupilsCredit + common));
    w(u"Memo61", money(q));
    w(u"Memo75", money(expense));
    if (pupilsCredit)
        w(u"Memo59", money(*pupilsCredit + common - expense));
    t.costObject = u"Memo1"_s;
    auto cost = [&](double base) {
        // Example: an expense of 3000.00 over a base of 50 gives 3000 / 50 / 30 = 2.00 per person
        // per day. As with pupils, a half-boarder base computed second overrides the boarder one.
        const double price = expense.toDouble() / base / 30;
        w(u"Memo1", money(price));
        // The price is rounded to the centime before the comparison, so a price of 2.004 counts as
        // 2.00.
        t.costGreen = g >= std::round(price * 100) / 100;
    };
    if (r > 0)
        cost(baseBoarders);
    if (s > 0)
        cost(baseHalf);
    w(u"Memo45", text::formatDate(u"MMM/YYY"_s, picked, text::Slash::Literal));
    return out;
}

// ---- the period sheet -------------------------------------------------------------------------------

PeriodSheet periodSheet(const QDate& first, const QDate& last, const CostPriceInputs& in)
{
    PeriodSheet out;
    SheetTexts& t = out.sheet;
    Writer w(t);
    // The period covers whole months, from the first day of first's month to the last day of
    // last's month.
    const QDate end = text::firstDayOfNextMonth(last).addDays(-1);
    const QDate before = text::lastDayOfPreviousMonth(first);

    // Without a previous bound, the value is Σ Prix × column 7: everything drawn from the
    // carried-over stock by the period's end.
    const text::Currency v = printed(allocate(in.carried, in.exits, end).value);
    w(u"Memo161", money(v));

    // Month rows: one per month of the period that has canteen days, in date order; their credit
    // and consumption the sums of the days' as the month sheets print them.
    DaySums sums(in.tariffs);
    int m = monthIndex(first);
    const int lastIndex = monthIndex(last);
    for (const CanteenDay& d : in.days) {
        if (!(d.date > before && d.date <= end))
            continue;
        const int dm = monthIndex(d.date);
        // Because days come in date order, m only moves forward, stopping at the last month. A day
        // opens a row when its month is reached, including the very first day, whose month may lie
        // after m's start.
        if (dm != m || out.months.empty()) {
            while (m < lastIndex && dm != m)
                ++m;
            if (dm == m)
                out.months.push_back(PeriodMonth{});
        }
        if (dm == m && !out.months.empty()) {
            PeriodMonth& row = out.months.back();
            row.lastDay = d.date;
            row.fed += d.fed;
            // Credit and consumption are added as printed centimes, then stored back as doubles
            // for Fiche_stock.
            row.credit = (text::Currency::fromDouble(row.credit) + printed(d.credit)).toDouble();
            row.consumption = (text::Currency::fromDouble(row.consumption) + printed(d.consumption)).toDouble();
            row.boarders += d.counts[0];
            row.days += 1;
        }
        sums.add(d);
    }
    int months = int(out.months.size());
    // Only month numbers are compared, not years. A period whose first month is at most September
    // and whose last is at least September counts one month fewer.
    if (last.month() >= 9 && first.month() <= 9)
        months -= 1;
    out.monthsCount = months;

    const int n = sums.days;
    // Here r and s are totals over the period, divided by the day count n only where they print as
    // averages.
    const double r = sums.boarders, s = sums.halfBoarders;
    AttendanceCells cells(w);
    if (n > 0) {
        cells.add(kPeriodCells[0], r / n);
        cells.add(kPeriodCells[1], s / n);
    }
    for (size_t k = 0; k < 8; ++k)
        cells.add(kPeriodCells[k + 2], sums.classes[k]);
    if (n > 0)
        w(kPeriodCells[10], money(cells.total));

    const double baseBoarders = r + sums.eight();
    const double baseHalf = s + sums.eight();
    const text::Currency common = text::roundHalfAwayFromZero(sums.common, 2);
    w(u"Memo155", money(common));

    const double t2 = sums.pupilTariff();
    t.pupilDayTariff = t2 / 30;
    double g = t2 / 30;
    if (r > 0)
        g *= 2;
    // Months × monthly tariff × average pupils, as the side panel prints the three.
    std::optional<text::Currency> pupilsCredit;
    const auto pupils = [&](const QString& monthsText, double average) {
        const text::Currency tariff = printed(g * 30), pupilsAverage = printed(average);
        w(u"Memo85", monthsText);
        w(u"Memo119", money(tariff));
        w(u"Memo120", money(pupilsAverage));
        // The pupils' credit multiplies three printed figures: months, monthly tariff and average.
        // Example: 9 × 60.00 × 25.00 = 13500.00.
        pupilsCredit = text::printedProduct({text::Currency::fromUnits(months), tariff, pupilsAverage});
        w(u"Memo121", money(*pupilsCredit));
    };
    // The months text is formatted with two decimals for boarders but as a whole number for
    // half-boarders. When both calls run, the later text is the one read back.
    if (r > 0)
        pupils(money(double(months)), r / n);
    if (s > 0)
        pupils(text::formatFloat(u"#0"_s, months), s / n);
    const text::Currency q = sums.printedConsumption;
    const text::Currency expense = q - v;
    if (n > 0 && pupilsCredit)
        w(u"Memo156", money(*pupilsCredit + common));
    w(u"Memo149", money(q));
    w(u"Memo164", money(expense));
    if (n > 0 && pupilsCredit)
        w(u"Memo151", money(*pupilsCredit + common - expense));
    t.costObject = u"Memo153"_s;
    auto cost = [&](double base) {
        // The cost is the expense per base unit scaled by the day count and spread over months ×
        // 30 days. Example: 6000 / 200 × 100 / (5 × 30) = 20.00.
        const double price = (expense.toDouble() / base * n) / (months * 30.0);
        w(u"Memo153", money(price));
        t.costGreen = g >= std::round(price * 100) / 100;
    };
    // With no month counted the average has nothing to divide by: it stays empty.
    if (months != 0) {
        if (r > 0)
            cost(baseBoarders);
        if (s > 0)
            cost(baseHalf);
    }
    w(u"Memo78", text::formatDate(u"YYY"_s, last));
    w(u"Memo87", text::formatDate(u"MMMM"_s, first) + u"  إلى  "_s + text::formatDate(u"MMMM /yyy"_s, last, text::Slash::Literal));
    return out;
}

// ---- writing ----------------------------------------------------------------------------------------

namespace {

// Only rows whose Check is set are touched, leaving the others unchanged.
void clearChecks(db::Connection& connection)
{
    db::Statement(connection, u"UPDATE "_s + q(u"Efective"_s) + u" SET "_s + q(u"Check"_s) +
                                  u" = 0 WHERE "_s + q(u"Check"_s) + u" <> 0"_s)
        .exec();
}

} // namespace

void writeMonthSheet(db::Connection& connection, const MonthSheet& sheet)
{
    db::Transaction tx(connection);
    // Clearing runs before marking, so after commit only this month's days carry Check.
    clearChecks(connection);
    for (qint64 key : sheet.dayKeys)
        updateRow(connection, u"Efective"_s, key, {{u"Check"_s, true}});
    tx.commit();
}

void writePeriodSheet(db::Connection& connection, const PeriodSheet& sheet)
{
    db::Transaction tx(connection);
    clearChecks(connection);
    // The work table is emptied first, so Fiche_stock holds just this period's month rows, one per
    // month in date order.
    db::deleteRows(connection, u"Fiche_stock"_s);
    RowInserter rows(connection, u"Fiche_stock"_s);
    // Month figures are stored in Fiche_stock's stock-named columns: fed in Quantite_L, credit in
    // Quantite_S, consumption in Reste, boarders in Total_S and the day count in Total as a
    // currency value.
    for (const PeriodMonth& m : sheet.months)
        rows.insert({{u"Date_F"_s, QDateTime(m.lastDay, QTime(0, 0))},
                     {u"Quantite_L"_s, m.fed},
                     {u"Quantite_S"_s, m.credit},
                     {u"Reste"_s, m.consumption},
                     {u"Total_S"_s, m.boarders},
                     {u"Total"_s, db::currencyValue(text::Currency::fromDouble(m.days))}});
    tx.commit();
}

} // namespace stock::canteen
