#pragma once
// Rows of the accounting tables written beside a started program (BudgetFixture.h), as the
// accounting windows would have written them: payment orders, receipts, expense operations and
// the year-opening balances; and an extra article row with the keys of another.
#include "BudgetFixture.h"

#include <QVariantMap>

namespace execfx {

using text::Currency;

struct Order
{
    QString chap;
    QString art;
    double montant = 0;
    double montantF = 0; // net
    int number = 0;      // N°
    QString fourn = QStringLiteral("مورد");
};

// Inserts one row (column -> value) into a table.
void insert(budgetfx::Program& p, const QString& table, const QVariantMap& columns);
void addOrder(budgetfx::Program& p, const Order& o);
void addReceipt(budgetfx::Program& p, double montant, const QString& chapit, const QString& typeOp);
void addExpense(budgetfx::Program& p, double montant, const QString& typeOp, int paysOrder = 0);
// Total_G of an article (its other amounts left).
void setCredit(budgetfx::Program& p, int article, Currency totalG);
// A copy of article `article` appended at the end (a higher N°); returns its N°.
int duplicateArticle(budgetfx::Program& p, int article);
// Re-reads the accounting table objects after rows were written beside them.
void reopenAccounting(budgetfx::Program& p);

} // namespace execfx
