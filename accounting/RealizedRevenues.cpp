/*
 * Sums the receipts of Recette by their chapter label into sixteen slots, one per revenue article
 * label, and derives eleven chapter totals from those slots. revenueSums reads what a table object
 * shows, and realizedFigures reads the whole table through a connection. Both go through
 * sumByLabel, whose label-to-slot map is built once. updateRealizedRevenues writes the sums into
 * the article and chapter tables inside one transaction, while a guard object links the article
 * table back to its master on every way out.
 */
#include "accounting/RealizedRevenues.h"

#include "accounting/OperationNames.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <functional>

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

const QHash<QString, int>& labelSlots()
{
    // Built on the first call only. If a label appeared twice, insert would keep its last index.
    static const QHash<QString, int> slots = [] {
        QHash<QString, int> out;
        const auto& labels = names::revenueArticleLabels();
        for (int i = 0; i < int(labels.size()); ++i)
            out.insert(labels[size_t(i)], i);
        return out;
    }();
    return slots;
}

template <class Reader, class Column>
RevenueSums sumByLabel(Reader& rows, const Column& amount, const Column& chapter)
{
    RevenueSums sums{};
    const QHash<QString, int>& slot = labelSlots();
    while (rows.next()) {
        // Labels missing from the list find no slot, so their amounts are added nowhere.
        const auto it = slot.constFind(db::toText(rows.value(chapter)));
        if (it != slot.constEnd())
            sums[size_t(*it)] += db::toCurrency(rows.value(amount));
    }
    return sums;
}

} // namespace

RevenueSums revenueSums(db::TableObject& recette)
{
    db::ViewReader rows(recette);
    return sumByLabel(rows, rows.fieldIndex(u"Montant"_s), rows.fieldIndex(u"Chapit"_s));
}

std::vector<db::SumFigure> realizedFigures(db::Connection& connection)
{
    db::TableReader rows(connection, u"Recette"_s);
    const RevenueSums sums = sumByLabel(rows, u"Montant"_s, u"Chapit"_s);
    const db::FieldDef& article = coredata::schema::field(u"article_recette"_s, u"Recett_Real"_s);
    const db::FieldDef& chapter = coredata::schema::field(u"chap_recette"_s, u"Recett_Real"_s);
    const auto& labels = names::revenueArticleLabels();
    std::vector<db::SumFigure> out;
    for (int i = 0; i < int(labels.size()); ++i)
        out.push_back({&article, QString::number(i + 1), u" في "_s + labels[size_t(i)], sums[size_t(i)]});
    // Eleven chapter figures follow the article figures, each numbered and labelled with the
    // chapter number padded to two digits.
    for (int n = 1; n <= 11; ++n)
        out.push_back({&chapter, QString::number(n), u" في الباب "_s + QString::number(n).rightJustified(2, u'0'),
                       chapterRealized(sums, n)});
    return out;
}

text::Currency chapterRealized(const RevenueSums& s, int chapter)
{
    // Chapter 1 sums slots 0–3 and chapter 7 sums slots 9–11. Chapters 2–6 take one slot each, so
    // chapter 3 reads s[5], and chapters 8–11 do the same, so chapter 8 reads s[12]. Any other
    // number gives an empty amount.
    switch (chapter) {
    case 1:
        return ((s[0] + s[1]) + s[2]) + s[3];
    case 7:
        return (s[9] + s[10]) + s[11];
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return s[size_t(chapter + 2)];
    case 8:
    case 9:
    case 10:
    case 11:
        return s[size_t(chapter + 4)];
    default:
        return {};
    }
}

namespace {

// Links article_recette to its chapter again, with no filter, and reopens it, however the
// run ended.
class RevenueArticleLink
{
public:
    explicit RevenueArticleLink(coredata::TDataModule1& data) : dm(data) {}
    // Errors are swallowed here because a throw from a destructor during unwinding would end the
    // program.
    ~RevenueArticleLink()
    {
        try {
            relink();
        } catch (...) {
        }
    }
    RevenueArticleLink(const RevenueArticleLink&) = delete;
    RevenueArticleLink& operator=(const RevenueArticleLink&) = delete;

    void relink()
    {
        db::TableObject& art = *dm.art_recette;
        const QString link = u"N°_Br;N°_chap"_s;
        art.setFilter(QString());
        art.setMasterSource(dm.DataSource41);
        art.setIndexFieldNames(link);
        art.setMasterFields(link);
        art.Close();
        art.Open();
    }

private:
    coredata::TDataModule1& dm;
};

// Every row is edited and posted, but only rows whose N° lies in 1..lastNumber get a new value. On
// failure a pending edit is cancelled and the error is rethrown.
void writeRows(db::TableObject& table, int lastNumber, const std::function<text::Currency(int)>& value)
{
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            const int number = table.FieldByName(u"N°"_s)->AsInteger();
            if (number >= 1 && number <= lastNumber)
                table.FieldByName(u"Recett_Real"_s)->setAsCurrency(value(number));
            table.Post();
        }
    } catch (...) {
        // A row whose post failed is not kept pending.
        if (table.State() == db::TableObject::DataSetState::Edit)
            table.Cancel();
        throw;
    }
}

} // namespace

void updateRealizedRevenues(coredata::TDataModule1& dm)
{
    // Read before the article table is released from its master.
    const RevenueSums sums = revenueSums(*dm.Recette);
    db::TableObject& art = *dm.art_recette;
    db::TableObject& chap = *dm.Chap_recette;
    // Declared before tx, so it is destroyed after tx: relink runs only once the transaction
    // object is gone.
    RevenueArticleLink link(dm);
    // With no index or master fields, the walk sees every article row rather than just those of
    // the current chapter.
    art.setIndexFieldNames(QString());
    art.setMasterFields(QString());
    if (!art.Active())
        art.Open();
    if (!chap.Active())
        chap.Open();

    db::Transaction tx(*dm.ADOconnection1);
    // Article N° n takes slot n-1, so N° 5 gets sums[4].
    writeRows(art, 16, [&sums](int n) { return sums[size_t(n - 1)]; });
    writeRows(chap, 11, [&sums](int n) { return chapterRealized(sums, n); });
    tx.commit();
}

} // namespace accounting
