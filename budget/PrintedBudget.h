#pragma once
// The printed budget's numbers: the passes over the budget tables as binding tables (a row
// number to its payment and commitment cells; sums by a set of row numbers, by section or by
// chapter code to theirs), producing the text of every value cell of the template
// (Unit29_frxReport1, cells "TableCell<n>") and the three lines in words of the summary page.
//
// Payment values: a chapter's Montant, an article's Total. Commitment values: Montant -
// Montant_Autor, Total - Total_Autor. Revenue: a chapter's Montant, an article's Total. Sums are
// exact (currency), every text "#,##0.00".
#include "platform/text/Currency.h"

#include <QMap>
#include <QString>
#include <vector>

namespace budget {

using text::Currency;

struct PrintedRow
{
    int number = 0;  // N°
    QString section; // Branche / N°_Br
    QString code;    // Code of an expenditure article
    Currency amount; // Montant of a chapter, Total of an article or sub-article
    Currency autor;  // Montant_Autor of a chapter, Total_Autor of an article or sub-article
};

struct PrintedBudgetRows
{
    std::vector<PrintedRow> revenueChapters; // chap_recette
    std::vector<PrintedRow> chapters;        // Chapitre
    std::vector<PrintedRow> revenueArticles; // article_recette
    std::vector<PrintedRow> articles;        // Article
    std::vector<PrintedRow> meals;           // Restoration, in table order
};

struct PrintedBudget
{
    QMap<QString, QString> cells; // "TableCell205" -> "1,001.01"
    Currency revenue;             // R
    Currency expenditure;         // E, the payment pass's S1 + S2 + S3
    QString memo35;               // revenue in words
    QString memo37;               // expenditure in words
    QString memo36;               // the surplus, or the deficit, in words
};

PrintedBudget printedBudget(const PrintedBudgetRows& rows);

// Every cell a pass binds, so a fill can tell the template's value cells apart.
QStringList printedBudgetCellNames();

} // namespace budget
