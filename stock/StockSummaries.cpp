/*
 * Builds the three summaries of the stock search from rows read straight through SQL statements,
 * then writes them into the work table. readLines and readVouchers fetch lines and headers in
 * rowid order. Each builder drops what falls outside the date range, groups the remaining lines
 * into SummaryRow values and reports progress through report. Consumption and receiver summaries
 * group by designation through Summary; the supply summary groups by designation, supplier and
 * unit price with its own index. writeSummary hands the rows to rewriteRows.
 */
#include "stock/StockSummaries.h"

#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace stock {

namespace {

using db::FieldType;

// One line table: its name, its date and voucher-link columns, and whether it carries a unit price
// (only entry lines, in Prix_U).
struct LineTable
{
    QString table;
    QString dateField;
    QString linkField;
    bool priced;
};

const LineTable kEntryLines{u"Bon_Ligne"_s, u"Date_BL"_s, u"N°_BL"_s, true};
const LineTable kExitLines{u"Bon_Sort_Ligne"_s, u"Date_BS"_s, u"N°_BS"_s, false};

std::vector<StoredLine> readLines(db::Connection& connection, const LineTable& t,
                                  const std::optional<QString>& designation)
{
    // The read below takes columns by position, so this order fixes the indexes: date 3, quantity
    // 4, link 5, and Prix_U 6 only when priced.
    QStringList columns{u"Ref"_s, u"Categ"_s, u"Désignation"_s, t.dateField, u"Quantite"_s, t.linkField};
    if (t.priced)
        columns << u"Prix_U"_s;
    for (QString& c : columns)
        c = db::quoteIdentifier(c);
    QString sql = u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + db::quoteIdentifier(t.table);
    if (designation)
        sql += u" WHERE "_s + db::quoteIdentifier(u"Désignation"_s) + u" = ?"_s;
    // rowid order is the stored order that the builders keep among lines of equal date or voucher.
    sql += u" ORDER BY rowid"_s;
    db::Statement st(connection, sql);
    if (designation)
        st.bind(1, *designation);
    std::vector<StoredLine> lines;
    while (st.step()) {
        StoredLine l;
        l.ref = st.textValue(0);
        l.categ = st.textValue(1);
        l.designation = st.textValue(2);
        l.date = db::toDateTime(st.value(3, FieldType::DateTime));
        l.quantity = db::toQuantity(st.value(4, FieldType::Quantity));
        l.voucher = st.int64(5);
        if (t.priced)
            l.price = db::toCurrency(st.value(6, FieldType::Currency));
        lines.push_back(std::move(l));
    }
    return lines;
}

std::vector<StoredVoucher> readVouchers(db::Connection& connection, const QString& table,
                                        const QString& number, const QString& date, const QString& name)
{
    db::Statement st(connection, u"SELECT "_s + db::quoteIdentifier(number) + u", "_s +
                                     db::quoteIdentifier(date) + u", "_s + db::quoteIdentifier(name) +
                                     u" FROM "_s + db::quoteIdentifier(table) + u" ORDER BY rowid"_s);
    std::vector<StoredVoucher> vouchers;
    while (st.step())
        vouchers.push_back({st.int64(0), db::toDateTime(st.value(1, FieldType::DateTime)), st.textValue(2)});
    return vouchers;
}

bool inRange(const std::optional<search::DateRange>& range, const QDateTime& date)
{
    // No range keeps every date. With a range only the date part is compared, and
    // DateRange::contains rejects an invalid date, so a line without a date falls outside every
    // range.
    return !range || range->contains(date.date());
}

// The summary being built: one row per designation, found through a hash.
class Summary
{
public:
    // The row of the line's designation: true when it is new (its first line).
    bool add(const StoredLine& line, SummaryRow** row)
    {
        // Only a designation's first line sets the row's ref and categ; later lines only add their
        // quantity. The pointer passed back through row points into the vector and holds only
        // until the next add, which may reallocate it.
        const auto found = index.constFind(line.designation);
        if (found != index.cend()) {
            SummaryRow& r = rows[size_t(*found)];
            r.quantity += line.quantity;
            *row = &r;
            return false;
        }
        index.insert(line.designation, int(rows.size()));
        rows.push_back({line.ref, line.categ, line.designation, line.quantity, {}, {}, {}});
        *row = &rows.back();
        return true;
    }
    // Moves the rows out; call it once, after the last add.
    std::vector<SummaryRow> take() { return std::move(rows); }

private:
    QHash<QString, int> index;
    std::vector<SummaryRow> rows;
};

void report(const Progress& progress, int done, int total)
{
    // An empty Progress is allowed and reports nothing.
    if (progress)
        progress(done, total);
}

} // namespace

std::vector<StoredLine> readEntryLines(db::Connection& connection, const std::optional<QString>& designation)
{
    return readLines(connection, kEntryLines, designation);
}

std::vector<StoredLine> readExitLines(db::Connection& connection, const std::optional<QString>& designation)
{
    return readLines(connection, kExitLines, designation);
}

std::vector<StoredVoucher> readEntryVouchers(db::Connection& connection)
{
    return readVouchers(connection, u"Bon_L"_s, u"N°_BL"_s, u"Date_BL"_s, u"Fourn"_s);
}

std::vector<StoredVoucher> readExitVouchers(db::Connection& connection)
{
    return readVouchers(connection, u"Bon_Sort"_s, u"N°_BS"_s, u"Date_BS"_s, u"Fonc"_s);
}

std::vector<SummaryRow> consumptionSummary(db::Connection& connection,
                                           const std::optional<search::DateRange>& range,
                                           const Progress& progress)
{
    std::vector<StoredLine> lines = readExitLines(connection);
    // Lines outside the range are dropped before total is taken, so progress counts only the kept
    // lines. Rows follow each designation's first line: exit lines A 2, B 1, A 0.5 give rows A 2.5
    // and B 1.
    std::erase_if(lines, [&](const StoredLine& l) { return !inRange(range, l.date); });
    const int total = int(lines.size());
    report(progress, 0, total);
    Summary summary;
    SummaryRow* row = nullptr;
    for (int i = 0; i < total; ++i) {
        summary.add(lines[size_t(i)], &row);
        report(progress, i + 1, total);
    }
    return summary.take();
}

std::vector<SummaryRow> supplySummary(db::Connection& connection,
                                      const std::optional<search::DateRange>& range, const Progress& progress)
{
    std::vector<StoredLine> lines = readEntryLines(connection);
    std::erase_if(lines, [&](const StoredLine& l) { return !inRange(range, l.date); });
    // Earliest delivery first; lines of one date in stored order.
    std::stable_sort(lines.begin(), lines.end(), [](const StoredLine& a, const StoredLine& b) {
        // A line without a valid date sorts before every dated line. stable_sort keeps stored
        // order among equals, so the first line of each row, whose date the row keeps, is its
        // earliest.
        if (a.date.isValid() != b.date.isValid())
            return !a.date.isValid();
        return a.date < b.date;
    });
    // The supplier of each voucher number: the first voucher bearing it, whatever any window
    // shows.
    QHash<qint64, QString> suppliers;
    for (const StoredVoucher& v : readEntryVouchers(connection))
        if (!suppliers.contains(v.number))
            suppliers.insert(v.number, v.name);
    const int total = int(lines.size());
    report(progress, 0, total);
    // One row per article, supplier and unit price, so that a row's quantity times its price is
    // what those deliveries came to; its quantity is the exact sum of theirs.
    QHash<QString, int> index;
    std::vector<SummaryRow> rows;
    for (int i = 0; i < total; ++i) {
        const StoredLine& line = lines[size_t(i)];
        const auto supplier = suppliers.constFind(line.voucher);
        // The build throws at the first line whose voucher number has no header; lines after it
        // are not grouped and no rows are returned.
        if (supplier == suppliers.cend())
            throw MissingVoucher(missingVoucherMessage(VoucherKind::Entry, line.voucher));
        // A NUL between the parts stops neighbouring parts from merging: designation "ab" with
        // supplier "c" and designation "a" with supplier "bc" give different keys. The price
        // enters by its raw value, so two deliveries share a row only when those values are equal.
        const QString key =
            line.designation + QChar(0) + *supplier + QChar(0) + QString::number(line.price.raw());
        const auto found = index.constFind(key);
        if (found != index.cend()) {
            rows[size_t(*found)].quantity += line.quantity;
        } else {
            index.insert(key, int(rows.size()));
            rows.push_back(
                {line.ref, line.categ, line.designation, line.quantity, line.price, *supplier, line.date});
        }
        report(progress, i + 1, total);
    }
    return rows;
}

std::vector<SummaryRow> receiverSummary(db::Connection& connection, const QString& receiver,
                                        const std::optional<search::DateRange>& range,
                                        const Progress& progress)
{
    std::vector<StoredVoucher> vouchers = readExitVouchers(connection);
    // The range is tested on each voucher's own date, not on its lines' dates; stable_sort keeps
    // rowid order among vouchers of one number.
    std::erase_if(vouchers, [&](const StoredVoucher& v) { return !inRange(range, v.date); });
    std::stable_sort(vouchers.begin(), vouchers.end(),
                     [](const StoredVoucher& a, const StoredVoucher& b) { return a.number < b.number; });
    const std::vector<StoredLine> lines = readExitLines(connection);
    // Maps each voucher number to the indexes of its lines in stored order, built once so that a
    // matched voucher finds its lines without a scan of every line.
    QHash<qint64, std::vector<int>> linesOf;
    for (int i = 0; i < int(lines.size()); ++i)
        linesOf[lines[size_t(i)].voucher].push_back(i);

    const int total = int(vouchers.size());
    report(progress, 0, total);
    Summary summary;
    SummaryRow* row = nullptr;
    for (int v = 0; v < total; ++v) {
        const StoredVoucher& voucher = vouchers[size_t(v)];
        // The receiver must match exactly; every voucher in range counts as one progress step,
        // whether it matches or not.
        if (voucher.name == receiver) {
            for (const int i : linesOf.value(voucher.number)) {
                const StoredLine& line = lines[size_t(i)];
                // name and date are set only when a designation first gets a row, so each row
                // keeps the receiver and the date of its first line.
                if (summary.add(line, &row)) {
                    row->name = voucher.name;
                    row->date = line.date;
                }
            }
        }
        report(progress, v + 1, total);
    }
    return summary.take();
}

void writeSummary(db::TableObject& summary, const std::vector<SummaryRow>& rows)
{
    // Each field is looked up once, before any row is written, and the fill callback captures it.
    db::Field& ref = *summary.FieldByName(u"Ref"_s);
    db::Field& categ = *summary.FieldByName(u"Categ"_s);
    db::Field& designation = *summary.FieldByName(u"Désignation"_s);
    db::Field& quantity = *summary.FieldByName(u"Quantite"_s);
    db::Field& price = *summary.FieldByName(u"Prix_U"_s);
    db::Field& name = *summary.FieldByName(u"fourn"_s);
    db::Field& date = *summary.FieldByName(u"Date_BS"_s);
    rewriteRows(summary, rows.size(), [&](size_t k) {
        const SummaryRow& r = rows[k];
        ref.setAsString(r.ref);
        categ.setAsString(r.categ);
        designation.setAsString(r.designation);
        quantity.setAsQuantity(r.quantity);
        // Optional parts are set only when the builder gave them: consumption rows carry none of
        // the three.
        if (r.price)
            price.setAsCurrency(*r.price);
        if (r.name)
            name.setAsString(*r.name);
        if (r.date)
            date.setAsDateTime(*r.date);
    });
}

} // namespace stock
