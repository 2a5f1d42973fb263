// The amount in French words: the worked examples, then invariants over many amounts.
#include "TextTests.h"

#include "platform/text/AmountInFrenchWords.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using text::Currency;

class TstFrenchWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amounts_data();
    void amounts();
    void currencyAmounts_data();
    void currencyAmounts();
    void invariantsOverManyAmounts();
};

void TstFrenchWords::amounts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("words");
    // Zero leaves the dinar words empty, so the text starts with two blanks, and zero centimes
    // leave only " CTS".
    QTest::newRow("0") << 0.0 << u"  Dinars et CTS"_s;
    // "Dinars" stays plural even for one.
    QTest::newRow("1") << 1.0 << u"  Un Dinars et CTS"_s;
    QTest::newRow("21") << 21.0 << u"  Vingt Un Dinars et CTS"_s;
    // 71 reads "Soixante Onze" and 80 "Quatre Vingt", with no "et" and no plural s.
    QTest::newRow("71") << 71.0 << u"  Soixante Onze Dinars et CTS"_s;
    QTest::newRow("80") << 80.0 << u"  Quatre Vingt Dinars et CTS"_s;
    QTest::newRow("81") << 81.0 << u"  Quatre Vingt Un Dinars et CTS"_s;
    QTest::newRow("91") << 91.0 << u"  Quatre Vingt Onze Dinars et CTS"_s;
    QTest::newRow("99") << 99.0 << u"  Quatre Vingt Dix Neuf Dinars et CTS"_s;
    QTest::newRow("100") << 100.0 << u"  Cent Dinars et CTS"_s;
    QTest::newRow("200") << 200.0 << u"  Deux Cent Dinars et CTS"_s;
    // A leading "Mille" has a single blank before it and a capital, while "Deux mille" keeps two
    // blanks and a lower-case "mille".
    QTest::newRow("1000 one blank") << 1000.0 << u" Mille Dinars et CTS"_s;
    QTest::newRow("2000") << 2000.0 << u"  Deux mille Dinars et CTS"_s;
    QTest::newRow("1000000") << 1000000.0 << u"  Un Million Dinars et CTS"_s;
    // 1234567.89 splits into 1 million, 234 thousand and 567, then 89 centimes.
    QTest::newRow("1234567.89")
        << 1234567.89
        << u"  Un Million Deux Cent Trente Quatre mille Cinq Cent Soixante Sept Dinars et Quatre Vingt Neuf CTS"_s;
    QTest::newRow("70.17") << 70.17 << u"  Soixante Dix Dinars et Dix Sept CTS"_s;
    QTest::newRow("2147483647.99")
        << 2147483647.99
        << u"  Deux Milliard Cent Quarante Sept Million Quatre Cent Quatre Vingt Trois mille Six Cent Quarante Sept Dinars et Quatre Vingt Dix Neuf CTS"_s;
    QTest::newRow("0.50") << 0.50 << u"  Dinars et Cinquante CTS"_s;
    QTest::newRow("1500.25") << 1500.25 << u" Mille Cinq Cent Dinars et Vingt Cinq CTS"_s;
    // A thousands group of one reads "Mille" with no "Un".
    QTest::newRow("1001000") << 1001000.0 << u"  Un Million Mille Dinars et CTS"_s;
    QTest::newRow("2071080.91")
        << 2071080.91 << u"  Deux Million Soixante Onze mille Quatre Vingt Dinars et Quatre Vingt Onze CTS"_s;
    QTest::newRow("1000000000") << 1000000000.0 << u"  Un Milliard Dinars et CTS"_s;
    // Negative amounts give the same text as zero, with no sign.
    QTest::newRow("negative") << -5.5 << u"  Dinars et CTS"_s;
    QTest::newRow("negative centimes") << -0.05 << u"  Dinars et CTS"_s;
    // 0.29 is stored a little below 0.29 yet still gives 29 centimes.
    QTest::newRow("0.29 float trap") << 0.29 << u"  Dinars et Vingt Neuf CTS"_s;
    // The third decimal rounds the centimes, so 0.125 gives 13.
    QTest::newRow("0.125 third decimal") << 0.125 << u"  Dinars et Treize CTS"_s;
    // 2.675 is stored just below 2.675 as a double, yet the expected centimes are 68.
    QTest::newRow("2.675 tie") << 2.675 << u"  Deux Dinars et Soixante Huit CTS"_s;
    QTest::newRow("77") << 77.0 << u"  Soixante Dix Sept Dinars et CTS"_s;
    QTest::newRow("1001") << 1001.0 << u" Mille Un Dinars et CTS"_s;
    QTest::newRow("100000") << 100000.0 << u"  Cent mille Dinars et CTS"_s;
    QTest::newRow("5000000000") << 5000000000.0 << u"  Cinq Milliard Dinars et CTS"_s;
    // 1e12 has no larger scale word, so it reads "Mille Milliard" with one leading blank.
    QTest::newRow("1e12") << 1e12 << u" Mille Milliard Dinars et CTS"_s;
}

void TstFrenchWords::amounts()
{
    QFETCH(double, amount);
    QFETCH(QString, words);
    QCOMPARE(text::AmountInFrenchWords(amount), words);
}

void TstFrenchWords::currencyAmounts_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("words");
    // Raw values carry four decimals, so 15002500 is 1500.2500.
    QTest::newRow("1500.25") << qint64(15002500) << u" Mille Cinq Cent Dinars et Vingt Cinq CTS"_s;
    QTest::newRow("under half a centime") << qint64(49) << u"  Dinars et CTS"_s;
    // Raw 49 (0.0049) rounds to no centimes, while 50 (0.0050) rounds up to one.
    QTest::newRow("half a centime") << qint64(50) << u"  Dinars et Un CTS"_s;
    QTest::newRow("negative") << qint64(-55000) << u"  Dinars et CTS"_s;
}

void TstFrenchWords::currencyAmounts()
{
    QFETCH(qint64, raw);
    QFETCH(QString, words);
    QCOMPARE(text::AmountInFrenchWords(Currency::fromRaw(raw)), words);
}

void TstFrenchWords::invariantsOverManyAmounts()
{
    const QString dinars = u" Dinars et"_s;
    QHash<QString, qint64> seen;
    // A fixed seed makes each run draw the same amounts, so a failure repeats.
    QRandomGenerator rng(5123);
    for (int i = 0; i < 4000; ++i) {
        // The bound is 2^k with k from 1 to 30, so whole amounts range from tiny to about a
        // billion.
        const qint64 bound = qint64(1) << rng.bounded(1, 31);
        const qint64 whole = qint64(rng.bounded(quint64(bound)));
        const int centimes = rng.bounded(100);
        const double amount = double(whole) + centimes / 100.0;
        const QString words = text::AmountInFrenchWords(amount);
        // Printed with each failed check, with centimes padded to two digits.
        const QString context = QStringLiteral("%1.%2: %3").arg(whole).arg(centimes, 2, 10, QChar(u'0')).arg(words);

        QVERIFY2(words.endsWith(u" CTS"_s), qPrintable(context));
        const qsizetype cut = words.indexOf(dinars) + dinars.size();
        // Without the marker, indexOf gives -1 and cut falls below the marker's size; this also
        // requires the marker to appear only once.
        QVERIFY2(cut > dinars.size() - 1 && words.indexOf(dinars, cut) < 0, qPrintable(context));
        const QString dinarPart = words.left(cut);
        const QString centimePart = words.mid(cut);

        // The dinar words depend only on the whole part, and the centime words only on the
        // centimes.
        QVERIFY2(text::AmountInFrenchWords(double(whole)).startsWith(dinarPart), qPrintable(context));
        QVERIFY2(text::AmountInFrenchWords(centimes / 100.0).endsWith(centimePart), qPrintable(context));
        // The centime part is bare " CTS" exactly when there are no centimes.
        QVERIFY2((centimes == 0) == (centimePart == u" CTS"_s), qPrintable(context));

        // Two leading blanks, or one before a leading "Mille"; single blanks everywhere else.
        const bool thousandFirst = whole >= 1000 && whole < 2000;
        QVERIFY2(words.startsWith(thousandFirst ? u" Mille"_s : u"  "_s), qPrintable(context));
        // Past the first two characters no double blank appears.
        QVERIFY2(!words.mid(2).contains(u"  "_s), qPrintable(context));
        // One text never holds both the capital and the lower-case thousand.
        QVERIFY2(!words.contains(u" mille"_s) || !words.contains(u" Mille"_s), qPrintable(context));

        // The Currency overload must give the same text for the same value in raw units.
        QVERIFY2(text::AmountInFrenchWords(Currency::fromRaw(whole * 10000 + centimes * 100)) == words, qPrintable(context));

        const auto found = seen.constFind(dinarPart);
        // Two different whole amounts must never share the same dinar words.
        QVERIFY2(found == seen.cend() || found.value() == whole, qPrintable(context));
        seen.insert(dinarPart, whole);
    }
}

int runFrenchWordsTests(int argc, char** argv)
{
    TstFrenchWords t;
    // Returns QTest::qExec's result: zero only when every test passed.
    return QTest::qExec(&t, argc, argv);
}

#include "TstFrenchWords.moc"
