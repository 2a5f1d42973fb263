#pragma once
// Corrections of the recorded stock and deletions of articles from the stock search. Each runs
// in one transaction, with every value checked before anything is written: the current stock
// (Stock) and the stock carried over at the last 31 December (Stock 31-12) are written together
// or not at all.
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
// Quantite := r(S) - r(carried over). An article that Stock no longer holds: text::Error
// (notInStockWarning()), nothing written. The vouchers are not consulted.
void deleteCarriedOver(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver);

// While it lives, every change of a Stock 31-12 quantity that is posted moves the article's
// current stock by as much, in the transaction of that post: Quantite := r(S) - old + r(new),
// where old is the quantity stored before the change, taken as stored (not rounded). An unchanged quantity,
// or a change of the price alone, moves nothing. When Stock no longer holds the article the post is refused
// before anything is written (text::Error, notInStockWarning()), the row staying in edit.
class CarriedOverCorrections
{
public:
    CarriedOverCorrections(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver);
    ~CarriedOverCorrections();
    CarriedOverCorrections(const CarriedOverCorrections&) = delete;
    CarriedOverCorrections& operator=(const CarriedOverCorrections&) = delete;

private:
    void beforePost(db::TableObject& row);
    void afterPost(db::TableObject& row);

    db::Connection& connection;
    db::TableObject& stock;
    db::TableObject& carriedOver;
    QPointer<db::TableObject> installedOn; // gone with its data module
    bool pending = false;
    QString designation;
    double oldQuantity = 0;
    double newQuantity = 0;
};

} // namespace stock
