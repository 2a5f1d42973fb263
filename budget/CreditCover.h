#pragma once
// The one rule between the budget's credit and its spending: an expenditure article's credit
// after transfers (Total_G) covers what the payment orders charged to it (their gross Montant,
// charged as the execution charges them). An order whose chapter and article no article has
// draws on no credit at all (0), unless its chapter is off-budget, which draws on none.
//
// Every step that writes an article's credit (an amount confirmed in the estimates window or
// the meals editor, every transfer step, a clearing) or a payment order's amount (an order
// saved or deleted) reads the position when it starts, inside its transaction, and asks after
// its writes, still inside it, whether it left uncovered an article whose margin (credit less
// spending) it lowered; such a step is rolled back whole. An article already short before the
// step (a file of an earlier version, orders above the credit) does not stop a step that
// leaves it no worse.
#include "platform/text/Currency.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace budget {

using text::Currency;

// An order of this chapter draws on a budget article's credit: every chapter but the
// off-budget ones.
bool drawsOnCredit(const QString& chapter);

// An article, or the chapter and article that orders name when no article has them.
struct CreditLine
{
    qint64 article = 0;   // N°; 0 when no article has the orders' chapter and article
    QString code, number; // Code and N°_art (the orders' Chap and Art)
    Currency credit;      // Total_G; 0 without an article
    Currency spent;       // what the payment orders charged to it
    Currency margin() const { return credit - spent; }
};

// A line the step left uncovered, as it was before the step and as it is.
struct Uncovered
{
    CreditLine before;
    CreditLine now;
};

// An order as the step would store it: `key` (the row's key, 0 for a new order) replaced by
// these chapter, article and amount.
struct OrderChange
{
    qint64 key = 0;
    QString chapter, article;
    Currency amount;
};

class CreditCover
{
public:
    // Reads every article and every stored order, in the caller's transaction, before it writes.
    explicit CreditCover(db::Connection& connection);

    // After the step's writes, in its transaction: the first line whose margin the step lowered
    // and that no longer covers its spending, read from the file as it now is.
    std::optional<Uncovered> uncovered() const;
    // The same judgement before anything is written: the stored orders with `change` made.
    std::optional<Uncovered> uncoveredWith(const OrderChange& change) const;
    // What the orders of that chapter and article charged when the step started.
    Currency spentOn(const QString& code, const QString& number) const;

private:
    db::Connection& conn;
    std::vector<CreditLine> start;
};

} // namespace budget
