#pragma once
// Corrections of the recorded stock and deletions of articles from the stock search. Each runs
// in one transaction, with every value checked before anything is written: the current stock
// (Stock) and the stock carried over at the last 31 December (Stock 31-12) are written together
// or not at all.
#include "platform/text/Quantity.h"

#include <QPointer>
#include <QString>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock {

// Whether any line of any voucher names an article; entry lines are looked at first.
enum class ArticleUse { None, EntryLines, ExitLines };
ArticleUse articleUse(db::Connection& connection, const QString& designation);

// The current Stock row deleted with the Stock 31-12 row of its designation, when there is
// one. The caller has checked that no voucher names it.
void deleteArticle(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver);

// The current Stock 31-12 row deleted after its quantity is taken out of the current stock:
// Quantite := S - carried over, both as stored, refused when that is below 0 (stockShortMessage). An
// article that Stock no longer holds: text::Error (notInStockWarning()), nothing written. The
// vouchers are not consulted.
void deleteCarriedOver(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver);

// While it lives, the rules of what a stock may hold (StockRules.h) apply to every post of a
// Stock or Stock 31-12 row, such as the corrections typed in the stock search's grid; a column
// the post leaves as stored is not judged again.
// - Stock: a changed quantity has two decimals at most and is never below 0 (stockAfter,
//   naming the article and what it held); a changed price is above 0.
// - Stock 31-12: a changed quantity is 0 or more with two decimals at most, a changed price
//   above 0; the article's current stock moves by as much, in the transaction of that post:
//   Quantite := S - old + new, each as stored (old: the quantity before the change), and the
//   change is refused when that stock would go below 0 or when
//   Stock no longer holds the article (notInStockWarning()).
// A refusal throws text::Error before anything is written, the row staying in edit.
class CorrectionRules
{
public:
    CorrectionRules(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver);
    ~CorrectionRules();
    CorrectionRules(const CorrectionRules&) = delete;
    CorrectionRules& operator=(const CorrectionRules&) = delete;

private:
    void stockBeforePost(db::TableObject& row);
    void carriedBeforePost(db::TableObject& row);
    void carriedAfterPost(db::TableObject& row);

    db::Connection& connection;
    db::TableObject& stock;
    QPointer<db::TableObject> stockInstalled, carriedInstalled; // gone with their data module
    bool pending = false;
    QString designation;
    text::Quantity oldQuantity;
    text::Quantity newQuantity;
};

} // namespace stock
