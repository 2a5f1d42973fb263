// The amount in Arabic words: the worked examples, then invariants over many amounts.
#include "TextTests.h"

#include "platform/text/AmountInArabicWords.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using text::Currency;

// Qt Test class: QTest::qExec runs its private slots in the order they are declared, and each
// _data slot builds the table for the slot of the same name without the suffix.
class TstArabicWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amounts_data();
    void amounts();
    void currencyAmounts_data();
    void currencyAmounts();
    void helpersApplyTheSeparatorFirst();
    void negativeAmountsReadAsTheirSize();
    void invariantsOverManyAmounts();
};

// Each row pairs a double with the exact expected string, leading and repeated inner blanks
// included, so any change in spacing by the converter fails these rows.
void TstArabicWords::amounts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("0") << 0.0 << u" صفر دينار و صفر سنتيم"_s;
    QTest::newRow("0.50") << 0.50 << u" صفر دينار و خمسون سنتيم"_s;
    QTest::newRow("21") << 21.0 << u"  واحد و عشرون دينار و صفر سنتيم"_s;
    QTest::newRow("105") << 105.0 << u"  مئة و خمسة دينار و صفر سنتيم"_s;
    QTest::newRow("1000") << 1000.0 << u"  واحد الف   دينار و صفر سنتيم"_s;
    QTest::newRow("1500.75") << 1500.75 << u"  واحد الف و خمس مئة   دينار و خمسة و سبعون سنتيم"_s;
    QTest::newRow("2500") << 2500.0 << u"  ألفين و خمس مئة   دينار و صفر سنتيم"_s;
    QTest::newRow("3000") << 3000.0 << u"  ثلاثة الاف   دينار و صفر سنتيم"_s;
    QTest::newRow("25000.05") << 25000.05 << u"  خمسة و عشرون الف   دينار و خمسة سنتيم"_s;
    QTest::newRow("1234567.89")
        << 1234567.89
        << u"  واحد ملايين و مئتان و اربعة و ثلاثون الف و خمس مئة و سبعة و ستون دينار و تسعة و  ثمانون سنتيم"_s;
    QTest::newRow("100") << 100.0 << u"  مئة   دينار و صفر سنتيم"_s;
    QTest::newRow("17") << 17.0 << u"  سبعة عشر  دينار و صفر سنتيم"_s;
    QTest::newRow("2002000") << 2002000.0 << u"  اثنان ملايين ألفين   دينار و صفر سنتيم"_s;
    QTest::newRow("0.89") << 0.89 << u" صفر دينار و تسعة و  ثمانون سنتيم"_s;
    // 0.125 is 12.5 centimes, and the row expects thirteen, so half a centime rounds up.
    QTest::newRow("0.125 third decimal") << 0.125 << u" صفر دينار و ثلاثة عشر سنتيم"_s;
    QTest::newRow("0.29 float trap") << 0.29 << u" صفر دينار و تسعة و عشرون سنتيم"_s;
    // 1.005 and 2.675 are stored as doubles slightly below the half, yet the rows expect one and
    // sixty-eight centimes, so the rounding must follow the decimal figure rather than the binary
    // value.
    QTest::newRow("1.005 tie") << 1.005 << u"  واحد دينار و واحد سنتيم"_s;
    QTest::newRow("2.675 tie") << 2.675 << u"  اثنان دينار و ثمانية و ستون سنتيم"_s;
    QTest::newRow("0.004 rounds to zero") << 0.004 << u" صفر دينار و صفر سنتيم"_s;
    // 0.995 rounds to 100 centimes, which must carry into one dinar and read as zero centimes.
    QTest::newRow("0.995 carries") << 0.995 << u"  واحد دينار و صفر سنتيم"_s;
    QTest::newRow("1") << 1.0 << u"  واحد دينار و صفر سنتيم"_s;
    QTest::newRow("2") << 2.0 << u"  اثنان دينار و صفر سنتيم"_s;
    QTest::newRow("10") << 10.0 << u"  عشرة دينار و صفر سنتيم"_s;
    QTest::newRow("11") << 11.0 << u"  احدى عشر دينار و صفر سنتيم"_s;
    QTest::newRow("19") << 19.0 << u"  تسعة عشر  دينار و صفر سنتيم"_s;
    QTest::newRow("80") << 80.0 << u"   ثمانون دينار و صفر سنتيم"_s;
    QTest::newRow("90") << 90.0 << u"   تسعون دينار و صفر سنتيم"_s;
    QTest::newRow("200") << 200.0 << u"  مئتان   دينار و صفر سنتيم"_s;
    QTest::newRow("2000") << 2000.0 << u"  ألفين   دينار و صفر سنتيم"_s;
    QTest::newRow("11000") << 11000.0 << u"  احدى عشر الف   دينار و صفر سنتيم"_s;
    QTest::newRow("17000") << 17000.0 << u"  سبعة عشر  الف   دينار و صفر سنتيم"_s;
    QTest::newRow("1000000") << 1000000.0 << u"  واحد ملايين   دينار و صفر سنتيم"_s;
    QTest::newRow("1000000000") << 1000000000.0 << u"  واحد مليار   دينار و صفر سنتيم"_s;
    // No conjunction between a whole hundred and its scale word: "مئة و الف" reads as 1,100.
    QTest::newRow("100000") << 100000.0 << u"  مئة الف   دينار و صفر سنتيم"_s;
    QTest::newRow("300000") << 300000.0 << u"  ثلاث مئة الف   دينار و صفر سنتيم"_s;
    QTest::newRow("2500000.75") << 2500000.75
                                << u"  اثنان ملايين و خمس مئة الف   دينار و خمسة و سبعون سنتيم"_s;
    QTest::newRow("200000000") << 200000000.0 << u"  مئتان ملايين   دينار و صفر سنتيم"_s;
    QTest::newRow("100100100") << 100100100.0 << u"  مئة ملايين و مئة الف و مئة   دينار و صفر سنتيم"_s;
    // 2147483647 is the largest 32-bit signed integer; this row and the two after it cover amounts
    // at and beyond that limit, up to 1e12, where a thousand word stands before the milliard word.
    QTest::newRow("2147483647.99")
        << 2147483647.99
        << u"  اثنان مليار و مئة و سبعة و اربعون ملايين و اربع مئة و ثلاثة و  ثمانون الف و ست مئة و سبعة و اربعون دينار و تسعة و  تسعون سنتيم"_s;
    QTest::newRow("5000000000") << 5000000000.0 << u"  خمسة مليار   دينار و صفر سنتيم"_s;
    QTest::newRow("1e12") << 1e12 << u"  واحد الف مليار   دينار و صفر سنتيم"_s;
}

void TstArabicWords::amounts()
{
    QFETCH(double, amount);
    QFETCH(QString, words);
    QCOMPARE(text::AmountInArabicWords(amount), words);
}

void TstArabicWords::currencyAmounts_data()
{
    // raw counts ten-thousandths of a dinar, as the conversion dinars * 10000 + centimes * 100
    // further down shows; 15007500 is 1500.75.
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("words");
    QTest::newRow("1500.75") << qint64(15007500) << u"  واحد الف و خمس مئة   دينار و خمسة و سبعون سنتيم"_s;
    // 1234567850 is 123456.7850 dinars, which is 78.50 centimes, so it rounds up to 79.
    QTest::newRow("half a centime up") << qint64(1234567850)
                                       << u"  مئة و ثلاثة و عشرون الف و اربع مئة و ستة و خمسون دينار و تسعة و سبعون سنتيم"_s;
    // 49 is 0.0049 dinar, under half a centime, so it reads as zero; 50 is exactly half a centime
    // and rounds to one.
    QTest::newRow("under half a centime") << qint64(49) << u" صفر دينار و صفر سنتيم"_s;
    QTest::newRow("half a centime") << qint64(50) << u" صفر دينار و واحد سنتيم"_s;
    QTest::newRow("0.29") << qint64(2900) << u" صفر دينار و تسعة و عشرون سنتيم"_s;
}

void TstArabicWords::currencyAmounts()
{
    QFETCH(qint64, raw);
    QFETCH(QString, words);
    QCOMPARE(text::AmountInArabicWords(Currency::fromRaw(raw)), words);
}

// The helpers append to the string in place, and each one decides whether to add the conjunction
// from what the string already ends with.
void TstArabicWords::helpersApplyTheSeparatorFirst()
{
    QString t = u" مئة"_s;
    text::AppendUnitsWord(t, 0);   // no word, but the conjunction
    QCOMPARE(t, u" مئة و"_s);
    text::AppendUnitsWord(t, 3);   // the text ends in "و": no second conjunction
    QCOMPARE(t, u" مئة و ثلاثة"_s);
    text::AppendTeensWord(t, 9);   // outside 10..19
    QCOMPARE(t, u" مئة و ثلاثة و"_s);

    QString teens = u" "_s;
    text::AppendTeensWord(teens, 18);
    QCOMPARE(teens, u"  ثمانية عشر "_s);
    text::AppendUnitsWord(teens, 2);   // after the teen's own trailing blank: no conjunction
    QCOMPARE(teens, u"  ثمانية عشر  اثنان"_s);

    QString hundreds = u" "_s;
    text::AppendHundredsWords(hundreds, 999);
    // 999 reads as nine hundred, then the units before the tens for ninety-nine.
    QCOMPARE(hundreds, u"  تسع مئة و تسعة و  تسعون"_s);
    QString zero = u" "_s;
    text::AppendHundredsWords(zero, 0);
    QCOMPARE(zero, u" "_s);
}

// Both overloads drop the sign, and a NaN reads the same as zero.
void TstArabicWords::negativeAmountsReadAsTheirSize()
{
    QCOMPARE(text::AmountInArabicWords(-1500.75), text::AmountInArabicWords(1500.75));
    QCOMPARE(text::AmountInArabicWords(Currency::fromRaw(-5000)), text::AmountInArabicWords(0.5));
    QCOMPARE(text::AmountInArabicWords(std::numeric_limits<double>::quiet_NaN()), text::AmountInArabicWords(0.0));
}

namespace {

// Length of the longest run of consecutive spaces in s; it is 0 for an empty string or one without
// spaces.
int longestBlankRun(const QString& s)
{
    int longest = 0, run = 0;
    for (QChar c : s) {
        run = c == u' ' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

// Draws 4000 amounts from a fixed seed, so a failure repeats on every run, and checks properties
// of each result rather than exact text.
void TstArabicWords::invariantsOverManyAmounts()
{
    const QString dinar = u" دينار"_s;
    const QStringList scales{u" الف"_s, u" الاف"_s, u" ملايين"_s, u" مليار"_s};
    QHash<QString, qint64> seen;
    QRandomGenerator rng(4105);
    for (int i = 0; i < 4000; ++i) {
        // bound is a power of two from 2 up to 2^30, so every bit length is drawn about equally
        // often; dinars then lies below bound.
        const qint64 bound = qint64(1) << rng.bounded(1, 31);
        const qint64 dinars = qint64(rng.bounded(quint64(bound)));
        const int centimes = rng.bounded(100);
        // centimes / 100.0 is not exact in binary, so this relies on the converter rounding it
        // back to the drawn centime count.
        const double amount = double(dinars) + centimes / 100.0;
        const QString words = text::AmountInArabicWords(amount);
        // Failure message with the figures, centimes padded to two digits (7 and 5 give 7.05),
        // followed by the words.
        const QString context = QStringLiteral("%1.%2: %3").arg(dinars).arg(centimes, 2, 10, QChar(u'0')).arg(words);

        QVERIFY2(words.startsWith(u' ') && words.endsWith(u" سنتيم"_s), qPrintable(context));
        // cut is the index just after the first " دينار", splitting the dinar words from the
        // centime words; the next check proves that word occurs once, so the split is unambiguous.
        const qsizetype cut = words.indexOf(dinar) + dinar.size();
        const QString dinarPart = words.left(cut);
        const QString centimePart = words.mid(cut);
        QVERIFY2(words.indexOf(dinar, cut) < 0, qPrintable(context));

        // Each part depends on its own figure only.
        const QString whole = text::AmountInArabicWords(double(dinars));
        // The words for the whole dinars alone must share the same prefix and cut, so the centimes
        // never change the dinar text.
        QVERIFY2(whole.startsWith(dinarPart) && whole.indexOf(dinar) + dinar.size() == cut, qPrintable(context));
        QVERIFY2(text::AmountInArabicWords(centimes / 100.0).endsWith(centimePart), qPrintable(context));
        QVERIFY2(centimePart.startsWith(u" و"_s), qPrintable(context));
        QVERIFY2((dinars == 0) == dinarPart.endsWith(u" صفر دينار"_s), qPrintable(context));
        QVERIFY2((centimes == 0) == words.endsWith(u" و صفر سنتيم"_s), qPrintable(context));

        // No conjunction left before " دينار" nor before a scale word.
        QVERIFY2(dinarPart.chopped(dinar.size()).back() != u'و', qPrintable(context));
        for (const QString& scale : scales)
            QVERIFY2(!words.contains(u" و"_s + scale), qPrintable(context));
        // The exact rows show runs of up to three blanks around scale words; a longer run would
        // mean empty pieces piling up.
        QVERIFY2(longestBlankRun(words) <= 3, qPrintable(context));

        // The figures and the currency value give the same text.
        QVERIFY2(text::AmountInArabicWords(Currency::fromRaw(dinars * 10000 + centimes * 100)) == words, qPrintable(context));

        // Different dinars, different words.
        const auto found = seen.constFind(dinarPart);
        // The hash keeps the dinar count each dinar text was last seen with, so one text read for
        // two different counts fails here.
        QVERIFY2(found == seen.cend() || found.value() == dinars, qPrintable(context));
        seen.insert(dinarPart, dinars);
    }
}

// Called by tst_text; returns the result of qExec, which is zero when every slot passes.
int runArabicWordsTests(int argc, char** argv)
{
    TstArabicWords t;
    return QTest::qExec(&t, argc, argv);
}

#include "TstArabicWords.moc"
