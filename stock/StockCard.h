#pragma once
// The stock card of one article: the quantity carried over from the last 31 December, then
// every entry and exit of the article with the balance after each, read from the vouchers
// themselves, so that the card shows where the recorded stock and the vouchers disagree.
#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock {

struct Article;

struct CardRow
{
    QDateTime date;
    QString entryVoucher; // N°_BL as text, entries only
    QString exitVoucher;  // N°_BS as text, exits only
    QString name;         // supplier, receiver, or the opening text
    QString ref;
    QString designation;
    text::Quantity quantityIn;
    text::Quantity quantityOut;
    int sequence = 0; // entries numbered from 1 in stored order, then the exits; 0 for the opening
    text::Currency price;
    text::Quantity balance;
};

// "مخزون السنوات السابقة ": the name of the opening row.
QString openingText();
// 31 December of the year before `today`'s.
QDate openingDate(const QDate& today);

// The card of `article` (its Stock row): the opening row first, with the quantity, price, Ref
// and Désignation of the article's Stock 31-12 row (0, 0 and those of Stock without one), then
// the movements by date, entries before exits on one date, each in the stored order of their
// lines. Every movement is priced at the article's current price; each balance is the one
// before plus what was entered less what was issued, at their four decimals, as the card prints
// them and as the stock's own movements take them: the card ends at the stock its movements
// made. A line whose voucher is gone stops the card:
// text::Error naming the voucher (missingVoucherMessage).
std::vector<CardRow> stockCard(db::Connection& connection, const Article& article, const QDate& today);

// Empties the card's work table (Fiche_stock, its filter switched off) and writes the rows in
// that order, in one transaction; a name longer than the table's column is cut to it. The
// object is left open in stored order, on its first row.
void writeCard(db::TableObject& card, const std::vector<CardRow>& rows);

} // namespace stock
