#pragma once
// RecomputeChapterTotals: every budget chapter's totals set to the sums of its articles.
// Revenue chapter: Montant = Σ its articles' Total. Expenditure chapter: Montant, Total_G,
// Montant_sup and Montant_Autor = Σ its articles' Total, Total_G, Budjet_Anul, Total_Autor (so
// a chapter's Montant_sup carries its articles' cancelled credits).
//
// Articles belong to a chapter by its keys (Branche;N°_chap, revenue N°_Br;N°_chap). The rows
// are read from the file, whatever filter, link or data-source state the shown table objects
// carry, and every chapter is written in one transaction; the next run starts each chapter from
// zero again. Callers that show the chapter tables use the data-module overloads, which post
// pending edits first and re-read the chapter objects afterwards (position kept).
#include "platform/text/Currency.h"

#include <functional>

namespace db {
class Connection;
}
namespace coredata {
class TDataModule1;
}

namespace budget {

using text::Currency;

struct BudgetTotals
{
    Currency revenue;     // Σ revenue chapters' Montant
    Currency expenditure; // Σ expenditure chapters' Montant
    Currency difference() const { return revenue - expenditure; }
};

// One chapter done: its title, its N° and its new Montant. Called in table order, revenue
// chapters first (progress bars and running totals).
struct ChapterDone
{
    bool revenue = false;
    int number = 0;
    Currency montant;
};
using ChapterCallback = std::function<void(const ChapterDone&)>;

BudgetTotals RecomputeChapterTotals(db::Connection& connection, const ChapterCallback& each = {});
// The expenditure half alone; returns the expenditure total.
Currency RecomputeExpenditureChapters(db::Connection& connection, const ChapterCallback& each = {});

BudgetTotals RecomputeChapterTotals(coredata::TDataModule1& data, const ChapterCallback& each = {});
Currency RecomputeExpenditureChapters(coredata::TDataModule1& data, const ChapterCallback& each = {});

} // namespace budget
