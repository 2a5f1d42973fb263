/*
 * Builds an article's stock card and writes it into a table object. Entry lines are named after
 * the supplier of their Bon_L voucher and exit lines after the receiver of their Bon_Sort voucher,
 * numbered in the order they are read, then ordered by date. An opening row dated 31 December of
 * the previous year comes first, taking its quantity and price from the carried-over stock ("Stock
 * 31-12") when the article is there. Each later row's balance is the one before plus what came in
 * less what went out, at the article's current price. writeCard then copies the rows into the
 * card's fields.
 */
#include "stock/StockCard.h"

#include "stock/StockRules.h"
#include "stock/StockSummaries.h"

#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace stock {

namespace {

struct CarriedOver
{
    QString ref;
    QString designation;
    text::Quantity quantity;
    text::Currency price;
};

// Takes the first carried-over row with that designation, by rowid; an article that is not there
// gives no value.
std::optional<CarriedOver> carriedOver(db::Connection& connection, const QString& designation)
{
    db::Statement st(connection, u"SELECT \"Ref\", \"Désignation\", \"Quantite\", \"Prix\" FROM "_s +
                                     db::quoteIdentifier(u"Stock 31-12"_s) +
                                     u" WHERE \"Désignation\" = ? ORDER BY rowid LIMIT 1"_s);
    st.bind(1, designation);
    if (!st.step())
        return std::nullopt;
    return CarriedOver{st.textValue(0), st.textValue(1), db::toQuantity(st.value(2, db::FieldType::Quantity)),
                       db::toCurrency(st.value(3, db::FieldType::Currency))};
}

// The supplier or receiver of a voucher number: the first voucher bearing it. A number that no
// voucher bears stops the card with an error naming it.
class VoucherNames
{
public:
    // The query is built once with quoted identifiers and reused for every voucher number of one
    // kind.
    VoucherNames(db::Connection& connection, VoucherKind kind, const QString& table, const QString& number,
                 const QString& name)
        : kind(kind),
          st(connection, u"SELECT "_s + db::quoteIdentifier(name) + u" FROM "_s + db::quoteIdentifier(table) +
                             u" WHERE "_s + db::quoteIdentifier(number) + u" = ? ORDER BY rowid LIMIT 1"_s)
    {
    }
    // The statement is reset before binding so an earlier lookup does not interfere. The name is
    // taken out before the second reset, and the error is thrown only after it, so the statement
    // can be used again.
    QString of(qint64 number)
    {
        st.reset();
        st.bind(1, number);
        const bool found = st.step();
        const QString name = found ? st.textValue(0) : QString();
        st.reset();
        if (!found)
            throw text::Error(missingVoucherMessage(kind, number));
        return name;
    }

private:
    VoucherKind kind;
    db::Statement st;
};

} // namespace

QString openingText()
{
    return u"مخزون السنوات السابقة "_s;
}

QDate openingDate(const QDate& today)
{
    // Today 2024-05-10 gives 2023-12-31.
    return QDate(today.year() - 1, 12, 31);
}

std::vector<CardRow> stockCard(db::Connection& connection, const Article& article, const QDate& today)
{
    std::vector<CardRow> movements;
    // One counter runs across both kinds: entries take 1 to n and exits continue from n + 1.
    int sequence = 0;
    // The lines of one kind, each named after its voucher and numbered on from the last.
    const auto addLines = [&](VoucherNames& names, const std::vector<StoredLine>& lines,
                              QString CardRow::*voucher, text::Quantity CardRow::*quantity) {
        for (const StoredLine& line : lines) {
            CardRow r;
            r.date = line.date;
            r.*voucher = text::intToStr(line.voucher);
            r.name = names.of(line.voucher);
            r.ref = line.ref;
            r.designation = line.designation;
            r.*quantity = line.quantity;
            r.sequence = ++sequence;
            movements.push_back(std::move(r));
        }
    };
    {
        // Each VoucherNames lives only while its own lines are added. A voucher number that no
        // voucher bears throws, and the card is not built.
        VoucherNames suppliers(connection, VoucherKind::Entry, u"Bon_L"_s, u"N°_BL"_s, u"Fourn"_s);
        addLines(suppliers, readEntryLines(connection, article.designation), &CardRow::entryVoucher,
                 &CardRow::quantityIn);
    }
    {
        VoucherNames receivers(connection, VoucherKind::Exit, u"Bon_Sort"_s, u"N°_BS"_s, u"Fonc"_s);
        addLines(receivers, readExitLines(connection, article.designation), &CardRow::exitVoucher,
                 &CardRow::quantityOut);
    }
    // By date, then by sequence (already the order of the vector).
    std::stable_sort(movements.begin(), movements.end(), [](const CardRow& a, const CardRow& b) {
        if (a.date.isValid() != b.date.isValid())
            return !a.date.isValid();
        return a.date < b.date;
    });

    CardRow opening;
    opening.date = QDateTime(openingDate(today), QTime(0, 0));
    opening.name = openingText();
    if (const auto carried = carriedOver(connection, article.designation)) {
        opening.ref = carried->ref;
        opening.designation = carried->designation;
        opening.balance = carried->quantity;
        opening.price = carried->price;
    } else {
        opening.ref = article.ref;
        opening.designation = article.designation;
    }

    std::vector<CardRow> card;
    card.reserve(movements.size() + 1);
    card.push_back(std::move(opening));
    // The running balance starts from the opening quantity: opening 10, an entry of 5 gives 15,
    // then an exit of 3 gives 12.
    text::Quantity balance = card.front().balance;
    for (CardRow& r : movements) {
        r.price = article.price;
        r.balance = balance + r.quantityIn - r.quantityOut;
        balance = r.balance;
        card.push_back(std::move(r));
    }
    return card;
}

void writeCard(db::TableObject& card, const std::vector<CardRow>& rows)
{
    // Any index order is dropped before the rows are rewritten.
    card.setIndexFieldNames(QString());
    db::Field& date = *card.FieldByName(u"Date_F"_s);
    db::Field& entry = *card.FieldByName(u"N°_BL"_s);
    db::Field& exit = *card.FieldByName(u"N°_BS"_s);
    db::Field& name = *card.FieldByName(u"Nom"_s);
    db::Field& ref = *card.FieldByName(u"Ref"_s);
    db::Field& designation = *card.FieldByName(u"Désignation"_s);
    db::Field& in = *card.FieldByName(u"Quantite_L"_s);
    db::Field& out = *card.FieldByName(u"Quantite_S"_s);
    db::Field& sequence = *card.FieldByName(u"Total"_s);
    db::Field& price = *card.FieldByName(u"Prix_U"_s);
    db::Field& balance = *card.FieldByName(u"Reste"_s);
    rewriteRows(card, rows.size(), [&](size_t k) {
        const CardRow& r = rows[k];
        // A row with an invalid date leaves Date_F unwritten.
        if (r.date.isValid())
            date.setAsDateTime(r.date);
        entry.setAsString(r.entryVoucher);
        exit.setAsString(r.exitVoucher);
        // The name is cut to the field's size when the field declares one.
        name.setAsString(name.Size() > 0 ? r.name.left(name.Size()) : r.name);
        ref.setAsString(r.ref);
        designation.setAsString(r.designation);
        in.setAsQuantity(r.quantityIn);
        out.setAsQuantity(r.quantityOut);
        // The sequence number is stored in the Total column as a currency value.
        sequence.setAsCurrency(text::Currency::fromUnits(r.sequence));
        price.setAsCurrency(r.price);
        balance.setAsQuantity(r.balance);
    });
}

} // namespace stock
