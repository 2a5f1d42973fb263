/*
 * Works out what each month-book row (table_com1) owes and keeps those figures on file. SavedDays
 * holds the day postings (table_com_jour) grouped by month, along with the guest head counts from
 * Efective. mealsByPrice and chargeOf turn a row plus those saved days into priced meal lines and
 * a total. recomputeMonthBook writes Montant_G and Reste from chargeOf, and PrintedMonthBook
 * rounds the same lines for the report, keeping running totals across its print calls. The rest
 * checks payments before a post, builds the month and name filters, and deletes a row together
 * with its postings, refusing while a payment stands on it.
 */
#include "stock/MonthBook.h"

#include "core/data/Schema.h"

#include "stock/CanteenClasses.h"
#include "stock/CanteenRows.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

const QString kMonthBook = u"table_com1"_s;
const QString kPostings = u"table_com_jour"_s;

QString day(int d)
{
    return QString::number(d);
}

// Gives each month one integer, so months compare and key maps directly; the month is 1 to 12, so
// months never collide: December 2023 is 24288 and January 2024 is 24289.
int monthIndex(const QDate& d)
{
    return d.year() * 12 + d.month();
}

text::Currency notBelowZero(text::Currency c)
{
    return c < text::Currency() ? text::Currency() : c;
}

// A guest-class row has no positive Num and a name that guestClassOf recognises; member rows carry
// the employee's N°.
bool isGuestRow(const QString& name, qint64 num)
{
    return num <= 0 && guestClassOf(name).has_value();
}

// An empty vector that outlives every call, so ofMonth can return a reference even for a month
// with no postings.
const std::vector<Posting> kNoPostings;

} // namespace

// Member postings (num > 0) need the same Num and the same flat-rate flag, which keeps a member's
// by-meal row and flat-rate row of one month apart. Guest postings match rows without a positive
// Num by name.
bool postedTo(const Posting& p, const MonthBookRow& row)
{
    if (monthIndex(p.day) != monthIndex(row.date))
        return false;
    if (p.num > 0)
        return row.num == p.num && row.check == p.check;
    return row.num <= 0 && row.name == p.name;
}

// ---- the saved days ----------------------------------------------------------------------------

SavedDays::SavedDays(std::vector<Posting> postings, std::map<QDate, std::array<qint64, 3>> guestCounts)
    : guests(std::move(guestCounts))
{
    // Postings are moved into their month's bucket in read order, and ofDay relies on that order.
    for (Posting& p : postings)
        byMonth[monthIndex(p.day)].push_back(std::move(p));
}

const std::vector<Posting>& SavedDays::ofMonth(const QDate& d) const
{
    const auto it = byMonth.find(monthIndex(d));
    return it == byMonth.end() ? kNoPostings : it->second;
}

std::vector<Posting> SavedDays::ofDay(const QDate& d) const
{
    std::vector<Posting> out;
    for (const Posting& p : ofMonth(d))
        if (p.day == d)
            out.push_back(p);
    return out;
}

void SavedDays::replaceDay(const QDate& d, const std::vector<Posting>& postings)
{
    std::vector<Posting>& month = byMonth[monthIndex(d)];
    // Removing the day before appending its new postings means saving the same day twice leaves
    // one set of them; the new ones sit at the month's end, and ofDay filters by date.
    std::erase_if(month, [&](const Posting& p) { return p.day == d; });
    month.insert(month.end(), postings.begin(), postings.end());
}

std::optional<qint64> SavedDays::guestsOn(const QDate& d, int k) const
{
    const auto it = guests.find(d);
    // Classes 8 upwards map to array slots starting at 0 (class 8 reads slot 0). An unknown day,
    // or a class outside 8 to kClassCount, gives no value.
    if (it == guests.end() || k < 8 || k > kClassCount)
        return std::nullopt;
    return it->second[size_t(k - 8)];
}

std::vector<Posting> readPostings(db::Connection& connection)
{
    std::vector<Posting> out;
    db::TableReader r(connection, kPostings);
    // Fields are filled in the order Posting declares them: Montant_G becomes added, Jour becomes
    // ticked and Classe becomes mealClass.
    while (r.next())
        out.push_back({db::toDateTime(r.value(u"Date"_s)).date(), db::toInteger(r.value(u"Num"_s)),
                       db::toText(r.value(u"Nom_prénom"_s)), db::toText(r.value(u"Fonction"_s)),
                       db::toCurrency(r.value(u"Montant"_s)), db::toCurrency(r.value(u"Montant_G"_s)),
                       db::toBoolean(r.value(u"Check"_s)), db::toBoolean(r.value(u"Petit déj"_s)),
                       db::toBoolean(r.value(u"Déjener"_s)), db::toBoolean(r.value(u"Diner"_s)),
                       db::toBoolean(r.value(u"Jour"_s)), int(db::toInteger(r.value(u"Classe"_s)))});
    return out;
}

SavedDays readSavedDays(db::Connection& connection)
{
    std::map<QDate, std::array<qint64, 3>> guests;
    db::TableReader e(connection, u"Efective"_s);
    while (e.next()) {
        // Counts are keyed by date, so a later Efective row with the same date overwrites an
        // earlier one.
        std::array<qint64, 3>& counts = guests[db::toDateTime(e.value(u"Date"_s)).date()];
        for (int k = 8; k <= kClassCount; ++k)
            counts[size_t(k - 8)] = db::toInteger(e.value(efectiveColumn(k)));
    }
    return SavedDays(readPostings(connection), std::move(guests));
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
        // The day columns are named "1" to "31" and land in days[0] to days[30].
        for (int d = 1; d <= 31; ++d)
            row.days[size_t(d - 1)] = db::toBoolean(r.value(day(d)));
        row.mois = db::toInteger(r.value(u"Mois"_s));
        row.montantG = db::toCurrency(r.value(u"Montant_G"_s));
        row.vers = db::toCurrency(r.value(u"Vers"_s));
        row.reste = db::toCurrency(r.value(u"Reste"_s));
        out.push_back(row);
    }
    return out;
}

// ---- the rule ----------------------------------------------------------------------------------

std::vector<MealsAtPrice> mealsByPrice(const MonthBookRow& row, const SavedDays& saved)
{
    std::vector<MealsAtPrice> lines;
    // Meals at an equal price join one line, and lines keep the order their prices first appear.
    // The amount is recomputed from the raw price × meals, with no rounding: two meals at 120.00
    // give one line of 2 meals and 240.00.
    const auto add = [&](text::Currency price, qint64 meals) {
        auto line = std::find_if(lines.begin(), lines.end(), [&](const MealsAtPrice& l) { return l.price == price; });
        if (line == lines.end())
            line = lines.insert(lines.end(), MealsAtPrice{price, 0, {}});
        line->meals += meals;
        line->amount = text::Currency::fromRaw(line->price.raw() * line->meals);
    };
    const text::Currency price = notBelowZero(row.montant);
    // A flat-rate row is always 30 meals at its price, whatever days are ticked.
    if (row.check) {
        add(price, 30);
        return lines;
    }
    const std::vector<Posting>& month = saved.ofMonth(row.date);
    const std::optional<int> guestClass = isGuestRow(row.name, row.num) ? guestClassOf(row.name) : std::nullopt;
    for (int d = 1; d <= 31; ++d) {
        if (!row.days[size_t(d - 1)])
            continue;
        const QDate date(row.date.year(), row.date.month(), d);
        // Takes the first posting of that date that went to this row.
        const auto posted = std::find_if(month.begin(), month.end(), [&](const Posting& p) {
            return p.day == date && postedTo(p, row);
        });
        if (posted != month.end()) {
            // What the day charged: a member one meal at his price of the day, a guest class its
            // head count at the day's tariff; a charge that is neither is one meal at itself.
            const text::Currency charged = notBelowZero(posted->added);
            const text::Currency dayPrice = notBelowZero(posted->montant);
            // The division works on raw units, so it is exact. For a guest class, charged 450 at a
            // day price of 150 gives 3 meals at 150. For a member, charged 120 at 120 gives 1 meal
            // at 120, while charged 130 at 120 gives 1 meal at 130.
            if (guestClass && dayPrice > text::Currency() && charged.raw() % dayPrice.raw() == 0)
                add(dayPrice, charged.raw() / dayPrice.raw());
            else if (charged == dayPrice)
                add(dayPrice, 1);
            else
                add(charged, 1);
            continue;
        }
        // With no posting, a member counts one meal at the row's price. A guest class uses the
        // head count stored for the day, 1 when the day is not in Efective, and a negative count
        // becomes 0.
        qint64 times = 1;
        if (guestClass)
            times = std::max<qint64>(0, saved.guestsOn(date, *guestClass).value_or(1));
        add(price, times);
    }
    return lines;
}

MonthBookCharge chargeOf(const MonthBookRow& row, const SavedDays& saved)
{
    text::Currency owed;
    for (const MealsAtPrice& line : mealsByPrice(row, saved))
        owed += line.amount;
    // Reste is owed minus Vers and can go below zero when the payment exceeds the charge.
    return {owed, owed - row.vers};
}

void recomputeMonthBook(db::Connection& connection)
{
    db::Transaction tx(connection);
    const SavedDays saved = readSavedDays(connection);
    // Every row is compared with its stored figures, and only rows whose Montant_G or Reste differ
    // are written.
    for (const MonthBookRow& row : readMonthBook(connection)) {
        const MonthBookCharge c = chargeOf(row, saved);
        if (c == MonthBookCharge{row.montantG, row.reste})
            continue;
        updateRow(
            connection, kMonthBook, row.key,
            {{u"Montant_G"_s, db::currencyValue(c.montantG)}, {u"Reste"_s, db::currencyValue(c.reste)}});
    }
    tx.commit();
}

// ---- the printed book ----------------------------------------------------------------------------

PrintedMonthBook::PrintedMonthBook(db::Connection& connection) : saved(readSavedDays(connection))
{
    // Rows are keyed by rowid, so print can look one up directly.
    for (MonthBookRow& row : readMonthBook(connection))
        rows.emplace(row.key, std::move(row));
}

PrintedBookRow PrintedMonthBook::print(qint64 key)
{
    PrintedBookRow out;
    const auto found = rows.find(key);
    if (found == rows.end())
        return out;
    QStringList meals, prices, amounts;
    for (const MealsAtPrice& line : mealsByPrice(found->second, saved)) {
        // Each line is rounded to the centime before it is summed, so the printed amounts add up
        // to the printed owed: 3 meals at 33.3333 give 99.9999, printed as 100.00. Prices print
        // with up to four decimals.
        const text::Currency amount = text::roundHalfAwayFromZero(line.amount, 2);
        meals << text::intToStr(line.meals);
        prices << text::formatCurrency(u"#,##0.00##"_s, line.price);
        amounts << text::formatCurrency(u"#,##0.00"_s, amount);
        out.owed += amount;
    }
    out.meals = meals.join(u'\n');
    out.prices = prices.join(u'\n');
    out.amounts = amounts.join(u'\n');
    out.paid = text::roundHalfAwayFromZero(found->second.vers, 2);
    out.rest = out.owed - out.paid;
    // The totals accumulate across calls, so printing the same key twice counts it twice.
    owed += out.owed;
    paid += out.paid;
    rest += out.rest;
    return out;
}

// ---- payments ----------------------------------------------------------------------------------

text::Currency largestPayment()
{
    // The payment's domain: what the printed column and the month's totals hold.
    return coredata::schema::field(kMonthBook, u"Vers"_s).domain.most;
}

QString paymentBelowZeroMessage(const QString& typed)
{
    return u"لا يقبل المبلغ المحصل أقل من الصفر : "_s + typed;
}

QString paymentTooLargeMessage(const QString& typed)
{
    return u"المبلغ المحصل "_s + typed + u" يتجاوز أكبر مبلغ يقبله الدفتر : "_s +
           text::formatCurrency(u"#,##0.00"_s, largestPayment());
}

void checkPayment(text::Currency paid)
{
    // Both messages show the amount with two decimals.
    const QString typed = text::formatCurrency(u"#,##0.00"_s, paid);
    if (paid < text::Currency())
        throw text::Error(paymentBelowZeroMessage(typed));
    if (paid > largestPayment())
        throw text::Error(paymentTooLargeMessage(typed));
}

void monthBookBeforePost(db::TableObject& table)
{
    db::Field* vers = table.FieldByName(u"Vers"_s);
    // An emptied cell is no payment.
    if (vers->IsNull())
        vers->setAsCurrency(text::Currency());
    const text::Currency paid = vers->AsCurrency();
    text::Currency stored;
    // When editing, the payment is read by rowid from the file rather than from the edit buffer.
    // An insert, or a row that is not found, compares with 0, so a new row without a payment skips
    // the check.
    if (table.State() == db::TableObject::DataSetState::Edit) {
        db::Statement st(*table.connection(), u"SELECT \"Vers\" FROM \"table_com1\" WHERE rowid = ?"_s);
        st.bind(1, table.currentKey());
        // The payment as the file keeps it: a CURRENCY column holds 1/10000 of a dinar.
        if (st.step())
            stored = db::toCurrency(st.value(0, db::FieldType::Currency));
    }
    if (paid != stored) {
        try {
            checkPayment(paid);
        } catch (const text::Error&) {
            // The stored payment is put back before the error is rethrown, so the refused value
            // does not stay in the buffer.
            vers->setAsCurrency(stored);
            throw;
        }
    }
    const text::Currency owed = table.FieldByName(u"Montant_G"_s)->AsCurrency();
    // Reste is recomputed on every post, including when the payment is unchanged.
    table.FieldByName(u"Reste"_s)->setAsCurrency(owed - paid);
}

// ---- the window's month and search -------------------------------------------------------------

QString monthFilter(const QDate& picked)
{
    // Both bounds are strict: a date picked in March 2024 gives Date < 2024-04-01 and Date >
    // 2024-02-29.
    return db::FilterBuilder()
        .where(u"Date"_s, u"<"_s, text::firstDayOfNextMonth(picked))
        .where(u"Date"_s, u">"_s, text::lastDayOfPreviousMonth(picked))
        .text();
}

QString nameSearchFilter(const QString& typed)
{
    return db::FilterBuilder().like(u"Nom_Prénom"_s, typed, db::FilterBuilder::Prefix).text();
}

// ---- deleting a row ----------------------------------------------------------------------------

MonthBookDeletion deletionOf(bool flatRate, const QDate& rowDate, const QDate& picked, bool employeeFound)
{
    // Only a flat-rate row whose employee exists and whose Date lies in a month other than the
    // picked one ends the subscription. A flat-rate row of February seen with March picked gives
    // EndSubscriptionAndRow, and the same row with February picked gives RowOnly.
    if (!flatRate || !employeeFound)
        return MonthBookDeletion::RowOnly;
    if (rowDate.year() == picked.year() && rowDate.month() == picked.month())
        return MonthBookDeletion::RowOnly;
    return MonthBookDeletion::EndSubscriptionAndRow;
}

namespace {

std::optional<MonthBookRow> bookRow(db::Connection& connection, qint64 key)
{
    // Scans the whole book for the key; a key that is not found gives no row.
    for (const MonthBookRow& row : readMonthBook(connection))
        if (row.key == key)
            return row;
    return std::nullopt;
}

// The keys of the postings made to the row.
std::vector<qint64> postingsOf(db::Connection& connection, const MonthBookRow& row)
{
    std::vector<qint64> keys;
    db::TableReader r(connection, kPostings);
    while (r.next()) {
        Posting p;
        p.day = db::toDateTime(r.value(u"Date"_s)).date();
        p.num = db::toInteger(r.value(u"Num"_s));
        p.name = db::toText(r.value(u"Nom_prénom"_s));
        p.check = db::toBoolean(r.value(u"Check"_s));
        // Only the fields postedTo reads are filled in; the keys come out in table order.
        if (postedTo(p, row))
            keys.push_back(r.key());
    }
    return keys;
}

} // namespace

int savedDaysOf(db::Connection& connection, qint64 rowKey)
{
    const std::optional<MonthBookRow> row = bookRow(connection, rowKey);
    // Counts the matching postings themselves, not distinct dates.
    return row ? int(postingsOf(connection, *row).size()) : 0;
}

QString paidRowNotice(text::Currency paid)
{
    return u"لا يمكن حذف هذا المشترك : سجل له تحصيل بمبلغ "_s + text::formatCurrency(u"#,##0.00"_s, paid) +
           u" ، أرجع التحصيل إلى 0 قبل حذفه"_s;
}

QString deletionRefused(db::Connection& connection, qint64 rowKey)
{
    const std::optional<MonthBookRow> row = bookRow(connection, rowKey);
    return row && row->vers != text::Currency() ? paidRowNotice(row->vers) : QString();
}

QString deleteWithDaysQuestion(int days)
{
    return u"أتريد حذف هذا المشترك ؟ تحذف معه الأيام المحفوظة له في هذا الشهر ("_s + QString::number(days) +
           u")"_s;
}

void deleteMonthBookRow(db::Connection& connection, qint64 rowKey, qint64 num, MonthBookDeletion what)
{
    // The transaction is opened first, so the lookup and the refusal check read inside it. A
    // missing row returns and a refusal throws, both before any write and without a commit.
    db::Transaction tx(connection);
    const std::optional<MonthBookRow> row = bookRow(connection, rowKey);
    if (!row)
        return;
    if (const QString refused = deletionRefused(connection, rowKey); !refused.isEmpty())
        throw text::Error(refused);
    if (what == MonthBookDeletion::EndSubscriptionAndRow) {
        // Every Employé row whose N° equals num has its three flags cleared.
        db::TableReader staff(connection, u"Employé"_s, [num](const db::TableReader& r) {
            return db::toInteger(r.value(u"N°"_s)) == num;
        });
        while (staff.next())
            updateRow(connection, u"Employé"_s, staff.key(),
                      {{u"forfitaire_ext"_s, false}, {u"forfitaire_int"_s, false}, {u"check1"_s, false}});
    }
    for (qint64 key : postingsOf(connection, *row))
        deleteRow(connection, kPostings, key);
    // The postings go before the row, since postingsOf needs the row's fields to find them.
    deleteRow(connection, kMonthBook, rowKey);
    tx.commit();
}

} // namespace stock::canteen
