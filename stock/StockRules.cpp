/*
 * Holds the stock rules that every movement and correction passes through, with the lookups and
 * message texts they share. Article lookups read Stock straight from the database by designation
 * or by category. The quantity rules build on typedQuantity, which caps size and decimals, and on
 * stockAfter, which refuses a stock falling below 0. rewriteRows empties a table object and fills
 * it again inside one transaction, with its controls disabled.
 */
#include "stock/StockRules.h"

#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"

#include "core/data/Schema.h"
#include "platform/db/Domain.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace stock {

namespace {

const QString kStock = u"Stock"_s;
const QString kDesignationColumn = u"Désignation"_s;

// Reads one Stock row into an Article, converting each column through its own type.
Article readArticle(const db::TableReader& r)
{
    Article a;
    a.key = r.key();
    a.number = int(db::toInteger(r.value(u"N°"_s)));
    a.ref = db::toText(r.value(u"Ref"_s));
    a.categ = db::toText(r.value(u"Categ"_s));
    a.designation = db::toText(r.value(u"Désignation"_s));
    a.quantity = db::toQuantity(r.value(u"Quantite"_s));
    a.price = db::toCurrency(r.value(u"Prix"_s));
    return a;
}

} // namespace

// Built once on the first call and shared by every lookup below.
const std::vector<StockCategory>& StockCategoryLetters()
{
    static const std::vector<StockCategory> categories = {
        {u'A', u"مــــــواد الصيانـــــــــة"_s}, {u'B', u"مــــــواد النظافـــــــــة"_s},
        {u'C', u"لـوازم مكتبيــــــــــــــة"_s}, {u'D', u"لـوازم بيداغوجيـــــــــة"_s},
        {u'E', u"مــواد صيدليــــــــــــــة"_s}, {u'F', u"مخبــــــــــــــــــــــــزة"_s},
        {u'G', u"مــواد غـذائيـــة عامـــة"_s},   {u'H', u"خضــــــــــار و فواكــه"_s},
        {u'I', u"لحــــوم حمراء وبيضاء"_s},       {u'J', u"وسائل الإعلام الآلــــي"_s},
        {u'K', u"أثــــــــاث و تجهيـــــز"_s},   {u'L', u"لباس المنزل العمـــــال"_s},
        {u'M', u"مواد مخبرية حساســة"_s},         {u'N', u"عتاد ووسائل مخبريــة"_s},
        {u'O', u"مـــــــواد أخـــــــــرى"_s},   {u'P', u"خدمــــــــــــــــــــــات"_s},
    };
    return categories;
}

QString categoryText(QChar letter)
{
    // A letter not in the list gives an empty text.
    for (const StockCategory& c : StockCategoryLetters())
        if (c.letter == letter)
            return c.text;
    return {};
}

std::optional<QChar> categoryLetter(const QString& category)
{
    // The category is trimmed before the comparison, so padding around it still matches.
    const QString trimmed = category.trimmed();
    for (const StockCategory& c : StockCategoryLetters())
        if (c.text == trimmed)
            return c.letter;
    return std::nullopt;
}

QString articleRef(const QString& category, int number)
{
    const std::optional<QChar> letter = categoryLetter(category);
    // An unknown category gives the number alone, with no letter in front.
    return (letter ? QString(*letter) : QString()) + text::intToStr(number);
}

std::optional<Article> findArticle(db::Connection& connection, const QString& designation)
{
    // Only the first row with that designation is read; any later duplicates are ignored.
    db::TableReader r(connection, kStock,
                      db::FilterBuilder().where(u"Désignation"_s, u"="_s, designation).text());
    if (!r.next())
        return std::nullopt;
    return readArticle(r);
}

int nextArticleNumber(db::Connection& connection, const QString& category)
{
    db::TableReader r(connection, kStock, db::FilterBuilder().where(u"Categ"_s, u"="_s, category).text());
    // Starts at 0, so a category with no article gives 1. Otherwise the result is one above the
    // highest N°, with gaps left as they are: N° 1, 2 and 5 give 6.
    qint64 highest = 0;
    while (r.next())
        highest = std::max(highest, db::toInteger(r.value(u"N°"_s)));
    return int(highest + 1);
}

EntryArticle entryArticle(db::Connection& connection, const QString& category, const QString& designation)
{
    EntryArticle out;
    // If either field is empty, the default EntryArticle is returned without any lookup.
    if (category.isEmpty() || designation.isEmpty())
        return out;
    db::TableReader r(connection, kStock,
                      db::FilterBuilder().where(u"Désignation"_s, u"="_s, designation).text());
    std::optional<Article> same;
    while (r.next()) {
        const Article a = readArticle(r);
        // Any row of this designation under another category ends the search at once and names
        // that category.
        if (a.categ != category) {
            out.kind = EntryArticle::Kind::OtherCategory;
            out.otherCategory = a.categ;
            return out;
        }
        // Among rows of the same category, the first one read supplies the number and the last
        // price.
        if (!same)
            same = a;
    }
    if (same) {
        out.kind = EntryArticle::Kind::Known;
        out.number = same->number;
        out.lastPrice = same->price;
    } else {
        out.kind = EntryArticle::Kind::New;
        out.number = nextArticleNumber(connection, category);
    }
    // Example: a category whose letter is 'C' with number 6 gives the ref "C6".
    out.ref = articleRef(category, out.number);
    return out;
}

QString otherCategoryNotice(const QString& category)
{
    return u" هذه المادة خاصة بفئة "_s + category;
}

text::Quantity exitLimit(text::Quantity stock, std::optional<text::Quantity> old)
{
    // Without an old quantity the limit is the stock alone.
    return stock + (old ? *old : text::Quantity());
}

bool exitAvailable(text::Quantity stock, text::Quantity quantity, std::optional<text::Quantity> old)
{
    // Keeping or lowering a line's quantity is always allowed, whatever the stock; a raise is
    // judged against S + old.
    if (old && quantity <= *old)
        return true;
    return quantity <= exitLimit(stock, old);
}

int typedQuantityDecimals()
{
    // Read once from the schema of Bon_Ligne's Quantite column and cached for every later call.
    static const int decimals = coredata::schema::field(u"Bon_Ligne"_s, u"Quantite"_s).domain.decimals;
    return decimals;
}

text::Quantity readQuantity(const QString& typed)
{
    return text::strToQuantity(typed, typedQuantityDecimals());
}

text::Quantity typedQuantity(text::Quantity typed)
{
    // Beyond what any quantity column takes: refused as a voucher line's quantity would be.
    if (std::fabs(typed.toDouble()) >= 9.0e14)
        throw text::Error(
            db::domainRefusal(coredata::schema::field(u"Bon_Ligne"_s, u"Quantite"_s), typed.toDouble()));
    // If the column allows two decimals, 1.25 passes and 1.255 is refused.
    if (typed.decimals() > typedQuantityDecimals())
        throw text::Error(text::quantityDecimalsMessage(text::quantityToStr(typed), typedQuantityDecimals()));
    return typed;
}

text::Quantity lineQuantity(text::Quantity typed)
{
    const text::Quantity q = typedQuantity(typed);
    // A line refuses 0 itself; carriedQuantity below accepts it.
    if (q <= text::Quantity())
        throw text::Error(quantityAboveZeroMessage(typed));
    return q;
}

text::Quantity lineQuantity(text::Quantity typed, text::Quantity stored)
{
    // An unchanged, positive stored quantity is returned without the decimals check, so a line
    // holding 1.2345 can be saved untouched.
    if (typed == stored && typed > text::Quantity())
        return typed;
    return lineQuantity(typed);
}

text::Quantity readLineQuantity(const QString& typed, std::optional<text::Quantity> stored)
{
    if (stored) {
        // The line's own quantity, shown with the decimals it holds, left as it is.
        text::Quantity kept;
        try {
            // The text is parsed first at full precision. Text that fails that parse falls back to
            // the typed-decimals reading and raises that reading's own error.
            kept = text::strToQuantity(typed, text::Quantity::kDecimals);
        } catch (const text::Error&) {
            return readQuantity(typed);
        }
        // Only the exact stored value is kept this way; any other value is read at the typed
        // decimals.
        if (kept == *stored)
            return kept;
    }
    return readQuantity(typed);
}

text::Quantity carriedQuantity(text::Quantity typed)
{
    const text::Quantity q = typedQuantity(typed);
    if (q < text::Quantity())
        throw text::Error(quantityBelowZeroMessage(typed));
    return q;
}

text::Quantity stockAfter(const QString& designation, text::Quantity inStock, text::Quantity quantity)
{
    // Refused only when the new stock is below 0 and also below the old one. S 2 to -1 throws,
    // while S -5 to -3 passes, so a stock already below 0 may rise toward 0.
    if (quantity < text::Quantity() && quantity < inStock)
        throw text::Error(stockShortMessage(designation, inStock));
    return quantity;
}


text::Currency unitPrice(text::Currency price)
{
    // Prices are held in ten-thousandths, so a raw value not divisible by 100 carries a third or
    // fourth decimal. For example, 12.345 is raw 123450, which leaves remainder 50 and is refused.
    if (price.raw() % 100 != 0)
        throw text::Error(text::moneyDecimalsMessage(text::currToStr(price)));
    if (price <= text::Currency())
        throw text::Error(priceAboveZeroMessage(price));
    return price;
}

int readVoucherNumber(const QString& typed)
{
    // Read as a 64-bit value, then refused when it does not fit an int, with the same error class
    // as unreadable text.
    const qint64 n = text::strToInt(typed);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw text::ConversionError(text::invalidInteger(typed));
    return int(n);
}

std::optional<int> searchedVoucherNumber(const QString& typed)
{
    qint64 n = 0;
    // Trimmed and tried without throwing; text that cannot be read or does not fit an int means
    // there is no number to search for.
    if (!text::tryStrToInt(typed.trimmed(), n) || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

QString designationRefusal(const QString& designation)
{
    // The refusal is phrased through the domain of Stock's Désignation column.
    return db::domainRefusal(coredata::schema::field(kStock, kDesignationColumn), designation);
}

QString fillFieldsWarning()
{
    return u"يجب عليك ملأ الحقول !"_s;
}

QString alreadyOnVoucherWarning()
{
    return u"!لقد تم إدخال هذه السلعة من قبل"_s;
}

QString notInStockWarning()
{
    return u"هذه المادة غير متوفرة"_s;
}

QString quantityNotAvailableWarning()
{
    return u"الكمية غير متوفرة"_s;
}

QString selectLineToChangeWarning()
{
    return u"قم بتحديد الحقل الذي تريد تغييره"_s;
}

QString selectLineToDeleteWarning()
{
    return u"قم بتحديد الحقل الذي تريد حذفة"_s;
}

QString deleteLineQuestion()
{
    return u"?هل تريد حذف السلعة"_s;
}

QString finishQuestion()
{
    return u"هل تريد الإنهاء"_s;
}

QString voucherNotFoundWarning()
{
    return u"هذا الوصل غير موجود"_s;
}

QString quantityAboveZeroMessage(text::Quantity typed)
{
    return u"يجب أن تكون الكمية أكبر من الصفر : %1"_s.arg(text::quantityToStr(typed));
}

QString quantityBelowZeroMessage(text::Quantity typed)
{
    return u"لا تقبل الكمية أقل من الصفر : %1"_s.arg(text::quantityToStr(typed));
}

QString stockShortMessage(const QString& designation, text::Quantity inStock)
{
    return u"الكمية غير متوفرة : %1 ، المخزون : %2"_s.arg(designation,
                                                          text::quantityToStr(inStock));
}

QString priceAboveZeroMessage(text::Currency price)
{
    return u"يجب أن يكون السعر أكبر من الصفر : %1"_s.arg(text::formatCurrency(u"#,##0.00"_s, price));
}

QString missingVoucherMessage(VoucherKind kind, qint64 number)
{
    return (kind == VoucherKind::Entry ? u"وصل الدخول رقم "_s : u"وصل الخروج رقم "_s) +
           QString::number(number) + u" غير موجود"_s;
}

QString emptyVoucherMessage(qint64 number)
{
    return u"وصل الدخول رقم "_s + QString::number(number) + u" لا يحتوي على أي سطر"_s;
}

void rewriteRows(db::TableObject& table, size_t count, const std::function<void(size_t)>& fill)
{
    // Controls stay disabled for the whole rewrite and are enabled again on both the normal and
    // the error path.
    table.DisableControls();
    try {
        db::Transaction tx(*table.connection());
        // The filter is switched off so that DeleteAll empties every row, not only those the
        // filter shows.
        table.setFiltered(false);
        table.DeleteAll();
        try {
            for (size_t k = 0; k < count; ++k) {
                table.Append();
                fill(k);
                table.Post();
            }
        } catch (...) {
            // A row left in insert by a failing fill or Post is cancelled before the error leaves,
            // and the transaction is not committed.
            if (table.State() == db::TableObject::DataSetState::Insert)
                table.Cancel();
            throw;
        }
        tx.commit();
        // Closing and then opening after the commit reloads the object from the committed rows.
        table.Close();
        table.Open();
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();
}

} // namespace stock
