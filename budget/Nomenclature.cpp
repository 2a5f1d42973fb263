/*
 * Maps between the fixed row numbers of the budget tables. Ordered, contiguous ranges tie each
 * expenditure chapter to its articles, each revenue article to its sub-lines and each revenue
 * chapter to its revenue articles. Two helpers walk these ranges in either direction. The chapter
 * codes, off-budget chapter names and revenue labels are fixed text lists, built once on first
 * use.
 */
#include "budget/Nomenclature.h"

#include <array>

using namespace Qt::StringLiterals;

namespace budget {

namespace {

// The ranges cover articles 1..57 without gaps, one range per chapter 1..20. Chapter 6 owns only
// article 23, the meals article.
constexpr std::array<NumberRange, kChapters> kChapterArticles{{
    {1, 2},   {3, 8},   {9, 14},  {15, 19}, {20, 22}, {23, 23}, {24, 24}, {25, 25}, {26, 30}, {31, 38},
    {39, 39}, {40, 41}, {42, 43}, {44, 47}, {48, 48}, {49, 50}, {51, 53}, {54, 55}, {56, 56}, {57, 57},
}};

constexpr std::array<NumberRange, kRevenueArticles> kSubLines{{
    {1, 7},
    {8, 10},
    {11, 11},
    {12, 12},
    {13, 15},
    {16, 16},
    {17, 25},
    {26, 30},
    {31, 32},
    {33, 33},
    {34, 34},
    {35, 35},
    {36, 36},
    {37, 37},
    {38, 38},
    {39, 39},
}};

// Revenue chapter 1 owns revenue articles 1..4 and chapter 7 owns 10..12. Every other chapter owns
// one article.
constexpr std::array<NumberRange, kRevenueChapters> kRevenueChapterArticles{{
    {1, 4},
    {5, 5},
    {6, 6},
    {7, 7},
    {8, 8},
    {9, 9},
    {10, 12},
    {13, 13},
    {14, 14},
    {15, 15},
    {16, 16},
}};

// A linear scan that gives the 1-based index of the range holding n. For example,
// chapterOfArticle(26) finds {26, 30} at index 8 and returns 9. It returns 0 when no range holds
// n, such as article 0 or 58.
template <size_t N> int owner(const std::array<NumberRange, N>& ranges, int n)
{
    for (size_t i = 0; i < N; ++i)
        if (ranges[i].contains(n))
            return int(i) + 1;
    return 0;
}

template <size_t N> NumberRange at(const std::array<NumberRange, N>& ranges, int n)
{
    // A number outside 1..N gives {0, -1}. This range is empty: contains() is false for every n,
    // and a loop from first to last runs zero times.
    return n >= 1 && n <= int(N) ? ranges[size_t(n - 1)] : NumberRange{0, -1};
}

} // namespace

QString mealsArticleTitle()
{
    return u"اطعام التلاميذ"_s;
}

const QStringList& chapterCodes()
{
    // Built once: "ف1-ب1".."ف1-ب16", then the four codes of sections 2 and 3. That makes 20
    // entries, so index i is chapter i+1, matching kChapters.
    static const QStringList codes = [] {
        QStringList c;
        for (int i = 1; i <= 16; ++i)
            c << u"ف1-ب"_s + QString::number(i);
        c << u"ف2-باب وحيد"_s << u"ف3-باب وحيد"_s << u"ف3-ب1"_s << u"ف3-ب2"_s;
        return c;
    }();
    return codes;
}

bool isOffBudgetChapter(const QString& chapter)
{
    return chapter == u"الباب 511"_s || chapter == u"الباب 512"_s || chapter == u"الباب 513"_s;
}

const QStringList& revenueLabels()
{
    // The list order gives the revenue article number. There are 16 labels, one for each of the
    // kRevenueArticles.
    static const QStringList labels{
        u"الباب 01-01"_s, u"الباب 01-02"_s, u"الباب 01-03"_s, u"الباب 01-04"_s,
        u"الباب 02"_s,    u"الباب 03"_s,    u"الباب 04"_s,    u"الباب 05"_s,
        u"الباب 06"_s,    u"الباب 07-1"_s,  u"الباب 07-2"_s,  u"الباب 07-3"_s,
        u"الباب 08-1"_s,  u"الباب 09"_s,    u"الباب 10"_s,    u"الباب 11"_s,
    };
    return labels;
}

NumberRange chapterArticles(int chapter)
{
    return at(kChapterArticles, chapter);
}

int chapterOfArticle(int article)
{
    return owner(kChapterArticles, article);
}

NumberRange subLinesOfRevenueArticle(int article)
{
    return at(kSubLines, article);
}

int revenueArticleOfSubLine(int subLine)
{
    return owner(kSubLines, subLine);
}

NumberRange revenueChapterArticles(int chapter)
{
    return at(kRevenueChapterArticles, chapter);
}

} // namespace budget
