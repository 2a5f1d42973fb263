#pragma once
// The transfer windows driven as a user drives them, through the parts both windows share: the
// source chapter grid, the ticks, the one-shot editors, the destination start and cancel, the
// print and the exit; and the budget's transfers put back to their start.
#include "TransferWindows.h"

#include "budget/UnitTransfers.h"

class QToolButton;

namespace transferfx {

// Shows the window and waits until it is active.
void open(TTransferForm& f);
Currency stored(TransferWindows& w, int article, const char* column);
bool ticked(TransferWindows& w, int article);

struct Steps
{
    TransferWindows& w;
    TTransferForm& f;

    TDataModule1& dm();
    ui::DBGrid* chapters();
    QToolButton* destinationStart();
    QToolButton* destinationCancel();

    void sourceChapter(int chapter);
    void tick(int article);
    // The source start, its chapter, the tick and the amount with Enter.
    void give(int chapter, int article, const QString& amount);
    // Between chapters the destination chapter is chosen first.
    void destinationChapter(const QString& chapter);
    // The working row of N°_art `art` ticked and `amount` typed with Enter.
    void place(const QString& art, const QString& amount);
    // The print button, Yes to its question.
    void print();
    // A whole decision, printed: `amount` from the article, placed on the destination chapter's
    // articles (N°_art, amount).
    void transfer(int chapter, int article, const QString& amount, const QString& to,
                  std::initializer_list<std::pair<QString, QString>> placed);
    void exit();
    // A double-click on an article's increase, the question answered Yes.
    void cancelIncrease(int chapter, int article);
};

// Every transfer to its start: no ticks, no reductions or increases, the credit as voted, no
// working rows, no decisions.
void resetTransfers(db::Connection& c);
// The window closes, and its next opening finds nothing to give back.
void closesLeavingNothing(TransferWindows& w, Steps& s, TTransferForm& f);

// What the estimates window can change and a refused step must leave: every article's credit
// columns, the decisions' ties and the chapters' amounts, as stored.
QStringList budgetAsStored(TransferWindows& w);

} // namespace transferfx
