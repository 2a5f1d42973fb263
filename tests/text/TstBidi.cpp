/*
 * Checks that text::isolateValues wraps numbers, and the left-to-right text drawn with them, in a
 * left-to-right isolate inside a paragraph of the given direction. Each table row holds the stored
 * text, the paragraph direction and the expected text, with "<" and ">" standing for the isolate
 * marks. The test slot turns those into the real marks before calling. It checks three things: the
 * expected output, that a second pass changes nothing, and that removing the isolates restores the
 * input's characters. runBidiTests runs the class through QTest::qExec, which returns zero only
 * when every test passed.
 */
#include "TextTests.h"

#include "platform/text/Bidi.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Values isolated as left-to-right inside right-to-left text. Expected texts write the isolate
// as "<" ... ">".
class TstBidi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isolateValues_data();
    void isolateValues();
};

void TstBidi::isolateValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtl");   // the paragraph's direction
    QTest::addColumn<QString>("expected");
    // The colon and blank after the label stay outside the isolate, while the hyphens join the
    // digit groups into one value.
    QTest::newRow("account number") << u"رقم الحساب: 4002-0261-58"_s << true << u"رقم الحساب: <4002-0261-58>"_s;
    // Blanks between digit groups keep the groups in one value, but the trailing blank stays
    // outside.
    QTest::newRow("phone in groups") << u"الهاتف 025 58 13 47 "_s << true << u"الهاتف <025 58 13 47> "_s;
    QTest::newRow("issue line") << u" حرر بـ تلمسان في: 14-12-2026"_s << true << u" حرر بـ تلمسان في: <14-12-2026>"_s;
    // Two values split by an Arabic word get an isolate each.
    QTest::newRow("two dates") << u"من 03-11 إلى 03-19"_s << true << u"من <03-11> إلى <03-19>"_s;
    QTest::newRow("chapter code") << u"الباب 07-1"_s << true << u"الباب <07-1>"_s;
    // A date whose year is left blank, to fill by hand: the blank stays after the day and month.
    QTest::newRow("year to fill") << u"2- محضر فحص الصندوق بتاريخ 31 /12 / ............."_s << true
                                  << u"<2>- محضر فحص الصندوق بتاريخ <31 /12 / .............>"_s;
    // The dots after the last slash still join the date, with or without blanks around the
    // slashes.
    QTest::newRow("year to fill, tight") << u"بتاريخ 31 / 12/..."_s << true << u"بتاريخ <31 / 12/...>"_s;
    QTest::newRow("year to fill, ellipsis") << u"بتاريخ 31 / 12/… للسنة"_s << true << u"بتاريخ <31 / 12/…> للسنة"_s;
    // Dots after a blank and no separator stay outside, unlike the dots after "/" in the rows
    // above.
    QTest::newRow("dots after a number, no separator") << u"المبلغ 12 ......"_s << true << u"المبلغ <12> ......"_s;
    QTest::newRow("full stop after") << u"في: 14-12-2026."_s << true << u"في: <14-12-2026>."_s;
    // A dash with blanks on both sides still joins two numbers into one range.
    QTest::newRow("spaced range") << u"السنة 2024 - 2025"_s << true << u"السنة <2024 - 2025>"_s;
    // A leading minus, a thousands comma and a decimal point all stay inside; the currency word
    // stays out.
    QTest::newRow("signed amount") << u"الرصيد -1,234.50 دج"_s << true << u"الرصيد <-1,234.50> دج"_s;
    QTest::newRow("rate") << u"النسبة 97.14% من الاعتماد"_s << true << u"النسبة <97.14%> من الاعتماد"_s;
    QTest::newRow("rate alone") << u"-5.20%"_s << true << u"<-5.20%>"_s;
    // A percent sign after a blank is left outside, while "97.14%" keeps it.
    QTest::newRow("percent apart") << u"بنسبة 50 % للجنوب"_s << true << u"بنسبة <50> % للجنوب"_s;
    // Here the leading dash stays outside, although "-5.20%" above keeps its minus.
    QTest::newRow("page number between dashes") << u"-16-"_s << true << u"-<16>-"_s;
    QTest::newRow("code after a letter") << u"ف1-01"_s << true << u"ف<1-01>"_s;
    QTest::newRow("hyphen after a word is no sign") << u"الباب-1"_s << true << u"الباب-<1>"_s;
    QTest::newRow("value alone, rtl paragraph") << u"025 58 13 47"_s << true << u"<025 58 13 47>"_s;
    // The same value is left bare in a left-to-right paragraph when nothing right-to-left
    // surrounds it.
    QTest::newRow("value alone, ltr paragraph") << u"025 58 13 47"_s << false << u"025 58 13 47"_s;
    // In a left-to-right paragraph the value is still isolated once Arabic text precedes it.
    QTest::newRow("arabic in ltr paragraph") << u"الهاتف 025 58"_s << false << u"الهاتف <025 58>"_s;
    // Latin text all around leaves the line unchanged even in a right-to-left paragraph.
    QTest::newRow("french line") << u"Né le 14-12-1980 à Oran"_s << true << u"Né le 14-12-1980 à Oran"_s;
    // A number after a Latin word stays bare; only the "12" after an Arabic word is isolated.
    QTest::newRow("after a latin word") << u"الحساب CCP 0012345 مفتاح 12"_s << true << u"الحساب CCP 0012345 مفتاح <12>"_s;
    // "T2" starts with a letter and stays bare, while "2T" starts with a digit and is isolated
    // whole.
    QTest::newRow("after a latin letter") << u"الباب الثاني T2 و 2T"_s << true << u"الباب الثاني T2 و <2T>"_s;
    // Identifiers that mix digits, Latin letters and separators read as stored.
    QTest::newRow("trade register") << u"رقم السجل التجاري : 26/00-3346124A15"_s << true
                                    << u"رقم السجل التجاري : <26/00-3346124A15>"_s;
    QTest::newRow("letters after a separator") << u"صك رقم 0012345/B بتاريخ 14-12-2026"_s << true
                                               << u"صك رقم <0012345/B> بتاريخ <14-12-2026>"_s;
    QTest::newRow("number then a latin word") << u"المرجع 12-bis"_s << true << u"المرجع <12-bis>"_s;
    QTest::newRow("identifier, ltr paragraph") << u"RC 26/00-3346124A15 الممون"_s << false
                                               << u"RC 26/00-3346124A15 الممون"_s;
    // After a Latin word even a mixed identifier stays bare.
    QTest::newRow("identifier after a latin word") << u"الحساب RIB 26/00-3346124A15"_s << true
                                                   << u"الحساب RIB 26/00-3346124A15"_s;
    // What reads left to right after a number is drawn with it, in its stored order: an account
    // number and its key, a French date, an address line, a bracket it opens and closes.
    QTest::newRow("account number and its key") << u"0012345678 clé 90"_s << true << u"<0012345678 clé 90>"_s;
    QTest::newRow("account and key after its label") << u"رقم الحساب و نوعه : 0012345678 clé 90"_s << true
                                                    << u"رقم الحساب و نوعه : <0012345678 clé 90>"_s;
    QTest::newRow("account and key, Arabic after") << u"ح.ج.ب 0012345678 clé 90 بريد الجزائر"_s << true
                                                   << u"ح.ج.ب <0012345678 clé 90> بريد الجزائر"_s;
    QTest::newRow("account and key, ltr paragraph") << u"0012345678 clé 90"_s << false << u"0012345678 clé 90"_s;
    QTest::newRow("a French date after a word") << u"يوم 12 Janvier 2026"_s << true << u"يوم <12 Janvier 2026>"_s;
    QTest::newRow("an address line") << u"الكيفان 12 rue Ben M'hidi"_s << true << u"الكيفان <12 rue Ben M'hidi>"_s;
    QTest::newRow("brackets it holds") << u"البنك 0045781236 clé 58 (W. Médéa) تلمسان"_s << true
                                       << u"البنك <0045781236 clé 58 (W. Médéa)> تلمسان"_s;
    // The brackets open before the number, so they belong to the sentence and stay outside; in the
    // row above they open after it and join.
    QTest::newRow("brackets of the sentence") << u"(رقم 12)"_s << true << u"(رقم <12>)"_s;
    // A long run of blanks splits two values instead of joining them.
    QTest::newRow("values apart in a row") << u"المبلغ 1,500.00      2,000.00"_s << true
                                           << u"المبلغ <1,500.00>      <2,000.00>"_s;
    // A newline ends a run, so each line is judged by itself.
    QTest::newRow("each line on its own") << u"0012345678\nالمؤسسة 12"_s << true << u"<0012345678>\nالمؤسسة <12>"_s;
    QTest::newRow("french line with an identifier") << u"Registre 26/00-3346124A15 du 14-12-2026"_s << true
                                                    << u"Registre 26/00-3346124A15 du 14-12-2026"_s;
    // Input that already holds isolates is returned as it is, with no second level of marks.
    QTest::newRow("already isolated") << u"في: <14-12-2026>"_s << true << u"في: <14-12-2026>"_s;
    QTest::newRow("no digits") << u"المسير المالي"_s << true << u"المسير المالي"_s;
    QTest::newRow("empty") << QString() << true << QString();
}

void TstBidi::isolateValues()
{
    QFETCH(QString, text);
    QFETCH(bool, rtl);
    QFETCH(QString, expected);
    // The lambda takes the string by value, so replace changes a copy and the table's strings stay
    // untouched.
    const auto marked = [](QString s) {
        return s.replace(u'<', QChar(text::kLeftToRightIsolate)).replace(u'>', QChar(text::kPopDirectionalIsolate));
    };
    const QString drawn = text::isolateValues(marked(text), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(drawn, marked(expected));
    // A second pass over its own output must change nothing.
    QCOMPARE(text::isolateValues(drawn, rtl ? Qt::RightToLeft : Qt::LeftToRight), drawn);
    // Both sides are stripped because the input may already hold isolates, as in the "already
    // isolated" row.
    QCOMPARE(text::withoutIsolates(drawn), text::withoutIsolates(marked(text)));
}

int runBidiTests(int argc, char** argv)
{
    TstBidi t;
    // Returns QTest::qExec's result: zero only when every test passed.
    return QTest::qExec(&t, argc, argv);
}

#include "TstBidi.moc"
