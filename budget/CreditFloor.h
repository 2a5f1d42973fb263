#pragma once
// No credit of the budget below zero: an article's modified credit, its credit after transfers
// and its final credit, a meal sub-article's modified and final credits, a revenue article's and
// sub-line's modified estimates. Every step that writes them (an amount confirmed in the
// estimates window, the meals editor or the revenue sub-line editor, a transfer step) reads them
// when it starts, inside its transaction, and asks after its writes, still inside it, whether
// it took one below zero; such a step is rolled back whole. A credit already below zero (a file
// of an earlier version) does not stop a step that leaves it no lower.
#include "platform/text/Currency.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace budget {

using text::Currency;

class CreditFloor
{
public:
    // Reads every credit, in the caller's transaction, before it writes.
    explicit CreditFloor(db::Connection& connection);

    // After the step's writes, in its transaction: empty when no credit went below zero and
    // lower than it was, else the refusal naming the first such credit, its row and its value.
    QString refusal() const;
    // The same judgement before a row is written, for a step whose row would be refused by its
    // columns' domains before the credit is seen (a revenue sub-line's rights follow its total):
    // the row `key` of `table` (its name `row`) with these credits.
    QString refusalWith(const QString& table, qint64 key, const QString& row,
                        const std::vector<std::pair<QString, Currency>>& credits) const;

private:
    db::Connection& conn;
    QHash<QString, Currency> start; // table, column and row key -> the credit
};

// A credit (its label, as the windows name it) of the row `row` taken below zero, to `value`.
QString creditBelowZeroMessage(const QString& credit, const QString& row, Currency value);

} // namespace budget
