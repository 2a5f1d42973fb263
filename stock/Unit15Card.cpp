// The stock card: armed by its button, built for the article picked in the article list.
#include "stock/StockCard.h"
#include "stock/StockRules.h"
#include "stock/Unit15.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;
namespace search = stock::search;

// Arms card mode. It lifts the voucher tables' filters and detaches their line tables, so the card
// reads every voucher. It empties the card grid until an article is picked. It leaves only the
// article option and list usable, with the focus on the list, so that a pick reaches buildCard
// through ComboBox1Change.
void TForm15::BitBtn1Click()
{
    TDataModule1& d = *DataModule1;
    for (db::TableObject* t : {d.Bon_sort, d.Bon_sort_ligne, d.Bon_L, d.Bon_ligne})
        t->setFiltered(false);
    search::detachLines(*d.Bon_sort_ligne);
    search::detachLines(*d.Bon_ligne);
    DBGrid2->setDataSource(nullptr);
    DBGrid2->show();
    StockCardMode = true;
    unselectViews();
    for (QCheckBox* b : {CheckBox2, CheckBox3, CheckBox4, CheckBox5}) {
        b->setChecked(false);
        b->setEnabled(false);
    }
    clearLists(false);
    Edit1->clear();
    CheckBox1->setEnabled(true);
    CheckBox1->setChecked(true);
    ComboBox1->setEnabled(true);
    ComboBox1->setFocus();
}

// Finds the first row of the picked article in the stock as it is currently filtered
// (ComboBox1Change has just filtered it by that article). It builds the card rows from the
// connection up to today and writes them to Fiche_S, which BitBtn5Click previews. An empty
// designation or no matching row leaves the card and the grid as they were.
void TForm15::buildCard()
{
    TDataModule1& d = *DataModule1;
    const QString designation = article();
    if (designation.isEmpty())
        return;
    // The article among the rows that the stock's current filter lets through.
    std::optional<stock::Article> found;
    db::ViewReader stock(*d.Stock);
    while (stock.next()) {
        if (db::toText(stock.value(u"Désignation"_s)) != designation)
            continue;
        stock::Article a;
        a.ref = db::toText(stock.value(u"Ref"_s));
        a.designation = designation;
        a.categ = db::toText(stock.value(u"Categ"_s));
        a.quantity = db::toQuantity(stock.value(u"Quantite"_s));
        a.price = db::toCurrency(stock.value(u"Prix"_s));
        found = a;
        break;
    }
    if (!found)
        return;
    // The grid is unbound while Fiche_S is rewritten. It is rebound only after a successful write,
    // so a failed build leaves it unbound.
    DBGrid2->setDataSource(nullptr);
    std::vector<stock::CardRow> card;
    try {
        card = stock::stockCard(*d.ADOconnection1, *found, text::today());
    } catch (...) {
        // A card that cannot be built leaves no other article's card to print.
        stock::writeCard(*d.Fiche_S, {});
        throw;
    }
    stock::writeCard(*d.Fiche_S, card);
    DBGrid2->setDataSource(d.DataSource21);
    DBGrid2->show();
}
