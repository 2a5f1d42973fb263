#pragma once
// The two estimate lists as cell texts: every line's four amounts (initial, increase,
// decrease, modified) and every total of the list, formatted "#,##0.00", under the names the
// list templates give their cells:
//   expenditure (Unit29_frxReport2): "A<k>_<c>" article k (23 has no line of its own),
//     "R<k>_<c>" meal sub-article k, "C<n>_<c>" total of chapter n, "S1_<c>" section 1,
//     "S2_<c>" title two (section 2), "T4_<c>" chapters 19 and 20, "S3_<c>" section 3;
//   revenue (Unit29_frxReport3): "L<k>_<c>" sub-line k, "C<n>_<c>" total of chapter n (1 to 7),
//     "S1_<c>" the section and "G_<c>" the grand total;
// with c = 1 to 4 for Montant, Montant+, Montant-, Total.
#include <QMap>
#include <QString>
#include <map>
#include <vector>

namespace budget {

struct ListLine
{
    double montant = 0;
    double plus = 0;
    double minus = 0;
    double total = 0;
};

using CellTexts = QMap<QString, QString>;

QString listCell(const QString& prefix, int number, int column); // listCell("A", 5, 2) = "A5_2"

// Articles by N°; the meal sub-articles in table order (their k is their place, 1 to 4).
CellTexts expenditureListCells(const std::map<int, ListLine>& articles, const std::vector<ListLine>& meals);
// Sub-lines by N°_ind; each is counted once, in its own chapter.
CellTexts revenueListCells(const std::map<int, ListLine>& subLines);

} // namespace budget
