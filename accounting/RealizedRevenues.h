#pragma once
// The year's receipts carried into the revenue budget: the realized revenue Recett_Real of the
// sixteen revenue articles and of the eleven revenue chapters, from the receipts of each
// budget revenue label.
#include "platform/db/Domain.h"
#include "platform/text/Currency.h"

#include <array>
#include <vector>

namespace db {
class Connection;
class TableObject;
}
namespace coredata {
class TDataModule1;
}

namespace accounting {

using RevenueSums = std::array<text::Currency, 16>;

// Sums of the rows that the table shows, by label, in the order of the revenue articles N° 1
// to 16, exact in dinars and centimes. Every account type counts; off-budget, transfer and unknown
// labels count nowhere.
RevenueSums revenueSums(db::TableObject& recette);
// The realized revenue of revenue chapter N° 1 to 11 (chapter 1: the four labels 01-xx,
// chapter 7: the three labels 07-x).
text::Currency chapterRealized(const RevenueSums& sums, int chapter);

// The realized revenues the situation window writes at a situation date on or after every
// receipt, from the whole of Recette in the file: of the sixteen articles and the eleven
// chapters, as the rule of sums (db::sumsRefusal) judges them; at an earlier date each is less.
std::vector<db::SumFigure> realizedFigures(db::Connection& connection);

// Writes the sums of what Recette shows into article_recette (rows N° 1 to 16) and
// chap_recette (rows N° 1 to 11), every other row unchanged, in one transaction. The article
// table is released from its chapter while it is walked; on every path it is linked again
// ("N°_Br;N°_chap" through DataSource41), its filter emptied, and reopened. A database error
// is thrown after the rollback: nothing of the run stays.
void updateRealizedRevenues(coredata::TDataModule1& dm);

} // namespace accounting
