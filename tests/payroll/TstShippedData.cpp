// The reference tables shipped in data/tables: job titles with their codes, the pay elements
// of each code, the grids and the income-tax scale.
#include "PayrollFixture.h"
#include "ReferenceCsv.h"
#include "TstPayroll.h"

#include <QSet>
#include <cmath>

using namespace payroll;
using namespace payroll::testing;

namespace {

// These are the three group names of the job-title table; jobTitles requires every row to carry
// one of them.
const QString kTeachers = QStringLiteral("أساتذة");
const QString kAdministration = QStringLiteral("إدارة");
const QString kWorkers = QStringLiteral("عمال");

// Every element name the engine computes. payElementsOfEachCode fails on any element of the
// shipped file whose name is not in this set.
QSet<QString> knownElements()
{
    return {names::baseSalary(),
            names::experience(),
            names::pedagogical(),
            names::materialManagement(),
            names::documentation(),
            names::qualification(),
            names::schoolSupport(),
            names::cycleManagement(),
            names::technicalService(),
            names::administrativeService(),
            names::nuisance(),
            names::riskAndConstraint(),
            names::adminSupport(),
            names::incomeDifference(),
            names::indexPoint(),
            names::flatRate(),
            names::housing(),
            names::south(),
            names::zone(),
            names::performance()};
}

} // namespace

// The table must hold exactly 76 rows and 76 distinct titles, so a duplicated title fails the
// second count. Each code must lie in 1..10, codes above 8 must belong to workers and to no other
// group, and Salaire1989 must be 0 in every row.
void TstShippedData::jobTitles()
{
    const ReferenceTables t = loadReferenceCsv(tablesFolder());
    QCOMPARE(int(t.jobTitles.size()), 76);
    QSet<QString> titles;
    for (const JobTitle& j : t.jobTitles) {
        titles.insert(j.fonction);
        QVERIFY2(j.group == kTeachers || j.group == kAdministration || j.group == kWorkers,
                 qPrintable(j.fonction));
        QVERIFY2(j.code >= 1 && j.code <= 10, qPrintable(j.fonction));
        // Workers alone have codes above 8 (contract experience and indexed-point rules).
        QCOMPARE(j.code > 8, j.group == kWorkers);
        QCOMPARE(j.salaire1989, 0);
    }
    QCOMPARE(titles.size(), 76);
    // These titles contain a doubled blank. The checks pin that spelling, with the single-blank
    // form absent, because jobTitle lookups compare the text exactly.
    QVERIFY(titles.contains(QStringLiteral("مستشار التربية  (سلك الإدارة)")));
    QVERIFY(titles.contains(QStringLiteral("ملحق  رئيسي للإدارة")));
    QVERIFY(!titles.contains(QStringLiteral("مستشار التربية (سلك الإدارة)")));
    QVERIFY(titles.contains(names::workerClass1()));
}

// Element names are grouped by code in file order. Every code used by a job title must have at
// least one element. Each code's list must start with the base salary, then experience, end with
// performance, and hold no name twice.
void TstShippedData::payElementsOfEachCode()
{
    const ReferenceTables t = loadReferenceCsv(tablesFolder());
    const std::vector<PayElement> elements = loadElementsCsv(tablesFolder());
    const QSet<QString> known = knownElements();
    QMap<int, QStringList> byCode;
    for (const PayElement& p : elements) {
        QVERIFY2(known.contains(p.name), qPrintable(p.name));
        byCode[p.code] << p.name;
    }
    for (const JobTitle& j : t.jobTitles)
        QVERIFY2(byCode.contains(j.code), qPrintable(j.fonction));
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        const QStringList& list = it.value();
        QCOMPARE(list.first(), names::baseSalary());
        QCOMPARE(list.at(1), names::experience());
        QCOMPARE(list.last(), names::performance());
        QCOMPARE(list.count(names::baseSalary()), 1);
        QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), list.size());
    }
    // Workers (and only they) are asked for the income difference; their codes carry it.
    QVERIFY(byCode[9].contains(names::incomeDifference()) && byCode[9].contains(names::indexPoint()));
    QVERIFY(!byCode[1].contains(names::incomeDifference()));
}

// Each case builds a step-1 employee with the title's category and code, computes slips on 1 March
// 2025 and 1 March 2024, and compares the rate text of the named elements. An empty expected rate
// means the code has no such element or shows no rate.
void TstShippedData::codesGiveTheRulesTheirResults()
{
    // For each title, a tenured employee of its category and code at step 1: the rate of
    // school support after 2024, the hazard rate in 2024, the top automatic mark (code > 7: 30).
    const ReferenceTables t = loadReferenceCsv(tablesFolder());
    const std::vector<PayElement> all = loadElementsCsv(tablesFolder());
    struct Case
    {
        QString title;
        int categ;
        QString support2025;
        QString hazard2024;
        int mark;
    };
    const std::vector<Case> cases{
        {QStringLiteral("أستاذ التعليم الإبتدائي"), 12, QStringLiteral("%45"), QString(), 40},
        {QStringLiteral("أستاذ مميز في التعليم الثانوي"), 17, QStringLiteral("%45"), QString(), 40},
        {QStringLiteral("مدير متوسطة"), 16, QStringLiteral("%45"), QString(), 40},
        {names::supervisorPrimaryTeaching(), 14, QStringLiteral("%45"), QString(), 40},
        {names::educationCounsellorTeaching(), 13, QStringLiteral("%45"), QString(), 40},
        {QStringLiteral("ناضر في التعليم الثانوي (سلك الإدارة)"), 16, QStringLiteral("%30"), QString(), 40},
        {QStringLiteral("مستشار التربية  (سلك الإدارة)"), 13, QStringLiteral("%30"), QString(), 40},
        {QStringLiteral("مشرف التربية"), 10, QStringLiteral("%30"), QString(), 40},
        {QStringLiteral("مقتصد"), 13, QStringLiteral("%15"), QString(), 40},
        {QStringLiteral("مستشار التوجيه و الإرشاد المدرسي والمهني"), 12, QStringLiteral("%45"), QString(),
         40},
        {QStringLiteral("ملحق بالمخابر"), 8, QStringLiteral("%15"), QStringLiteral("%10"), 40},
        {QStringLiteral("ملحق إدارة"), 9, QString(), QString(), 30},
        {QStringLiteral("عامل مهني المستوى الأول"), 1, QString(), QStringLiteral("%25"), 30},
        {QStringLiteral("عون أمن ووقاية المستوى الثاني"), 7, QString(), QStringLiteral("%25"), 30},
    };
    const PayrollEngine engine(t);
    for (const Case& c : cases) {
        const JobTitle* job = t.jobTitle(c.title);
        QVERIFY2(job, qPrintable(c.title));
        Employee e = tenuredEmployee(c.categ, 1);
        e.fonction = c.title;
        e.code = job->code;
        std::vector<PayElement> elements;
        for (const PayElement& p : all)
            if (p.code == job->code)
                elements.push_back(p);
        // The index i walks the input elements and reads r.elements at the same index, so this
        // relies on compute returning one result per element in input order. Only the first
        // matching element is read; if none matches, the result is an empty string.
        auto rateOf = [&](const QDate& d, const QStringList& which) {
            const PayResult r = engine.compute(e, elements, slipContext(d));
            for (size_t i = 0; i < elements.size(); ++i)
                if (which.contains(elements[i].name))
                    return r.elements[i].rateText;
            return QString();
        };
        QCOMPARE(rateOf(QDate(2025, 3, 1), {names::schoolSupport()}), c.support2025);
        QCOMPARE(rateOf(QDate(2024, 3, 1), {names::nuisance(), names::riskAndConstraint()}), c.hazard2024);
        // This compares the case table against the code rule and does not call the engine: for
        // example, "ملحق إدارة" has code 8, which is above 7, so its mark is 30.
        QCOMPARE(job->code > 7 ? 30 : 40, c.mark);
    }
}

// Four grids are checked, each with 17 categories × 13 steps (0..12) = 221 rows. Step 0 is always
// 0, and every other step is the rounded value of minimal × 0.05 × step. For example, a minimal
// index of 219 gives 109.5 → 110 at step 10 and 131.4 → 131 at step 12. The 1e-9 keeps a half such
// as 109.5, held slightly low as a double, rounding up.
void TstShippedData::grids()
{
    const ReferenceTables t = loadReferenceCsv(tablesFolder());
    // Minimal indices read from the decrees (category 1 in each period, category 11 in 2023/2024).
    QCOMPARE(t.bareme3.categoryIndex(1), std::optional<int>(200));
    QCOMPARE(t.bareme.categoryIndex(1), std::optional<int>(250));
    QCOMPARE(t.bareme2.categoryIndex(11), std::optional<int>(623));
    QCOMPARE(t.bareme4.categoryIndex(11), std::optional<int>(698));
    // Step indices read in the 2007 journal.
    QCOMPARE(t.bareme3.stepIndex(2, 10), std::optional<int>(110));
    QCOMPARE(t.bareme3.stepIndex(2, 12), std::optional<int>(131));
    QCOMPARE(t.bareme3.stepIndex(3, 10), std::optional<int>(120));
    for (const SalaryGrid* grid : {&t.bareme3, &t.bareme, &t.bareme2, &t.bareme4}) {
        QCOMPARE(int(grid->rows().size()), 17 * 13);
        for (int c = 1; c <= 17; ++c) {
            const int minimal = grid->categoryIndex(c).value_or(-1);
            QVERIFY(minimal > 0);
            QCOMPARE(grid->stepIndex(c, 0), std::optional<int>(0));
            // Every other step: minimal index × 5 % × step, rounded half up.
            for (int s = 1; s <= 12; ++s)
                QCOMPARE(grid->stepIndex(c, s),
                         std::optional<int>(int(std::floor(minimal * 0.05 * s + 0.5 + 1e-9))));
        }
        // Minimal indices must rise strictly with the category. Both optionals are already known
        // to be engaged, so the > compares their values.
        for (int c = 2; c <= 17; ++c)
            QVERIFY(grid->categoryIndex(c) > grid->categoryIndex(c - 1));
    }
}

// Each row gives a taxable amount and the tax the shipped IRG scale must return. 40,009.99 gives
// the same 3,100 as 40,000, because the lookup takes the 10-DA bracket at or below the amount.
void TstShippedData::incomeTaxScale_data()
{
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("tax");
    QTest::newRow("exempt up to 30,000") << 30000.0 << 0.0;
    QTest::newRow("second abatement band") << 34000.0 << 1699.26;
    QTest::newRow("35,000") << 35000.0 << 2070.0;
    QTest::newRow("40,000") << 40000.0 << 3100.0;
    QTest::newRow("floored to the 10 DA below") << 40009.99 << 3100.0;
    QTest::newRow("50,000") << 50000.0 << 5800.0;
    QTest::newRow("60,000") << 60000.0 << 8500.0;
    QTest::newRow("100,000") << 100000.0 << 19900.0;
}

void TstShippedData::incomeTaxScale()
{
    QFETCH(double, taxable);
    QFETCH(double, tax);
    // The static loads the tables once and shares them across all eight rows.
    static const ReferenceTables t = loadReferenceCsv(tablesFolder());
    QCOMPARE(t.irg.taxFor(taxable), tax);
}
