#pragma once
// The code-filled texts of the first three pages of the financial situation document (the
// cash-box situation, the details by chapter, the accounting situation), as a function of the
// situation window's figures, the operations' chapter sums and the institution row.
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace db {
class TableObject;
}

namespace accounting {

// Object name -> text, in the order the texts are written.
using ObjectTexts = std::vector<std::pair<QString, QString>>;
// The text of an object of the list; empty when it is not there.
QString textOf(const ObjectTexts& texts, const QString& name);
// An amount as the code-filled cells of the documents print it, "%2.2n" ("1,234.50").
QString figureText(text::Currency amount);

// Sums of the operations by chapter. Revenue groups in the order: 01 (the four labels 01-xx),
// 02 ... 06, 07-1, 07-2, 07-3, 08-1, 09, 10, 11, 511, 512, 513. Expenditure chapters in the
// order of the expense chapter list: ف1-ب1 ... ف1-ب16, ف2-باب وحيد, ف3-باب وحيد, ف3-ب1, ف3-ب2,
// 511, 512, 513. Transfers and unknown labels are in no sum.
struct ChapterSums
{
    std::array<text::Currency, 16> revenue{};
    std::array<text::Currency, 23> expense{};
};
ChapterSums chapterSums(db::TableObject& recette, db::TableObject& depense);

struct SituationFigures
{
    QDate date; // the situation date
    // The situation window's texts: E2 to E5 (situation sums), E13 (cash), E14 (treasury).
    QString e2, e3, e4, e5, e13, e14;
    ChapterSums chapters;
    std::array<text::Currency, 3> carriedOffBudget{}; // HSB_31_12_511, _512, _513
    QString commune;
};

// Every code-filled object of pages 1 to 3, in dinars and centimes. Reads the six texts first: a
// text that is not a number throws text::ConversionError before anything is produced.
ObjectTexts situationTexts(const SituationFigures& figures);

// "yyyy-12-31" of the year before the situation date.
QString yearEndText(const QDate& date);

} // namespace accounting
