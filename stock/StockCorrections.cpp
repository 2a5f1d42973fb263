/*
 * Carries out the stock search's deletions and guards every post of a Stock or Stock 31-12 row.
 * deleteArticle and deleteCarriedOver each open a transaction, change the rows through their table
 * objects, and cancel both objects before rethrowing any error. CorrectionRules hooks itself onto
 * the two table objects. Its before-post hooks compare each row with its stored copy, read
 * straight from the database, and judge only the columns that changed. A changed Stock 31-12
 * quantity is judged before its post and moved into Stock after it; the programWrites counter
 * tells the Stock hook that a write was computed here rather than typed.
 */
#include "stock/StockCorrections.h"

#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"

#include <QScopeGuard>
#include <optional>

using namespace Qt::StringLiterals;

namespace stock {

namespace {

using State = db::TableObject::DataSetState;

const QString kDesignation = u"Désignation"_s;
const QString kQuantite = u"Quantite"_s;

QString designationOf(db::TableObject& t)
{
    return t.FieldByName(kDesignation)->AsString();
}

text::Quantity quantityOf(db::TableObject& t)
{
    return t.FieldByName(kQuantite)->AsQuantity();
}

// Puts Stock, its filter off, on the article; an error when it holds no such article.
void locateArticle(db::TableObject& stock, const QString& designation)
{
    // The filter is switched off so that Locate searches every article, not only those the grid
    // shows.
    stock.setFiltered(false);
    if (!stock.Locate(kDesignation, designation))
        throw text::Error(notInStockWarning());
}

// Set while the program itself writes a stock it worked out (a 31-12 quantity changed or taken
// out moves it): the rules of a typed correction do not judge that write's decimals.
int programWrites = 0;

// Posting runs the Stock before-post hook when CorrectionRules has installed one. The counter is
// raised for this post and lowered by the guard even when Post throws. While it is raised, that
// hook skips the typed-decimals check, since this quantity was computed, not typed.
void writeQuantity(db::TableObject& stock, text::Quantity quantity)
{
    ++programWrites;
    const auto done = qScopeGuard([] { --programWrites; });
    stock.Edit();
    stock.FieldByName(kQuantite)->setAsQuantity(quantity);
    stock.Post();
}

} // namespace

// Counts lines naming the designation in Bon_Ligne, and in Bon_Sort_Ligne only when none was found
// there, so an article on both kinds of voucher reports EntryLines.
ArticleUse articleUse(db::Connection& connection, const QString& designation)
{
    if (db::countRows(connection, u"Bon_Ligne"_s, {{kDesignation, designation}}) > 0)
        return ArticleUse::EntryLines;
    if (db::countRows(connection, u"Bon_Sort_Ligne"_s, {{kDesignation, designation}}) > 0)
        return ArticleUse::ExitLines;
    return ArticleUse::None;
}

void deleteArticle(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver)
{
    // The designation and key are captured before the Stock 31-12 search, so that the same Stock
    // row can be found again afterwards.
    const QString designation = designationOf(stock);
    const qint64 article = stock.currentKey();
    db::Transaction tx(connection);
    try {
        carriedOver.setFiltered(false);
        if (carriedOver.Locate(kDesignation, designation))
            carriedOver.Delete();
        // When Stock no longer stands on the captured row it is moved back to it; a row that
        // cannot be found is refused, and nothing is committed.
        if (stock.currentKey() != article && !stock.gotoKey(article))
            throw text::Error(notInStockWarning());
        stock.Delete();
        tx.commit();
    } catch (...) {
        // Both objects drop any pending edit before the error leaves, with the transaction
        // uncommitted.
        stock.Cancel();
        carriedOver.Cancel();
        throw;
    }
}

void deleteCarriedOver(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver)
{
    // Cancelled first, so that the designation and quantity read next are the stored ones and not
    // a pending edit in the grid.
    carriedOver.Cancel();
    const QString designation = designationOf(carriedOver);
    const text::Quantity carried = quantityOf(carriedOver);
    db::Transaction tx(connection);
    try {
        locateArticle(stock, designation);
        const text::Quantity held = quantityOf(stock);
        // Example: held 10 and carried 4 give 6. Held 3 and carried 4 give -1, which is below 0
        // and below 3, so stockAfter throws and the Stock 31-12 row is not deleted.
        writeQuantity(stock, stockAfter(designation, held, held - carried));
        carriedOver.Delete();
        tx.commit();
    } catch (...) {
        stock.Cancel();
        carriedOver.Cancel();
        throw;
    }
}

CorrectionRules::CorrectionRules(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver)
    : connection(connection), stock(stock), stockInstalled(&stock), carriedInstalled(&carriedOver)
{
    // The hooks capture this, which is why the destructor removes them; the QPointers let it skip
    // objects already destroyed.
    stock.setBeforePost([this](db::TableObject& row) { stockBeforePost(row); });
    carriedOver.setBeforePost([this](db::TableObject& row) { carriedBeforePost(row); });
    carriedOver.setAfterPost([this](db::TableObject& row) { carriedAfterPost(row); });
}

CorrectionRules::~CorrectionRules()
{
    if (stockInstalled)
        stockInstalled->setBeforePost({});
    if (carriedInstalled) {
        carriedInstalled->setBeforePost({});
        carriedInstalled->setAfterPost({});
    }
}

namespace {

// The quantity and price of the row as stored before this post (nothing for a new row).
struct Stored
{
    db::Value quantity, price;
};
std::optional<Stored> storedRow(db::Connection& connection, db::TableObject& row)
{
    // Only an edited row has a stored copy. An inserted row yields nothing, so every column of it
    // counts as changed.
    if (row.State() != State::Edit)
        return std::nullopt;
    db::Statement st(connection, u"SELECT \"Quantite\", \"Prix\" FROM "_s +
                                     db::quoteIdentifier(row.TableName()) + u" WHERE rowid = ?"_s);
    st.bind(1, row.currentKey());
    // A rowid with no stored row also yields nothing and is treated like a new row.
    if (!st.step())
        return std::nullopt;
    // Each column through its own type: a CURRENCY price holds 1/10000 of a dinar, a quantity is
    // read at its four decimals.
    Stored out{st.value(0, db::FieldType::Quantity), st.value(1, db::FieldType::Currency)};
    st.reset();
    return out;
}

// Whether the post writes the column anew: a new row, or a value other than the stored one.
bool changed(const std::optional<Stored>& before, db::Value Stored::*column, db::Field& field)
{
    if (!before)
        return true;
    const db::Value& stored = (*before).*column;
    // A null on either side counts as a change only when the other side is not null.
    if (db::isNull(stored) || field.IsNull())
        return db::isNull(stored) != field.IsNull();
    // Values are compared in their own types, so a stored 2.5 and a typed 2.50 are equal and are
    // not judged again.
    return column == &Stored::price ? db::toCurrency(stored) != field.AsCurrency()
                                    : db::toQuantity(stored) != field.AsQuantity();
}

void checkPrice(const std::optional<Stored>& before, db::TableObject& row)
{
    db::Field& price = *row.FieldByName(u"Prix"_s);
    if (changed(before, &Stored::price, price))
        unitPrice(price.AsCurrency());
}

} // namespace

void CorrectionRules::stockBeforePost(db::TableObject& row)
{
    const std::optional<Stored> before = storedRow(connection, row);
    db::Field& quantity = *row.FieldByName(kQuantite);
    // The old stock of a new row is 0. A typed value must keep to the allowed decimals, while a
    // value from writeQuantity keeps its four.
    if (changed(before, &Stored::quantity, quantity)) {
        const text::Quantity now = quantity.AsQuantity();
        quantity.setAsQuantity(stockAfter(designationOf(row),
                                          before ? db::toQuantity(before->quantity) : text::Quantity(),
                                          programWrites > 0 ? now : typedQuantity(now)));
    }
    checkPrice(before, row);
}

void CorrectionRules::carriedBeforePost(db::TableObject& row)
{
    // Cleared first, so that a refused post leaves no stale movement for carriedAfterPost to
    // write.
    pending = false;
    const std::optional<Stored> before = storedRow(connection, row);
    checkPrice(before, row);
    db::Field& quantity = *row.FieldByName(kQuantite);
    if (!changed(before, &Stored::quantity, quantity))
        return;
    const text::Quantity typed = carriedQuantity(quantity.AsQuantity());
    if (!before) {
        quantity.setAsQuantity(typed); // a new row: nothing to move yet
        return;
    }
    designation = designationOf(row);
    // The article is read straight from the database, not through the Stock table object.
    const std::optional<Article> article = findArticle(connection, designation);
    if (!article)
        throw text::Error(notInStockWarning());
    // Example: S 10, old 4 and new 1 give 7. S 2, old 4 and new 1 give -1, so the post is refused
    // with the row still in edit.
    oldQuantity = db::toQuantity(before->quantity);
    newQuantity = typed;
    // Judged now, while the row can still be put right; written once the row is.
    stockAfter(designation, article->quantity, article->quantity - oldQuantity + newQuantity);
    quantity.setAsQuantity(typed);
    pending = true;
}

void CorrectionRules::carriedAfterPost(db::TableObject&)
{
    if (!pending)
        return;
    // Cleared before writing, so that a failed write is not repeated on the next post.
    pending = false;
    try {
        locateArticle(stock, designation);
        const text::Quantity held = quantityOf(stock);
        // The stock is read again from Stock as stored and judged again, because the figure judged
        // before the post came from a separate read.
        writeQuantity(stock, stockAfter(designation, held, held - oldQuantity + newQuantity));
    } catch (...) {
        stock.Cancel();
        throw;
    }
}

} // namespace stock
