#pragma once
// Credit transfers over a started program whose budget carries amounts (every article k with
// Total k×1000 + k/100 + k − k/10): the rows as stored and the rules every step keeps.
#include "BudgetFixture.h"

#include "budget/TransferEngine.h"

#include <QHash>
#include <QString>
#include <vector>

namespace transferfx {

using budget::TransferEngine;
using text::Currency;

Currency money(const char* amount); // "1234.56"

struct Article
{
    qint64 key = 0;
    QString branche, chapter, article;
    Currency total, sup, supr, totalG, budjetRest;
    bool check = false;
};
struct Working
{
    qint64 key = 0;
    QString branche, chapter, article;
    Currency montant, sup;
    bool check = false;
};

// One decision's part on one article, as stored.
struct Tie
{
    qint64 decision = 0, article = 0;
    Currency sup, supr;
};

std::vector<Article> articles(db::Connection& c);
std::vector<Tie> ties(db::Connection& c);
// What the payment orders spent on each article, by article N°.
QHash<qint64, Currency> spentByArticle(db::Connection& c);
std::vector<Working> working(db::Connection& c);
Article article(db::Connection& c, qint64 key);
// The working row of article `key` (between chapters) or of N°_art `art` in the list.
qint64 workingRowOf(db::Connection& c, const QString& branche, const QString& chapter, const QString& art);
Currency sumTotalG(db::Connection& c);
Currency sumTotal(db::Connection& c); // the credit voted
// A payment order of `amount` charged to article `key` (its chapter code and N°_art).
void chargeOrder(db::Connection& c, qint64 key, const char* amount);

// The rules checked after every step: the row rule, the pending amount, each decision's
// reduction equal to what it placed plus what is pending, no article whose credit went down
// left with less than it spent, the credit never above what was voted and, but for `exempt` steps (the
// cancels of transfers recorded before decisions were tied, which leave credit unplaced, and
// their give-back), never moved.
class Invariants
{
public:
    Invariants(db::Connection& connection, const TransferEngine& engine);
    // QVERIFY-style: returns the first broken rule, empty when all hold.
    QString check(bool exempt = false);

private:
    db::Connection& c;
    const TransferEngine& e;
    Currency budget;
    QHash<qint64, Currency> lastCredit; // each article's credit after the last step checked
};

} // namespace transferfx
