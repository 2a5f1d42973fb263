// The credit transfers' steps: the source side, the destination side, the cancel of a recorded
// increase, the estimates window's clearing, printing and closing. Each step reads its rows and
// writes them in one transaction (TransferRows.h).
#include "budget/TransferRows.h"

#include "platform/db/Connection.h"
#include "platform/text/Numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace budget {

using namespace transferrows;

Currency Decision::increases() const
{
    Currency sum;
    for (const DecisionLine& l : lines)
        sum += l.increase;
    return sum;
}

// The mode picks the limit a source may give (totalG in Chapters mode, budjetRest otherwise),
// whether startDestination rebuilds the article list, and how many rows a destination tick clears.
TransferEngine::TransferEngine(db::Connection& connection, TransferMode mode) : conn(connection), transferMode(mode)
{
}

QString TransferEngine::pendingText() const
{
    // printRefusal relies on this text being exactly "0.00" when nothing is pending.
    return text::formatCurrency(u"#0.00"_s, pendingAmount);
}

// --- source side --------------------------------------------------------------------------------

SourceClick TransferEngine::sourceClick(qint64 article) const
{
    // Reads the rows afresh on each call and writes nothing; it only classifies the click.
    const Rows rows = load();
    const int i = indexOf(rows.articles, article);
    if (i < 0)
        return SourceClick::Nothing;
    // While a confirmed source is pending, clicking that same article asks to cancel it, and any
    // other article is refused.
    if (source)
        return *source == article ? SourceClick::AskCancelSource : SourceClick::Refuse;
    const ArticleRow& a = rows.articles[size_t(i)];
    // An article that received an increase never gives credit.
    if (a.sup != Currency())
        return SourceClick::Nothing;
    // A new decision starts on this article (after its recorded reduction is cancelled): a
    // decision stopped before it was printed is finished or given back first.
    const SourceClick starts = [&] {
        // With no recorded reduction, the click is a plain toggle.
        if (a.supr <= Currency())
            return SourceClick::Toggle;
        // Its decision's increases are cancelled first; a reduction from before the ties waits
        // while the increases left over the budget exceed the reductions left.
        if (const qint64 d = rows.reductionDecision(article))
            return rows.placed(d) > Currency() ? SourceClick::IncreasesFirst : SourceClick::AskCancelReduction;
        // Untied totals leave out what the ties hold, and the article's untied reduction (supr
        // less its tied part) is removed from the reductions. For example, reductions 500,
        // increases 300 and supr 250 with nothing tied: 300 > 500 - 250, so the answer is
        // IncreasesFirst.
        const auto [reductions, increases] = rows.untied();
        return increases > reductions - (a.supr - rows.tiedSupr(article)) ? SourceClick::IncreasesFirst
                                                                           : SourceClick::AskCancelReduction;
    }();
    // The unfinished-decision check applies only when the increases don't come first, so the
    // IncreasesFirst answer takes precedence.
    return starts != SourceClick::IncreasesFirst && unfinishedOnFile() ? SourceClick::Unfinished : starts;
}

bool TransferEngine::unfinishedOnFile() const
{
    // A decision counts as unfinished only when an unbalanced record exists and its decision was
    // stopped.
    const std::optional<Unbalanced> u = findUnbalanced();
    return u && u->stoppedDecision;
}

TransferResult TransferEngine::toggleSource(qint64 article)
{
    return refusable([&] { return tickSource(article); });
}

TransferResult TransferEngine::tickSource(qint64 article)
{
    Keep keep(*this);
    // With a confirmed source pending, nothing changes, and acted stays false.
    if (source)
        return {transferPendingMessage(), false, false};
    Change change(*this);
    Rows& rows = change.rows;
    ArticleRow& a = rowOf(rows.articles, article, kArticle);
    TransferResult result;
    result.acted = true;
    // Unticking re-derives the article through applyRule, and closes the amount entry if it was
    // open on this article.
    if (a.check) {
        a.check = false;
        a.applyRule();
        if (entryKind == Entry::Source && entryRow == article)
            entryKind = Entry::None;
    } else {
        // An article that received credit gives none; a recorded reduction is cancelled first.
        if (a.sup != Currency() || a.supr > Currency())
            return {};
        if (unfinishedOnFile())
            return {transferUnfinishedMessage(), false, false};
        const QString branche = a.branche, chapter = a.chapter;
        // Only one source stays ticked per branche and chapter: ticking one clears the others in
        // the same chapter.
        for (ArticleRow& other : rows.articles)
            if (other.check && other.branche == branche && other.chapter == chapter) {
                other.check = false;
                other.applyRule();
            }
        a.check = true;
        a.applyRule();
        entryKind = Entry::Source;
        entryRow = article;
        sourceBranche = branche;
        sourceChapter = chapter;
        // reopenEditor asks for the amount. The entry stays Source until confirmSource.
        lastSource = article;
        result.reopenEditor = true;
    }
    change.commit();
    return result;
}

TransferResult TransferEngine::cancelReductionAndTick(qint64 article)
{
    return refusable([&]() -> TransferResult {
        Keep keep(*this);
        if (source)
            return {transferPendingMessage(), false, false};
        // The click is re-classified here, so the same refusals apply as in sourceClick.
        switch (sourceClick(article)) {
        case SourceClick::IncreasesFirst: return {transferIncreasesFirstMessage(), false, false};
        case SourceClick::Unfinished: return {transferUnfinishedMessage(), false, false};
        default: break;
        }
        Change change(*this);
        ArticleRow& a = rowOf(change.rows.articles, article, kArticle);
        // The decision tied to the reduction is removed, then the reduction dropped. change.save()
        // runs before tickSource, which opens its own Change, and commit follows it.
        change.rows.untie(change.rows.reductionDecision(article));
        a.dropReduction();
        followArticle(change.rows, a);
        change.save();
        TransferResult tick = tickSource(article);
        change.commit();
        return tick;
    });
}

TransferResult TransferEngine::confirmSource(Currency amount)
{
    return refusable([&]() -> TransferResult {
        Keep keep(*this);
        if (entryKind != Entry::Source)
            return {};
        // The amount is rounded to cents first, so the checks and the tie use the amount as
        // stored.
        const Currency x = toCents(amount);
        Change change(*this);
        Rows& rows = change.rows;
        ArticleRow& a = rowOf(rows.articles, entryRow, kArticle);
        // An amount of zero or less drops the reduction, closes the entry and counts as acted.
        if (x <= Currency()) {
            // Nothing to give: the article unticked.
            a.dropReduction();
            change.commit();
            entryKind = Entry::None;
            return {{}, true, false};
        }
        // For example, in Chapters mode with totalG 1,000.00, an amount of 1,200.00 is refused.
        const Currency limit = transferMode == TransferMode::Chapters ? a.totalG : a.budjetRest;
        const qint64 key = a.key;
        a.supr = x;
        a.applyRule();
        const qint64 decision = rows.nextDecision();
        // The tie records the reduction x under a new decision, with no increase.
        rows.tie(decision, key, {}, x);
        // Refused, the article stays ticked, its entry open for another amount: above the open
        // credit, or above what the payment orders left of it (the credit check, which names it).
        const std::optional<Uncovered> spentOn = change.uncovered();
        // A refusal returns without commit, with the entry still Source.
        if (spentOn || x > limit) {
            TransferResult refused;
            const Currency unspent = spentOn ? spentOn->before.margin() : limit;
            // If the orders left less than the limit, the spent message names that margin, clamped
            // at zero; otherwise the above-credit message is used. For example, limit 1,000.00
            // with margin 400.00 names 400.00, and a margin of -50.00 names 0.00.
            refused.message = unspent < limit ? transferSpentCreditMessage(std::max(unspent, Currency()))
                                              : transferAboveCreditMessage();
            refused.reopenEditor = true;
            return refused;
        }
        change.commit();
        entryKind = Entry::None;
        // From here, pendingAmount is what destinations may draw on, and source marks the
        // confirmed giver.
        decisionKey = decision;
        pendingAmount = x;
        source = key;
        return {{}, true, false};
    });
}

TransferResult TransferEngine::cancelSource()
{
    return refusable([&]() -> TransferResult {
        Keep keep(*this);
        Change change(*this);
        Rows& rows = change.rows;
        if (source) {
            // Any increase placed by this decision, either in the ties or on a ticked working row,
            // blocks the cancel.
            if (rows.placed(decisionKey) > Currency())
                return {transferIncreasesFirstMessage(), false, false};
            for (const WorkingRow& w : rows.working)
                if (w.check && w.sup != Currency())
                    return {transferIncreasesFirstMessage(), false, false};
            // Undoes the reduction, removes the decision's ties and unticks every working row.
            rowOf(rows.articles, *source, kArticle).dropReduction();
            rows.untie(decisionKey);
            for (WorkingRow& w : rows.working)
                w.check = false;
        } else {
            // A source ticked and not yet confirmed.
            for (ArticleRow& a : rows.articles)
                if (a.check && a.branche == sourceBranche && a.chapter == sourceChapter) {
                    a.check = false;
                    a.applyRule();
                }
        }
        change.commit();
        // The engine state is reset on both branches, after the commit.
        pendingAmount = Currency();
        source.reset();
        decisionKey = 0;
        entryKind = Entry::None;
        return {{}, true, false};
    });
}

// --- destination side ---------------------------------------------------------------------------

TransferResult TransferEngine::startDestination()
{
    return refusable([&]() -> TransferResult {
        Keep keep(*this);
        entryKind = Entry::None;
        // Chapters mode rebuilds nothing, yet still counts as acted.
        if (transferMode == TransferMode::Chapters)
            return {{}, true, false};
        Change change(*this);
        // Increases of the decision stay on their rows until they are cancelled.
        for (const WorkingRow& w : change.rows.working)
            if (w.check && w.sup != Currency())
                return {};
        rebuildArticleList(change.rows);
        change.commit();
        return {{}, true, false};
    });
}

TransferResult TransferEngine::toggleDestination(qint64 workingRow)
{
    return refusable([&] {
        Keep keep(*this);
        Change change(*this);
        Rows& rows = change.rows;
        WorkingRow& w = rowOf(rows.working, workingRow, kWorking);
        TransferResult result;
        if (w.check) {
            // Takes back this decision's increase d on the row; earlier increases stay.
            const Currency d = w.sup;
            if (d != Currency()) {
                ArticleRow& a = articleOf(rows, w);
                a.sup -= d;
                a.applyRule();
                rows.tie(decisionNumber(), a.key, -d, {});
                pendingAmount += d;
            }
            w.montant -= d;
            w.sup = Currency();
            w.check = false;
            if (entryKind == Entry::Destination && entryRow == workingRow)
                entryKind = Entry::None;
        } else {
            const int ai = findArticle(rows, w);
            // The source article never receives its own credit.
            if (ai >= 0 && source && rows.articles[size_t(ai)].key == *source)
                return TransferResult{}; // the source never receives its own credit
            // Rows without an increase are unticked: any such row in Articles mode, only the same
            // branche and chapter in Chapters mode. Rows holding an increase keep their tick.
            for (WorkingRow& other : rows.working)
                if (other.check && other.sup == Currency()
                    && (transferMode == TransferMode::Articles
                        || (other.branche == w.branche && other.chapter == w.chapter)))
                    other.check = false;
            w.check = true;
            entryKind = Entry::Destination;
            entryRow = workingRow;
            result.reopenEditor = true;
        }
        result.acted = true;
        change.commit();
        return result;
    });
}

TransferResult TransferEngine::confirmDestination(Currency amount)
{
    return refusable([&]() -> TransferResult {
        Keep keep(*this);
        if (entryKind != Entry::Destination)
            return {};
        const Currency x = toCents(amount);
        Change change(*this);
        WorkingRow& w = rowOf(change.rows.working, entryRow, kWorking);
        TransferResult result;
        // For example, with 300.00 pending, 350.00 is refused.
        if (x > pendingAmount) {
            // Refused: the row keeps its tick and its entry stays open.
            result.message = transferAboveCreditMessage();
            result.reopenEditor = true;
            return result;
        }
        result.acted = true;
        entryKind = Entry::None;
        // An amount of zero or less unticks the row and moves no money.
        if (x <= Currency()) {
            w.check = false;
            w.sup = Currency();
        } else {
            ArticleRow& a = articleOf(change.rows, w);
            a.sup += x;
            a.applyRule();
            change.rows.tie(decisionNumber(), a.key, x, {});
            // For example, with 500.00 pending and x = 200.00: the article's sup and the row's
            // montant each grow by 200.00, and 300.00 stays pending.
            w.montant += x;
            w.sup = x;
            pendingAmount -= x;
        }
        change.commit();
        return result;
    });
}

TransferResult TransferEngine::cancelDestinations(const QString& branche, const QString& chapter)
{
    return refusable([&] {
        Keep keep(*this);
        Change change(*this);
        Rows& rows = change.rows;
        bool ticked = false;
        // With nothing ticked, the result has acted false and nothing is written.
        for (const WorkingRow& w : rows.working)
            ticked = ticked || w.check;
        if (!ticked)
            return TransferResult{};
        entryKind = Entry::None;
        Currency back;
        for (WorkingRow& w : rows.working) {
            // Chapters mode reaches only the given branche and chapter; Articles mode reaches
            // every row.
            if (transferMode == TransferMode::Chapters && (w.branche != branche || w.chapter != chapter))
                continue;
            const int ai = findArticle(rows, w);
            // A working row with no matching article is skipped and keeps its tick.
            if (ai < 0)
                continue;
            ArticleRow& a = rows.articles[size_t(ai)];
            if (w.check && w.sup != Currency()) {
                a.sup -= w.sup;
                a.applyRule();
                rows.tie(decisionNumber(), a.key, -w.sup, {});
                back += w.sup;
            }
            // Each reached row gets montant = the article's totalG after the change, and is
            // unticked even without an increase.
            w.montant = a.totalG;
            w.sup = Currency();
            w.check = false;
        }
        // Everything taken back returns to pendingAmount.
        pendingAmount += back;
        change.commit();
        return TransferResult{{}, true, false};
    });
}

// --- recorded increases -------------------------------------------------------------------------

IncreaseClick TransferEngine::increaseClick(qint64 article)
{
    const Rows rows = load();
    const int i = indexOf(rows.articles, article);
    // Only an article with a positive sup has an increase to cancel.
    if (i < 0 || rows.articles[size_t(i)].sup <= Currency())
        return IncreaseClick::Nothing;
    if (source)
        return IncreaseClick::Refuse;
    // The cancel tried and rolled back: refused by the credit check, it is said at once.
    db::Transaction trial(conn);
    const bool refused = !cancelIncrease(article).acted;
    trial.rollback();
    return refused ? IncreaseClick::Spent : IncreaseClick::Ask;
}

TransferResult TransferEngine::cancelIncrease(qint64 article)
{
    return refusable([&] {
        Keep keep(*this);
        if (source)
            return TransferResult{transferPendingMessage(), false, false};
        Change change(*this);
        Rows& rows = change.rows;
        ArticleRow& a = rowOf(rows.articles, article, kArticle);
        // Each decision's part goes back to that decision's source.
        const std::vector<Tie> ties = rows.ties;
        for (const Tie& t : ties) {
            if (t.article != article || t.sup <= Currency())
                continue;
            // The first reduction of the same decision gets back min(increase, reduction). For
            // example, an increase of 300.00 against a reduction of 200.00 lowers that source's
            // supr by 200.00. The whole 300.00 tie of the increase is then reversed.
            for (const Tie& s : ties)
                if (s.decision == t.decision && s.supr > Currency()) {
                    ArticleRow& from = rowOf(rows.articles, s.article, kArticle);
                    const Currency back = std::min(t.sup, s.supr);
                    from.supr -= back;
                    from.applyRule();
                    followArticle(rows, from);
                    rows.tie(t.decision, from.key, {}, -back);
                    break;
                }
            rows.tie(t.decision, article, -t.sup, {});
        }
        // The article's whole sup is zeroed, including any part no tie holds.
        a.sup = Currency();
        a.applyRule();
        followArticle(rows, a);
        change.commit();
        return TransferResult{{}, true, false};
    });
}

// --- the estimates window's clearing ------------------------------------------------------------

TransferResult TransferEngine::clearArticle(qint64 article)
{
    return refusable([&] {
        Keep keep(*this);
        Change change(*this);
        Rows& rows = change.rows;
        // Every decision that took credit from the article or placed some on it, removed whole.
        std::vector<qint64> decisions;
        // Gathers each decision touching the article once, in the order of the ties.
        for (const Tie& t : rows.ties)
            if (t.article == article && std::find(decisions.begin(), decisions.end(), t.decision) == decisions.end())
                decisions.push_back(t.decision);
        for (const qint64 d : decisions) {
            for (const Tie& t : rows.ties) {
                if (t.decision != d)
                    continue;
                ArticleRow& a = rowOf(rows.articles, t.article, kArticle);
                a.sup -= t.sup;
                a.supr -= t.supr;
                // A source of a removed decision loses its tick.
                if (t.supr > Currency())
                    a.check = false;
                a.applyRule();
            }
            rows.untie(d);
        }
        // What the article carries from before the ties: its increase dropped, its reduction
        // only while the increases left stay within the reductions left.
        ArticleRow& a = rowOf(rows.articles, article, kArticle);
        a.sup = Currency();
        const auto [reductions, increases] = rows.untied();
        // For example, reductions 800.00, increases 600.00 and supr 300.00: 600 > 500, so the
        // clear is refused before commit.
        if (increases > reductions - a.supr)
            return TransferResult{transferIncreasesFirstMessage(), false, false};
        a.supr = Currency();
        a.check = false;
        a.applyRule();
        change.commit();
        return TransferResult{{}, true, false};
    });
}

TransferResult clearArticleTransfers(db::Connection& connection, qint64 article)
{
    // A fresh engine in Chapters mode, with no source or pending amount.
    TransferEngine engine(connection, TransferMode::Chapters);
    return engine.clearArticle(article);
}

// --- printing and closing -----------------------------------------------------------------------

QString TransferEngine::printRefusal() const
{
    // An empty text lets the print go ahead.
    return pendingText() == u"0.00"_s ? QString() : transferUnequalMessage();
}

bool TransferEngine::hasTransfer() const
{
    // True when any ticked working row holds an increase.
    const Rows rows = load();
    return std::any_of(rows.working.begin(), rows.working.end(),
                       [](const WorkingRow& w) { return w.check && w.sup != Currency(); });
}

TransferResult TransferEngine::prepareDecision()
{
    return refusable([&] {
        Keep keep(*this);
        entryKind = Entry::None;
        Change change(*this);
        // Ticks without an increase are dropped, so decision() lists only rows that received
        // credit.
        for (WorkingRow& w : change.rows.working)
            if (w.check && w.sup == Currency())
                w.check = false;
        change.commit();
        return TransferResult{{}, true, false};
    });
}

Decision TransferEngine::decision() const
{
    const Rows rows = load();
    Decision d;
    // The first ticked article in table order becomes the source; later ones are ignored.
    for (const ArticleRow& a : rows.articles)
        if (a.check && !d.hasSource) {
            d.hasSource = true;
            d.sourceChapter = a.chapter;
            d.sourceArticle = a.article;
            d.sourceOpen = a.budjetRest;
            d.sourceReduction = a.supr;
            d.sourceNew = a.totalG;
        }
    for (const WorkingRow& w : rows.working)
        if (w.check)
            d.lines.push_back({w.chapter, w.article, w.montant - w.sup, w.sup, w.montant});
    return d;
}

TransferResult TransferEngine::finishPrint()
{
    return refusable([&] {
        Keep keep(*this);
        Change change(*this);
        // Every article is unticked and the working rows reset. pendingAmount is left as it is.
        for (ArticleRow& a : change.rows.articles)
            a.check = false;
        resetWorking(change.rows);
        change.commit();
        source.reset();
        decisionKey = 0;
        entryKind = Entry::None;
        return TransferResult{{}, true, false};
    });
}

TransferResult TransferEngine::close()
{
    return refusable([&]() -> TransferResult {
        Keep keep(*this);
        // A positive pending amount blocks closing.
        if (pendingAmount > Currency())
            return {transferPendingMessage(), false, false};
        // One transaction spans undoing the entry and RecomputeTransferChapters, so the two commit
        // together.
        db::Transaction tx(conn);
        if (entryKind != Entry::None) {
            // The entry not confirmed: its row as before it began.
            Change change(*this);
            if (entryKind == Entry::Source) {
                ArticleRow& a = rowOf(change.rows.articles, entryRow, kArticle);
                a.check = false;
                a.applyRule();
            } else if (WorkingRow& w = rowOf(change.rows.working, entryRow, kWorking); w.sup == Currency()) {
                w.check = false;
            }
            change.commit();
        }
        RecomputeTransferChapters(conn);
        tx.commit();
        entryKind = Entry::None;
        return {{}, true, false};
    });
}

} // namespace budget
