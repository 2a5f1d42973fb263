/*
 * Carries out each entry and exit movement as one transaction over the Stock, line and header
 * table objects. Every public function wraps its work in atomically, which commits on success and
 * cancels all three objects before rethrowing. Each movement first checks the typed values, then
 * finds the article in unfiltered Stock. It passes the new quantity through moveArticle, which
 * applies stockAfter and posts, and only then writes or deletes the line. A line whose article is
 * missing is still deleted, without moving any stock.
 */
#include "stock/StockMovements.h"

#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Quantity.h"

#include <QTime>
#include <optional>

using namespace Qt::StringLiterals;

namespace stock {

namespace {

const QString kDesignation = u"Désignation"_s;
const QString kQuantite = u"Quantite"_s;

db::Field& field(db::TableObject& t, const QString& name)
{
    return *t.FieldByName(name);
}

QDateTime wholeDate(const QDate& d)
{
    // Line dates are stored at midnight, with no time of day.
    return QDateTime(d, QTime(0, 0));
}

// Puts Stock on the article of that designation (filter off, as every movement searches the
// whole register); false when there is none.
bool locateArticle(db::TableObject& stock, const QString& designation)
{
    if (!stock.Active())
        stock.Open();
    stock.setFiltered(false);
    return stock.Locate(kDesignation, designation);
}

// The quantity of the article Stock stands on, as stored (at its four decimals).
text::Quantity storedQuantity(db::TableObject& stock)
{
    return field(stock, kQuantite).AsQuantity();
}

// Gives the article Stock stands on what `change` makes of its stock S, as stored, through the
// rule of what a stock may become, and posts it (with the price of an entry).
template <class Change>
void moveArticle(db::TableObject& stock, Change change, std::optional<text::Currency> price = {})
{
    const text::Quantity held = storedQuantity(stock);
    // The new quantity is worked out from the stored one before the edit begins, so a refusal
    // throws while Stock is not yet in edit.
    const text::Quantity quantity =
        stockAfter(field(stock, kDesignation).AsString(), held, change(held));
    stock.Edit();
    field(stock, kQuantite).setAsQuantity(quantity);
    // Only an entry passes a price; exits and deletions leave Prix as stored.
    if (price)
        field(stock, u"Prix"_s).setAsCurrency(*price);
    stock.Post();
}

// Runs one movement in one transaction; on any error the pending rows are dropped and the
// transaction rolls back (the table objects that posted are reopened as they were).
template <class F> auto atomically(VoucherTables& t, F f)
{
    db::Transaction tx(t.connection);
    try {
        // The result of f is stored in result, so f must return a value; the movements with
        // nothing to report return 0 for this reason.
        auto result = f();
        tx.commit();
        return result;
    } catch (...) {
        // Cancel runs on all three objects, including any the movement never touched, and drops
        // any row still in insert or edit.
        for (db::TableObject* o : {&t.stock, &t.lines, &t.headers})
            o->Cancel();
        throw;
    }
}

text::Quantity currentLineQuantity(db::TableObject& lines)
{
    return field(lines, kQuantite).AsQuantity();
}

// Deletes every line of the current voucher (view rows bearing its number), each line first
// moving its article by `give(S, old)`, whatever its quantity, then the voucher itself.
template <class Give> void deleteVoucher(VoucherTables& t, const QString& link, Give give)
{
    atomically(t, [&] {
        // An empty header table leaves nothing to delete, and nothing is written.
        if (t.headers.IsEmpty())
            return 0;
        const qint64 number = field(t.headers, link).AsLargeInt();
        db::TableObject& lines = t.lines;
        // Lines are scanned from the first row; rows with a null link or another voucher number
        // are stepped over.
        lines.First();
        while (!lines.IsEmpty() && !lines.Eof()) {
            if (field(lines, link).IsNull() || field(lines, link).AsLargeInt() != number) {
                lines.Next();
                continue;
            }
            const text::Quantity old = currentLineQuantity(lines);
            if (locateArticle(t.stock, field(lines, kDesignation).AsString()))
                moveArticle(t.stock, [&](text::Quantity s) { return give(s, old); });
            // No Next follows Delete. The loop tests again whatever row is current after the
            // deletion and stops at Eof or when the table is empty.
            lines.Delete();
        }
        // The header is deleted only after every matching line. A refusal for any line throws
        // before this point and rolls the whole voucher back.
        t.headers.Delete();
        return 0;
    });
}

} // namespace

void addEntryLine(VoucherTables& t, const EntryLine& line)
{
    atomically(t, [&] {
        // Quantity and price are checked before Stock is touched, so a new article's quantity is
        // above 0 and stockAfter lets it pass.
        const text::Quantity quantity = lineQuantity(line.quantity);
        const text::Currency price = unitPrice(line.price);
        db::TableObject& stock = t.stock;
        if (locateArticle(stock, line.designation)) {
            // Example: S 10 and q 2.5 give 12.5, and the article takes the line's price.
            moveArticle(stock, [&](text::Quantity s) { return s + quantity; }, price);
        } else {
            stock.Append();
            field(stock, u"Ref"_s).setAsString(line.ref);
            field(stock, u"N°"_s).setAsInteger(line.number);
            field(stock, u"Categ"_s).setAsString(line.categ);
            field(stock, kDesignation).setAsString(line.designation);
            field(stock, u"Prix"_s).setAsCurrency(price);
            field(stock, kQuantite).setAsQuantity(stockAfter(line.designation, {}, quantity));
            stock.Post();
        }
        db::TableObject& lines = t.lines;
        // N°_BL is not set here; the line gets it through the link of lines to headers.
        lines.Append();
        field(lines, u"Ref"_s).setAsString(line.ref);
        field(lines, u"N°"_s).setAsInteger(line.number);
        field(lines, u"Categ"_s).setAsString(line.categ);
        field(lines, kDesignation).setAsString(line.designation);
        field(lines, u"Prix_U"_s).setAsCurrency(price);
        field(lines, kQuantite).setAsQuantity(quantity);
        field(lines, u"Date_BL"_s).setAsDateTime(wholeDate(line.date));
        lines.Post();
        return 0;
    });
}

bool changeEntryLine(VoucherTables& t, text::Currency price, text::Quantity quantity)
{
    return atomically(t, [&] {
        const text::Currency p = unitPrice(price);
        db::TableObject& lines = t.lines;
        // When a line is present, its stored quantity is passed too, so an unchanged quantity with
        // more decimals than may be typed is kept. The checks run before the empty test, so a bad
        // price or quantity throws even when there is no line.
        const text::Quantity q =
            lines.IsEmpty() ? lineQuantity(quantity) : lineQuantity(quantity, currentLineQuantity(lines));
        if (lines.IsEmpty() || !locateArticle(t.stock, field(lines, kDesignation).AsString()))
            return false;
        const text::Quantity old = currentLineQuantity(lines);
        // Example: S 10, old 4 and q 6 give 12. S 1, old 4 and q 2 give -1, and the change is
        // refused.
        moveArticle(t.stock, [&](text::Quantity s) { return s - old + q; }, p);
        lines.Edit();
        field(lines, u"Prix_U"_s).setAsCurrency(p);
        field(lines, kQuantite).setAsQuantity(q);
        lines.Post();
        return true;
    });
}

void deleteEntryLine(VoucherTables& t)
{
    atomically(t, [&] {
        db::TableObject& lines = t.lines;
        if (lines.IsEmpty())
            return 0;
        // Example: S 3 and old 5 give -2. This is refused because the goods were issued since the
        // entry.
        const text::Quantity old = currentLineQuantity(lines);
        if (locateArticle(t.stock, field(lines, kDesignation).AsString()))
            moveArticle(t.stock, [&](text::Quantity s) { return s - old; });
        lines.Delete();
        return 0;
    });
}

void deleteEntryVoucher(VoucherTables& t)
{
    deleteVoucher(t, u"N°_BL"_s, [](text::Quantity s, text::Quantity old) { return s - old; });
}

ExitResult addExitLine(VoucherTables& t, const ExitLine& line)
{
    return atomically(t, [&] {
        const text::Quantity quantity = lineQuantity(line.quantity);
        db::TableObject& stock = t.stock;
        // NoArticle and NotAvailable return normally, and the transaction commits with nothing
        // written.
        if (!locateArticle(stock, line.designation))
            return ExitResult::NoArticle;
        // With no old quantity, q must not exceed S. S 5 and q 2 pass and leave 3; q 6 returns
        // NotAvailable.
        if (!exitAvailable(storedQuantity(stock), quantity))
            return ExitResult::NotAvailable;
        // Ref and Categ are copied from the article, not taken from the caller.
        const QString ref = field(stock, u"Ref"_s).AsString();
        const QString categ = field(stock, u"Categ"_s).AsString();
        moveArticle(stock, [&](text::Quantity s) { return s - quantity; });
        db::TableObject& lines = t.lines;
        lines.Append();
        field(lines, u"Ref"_s).setAsString(ref);
        field(lines, u"Categ"_s).setAsString(categ);
        field(lines, kDesignation).setAsString(line.designation);
        field(lines, kQuantite).setAsQuantity(quantity);
        field(lines, u"Date_BS"_s).setAsDateTime(wholeDate(line.date));
        field(lines, u"Dist"_s).setAsString(line.direction);
        lines.Post();
        return ExitResult::Recorded;
    });
}

ExitResult changeExitLine(VoucherTables& t, text::Quantity quantity, const QString& direction)
{
    return atomically(t, [&] {
        db::TableObject& lines = t.lines;
        const text::Quantity q =
            lines.IsEmpty() ? lineQuantity(quantity) : lineQuantity(quantity, currentLineQuantity(lines));
        if (lines.IsEmpty() || !locateArticle(t.stock, field(lines, kDesignation).AsString()))
            return ExitResult::NoArticle;
        const text::Quantity old = currentLineQuantity(lines);
        // The line's old quantity counts as available. S 1 and old 4 allow q up to 5, leaving 0; q
        // 6 returns NotAvailable. Lowering q is always allowed.
        if (!exitAvailable(storedQuantity(t.stock), q, old))
            return ExitResult::NotAvailable;
        moveArticle(t.stock, [&](text::Quantity s) { return s + old - q; });
        lines.Edit();
        field(lines, kQuantite).setAsQuantity(q);
        field(lines, u"Dist"_s).setAsString(direction);
        lines.Post();
        return ExitResult::Recorded;
    });
}

void deleteExitLine(VoucherTables& t)
{
    atomically(t, [&] {
        db::TableObject& lines = t.lines;
        if (lines.IsEmpty())
            return 0;
        const text::Quantity old = currentLineQuantity(lines);
        if (locateArticle(t.stock, field(lines, kDesignation).AsString()))
            moveArticle(t.stock, [&](text::Quantity s) { return old + s; });
        lines.Delete();
        return 0;
    });
}

void deleteExitVoucher(VoucherTables& t)
{
    deleteVoucher(t, u"N°_BS"_s, [](text::Quantity s, text::Quantity old) { return old + s; });
}

} // namespace stock
