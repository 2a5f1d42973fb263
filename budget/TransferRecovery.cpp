// Credit that no increase balances, found when a transfer window opens (a decision cut before it
// was printed), given back or taken up where it stopped; and the window's activation.
#include "budget/TransferRows.h"

#include "platform/db/Connection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace budget {

using namespace transferrows;

namespace {

template<typename ArticleRow>
Unbalanced describe(const ArticleRow& a)
{
    Unbalanced u;
    u.article = a.key;
    u.code = a.code;
    u.number = a.article;
    u.name = a.name;
    u.reduction = a.supr;
    return u;
}

} // namespace

std::optional<Unbalanced> TransferEngine::findUnbalanced() const
{
    const Rows rows = load();
    // A decision whose reduction exceeds what it placed stopped before it was printed; the one
    // whose source the engine left ticked first, then by number.
    auto sourceOf = [&](qint64 d) -> const ArticleRow* {
        for (const Tie& t : rows.ties)
            if (t.decision == d && t.supr > Currency()) {
                const int i = indexOf(rows.articles, t.article);
                return i < 0 ? nullptr : &rows.articles[size_t(i)];
            }
        return nullptr;
    };
    std::vector<qint64> decisions;
    for (const Tie& t : rows.ties)
        if (t.supr > Currency() && rows.reduction(t.decision) > rows.placed(t.decision))
            decisions.push_back(t.decision);
    std::sort(decisions.begin(), decisions.end());
    std::stable_partition(decisions.begin(), decisions.end(), [&](qint64 d) {
        const ArticleRow* s = sourceOf(d);
        return s && s->source;
    });
    for (const qint64 d : decisions) {
        const ArticleRow* found = sourceOf(d);
        if (!found)
            continue;
        const ArticleRow& source = *found;
        Unbalanced u = describe(source);
        u.reduction = rows.reduction(d);
        u.unplaced = rows.reduction(d) - rows.placed(d);
        u.stoppedDecision = true;
        u.decision = d;
        u.canGoOn = true;
        for (const Tie& t : rows.ties) {
            if (t.decision != d || t.sup <= Currency())
                continue;
            u.placed.emplace_back(t.article, t.sup);
            const int ti = indexOf(rows.articles, t.article);
            if (ti < 0 || (transferMode == TransferMode::Articles
                           && (rows.articles[size_t(ti)].branche != source.branche
                               || rows.articles[size_t(ti)].chapter != source.chapter)))
                u.canGoOn = false;
        }
        return u;
    }
    return findUntied(rows);
}

std::optional<Unbalanced> TransferEngine::findUntied(const Rows& rows) const
{
    const auto [reductions, increases] = rows.untied();
    const Currency unplaced = reductions - increases;
    if (unplaced <= Currency())
        return std::nullopt;
    // Each article's reduction from before the ties.
    auto untiedSupr = [&](const ArticleRow& a) { return a.supr - rows.tiedSupr(a.key); };
    // The increases of a decision under way are on its ticked working rows; a flat list (within
    // a chapter) carries no section: its rows are in the source's.
    Currency placed;
    for (const WorkingRow& w : rows.working)
        if (w.check && w.sup > Currency())
            placed += w.sup;
    auto stopped = [&](const ArticleRow& source) -> std::optional<Unbalanced> {
        if (rows.tiedSupr(source.key) != Currency() || source.supr <= Currency() || source.supr - placed != unplaced)
            return std::nullopt;
        Unbalanced u = describe(source);
        u.stoppedDecision = true;
        u.unplaced = unplaced;
        u.canGoOn = true;
        for (const WorkingRow& w : rows.working) {
            if (!w.check || w.sup <= Currency())
                continue;
            const QString branche = w.branche.isEmpty() ? source.branche : w.branche;
            const ArticleRow* to = nullptr;
            for (const ArticleRow& a : rows.articles)
                if (a.branche == branche && a.chapter == w.chapter && a.article == w.article) {
                    to = &a;
                    break;
                }
            if (!to || to->key == source.key)
                return std::nullopt;
            u.placed.emplace_back(to->key, w.sup);
            if (transferMode == TransferMode::Articles && (to->branche != source.branche || to->chapter != source.chapter))
                u.canGoOn = false;
        }
        return u;
    };
    // A stopped decision: the engine left its source ticked (or, with increases placed, any
    // article whose reduction less those increases is the credit unplaced). The execution's
    // mark on charged articles (`check`) tells nothing here.
    for (const ArticleRow& a : rows.articles)
        if (a.source)
            if (auto u = stopped(a))
                return u;
    if (placed > Currency())
        for (const ArticleRow& a : rows.articles)
            if (auto u = stopped(a))
                return u;
    // Otherwise the reduction most likely to hold it: the smallest that covers it (one of
    // exactly that amount first), else the largest, given back whole (the next one follows).
    const ArticleRow* holder = nullptr;
    for (const ArticleRow& a : rows.articles)
        if (untiedSupr(a) >= unplaced && (!holder || untiedSupr(a) < untiedSupr(*holder)))
            holder = &a;
    for (const ArticleRow& a : rows.articles)
        if (!holder || (untiedSupr(*holder) < unplaced && untiedSupr(a) > untiedSupr(*holder)))
            holder = &a;
    if (!holder || untiedSupr(*holder) <= Currency())
        return std::nullopt;
    Unbalanced u = describe(*holder);
    u.unplaced = std::min(untiedSupr(*holder), unplaced);
    return u;
}

TransferResult TransferEngine::restoreUnbalanced(const Unbalanced& u)
{
    return refusable([&] {
        Keep keep(*this);
        Change change(*this);
        Rows& rows = change.rows;
        ArticleRow& a = rowOf(rows.articles, u.article, kArticle);
        if (u.stoppedDecision) {
            // The increases it placed taken back, its reduction dropped: each article as before
            // the decision began.
            for (const auto& [key, amount] : u.placed) {
                ArticleRow& to = rowOf(rows.articles, key, kArticle);
                to.sup -= amount;
                to.applyRule();
            }
            a.supr -= std::min(u.decision ? u.reduction : a.supr, a.supr);
            a.check = false;
            a.applyRule();
            rows.untie(u.decision);
            for (WorkingRow& w : rows.working)
                if (w.check) {
                    w.montant -= w.sup;
                    w.sup = Currency();
                    w.check = false;
                }
        } else {
            a.supr -= std::min(u.unplaced, a.supr);
            a.applyRule();
        }
        // The file changed since it was found: nothing is made.
        Currency reductions, increases;
        for (const ArticleRow& r : rows.articles) {
            reductions += r.supr;
            increases += r.sup;
        }
        if (increases > reductions)
            return TransferResult{transferIncreasesFirstMessage(), false, false};
        change.commit();
        pendingAmount = Currency();
        source.reset();
        decisionKey = 0;
        entryKind = Entry::None;
        return TransferResult{{}, true, false};
    });
}

// --- activation ---------------------------------------------------------------------------------

void TransferEngine::activate(const Unbalanced* stopped)
{
    Keep keep(*this);
    db::Transaction tx(conn);
    {
        Change change(*this);
        Rows& rows = change.rows;
        for (ArticleRow& a : rows.articles) {
            if (stopped && a.key == stopped->article) {
                a.check = true;
                a.applyRule();
                sourceBranche = a.branche;
                sourceChapter = a.chapter;
                lastSource = a.key;
            } else if (transferMode == TransferMode::Articles || a.check) {
                a.check = false;
                a.applyRule();
            }
        }
        // A decision left unprinted when the window closed is not printed later without its source.
        resetWorking(rows);
        change.save();
        if (transferMode == TransferMode::Chapters) {
            rebuildChapterCopies();
            rebuildArticleList(rows);
        } else if (stopped) {
            rebuildArticleList(rows);
        }
        change.commitRowRule();
    }
    qint64 decision = 0;
    if (stopped) {
        // The stopped decision's increases back on their working rows; one recorded before the
        // ties is tied as it goes on.
        Change change(*this);
        Rows& rows = change.rows;
        decision = stopped->decision;
        if (!decision) {
            decision = rows.nextDecision();
            rows.tie(decision, stopped->article, {}, rowOf(rows.articles, stopped->article, kArticle).supr);
            for (const auto& [key, amount] : stopped->placed)
                rows.tie(decision, key, amount, {});
        }
        for (const auto& [key, amount] : stopped->placed) {
            const ArticleRow& to = rowOf(rows.articles, key, kArticle);
            const int w = findWorking(rows, to);
            if (w < 0)
                throw missingRow(kWorking);
            WorkingRow& row = rows.working[size_t(w)];
            row.check = true;
            row.sup = amount;
            row.montant = to.totalG;
        }
        change.commit();
    }
    tx.commit();
    entryKind = Entry::None;
    entryRow = 0;
    if (stopped) {
        source = stopped->article;
        decisionKey = decision;
        pendingAmount = stopped->unplaced;
    } else {
        source.reset();
        decisionKey = 0;
        pendingAmount = Currency();
    }
}

} // namespace budget
