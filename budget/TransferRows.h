#pragma once
// The rows a credit transfer step reads and writes (Article, Article1 and the decisions' ties in
// Transfert), the step's transaction and the engine state it gives back on failure. Used only
// by the transfer engine's own files.
#include "budget/CreditCover.h"
#include "budget/CreditFloor.h"
#include "budget/TransferEngine.h"

#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"

#include <algorithm>
#include <exception>

namespace budget {

struct TransferEngine::ArticleRow
{
    qint64 key = 0;
    QString branche, chapter, article, name, code;
    Currency total, budjetRest, budjetAnul, sup, supr, totalG;
    bool check = false;  // the source tick as shown (the execution marks charged articles too)
    bool source = false; // the source tick as the engine last stored it (Source_Trf)

    void applyRule() { totalG = total + sup - supr; }
    // The reduction given back: unticked, at its credit without it.
    void dropReduction()
    {
        supr = Currency();
        check = false;
        applyRule();
    }
    bool operator==(const ArticleRow&) const = default;
};

struct TransferEngine::WorkingRow
{
    qint64 key = 0;
    QString branche, chapter, article, name;
    Currency montant, sup;
    bool check = false;
    bool operator==(const WorkingRow&) const = default;
};

// One decision's part on one article: the reduction it took (supr) or the increase it placed
// (sup). Key 0: not yet stored.
struct TransferEngine::Tie
{
    qint64 key = 0;
    qint64 decision = 0;
    qint64 article = 0;
    Currency sup, supr;
    bool operator==(const Tie&) const = default;
};

struct TransferEngine::Rows
{
    std::vector<ArticleRow> articles;
    std::vector<WorkingRow> working;
    std::vector<Tie> ties;

    // What the ties give an article: the increases and the reduction tied to decisions.
    Currency tiedSup(qint64 article) const;
    Currency tiedSupr(qint64 article) const;
    // The decision whose reduction the article carries (0: none, or one from before the ties).
    qint64 reductionDecision(qint64 article) const;
    Currency reduction(qint64 decision) const;
    Currency placed(qint64 decision) const;
    // Adds to the decision's increase or reduction on the article (negative amounts take back);
    // a tie left with neither is removed.
    void tie(qint64 decision, qint64 article, Currency sup, Currency supr);
    // The decision's ties gone.
    void untie(qint64 decision);
    qint64 nextDecision() const;
    // The budget's transfers recorded before the ties: Σ untied Montant_supr, Σ untied Montant_sup.
    std::pair<Currency, Currency> untied() const;
};

// The program's error: a refusal that reaches no step's own catch still shows its text.
class TransferEngine::Refused : public text::Error
{
public:
    explicit Refused(const QString& refusal) : text::Error(refusal, Kind::Data) {}
};

// A step that fails rolls its transaction back; this gives the engine its state back with it.
class TransferEngine::Keep
{
public:
    explicit Keep(TransferEngine& engine)
        : e(engine), pending(e.pendingAmount), source(e.source), decision(e.decisionKey), entry(e.entryKind),
          row(e.entryRow), branche(e.sourceBranche), chapter(e.sourceChapter), last(e.lastSource),
          failures(std::uncaught_exceptions())
    {
    }
    ~Keep()
    {
        if (std::uncaught_exceptions() <= failures)
            return;
        e.pendingAmount = pending;
        e.source = source;
        e.decisionKey = decision;
        e.entryKind = entry;
        e.entryRow = row;
        e.sourceBranche = branche;
        e.sourceChapter = chapter;
        e.lastSource = last;
    }

private:
    TransferEngine& e;
    Currency pending;
    std::optional<qint64> source;
    qint64 decision;
    Entry entry;
    qint64 row;
    QString branche, chapter;
    qint64 last;
    int failures;
};

// A step's rows, read inside the step's transaction. save() writes the rows changed since the
// last save; uncovered() saves and asks the credit check (CreditCover) whether the step left an
// article less credit than it spent; commit() refuses such a step (throwing Refused, naming the
// credit that was free), and one that took a credit below zero (CreditFloor), or ends the
// transaction. A step that returns without commit() leaves
// the file as it was.
class TransferEngine::Change
{
public:
    explicit Change(TransferEngine& engine)
        : e(engine), tx(engine.conn), floor(engine.conn), cover(engine.conn), before(engine.load()), rows(before)
    {
    }

    void save()
    {
        e.save(before, rows);
        before = rows;
    }
    std::optional<Uncovered> uncovered()
    {
        save();
        return cover.uncovered();
    }
    void commit()
    {
        save();
        if (const QString below = floor.refusal(); !below.isEmpty())
            throw Refused(below);
        if (const std::optional<Uncovered> u = uncovered())
            throw Refused(transferSpentIncreaseMessage(std::max(u->before.margin(), Currency())));
        tx.commit();
    }
    // The window's opening bringing rows back to the row rule moves no credit of the user's:
    // it is stored as the rule gives it, unjudged.
    void commitRowRule()
    {
        save();
        tx.commit();
    }

private:
    TransferEngine& e;
    db::Transaction tx;
    CreditFloor floor; // the credits when the step began
    CreditCover cover; // the credit and spending when the step began
    Rows before;

public:
    Rows rows; // what the step changes
};

template<typename Step>
TransferResult TransferEngine::refusable(Step step)
{
    try {
        return step();
    } catch (const Refused& r) {
        // The step's Keep has given the engine back its state: an entry open before the step
        // stays open, its editor shown again.
        return {r.message(), false, entryKind != Entry::None};
    }
}

namespace transferrows {

extern const QString kArticle;
extern const QString kWorking;
extern const QString kTies;
extern const QString kChapters;
extern const QString kWorkingChapters;

QString q(const QString& identifier);
// Typed amounts are taken to the cent, half away from zero.
Currency toCents(Currency amount);
db::Error missingRow(const QString& table);

template<typename Row>
int indexOf(const std::vector<Row>& rows, qint64 key)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key)
            return int(i);
    return -1;
}

// The row of `key`; a row gone from the file is a data error.
template<typename Row>
Row& rowOf(std::vector<Row>& rows, qint64 key, const QString& table)
{
    const int i = indexOf(rows, key);
    if (i < 0)
        throw missingRow(table);
    return rows[size_t(i)];
}

} // namespace transferrows

} // namespace budget
