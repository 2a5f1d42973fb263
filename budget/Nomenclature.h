#pragma once
// The fixed budget nomenclature that the shipped database seeds (data/seed): the row numbers
// the documents bind to, the chapter codes that payment orders carry and the revenue labels
// whose order gives the revenue article numbers.
#include <QString>
#include <QStringList>

namespace budget {

constexpr int kRevenueChapters = 11; // chap_recette N° 1..11
constexpr int kRevenueArticles = 16; // article_recette N° 1..16
constexpr int kRevenueSubLines = 39; // Group_Art N°_ind 1..39
constexpr int kChapters = 20;        // Chapitre N° 1..20
constexpr int kArticles = 57;        // Article N° 1..57
constexpr int kMealSubArticles = 4;  // Restoration N° 1..4
constexpr int kMealsArticle = 23;    // the Article row whose amounts are its sub-articles' sums

// Nom_art of the meals article, compared exactly.
QString mealsArticleTitle(); // "اطعام التلاميذ"

// Expenditure chapter codes by chapter N° (index 0 is chapter 1): "ف1-ب1" ... "ف3-ب2", equal
// to the Code of the chapter's articles and to Chap of the payment orders.
const QStringList& chapterCodes();
// The off-budget chapters of the payment orders ("الباب 511", "الباب 512", "الباب 513"): they
// draw on no article's credit.
bool isOffBudgetChapter(const QString& chapter);
// The Chapit labels of the receipts by revenue article N° (index 0 is article 1).
const QStringList& revenueLabels();

// First and last Article N° of each chapter, by chapter N°.
struct NumberRange
{
    int first;
    int last;
    bool contains(int n) const { return n >= first && n <= last; }
};
NumberRange chapterArticles(int chapter);
// The chapter N° of an expenditure article N° (0 when out of range).
int chapterOfArticle(int article);
// Group_Art rows owned by each revenue article N°.
NumberRange subLinesOfRevenueArticle(int article);
// The revenue article N° that owns a sub-line N°_ind (0 when out of range).
int revenueArticleOfSubLine(int subLine);
// Revenue articles of each revenue chapter N°.
NumberRange revenueChapterArticles(int chapter);

} // namespace budget
