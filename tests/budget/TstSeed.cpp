// The budget nomenclature of a freshly built database: the row numbers the documents bind to,
// the links between the levels, the keys payment orders and receipts name rows by.
#include "BudgetFixture.h"
#include "TstBudget.h"

#include "budget/Nomenclature.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString str(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromUtf8(column)).toString();
}
int num(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromUtf8(column)).toInt();
}

} // namespace

void TstSeed::initTestCase()
{
    built = std::make_unique<budgetfx::BuiltDatabase>();
}

void TstSeed::cleanupTestCase()
{
    built.reset();
}

void TstSeed::rowNumbersAndCounts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("count");
    QTest::newRow("revenue chapters") << u"chap_recette"_s << u"N°"_s << 11;
    QTest::newRow("revenue articles") << u"article_recette"_s << u"N°"_s << 16;
    QTest::newRow("revenue sub-lines") << u"Group_Art"_s << u"N°_ind"_s << 39;
    QTest::newRow("chapters") << u"Chapitre"_s << u"N°"_s << 20;
    QTest::newRow("articles") << u"Article"_s << u"N°"_s << 57;
    QTest::newRow("meal sub-articles") << u"Restoration"_s << u"N°"_s << 4;
}

// The rows carry exactly the numbers 1..n in stored order, and every amount and mark is zero.
void TstSeed::rowNumbersAndCounts()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(int, count);
    const auto rows = built->rows(table);
    QCOMPARE(int(rows.size()), count);
    const QSet<QString> owner{u"N°"_s}; // Group_Art's owning article is not an amount
    for (int i = 0; i < count; ++i) {
        QCOMPARE(rows[size_t(i)].value(key).toInt(), i + 1);
        for (auto it = rows[size_t(i)].cbegin(); it != rows[size_t(i)].cend(); ++it) {
            if (it.key() == key || it.value().typeId() == QMetaType::QString ||
                (table == u"Group_Art"_s && owner.contains(it.key())))
                continue;
            QVERIFY2(it.value().toLongLong() == 0, qPrintable(table + u" "_s + it.key()));
        }
    }
}

void TstSeed::workingCopiesShipEmpty()
{
    QVERIFY(built->rows(u"Chapitre1"_s).empty());
    QVERIFY(built->rows(u"Article1"_s).empty());
}

// Each article belongs to exactly one chapter by Branche;N°_chap and carries its code; each
// chapter owns the articles the printed budget lists under it, numbered 1, 2, ... within it.
void TstSeed::articlesAndChapters()
{
    const auto chapters = built->rows(u"Chapitre"_s);
    const auto articles = built->rows(u"Article"_s);
    // Articles by chapter N°, as the printed budget lists them.
    const std::vector<std::pair<int, int>> owned{
        {1, 2},   {3, 8},   {9, 14},  {15, 19}, {20, 22}, {23, 23}, {24, 24}, {25, 25}, {26, 30}, {31, 38},
        {39, 39}, {40, 41}, {42, 43}, {44, 47}, {48, 48}, {49, 50}, {51, 53}, {54, 55}, {56, 56}, {57, 57}};
    QCOMPARE(int(owned.size()), int(chapters.size()));

    for (const QVariantMap& a : articles) {
        const int n = num(a, "N°");
        std::vector<int> matches;
        for (const QVariantMap& c : chapters)
            if (str(c, "Branche") == str(a, "Branche") && str(c, "N°_chap") == str(a, "N°_chap"))
                matches.push_back(num(c, "N°"));
        QVERIFY2(matches.size() == 1, qPrintable(u"article "_s + QString::number(n)));
        const int chapter = matches.front();
        const auto [first, last] = owned[size_t(chapter - 1)];
        QVERIFY2(n >= first && n <= last, qPrintable(u"article "_s + QString::number(n)));
        QCOMPARE(str(a, "N°_art"), QString::number(n - first + 1));
        QCOMPARE(str(a, "Code"), str(chapters[size_t(chapter - 1)], "code"));
        QCOMPARE(budget::chapterOfArticle(n), chapter);
    }
    for (const QVariantMap& c : chapters) {
        const auto [first, last] = owned[size_t(num(c, "N°") - 1)];
        QVERIFY(last >= first);
        QCOMPARE(budget::chapterArticles(num(c, "N°")).first, first);
        QCOMPARE(budget::chapterArticles(num(c, "N°")).last, last);
    }
}

// The keys that payment orders and the execution by chapter select rows by.
void TstSeed::chapterKeys()
{
    const auto chapters = built->rows(u"Chapitre"_s);
    const QStringList sections{u"الفرع الأول : نفقــــــات تسيير المصالح"_s,
                               u"الفرع الثاني: نفقات تسيير أقسام الرياضة و الدراسة"_s,
                               u"الفرع الثالث: نفقات ذات طابع خاص"_s};
    for (int i = 0; i < 16; ++i) {
        const QVariantMap& c = chapters[size_t(i)];
        QCOMPARE(str(c, "Branche"), u"1"_s);
        QCOMPARE(str(c, "N°_chap"), QString::number(i + 1));
        QCOMPARE(str(c, "code"), u"ف1-ب"_s + QString::number(i + 1));
    }
    const QStringList tail[] = {{u"2"_s, u"باب وحيد"_s, u"ف2-باب وحيد"_s},
                                {u"3"_s, u"باب وحيد"_s, u"ف3-باب وحيد"_s},
                                {u"3"_s, u"1"_s, u"ف3-ب1"_s},
                                {u"3"_s, u"2"_s, u"ف3-ب2"_s}};
    for (int i = 0; i < 4; ++i) {
        const QVariantMap& c = chapters[size_t(16 + i)];
        QCOMPARE((QStringList{str(c, "Branche"), str(c, "N°_chap"), str(c, "code")}), tail[i]);
    }
    for (const QVariantMap& c : chapters)
        QCOMPARE(str(c, "Nom_Br"), sections[str(c, "Branche").toInt() - 1]);
    QCOMPARE(str(chapters[10], "Nom_Chap"), u"نفقات تسيير وحدات الكشف و المتابعة (UDS)"_s);
    QCOMPARE(str(chapters[16], "Nom_Chap"), u"نفقات تسيير أقسام الرياضة والدراسة"_s);
}

// Code and N°_art name one article; the codes are those the payment orders carry and the
// article numbers stay within "1" to "10".
void TstSeed::paymentOrderKeys()
{
    const auto articles = built->rows(u"Article"_s);
    const QStringList orderChapters{u"ف1-ب1"_s,  u"ف1-ب2"_s,       u"ف1-ب3"_s,       u"ف1-ب4"_s,  u"ف1-ب5"_s,
                                    u"ف1-ب6"_s,  u"ف1-ب7"_s,       u"ف1-ب8"_s,       u"ف1-ب9"_s,  u"ف1-ب10"_s,
                                    u"ف1-ب11"_s, u"ف1-ب12"_s,      u"ف1-ب13"_s,      u"ف1-ب14"_s, u"ف1-ب15"_s,
                                    u"ف1-ب16"_s, u"ف2-باب وحيد"_s, u"ف3-باب وحيد"_s, u"ف3-ب1"_s,  u"ف3-ب2"_s};
    QCOMPARE(budget::chapterCodes(), orderChapters);
    QSet<QString> keys, codes;
    for (const QVariantMap& a : articles) {
        const QString key = str(a, "Code") + u'|' + str(a, "N°_art");
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.insert(key);
        codes.insert(str(a, "Code"));
        const int art = str(a, "N°_art").toInt();
        QVERIFY(art >= 1 && art <= 10);
    }
    QCOMPARE(codes, QSet<QString>(orderChapters.cbegin(), orderChapters.cend()));
    QCOMPARE(str(articles[55], "Code") + str(articles[55], "N°_art"), u"ف3-ب11"_s);
    QCOMPARE(str(articles[56], "Branche") + str(articles[56], "N°_chap") + str(articles[56], "N°_art"),
             u"321"_s);
}

// Article N° k carries the receipts of the k-th label: "الباب 0c-a" is article a of chapter c,
// "الباب c" the single article of chapter c.
void TstSeed::revenueArticlesFollowTheLabels()
{
    const auto chapters = built->rows(u"chap_recette"_s);
    const auto articles = built->rows(u"article_recette"_s);
    const QStringList& labels = budget::revenueLabels();
    QCOMPARE(labels.size(), 16);
    QCOMPARE(labels.first(), u"الباب 01-01"_s);
    QCOMPARE(labels.last(), u"الباب 11"_s);
    static const QRegularExpression form(u"^الباب (\\d\\d)(?:-0?(\\d))?$"_s);
    for (int k = 0; k < 16; ++k) {
        const auto m = form.match(labels[k]);
        QVERIFY(m.hasMatch());
        const QVariantMap& a = articles[size_t(k)];
        QCOMPARE(str(a, "N°_Br"), u"1"_s);
        QCOMPARE(str(a, "N°_chap"), QString::number(m.captured(1).toInt()));
        QCOMPARE(str(a, "N°_art"), m.captured(2).isEmpty() ? u"1"_s : m.captured(2));
    }
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(str(chapters[size_t(i)], "N°_Br"), u"1"_s);
        QCOMPARE(str(chapters[size_t(i)], "N°_chap"), QString::number(i + 1));
        QCOMPARE(str(chapters[size_t(i)], "Nom_Br"), u"الفرع الأول : الإيـــــــــرادات"_s);
    }
    // Articles 10 to 12 carry the title of their one sub-line; the single articles their chapter's.
    const auto lines = built->rows(u"Group_Art"_s);
    for (int k : {10, 11, 12})
        QCOMPARE(str(articles[size_t(k - 1)], "Nom_art"), str(lines[size_t(k + 22)], "Nom_Art"));
    QCOMPARE(str(articles[4], "Nom_art"), str(chapters[1], "Nom_chap"));
    QCOMPARE(str(articles[15], "Nom_art"), str(chapters[10], "Nom_chap"));
    QCOMPARE(str(articles[3], "Nom_art"), u"الإعانة الخاصة بأولمبياد المواد التعليمية"_s);
}

// Sub-line 12 is one row of article 4 (chapter 1); chapter 2's article owns 13 to 15.
void TstSeed::subLineOwnership()
{
    const auto lines = built->rows(u"Group_Art"_s);
    const int owner[40] = {0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 4, 5,  5,  5,  6,  7,  7,  7,
                           7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16};
    for (const QVariantMap& line : lines) {
        const int n = num(line, "N°_ind");
        QCOMPARE(num(line, "N°"), owner[n]);
        QCOMPARE(budget::revenueArticleOfSubLine(n), owner[n]);
    }
    QCOMPARE(str(lines[11], "Nom_Art"), u"الإعانة الخاصة بأولمبياد المواد التعليمية"_s);
}

void TstSeed::mealsArticle()
{
    const auto articles = built->rows(u"Article"_s);
    int found = 0;
    for (const QVariantMap& a : articles)
        if (str(a, "Nom_art") == budget::mealsArticleTitle()) {
            ++found;
            QCOMPARE(num(a, "N°"), budget::kMealsArticle);
            QCOMPARE(str(a, "Code"), u"ف1-ب6"_s);
        }
    QCOMPARE(found, 1);
    QCOMPARE(budget::mealsArticleTitle(), u"اطعام التلاميذ"_s);
    const auto meals = built->rows(u"Restoration"_s);
    QCOMPARE(str(meals[0], "Nom_art"), u"داخليين=  24336,00 دج * عدد التلاميد الداخليين"_s);
    QCOMPARE(str(meals[3], "Nom_art"), u"إطعام المدعوين و آخرون= العددx المدة x سعر الوجبة"_s);
}
