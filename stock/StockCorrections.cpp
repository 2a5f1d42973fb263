#include "stock/StockCorrections.h"

#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"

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

double quantityOf(db::TableObject& t)
{
    return t.FieldByName(kQuantite)->AsFloat();
}

// Puts Stock, its filter off, on the article; an error when it holds no such article.
void locateArticle(db::TableObject& stock, const QString& designation)
{
    stock.setFiltered(false);
    if (!stock.Locate(kDesignation, designation))
        throw text::Error(notInStockWarning());
}

void writeQuantity(db::TableObject& stock, double quantity)
{
    stock.Edit();
    stock.FieldByName(kQuantite)->setAsFloat(quantity);
    stock.Post();
}

} // namespace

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
    const QString designation = designationOf(stock);
    const qint64 article = stock.currentKey();
    db::Transaction tx(connection);
    try {
        carriedOver.setFiltered(false);
        if (carriedOver.Locate(kDesignation, designation))
            carriedOver.Delete();
        if (stock.currentKey() != article && !stock.gotoKey(article))
            throw text::Error(notInStockWarning());
        stock.Delete();
        tx.commit();
    } catch (...) {
        stock.Cancel();
        carriedOver.Cancel();
        throw;
    }
}

void deleteCarriedOver(db::Connection& connection, db::TableObject& stock, db::TableObject& carriedOver)
{
    carriedOver.Cancel();
    const QString designation = designationOf(carriedOver);
    const double carried = quantityOf(carriedOver);
    db::Transaction tx(connection);
    try {
        locateArticle(stock, designation);
        writeQuantity(stock, roundQuantity(quantityOf(stock)) - roundQuantity(carried));
        carriedOver.Delete();
        tx.commit();
    } catch (...) {
        stock.Cancel();
        carriedOver.Cancel();
        throw;
    }
}

CarriedOverCorrections::CarriedOverCorrections(db::Connection& connection, db::TableObject& stock,
                                               db::TableObject& carriedOver)
    : connection(connection), stock(stock), carriedOver(carriedOver), installedOn(&carriedOver)
{
    carriedOver.setBeforePost([this](db::TableObject& row) { beforePost(row); });
    carriedOver.setAfterPost([this](db::TableObject& row) { afterPost(row); });
}

CarriedOverCorrections::~CarriedOverCorrections()
{
    if (!installedOn)
        return;
    installedOn->setBeforePost({});
    installedOn->setAfterPost({});
}

void CarriedOverCorrections::beforePost(db::TableObject& row)
{
    pending = false;
    if (row.State() != State::Edit)
        return;
    // The quantity as stored before this change.
    db::Statement st(connection, u"SELECT \"Quantite\" FROM "_s + db::quoteIdentifier(row.TableName()) +
                                     u" WHERE rowid = ?"_s);
    st.bind(1, row.currentKey());
    if (!st.step())
        return;
    const db::Value stored = st.value(0);
    st.reset();
    const double old = db::toDouble(stored);
    const double typed = quantityOf(row);
    if (!db::isNull(stored) && old == typed)
        return;
    designation = designationOf(row);
    if (!findArticle(connection, designation))
        throw text::Error(notInStockWarning());
    oldQuantity = old;
    newQuantity = typed;
    pending = true;
}

void CarriedOverCorrections::afterPost(db::TableObject&)
{
    if (!pending)
        return;
    pending = false;
    try {
        locateArticle(stock, designation);
        // The quantity before the change is taken out as it was stored, unrounded.
        writeQuantity(stock, roundQuantity(quantityOf(stock)) - oldQuantity + roundQuantity(newQuantity));
    } catch (...) {
        stock.Cancel();
        throw;
    }
}

} // namespace stock
