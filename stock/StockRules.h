#pragma once
// The rules every stock window shares: the sixteen categories and their letters, article numbers
// and references, how an article is found by its designation, what an exit may take, what a
// quantity may become, and the reading of voucher numbers. Plain code over the database file and
// values; the voucher windows and the stock documents call it.
//
// Every quantity is a text::Quantity, exact to four decimals, from the column it is read from
// (its quantity type, db::toQuantity) to the column it is written to: sums and differences of
// stored quantities never carry a binary hair, and none is brought to fewer decimals: a stock
// is the sum of its movements to the ten-thousandth, whatever decimals a line of an earlier
// version or a correction left in it.
#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"

#include <QChar>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock {

struct StockCategory
{
    QChar letter;
    QString text; // as stored, elongation marks included
};

// StockCategoryLetters: the sixteen categories in letter order, A to P.
const std::vector<StockCategory>& StockCategoryLetters();
// The text of a category letter ("" for a letter outside A..P).
QString categoryText(QChar letter);
// The letter of a category, its leading and trailing blanks ignored (the supplier file's
// "عتاد ووسائل مخبريــة " is N). Empty for a text that names no category.
std::optional<QChar> categoryLetter(const QString& category);
// An article's reference: its category's letter followed by its number ("C7"); the number
// alone when the category has no letter.
QString articleRef(const QString& category, int number);

// One row of Stock, as read from the file.
struct Article
{
    qint64 key = 0;
    int number = 0;
    QString ref;
    QString categ;
    QString designation;
    text::Quantity quantity;
    text::Currency price;
};

// The first Stock row whose designation equals `designation` exactly (case and every
// character significant), over the whole table whatever any window shows.
std::optional<Article> findArticle(db::Connection& connection, const QString& designation);

// Highest N° among the articles of the category (an empty N° counts as 0) plus 1; 1 for a
// category without articles. Over the whole table, whatever filter or order a window has.
int nextArticleNumber(db::Connection& connection, const QString& category);

// What an entry line's designation names, in the voucher's category.
struct EntryArticle
{
    enum class Kind { OtherCategory, Known, New };
    Kind kind = Kind::New;
    QString otherCategory;                   // OtherCategory: the category the designation belongs to
    int number = 0;                          // Known, New: the line's N°
    QString ref;                             // Known, New: letter of the voucher's category + N°
    std::optional<text::Currency> lastPrice; // Known: Prix of the article, proposed to the user
};
// Nothing is looked up for an empty designation or category (kind New, number 0, no ref).
EntryArticle entryArticle(db::Connection& connection, const QString& category, const QString& designation);
// The notice refusing a designation of another category: " هذه المادة خاصة بفئة " + category.
QString otherCategoryNotice(const QString& category);
// The refusal of a designation that names no article (digits alone: a price or a quantity typed
// in the wrong box), by the domain of the articles' designations; empty when it may name one.
QString designationRefusal(const QString& designation);

// What an exit line may take: at most the stock S when it is added, S + old when a line whose
// stored quantity is `old` is changed, both as stored. The limit itself is accepted, and so is a changed line
// that takes no more than it took: it gives back to the stock, however low the stock is.
text::Quantity exitLimit(text::Quantity stock, std::optional<text::Quantity> old = {});
bool exitAvailable(text::Quantity stock, text::Quantity quantity, std::optional<text::Quantity> old = {});

// What may be stored. Every writer of a voucher line's quantity, an article's quantity or
// price, a line's unit price or a carried-over quantity sends its figure through these, inside
// the transaction of its write; each refuses with text::Error and the message below.
// The decimals a typed quantity may carry: the voucher lines' (two), which the stock's
// corrections keep too.
int typedQuantityDecimals();
// A quantity typed in a box: read as every typed figure is (text::strToQuantity), with the two
// decimals the voucher lines keep ("10.455" refused as typed, never rounded).
text::Quantity readQuantity(const QString& typed);
// A quantity typed: two decimals at most, as the voucher lines take it ("10.455" refused); the quantity.
text::Quantity typedQuantity(text::Quantity typed);
// A voucher line's quantity: a typed quantity above 0.
text::Quantity lineQuantity(text::Quantity typed);
// A changed line's quantity: as above, or the line's own stored quantity left as it was, whatever
// decimals an earlier version stored it with (5.0625 kept, never brought to 5.06).
text::Quantity lineQuantity(text::Quantity typed, text::Quantity stored);
// The quantity box of a changed line read: the line's stored quantity as the box shows it (with
// the decimals it holds) is that quantity; any other text is read as readQuantity reads it.
text::Quantity readLineQuantity(const QString& typed, std::optional<text::Quantity> stored);
// A quantity carried over at the last 31 December: a typed quantity of 0 or more.
text::Quantity carriedQuantity(text::Quantity typed);
// What an article's stock becomes by a movement or a correction: `quantity` exactly, refused
// below 0 with the article and inStock, what it holds before the change, unless it is no lower
// than inStock: a step that raises a stock an earlier version left below 0 (a delivery to it) is
// never refused for the stock being low.
text::Quantity stockAfter(const QString& designation, text::Quantity inStock, text::Quantity quantity);
// A unit price: above 0, in dinars and centimes.
text::Currency unitPrice(text::Currency price);

// A voucher number typed for a new header: a whole number that fits the N° column. Throws
// text::ConversionError otherwise (the standard conversion error box).
int readVoucherNumber(const QString& typed);
// A voucher number typed in a search: blanks around ignored; anything that is not a whole
// number is no voucher's number.
std::optional<int> searchedVoucherNumber(const QString& typed);

// Messages of the voucher windows.
QString fillFieldsWarning();           // "يجب عليك ملأ الحقول !"
QString alreadyOnVoucherWarning();     // "!لقد تم إدخال هذه السلعة من قبل"
QString notInStockWarning();           // "هذه المادة غير متوفرة"
QString quantityNotAvailableWarning(); // "الكمية غير متوفرة"
QString selectLineToChangeWarning();   // "قم بتحديد الحقل الذي تريد تغييره"
QString selectLineToDeleteWarning();   // "قم بتحديد الحقل الذي تريد حذفة"
QString deleteLineQuestion();          // "?هل تريد حذف السلعة"
QString finishQuestion();              // "هل تريد الإنهاء"
QString voucherNotFoundWarning();      // "هذا الوصل غير موجود"
// Refusals of the figures above, naming the figure (and the article with its stock).
// (A decimal too many: text::quantityDecimalsMessage.)
QString quantityAboveZeroMessage(text::Quantity typed);
QString quantityBelowZeroMessage(text::Quantity typed);
QString stockShortMessage(const QString& designation, text::Quantity inStock);
QString priceAboveZeroMessage(text::Currency price);

// Errors of the stock documents, naming the voucher, for the standard error box: a line whose
// voucher is gone ("وصل الدخول رقم 12 غير موجود", "وصل الخروج رقم 12 غير موجود") and an entry
// voucher without lines, which cannot be invoiced ("وصل الدخول رقم 12 لا يحتوي على أي سطر").
enum class VoucherKind { Entry, Exit };
QString missingVoucherMessage(VoucherKind kind, qint64 number);
QString emptyVoucherMessage(qint64 number);

// Empties `table` (its filter lifted) and appends `count` rows, `fill(k)` setting the fields of the
// k-th, all in one transaction with the table's controls held; a failure cancels the pending row
// and writes nothing. The table is reopened on what was written.
void rewriteRows(db::TableObject& table, size_t count, const std::function<void(size_t)>& fill);

} // namespace stock
