// The credit transfers' rows: reading and writing Article, Article1 and the ties, the working
// copies, and the chapter totals the windows recompute on closing.
#include "budget/TransferRows.h"

#include "core/data/Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace budget {

namespace transferrows {

// Loads the Article, Article1 and Transfert tables into in-memory Rows, offers sums and edits over
// the ties by decision and article, and writes back only what a step changed by comparing its rows
// with the copy taken before. Working rows are matched to articles by section, chapter and article
// number; in article mode the section and chapter come from the engine's source. The working lists
// in Article1 and Chapitre1 are rebuilt from scratch. RecomputeTransferChapters sums the article
// totals into each chapter row inside its own transaction.
const QString kArticle = u"Article"_s;
const QString kWorking = u"Article1"_s;
const QString kTies = u"Transfert"_s;
const QString kChapters = u"Chapitre"_s;
const QString kWorkingChapters = u"Chapitre1"_s;

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

Currency toCents(Currency amount)
{
    const qint64 raw = amount.raw();
    const qint64 hundredth = Currency::kScale / 100;
    // Adding half a cent before the truncating division rounds halves up in magnitude. Negatives
    // are rounded on their absolute value and then negated, so 1.5 cents becomes 2 and −1.5 cents
    // becomes −2, not −1.
    const qint64 cents = raw >= 0 ? (raw + hundredth / 2) / hundredth : -((-raw + hundredth / 2) / hundredth);
    return Currency::fromRaw(cents * hundredth);
}

db::Error missingRow(const QString& table)
{
    return db::dataError(u"Row not found in "_s + table);
}

} // namespace transferrows

using namespace transferrows;

namespace {

QString str(const db::TableReader& r, const QString& f)
{
    return db::toText(r.value(f));
}

Currency cur(const db::TableReader& r, const QString& f)
{
    return db::toCurrency(r.value(f));
}

bool flag(const db::TableReader& r, const QString& f)
{
    return db::toBoolean(r.value(f));
}

} // namespace

// --- the ties -----------------------------------------------------------------------------------

namespace {

// The sum of one amount over the ties that `match`.
template<typename Tie, typename Match>
Currency sumOf(const std::vector<Tie>& ties, Currency Tie::*amount, Match match)
{
    Currency s;
    for (const Tie& t : ties)
        if (match(t))
            s += t.*amount;
    return s;
}

} // namespace

Currency TransferEngine::Rows::tiedSup(qint64 article) const
{
    return sumOf(ties, &Tie::sup, [article](const Tie& t) { return t.article == article; });
}

Currency TransferEngine::Rows::tiedSupr(qint64 article) const
{
    return sumOf(ties, &Tie::supr, [article](const Tie& t) { return t.article == article; });
}

qint64 TransferEngine::Rows::reductionDecision(qint64 article) const
{
    // Returns the first tie found with a positive reduction. Zero can mean "none" because tie()
    // never stores decision 0.
    for (const Tie& t : ties)
        if (t.article == article && t.supr > Currency())
            return t.decision;
    return 0;
}

Currency TransferEngine::Rows::reduction(qint64 decision) const
{
    return sumOf(ties, &Tie::supr, [decision](const Tie& t) { return t.decision == decision; });
}

Currency TransferEngine::Rows::placed(qint64 decision) const
{
    return sumOf(ties, &Tie::sup, [decision](const Tie& t) { return t.decision == decision; });
}

void TransferEngine::Rows::tie(qint64 decision, qint64 article, Currency sup, Currency supr)
{
    if (decision == 0)
        return; // a transfer from before the ties stays untied
    // At most one tie exists per decision and article pair, so repeated calls accumulate into the
    // same row.
    auto it = std::find_if(ties.begin(), ties.end(),
                           [&](const Tie& t) { return t.decision == decision && t.article == article; });
    if (it == ties.end())
        it = ties.insert(ties.end(), Tie{0, decision, article, {}, {}});
    it->sup += sup;
    it->supr += supr;
    // For example, tie(d, a, 50, 0) followed by tie(d, a, -50, 0) leaves nothing, and the row is
    // erased. If it was already stored, the next save deletes it from Transfert.
    if (it->sup == Currency() && it->supr == Currency())
        ties.erase(it);
}

void TransferEngine::Rows::untie(qint64 decision)
{
    std::erase_if(ties, [decision](const Tie& t) { return t.decision == decision; });
}

qint64 TransferEngine::Rows::nextDecision() const
{
    // With no ties the first decision is 1. Untying the highest decision frees its number for
    // reuse.
    qint64 last = 0;
    for (const Tie& t : ties)
        last = std::max(last, t.decision);
    return last + 1;
}

std::pair<Currency, Currency> TransferEngine::Rows::untied() const
{
    // Subtracting every tie's amounts from the article totals leaves what predates the ties. For
    // example, supr totals 300 with 200 tied gives 100 untied.
    Currency reductions, increases;
    for (const ArticleRow& a : articles) {
        reductions += a.supr;
        increases += a.sup;
    }
    for (const Tie& t : ties) {
        reductions -= t.supr;
        increases -= t.sup;
    }
    return {reductions, increases};
}

// --- reading and writing ------------------------------------------------------------------------

TransferEngine::Rows TransferEngine::load() const
{
    Rows rows;
    for (db::TableReader r(conn, kArticle); r.next();) {
        ArticleRow a;
        // Articles are keyed by their N° column, while working rows and ties use the reader's
        // hidden row key.
        a.key = db::toInteger(r.value(u"N°"_s));
        a.branche = str(r, u"Branche"_s);
        a.chapter = str(r, u"N°_chap"_s);
        a.article = str(r, u"N°_art"_s);
        a.name = str(r, u"Nom_art"_s);
        a.code = str(r, u"Code"_s);
        a.total = cur(r, u"Total"_s);
        a.budjetRest = cur(r, u"Budjet_Rest"_s);
        a.budjetAnul = cur(r, u"Budjet_Anul"_s);
        a.sup = cur(r, u"Montant_sup"_s);
        a.supr = cur(r, u"Montant_supr"_s);
        a.totalG = cur(r, u"Total_G"_s);
        a.check = flag(r, u"check"_s);
        a.source = flag(r, u"Source_Trf"_s);
        rows.articles.push_back(a);
    }
    for (db::TableReader r(conn, kWorking); r.next();) {
        WorkingRow w;
        w.key = r.key();
        w.branche = str(r, u"Branche"_s);
        w.chapter = str(r, u"N°_chap"_s);
        w.article = str(r, u"N°_art"_s);
        w.name = str(r, u"Nom_art"_s);
        w.montant = cur(r, u"Montant"_s);
        w.sup = cur(r, u"Montant_sup"_s);
        w.check = flag(r, u"check"_s);
        rows.working.push_back(w);
    }
    for (db::TableReader r(conn, kTies); r.next();)
        rows.ties.push_back({r.key(), db::toInteger(r.value(u"Decision"_s)), db::toInteger(r.value(u"Article"_s)),
                             cur(r, u"Montant_sup"_s), cur(r, u"Montant_supr"_s)});
    return rows;
}

void TransferEngine::save(const Rows& before, Rows& after)
{
    // The tick is stored twice: as shown, and as the engine's own mark.
    db::Statement article(conn, u"UPDATE "_s + q(kArticle) + u" SET "_s + q(u"check"_s) + u" = ?, "_s
                                    + q(u"Source_Trf"_s) + u" = ?, "_s + q(u"Montant_sup"_s) + u" = ?, "_s
                                    + q(u"Montant_supr"_s) + u" = ?, "_s + q(u"Total_G"_s) + u" = ? WHERE "_s
                                    + q(u"N°"_s) + u" = ?"_s);
    for (size_t i = 0; i < after.articles.size(); ++i) {
        ArticleRow& a = after.articles[i];
        // Rows are compared by position. A step must therefore keep the article and working
        // vectors the same size and order as the copy taken before it.
        if (a == before.articles[i])
            continue;
        // Only changed rows are written, and each one stores its Source_Trf equal to its tick. An
        // unchanged row keeps whatever Source_Trf it had.
        a.source = a.check;
        // The amounts are checked against the table's schema domain before anything is bound or
        // executed.
        coredata::schema::requireInDomain(kArticle, {{u"Montant_sup"_s, db::currencyValue(a.sup)},
                                                     {u"Montant_supr"_s, db::currencyValue(a.supr)},
                                                     {u"Total_G"_s, db::currencyValue(a.totalG)}});
        // The one prepared statement is reset and rebound for each changed row.
        article.reset();
        article.bind(1, a.check)
            .bind(2, a.source)
            .bind(3, db::currencyValue(a.sup))
            .bind(4, db::currencyValue(a.supr))
            .bind(5, db::currencyValue(a.totalG))
            .bind(6, a.key);
        article.exec();
    }
    db::Statement working(conn, u"UPDATE "_s + q(kWorking) + u" SET "_s + q(u"check"_s) + u" = ?, "_s
                                    + q(u"Montant"_s) + u" = ?, "_s + q(u"Montant_sup"_s) + u" = ? WHERE "_s
                                    + q(db::hiddenKeyColumn()) + u" = ?"_s);
    for (size_t i = 0; i < after.working.size(); ++i) {
        const WorkingRow& w = after.working[i];
        if (w == before.working[i])
            continue;
        coredata::schema::requireInDomain(
            kWorking, {{u"Montant"_s, db::currencyValue(w.montant)}, {u"Montant_sup"_s, db::currencyValue(w.sup)}});
        working.reset();
        working.bind(1, w.check).bind(2, db::currencyValue(w.montant)).bind(3, db::currencyValue(w.sup)).bind(4, w.key);
        working.exec();
    }
    // The ties by their keys: gone, new (key 0) or changed.
    for (const Tie& t : before.ties)
        if (t.key && indexOf(after.ties, t.key) < 0)
            db::Statement(conn, u"DELETE FROM "_s + q(kTies) + u" WHERE "_s + q(db::hiddenKeyColumn()) + u" = ?"_s)
                .bind(1, t.key)
                .exec();
    // A stored tie that is identical to its earlier copy is skipped. The rest are either updated
    // by key or, with key 0, inserted.
    for (Tie& t : after.ties) {
        if (t.key) {
            const int i = indexOf(before.ties, t.key);
            if (i >= 0 && before.ties[size_t(i)] == t)
                continue;
        }
        // The amounts a transfer step writes lie in their domain.
        coredata::schema::requireInDomain(
            kTies, {{u"Montant_sup"_s, db::currencyValue(t.sup)}, {u"Montant_supr"_s, db::currencyValue(t.supr)}});
        if (t.key) {
            db::Statement(conn, u"UPDATE "_s + q(kTies) + u" SET "_s + q(u"Montant_sup"_s) + u" = ?, "_s
                                    + q(u"Montant_supr"_s) + u" = ? WHERE "_s + q(db::hiddenKeyColumn()) + u" = ?"_s)
                .bindAll({db::currencyValue(t.sup), db::currencyValue(t.supr), t.key})
                .exec();
            continue;
        }
        db::Statement(conn, u"INSERT INTO "_s + q(kTies) + u" ("_s + q(u"Decision"_s) + u", "_s + q(u"Article"_s)
                                + u", "_s + q(u"Montant_sup"_s) + u", "_s + q(u"Montant_supr"_s)
                                + u") VALUES (?, ?, ?, ?)"_s)
            .bindAll({t.decision, t.article, db::currencyValue(t.sup), db::currencyValue(t.supr)})
            .exec();
        t.key = conn.lastInsertRowId(); // a later save of the step changes this row
    }
}

// --- articles and their working copies ----------------------------------------------------------

int TransferEngine::findArticle(const Rows& rows, const WorkingRow& w) const
{
    for (size_t i = 0; i < rows.articles.size(); ++i) {
        const ArticleRow& a = rows.articles[i];
        // In article mode the working list carries no section (rebuildArticleList writes it empty)
        // and holds only the source's chapter, so the source's section and chapter stand in. The
        // first match wins.
        const bool same = transferMode == TransferMode::Chapters
                              ? a.branche == w.branche && a.chapter == w.chapter && a.article == w.article
                              : a.branche == sourceBranche && a.chapter == sourceChapter && a.article == w.article;
        if (same)
            return int(i);
    }
    return -1;
}

int TransferEngine::findWorking(const Rows& rows, const ArticleRow& a) const
{
    for (size_t i = 0; i < rows.working.size(); ++i) {
        // Each working row is resolved back to its article through findArticle. This makes the
        // search quadratic, but it stays consistent with the matching rule.
        const int ai = findArticle(rows, rows.working[i]);
        if (ai >= 0 && rows.articles[size_t(ai)].key == a.key)
            return int(i);
    }
    return -1;
}

TransferEngine::ArticleRow& TransferEngine::articleOf(Rows& rows, const WorkingRow& w) const
{
    const int i = findArticle(rows, w);
    if (i < 0)
        throw missingRow(kArticle);
    return rows.articles[size_t(i)];
}

void TransferEngine::followArticle(Rows& rows, const ArticleRow& a) const
{
    // Only in chapter mode does a working row's Montant follow its article's total.
    if (transferMode != TransferMode::Chapters)
        return;
    const int w = findWorking(rows, a);
    if (w >= 0)
        rows.working[size_t(w)].montant = a.totalG;
}

void TransferEngine::resetWorking(Rows& rows) const
{
    // Clears every tick and increase and resets Montant to the article's total. A working row with
    // no matching article keeps its old Montant.
    for (WorkingRow& w : rows.working) {
        const int ai = findArticle(rows, w);
        w.check = false;
        w.sup = Currency();
        if (ai >= 0)
            w.montant = rows.articles[size_t(ai)].totalG;
    }
}

void TransferEngine::rebuildChapterCopies()
{
    // Chapitre1 is emptied and refilled from Chapitre. Each copy shows Total_G as its Montant,
    // with no increase, no tick and an empty Nom_Br.
    db::deleteRows(conn, kWorkingChapters);
    db::Statement chapter(conn, u"INSERT INTO "_s + q(kWorkingChapters) + u" ("_s + q(u"Branche"_s) + u", "_s
                                    + q(u"N°_chap"_s) + u", "_s + q(u"Nom_Chap"_s) + u", "_s + q(u"Montant"_s)
                                    + u", "_s + q(u"Montant_sup"_s) + u", "_s + q(u"check"_s) + u", "_s
                                    + q(u"Nom_Br"_s) + u") VALUES (?, ?, ?, ?, 0, 0, '')"_s);
    for (db::TableReader r(conn, kChapters); r.next();) {
        coredata::schema::requireInDomain(kWorkingChapters, {{u"Montant"_s, db::currencyValue(cur(r, u"Total_G"_s))}});
        chapter.reset();
        chapter.bind(1, str(r, u"Branche"_s))
            .bind(2, str(r, u"N°_chap"_s))
            .bind(3, str(r, u"Nom_Chap"_s))
            .bind(4, db::currencyValue(cur(r, u"Total_G"_s)));
        chapter.exec();
    }
}

void TransferEngine::rebuildArticleList(const Rows& rows)
{
    // Article1 is emptied and refilled, so the keys of earlier working rows no longer exist. Rows
    // loaded before this call must be reloaded before their working part is saved.
    db::deleteRows(conn, kWorking);
    db::Statement insert(conn, u"INSERT INTO "_s + q(kWorking) + u" ("_s + q(u"Branche"_s) + u", "_s
                                   + q(u"N°_chap"_s) + u", "_s + q(u"N°_art"_s) + u", "_s + q(u"Nom_art"_s)
                                   + u", "_s + q(u"Montant"_s) + u", "_s + q(u"Montant_sup"_s) + u", "_s
                                   + q(u"check"_s) + u") VALUES (?, ?, ?, ?, ?, 0, 0)"_s);
    for (const ArticleRow& a : rows.articles) {
        // In article mode only the source's own chapter is listed. The last source article is
        // excluded, so it never appears as a target.
        if (transferMode == TransferMode::Articles
            && (a.branche != sourceBranche || a.chapter != sourceChapter || a.key == lastSource))
            continue;
        coredata::schema::requireInDomain(kWorking, {{u"Montant"_s, db::currencyValue(a.totalG)}});
        insert.reset();
        // Within a chapter the list does not carry the section.
        insert.bind(1, transferMode == TransferMode::Chapters ? a.branche : QString())
            .bind(2, a.chapter)
            .bind(3, a.article)
            .bind(4, a.name)
            .bind(5, db::currencyValue(a.totalG));
        insert.exec();
    }
}

// --- chapter totals -----------------------------------------------------------------------------

void RecomputeTransferChapters(db::Connection& c)
{
    struct Sums
    {
        Currency total, totalG, anul;
    };
    QHash<QString, Sums> sums;
    // The unit separator keeps section and chapter apart, so section "A" with chapter "BC" does
    // not collide with section "AB" with chapter "C".
    auto key = [](const db::TableReader& r) { return str(r, u"Branche"_s) + u'\x1f' + str(r, u"N°_chap"_s); };
    // Reading and all the updates happen in one transaction, so the chapter totals are written
    // together.
    db::Transaction tx(c);
    for (db::TableReader r(c, kArticle); r.next();) {
        Sums& s = sums[key(r)];
        s.total += cur(r, u"Total"_s);
        s.totalG += cur(r, u"Total_G"_s);
        s.anul += cur(r, u"Budjet_Anul"_s);
    }
    db::Statement update(c, u"UPDATE "_s + q(kChapters) + u" SET "_s + q(u"Montant"_s) + u" = ?, "_s
                                + q(u"Total_G"_s) + u" = ?, "_s + q(u"Montant_sup"_s) + u" = ? WHERE rowid = ?"_s);
    for (db::TableReader r(c, kChapters); r.next();) {
        // A chapter with no articles gets default Sums, so its amounts are set to zero.
        // Montant_sup receives the sum of Budjet_Anul.
        const Sums s = sums.value(key(r));
        coredata::schema::requireInDomain(kChapters, {{u"Montant"_s, db::currencyValue(s.total)},
                                                      {u"Total_G"_s, db::currencyValue(s.totalG)},
                                                      {u"Montant_sup"_s, db::currencyValue(s.anul)}});
        update.reset();
        update.bind(1, db::currencyValue(s.total))
            .bind(2, db::currencyValue(s.totalG))
            .bind(3, db::currencyValue(s.anul))
            .bind(4, r.key());
        update.exec();
    }
    tx.commit();
}

} // namespace budget
