/*
 * Sets each chapter's amounts to the sums of its articles' columns, for revenue and expenditure
 * alike. sumArticles walks an article table once and groups the chosen columns under a chapter
 * link key. writeChapters then walks the chapter table, looks up each chapter's sums by the same
 * key, checks them against the columns' domains and writes them with one prepared UPDATE per row.
 * The connection overloads wrap the work in a transaction, revenue half first. The data-module
 * overloads post pending edits of the shown table objects before the run and re-read the chapter
 * objects after it.
 */
#include "budget/ChapterTotals.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <vector>

using namespace Qt::StringLiterals;

namespace budget {

namespace {

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

// The section and the chapter number are joined by the \x1f separator, so the pairs 1 and 23 and
// 12 and 3 give different keys. The article side and the chapter side of the lookup both build the
// key this way.
QString linkKey(const db::TableReader& r, const QString& section)
{
    return db::toText(r.value(section)) + u'\x1f' + db::toText(r.value(u"N°_chap"_s));
}

// Sums of some article columns by chapter keys.
struct ArticleSums
{
    QHash<QString, std::vector<Currency>> byChapter;
};

ArticleSums sumArticles(db::Connection& c, const QString& table, const QString& section,
                        const QStringList& columns)
{
    ArticleSums s;
    db::TableReader r(c, table);
    while (r.next()) {
        // The first article of a chapter creates its entry, and the resize gives it one zeroed
        // slot per summed column; on later articles the resize changes nothing.
        std::vector<Currency>& sums = s.byChapter[linkKey(r, section)];
        sums.resize(size_t(columns.size()));
        for (qsizetype i = 0; i < columns.size(); ++i)
            sums[size_t(i)] += db::toCurrency(r.value(columns[i]));
    }
    return s;
}

// Writes each chapter's sums; returns the sum of the first column over the chapters.
Currency writeChapters(db::Connection& c, bool revenue, const QString& table, const QString& section,
                       const QStringList& chapterColumns, const ArticleSums& sums,
                       const ChapterCallback& each)
{
    // The statement is built once per table; for revenue it reads UPDATE chap_recette SET Montant
    // = ? WHERE rowid = ?, with the names quoted.
    QString sql = u"UPDATE "_s + q(table) + u" SET "_s;
    for (qsizetype i = 0; i < chapterColumns.size(); ++i)
        sql += (i ? u", "_s : QString()) + q(chapterColumns[i]) + u" = ?"_s;
    sql += u" WHERE rowid = ?"_s;
    db::Statement update(c, sql);

    struct Chapter
    {
        qint64 key;
        int number;
        QString link;
    };
    // Every chapter row is collected before the first UPDATE, so no row is written while the
    // reader is still walking the same table.
    std::vector<Chapter> chapters;
    {
        db::TableReader r(c, table);
        while (r.next())
            chapters.push_back({r.key(), int(db::toInteger(r.value(u"N°"_s))), linkKey(r, section)});
    }
    Currency total;
    for (const Chapter& ch : chapters) {
        // A chapter that no article points at finds no entry and gets an empty vector; the resize
        // fills it with zeros, which is how each run starts every chapter from zero.
        std::vector<Currency> values = sums.byChapter.value(ch.link);
        values.resize(size_t(chapterColumns.size()));
        // Every total lies in its column's domain, as every other writer's figures do.
        std::vector<std::pair<QString, QVariant>> checked;
        for (size_t i = 0; i < values.size(); ++i)
            checked.emplace_back(chapterColumns[qsizetype(i)], db::currencyValue(values[i]));
        coredata::schema::requireInDomain(table, checked);
        // The previous chapter's bindings are cleared before this row's values go in, with the
        // rowid bound as the last parameter.
        update.reset();
        for (size_t i = 0; i < values.size(); ++i)
            update.bind(int(i) + 1, db::currencyValue(values[i]));
        update.bind(int(values.size()) + 1, ch.key);
        update.exec();
        // Only the first column, Montant, goes into the returned total and the callback; front()
        // has an element because both callers pass at least one column.
        total += values.front();
        if (each)
            each({revenue, ch.number, values.front()});
    }
    return total;
}

Currency expenditureHalf(db::Connection& c, const ChapterCallback& each)
{
    const ArticleSums sums = sumArticles(c, u"Article"_s, u"Branche"_s,
                                         {u"Total"_s, u"Total_G"_s, u"Budjet_Anul"_s, u"Total_Autor"_s});
    return writeChapters(c, false, u"Chapitre"_s, u"Branche"_s,
                         {u"Montant"_s, u"Total_G"_s, u"Montant_sup"_s, u"Montant_Autor"_s}, sums, each);
}

Currency revenueHalf(db::Connection& c, const ChapterCallback& each)
{
    const ArticleSums sums = sumArticles(c, u"article_recette"_s, u"N°_Br"_s, {u"Total"_s});
    return writeChapters(c, true, u"chap_recette"_s, u"N°_Br"_s, {u"Montant"_s}, sums, each);
}

// Only a table object that exists and is being edited or inserted is posted, so its typed values
// reach the file that the readers read.
void postPending(db::TableObject* t)
{
    if (t && (t->State() == db::TableObject::DataSetState::Edit ||
              t->State() == db::TableObject::DataSetState::Insert))
        t->Post();
}

void reread(db::TableObject* t)
{
    if (t && t->Active())
        t->Requery();
}

} // namespace

BudgetTotals RecomputeChapterTotals(db::Connection& c, const ChapterCallback& each)
{
    db::Transaction tx(c);
    BudgetTotals t;
    t.revenue = revenueHalf(c, each);
    t.expenditure = expenditureHalf(c, each);
    tx.commit();
    return t;
}

Currency RecomputeExpenditureChapters(db::Connection& c, const ChapterCallback& each)
{
    db::Transaction tx(c);
    const Currency total = expenditureHalf(c, each);
    tx.commit();
    return total;
}

BudgetTotals RecomputeChapterTotals(coredata::TDataModule1& data, const ChapterCallback& each)
{
    for (db::TableObject* t : {data.chapitre, data.article, data.Chap_recette, data.art_recette})
        postPending(t);
    const BudgetTotals totals = RecomputeChapterTotals(*data.ADOconnection1, each);
    // Only the chapter objects are re-read, since the article tables are read here but never
    // written.
    reread(data.Chap_recette);
    reread(data.chapitre);
    return totals;
}

Currency RecomputeExpenditureChapters(coredata::TDataModule1& data, const ChapterCallback& each)
{
    for (db::TableObject* t : {data.chapitre, data.article})
        postPending(t);
    const Currency total = RecomputeExpenditureChapters(*data.ADOconnection1, each);
    reread(data.chapitre);
    return total;
}

} // namespace budget
