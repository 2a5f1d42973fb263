// The employee file's plain rules: the category of a job title and the allowance to store.
#include "payroll/EmployeeFile.h"
#include "payroll/JobCategories.h"

#include "platform/text/Error.h"

#include <QFile>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Checks the employee file's rules as plain functions, with no window or database.
class TstEmployeeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categoryOfTitle_data();
    void categoryOfTitle();
    void everyShippedTitleHasACategory();
    void allowanceToStore_data();
    void allowanceToStore();
};

// Titles match only exactly, blanks included, and the category is text, so a leading zero such as
// "09" survives.
void TstEmployeeRules::categoryOfTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("category"); // empty: no match
    QTest::newRow("bursar") << u"مقتصد"_s << u"13"_s;
    QTest::newRow("leading zero kept") << u"ملحق إدارة"_s << u"09"_s;
    QTest::newRow("first row") << u"معلم مدرسة إبتداية"_s << u"10"_s;
    QTest::newRow("last row") << u"عون أمن ووقاية المستوى الثاني"_s << u"07"_s;
    QTest::newRow("double blank as stored") << u"مستشار التربية  (سلك الإدارة)"_s << u"13"_s;
    QTest::newRow("single blank does not match") << u"مستشار التربية (سلك الإدارة)"_s << QString();
    QTest::newRow("trailing blank does not match") << u"مقتصد "_s << QString();
    QTest::newRow("unknown") << u"مدير عام"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TstEmployeeRules::categoryOfTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, category);
    // value_or turns "no match" into an empty string, which is the expected value for the
    // unmatched rows.
    QCOMPARE(payroll::categoryOfTitle(title).value_or(QString()), category);
}

// The shipped Fonction table and the program's list must name the same titles, or a shipped
// title would never set its category.
void TstEmployeeRules::everyShippedTitleHasACategory()
{
    // The shipped table is read from the source tree named by QASREL_SOURCE_DIR.
    QFile csv(qEnvironmentVariable("QASREL_SOURCE_DIR") + u"/data/tables/Fonction.csv"_s);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    csv.readLine(); // header
    QStringList missing;
    int titles = 0;
    while (!csv.atEnd()) {
        // Blank lines are skipped and not counted as titles.
        const QString line = QString::fromUtf8(csv.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        ++titles;
        // The title is the first comma-separated field of the line.
        const QString title = line.section(u',', 0, 0);
        if (!payroll::categoryOfTitle(title))
            missing << title;
    }
    QCOMPARE(missing, QStringList());
    // Every shipped title has a match, and the counts are equal. Together these mean the program's
    // list holds nothing beyond the shipped titles, provided the file repeats no title.
    QCOMPARE(titles, payroll::categoryTitleCount());
}

// A stored result means the typed amount is kept. No value means the stored allowance stays, as
// for a negative amount. Text that is not a number, empty text included, throws.
void TstEmployeeRules::allowanceToStore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("refused");
    QTest::newRow("proposed value") << u"0.00"_s << true << 0.0 << false;
    QTest::newRow("worker's answer") << u"1500"_s << true << 1500.0 << false;
    QTest::newRow("decimals") << u"1234.5"_s << true << 1234.5 << false;
    QTest::newRow("negative keeps the stored one") << u"-100"_s << false << 0.0 << false;
    QTest::newRow("not a number") << u"ألف"_s << false << 0.0 << true;
    QTest::newRow("empty") << QString() << false << 0.0 << true;
}

void TstEmployeeRules::allowanceToStore()
{
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QFETCH(double, amount);
    QFETCH(bool, refused);
    if (refused) {
        // A refused text must throw text::ConversionError rather than return an empty result.
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, payroll::allowanceToStore(text));
        return;
    }
    const std::optional<double> result = payroll::allowanceToStore(text);
    QCOMPARE(result.has_value(), stored);
    if (stored)
        QCOMPARE(*result, amount);
}

// The factory main.cpp passes to the test runner.
std::unique_ptr<QObject> makeTstEmployeeRules()
{
    return std::make_unique<TstEmployeeRules>();
}

#include "tst_employee_rules.moc"
