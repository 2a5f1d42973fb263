#pragma once
// The eight stock movements: every entry or exit line recorded, changed or deleted, and every
// voucher deleted, moves its article's quantity on hand in Stock. Each movement takes values
// already read and checked, and runs in one transaction: the Stock row and the line (and the
// header) are written together or not at all; a failure leaves every table as it was.
//
// Quantities: S is the article's stored quantity, old the line's stored quantity, q the new
// quantity as typed, all exact to their four decimals: none is brought to fewer, so the stock
// stays the sum of its movements to the ten-thousandth. What is written goes through the rules
// of StockRules.h, in the movement's transaction: a line's quantity above 0 with two decimals at
// most, or a changed line's own quantity left as stored (lineQuantity), its unit price above 0
// (unitPrice), and the article's new stock never below 0 (stockAfter). A refusal throws
// text::Error and writes nothing.
#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock {

// The table objects a movement works on. `lines` is the voucher-line table object (Bon_Ligne
// or Bon_Sort_Ligne) whose current row is the line changed or deleted, and which gives a new
// line its voucher number through its link to `headers` (Bon_L or Bon_Sort), whose current row
// is the voucher. Stock is searched with its filter off and left unfiltered.
struct VoucherTables
{
    db::Connection& connection;
    db::TableObject& stock;
    db::TableObject& lines;
    db::TableObject& headers;
};

struct EntryLine
{
    QString ref;
    int number = 0;
    QString categ;
    QString designation;
    QDate date;
    text::Quantity quantity;
    text::Currency price;
};

struct ExitLine
{
    QString designation;
    QDate date;
    text::Quantity quantity;
    QString direction;
};

enum class ExitResult { Recorded, NoArticle, NotAvailable };

// Entry line added: the article's quantity := S + q and its price := p, or a new article
// with the line's ref, number, category, designation, price and quantity; then the line.
void addEntryLine(VoucherTables& t, const EntryLine& line);
// The current line's price and quantity changed: price := p, quantity := S - old + q,
// then the line. False when no article bears the line's designation: nothing changes.
bool changeEntryLine(VoucherTables& t, text::Currency price, text::Quantity quantity);
// The current line deleted after quantity := S - old (the line alone when the article
// is gone). Refused when the goods were issued since: the stock would go below 0.
void deleteEntryLine(VoucherTables& t);
// The current voucher deleted with every line of its number; each line, whatever its
// quantity, first takes old off its article. Refused whole when an article would go below 0.
void deleteEntryVoucher(VoucherTables& t);

// Exit line added: quantity := S - q, then the line with the article's ref and category.
// Refused when no article bears the designation or q is above S: nothing is written.
ExitResult addExitLine(VoucherTables& t, const ExitLine& line);
// The current line's quantity and direction changed: quantity := S + old - q. Refused
// when the article is gone or q is above S + old.
ExitResult changeExitLine(VoucherTables& t, text::Quantity quantity, const QString& direction);
// The current line deleted after quantity := old + S (the line alone when the article is
// gone).
void deleteExitLine(VoucherTables& t);
// The current voucher deleted with every line of its number, each line giving back old,
// whatever its quantity.
void deleteExitVoucher(VoucherTables& t);

} // namespace stock
