// The evaluation sheet's arithmetic over both layouts and the group and cycle search, called
// directly.
#include "TstMarks.h"

#include "payroll/PerformanceMarks.h"
#include "payroll/StaffLists.h"

#include "platform/text/Error.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace marks = payroll::marks;
namespace staff = payroll::staff;

namespace {

// "Edit7=8" -> ("Edit7", "8")
std::pair<QString, QString> assignment(const QString& s)
{
    // Text before the first '=' is the cell name and the rest its value, so "Edit7=" gives an
    // empty value; with no '=' at all, left(-1) and mid(0) both return the whole text.
    const qsizetype eq = s.indexOf(u'=');
    return {s.left(eq), s.mid(eq + 1)};
}

} // namespace

void TstMarkRules::evaluationSheet_data()
{
    QTest::addColumn<bool>("five");            // the five-criteria layout, else the four
    QTest::addColumn<QStringList>("preset");   // cells holding a text before anything is typed
    QTest::addColumn<QStringList>("typed");    // month cells typed in turn
    QTest::addColumn<QStringList>("expected"); // cells afterwards
    QTest::addColumn<bool>("unreadable");      // the last change meets a cell that is not a number

    // 8, 6 and 7 in the first criterion give its mean Edit10 = 21/3 = 7.00 and month totals 8, 6
    // and 7, whose mean Edit29 is also 7.00; criteria left untouched keep "0".
    const QStringList partsCase{u"Edit7=8"_s, u"Edit8=6"_s, u"Edit9=7"_s};
    const QStringList partsResult{u"Edit10=7.00"_s, u"Edit26=8.00"_s, u"Edit27=6.00"_s, u"Edit28=7.00"_s,
                                  u"Edit29=7.00"_s, u"Edit13=0"_s, u"Edit25=0"_s};
    QTest::newRow("first criterion 8, 6, 7, five criteria")
        << true << QStringList() << partsCase << partsResult + QStringList{u"Edit18=0"_s} << false;
    QTest::newRow("first criterion 8, 6, 7, four criteria")
        << false << QStringList() << partsCase << partsResult << false;
    // 10 + 10 + 11 = 31, and 31/3 = 10.333... is written as 10.33 in both the criterion and the
    // sheet mark.
    QTest::newRow("a mark with thirds")
        << true << QStringList() << QStringList{u"Edit7=10"_s, u"Edit8=10"_s, u"Edit9=11"_s}
        << QStringList{u"Edit10=10.33"_s, u"Edit26=10.00"_s, u"Edit27=10.00"_s, u"Edit28=11.00"_s,
                       u"Edit29=10.33"_s}
        << false;
    // The totals are written 0.01, 0.01 and 0.00, and their mean 0.02/3 rounds to 0.01; the raw
    // total 0.014/3 = 0.0047 would give 0.00, as Edit10 shows.
    QTest::newRow("the mark is the mean of the totals as written")
        << false << QStringList() << QStringList{u"Edit7=0.006"_s, u"Edit8=0.006"_s, u"Edit9=0.002"_s}
        << QStringList{u"Edit10=0.00"_s, u"Edit26=0.01"_s, u"Edit27=0.01"_s, u"Edit28=0.00"_s,
                       u"Edit29=0.01"_s}
        << false;
    // Clearing Edit7 after 8 writes "0" back into it, leaving 6/3 = 2.00.
    QTest::newRow("a cleared cell goes back to 0")
        << true << QStringList() << QStringList{u"Edit7=8"_s, u"Edit8=6"_s, u"Edit7="_s}
        << QStringList{u"Edit7=0"_s,     u"Edit8=6"_s,     u"Edit10=2.00"_s,
                       u"Edit26=0.00"_s, u"Edit27=6.00"_s, u"Edit29=2.00"_s}
        << false;
    // Edit9's preset 4 is counted in month 3 though only Edit6 was typed: Edit29 = (3 + 0 + 4)/3 =
    // 2.33.
    QTest::newRow("an empty neighbour becomes 0 and counts in its own month")
        << false << QStringList{u"Edit12="_s, u"Edit9=4"_s} << QStringList{u"Edit6=3"_s}
        << QStringList{u"Edit12=0"_s, u"Edit13=1.00"_s, u"Edit26=3.00"_s, u"Edit28=4.00"_s, u"Edit29=2.33"_s}
        << false;
    // 9 is above the first criterion's maximum of 8 yet enters the totals as 9; the sheet's
    // arithmetic does not check ranges.
    QTest::newRow("a value above its range is counted")
        << true << QStringList() << QStringList{u"Edit7=9"_s}
        << QStringList{u"Edit10=3.00"_s, u"Edit26=9.00"_s, u"Edit29=3.00"_s} << false;
    // Maxima of 8, 8, 6, 6 and 12 add up to 40 in month 1, so Edit29 = 40/3 = 13.33, with 6/3 =
    // 2.00 and 12/3 = 4.00 as two criterion means.
    QTest::newRow("every criterion at its maximum in month 1, five criteria")
        << true << QStringList()
        << QStringList{u"Edit7=8"_s, u"Edit6=8"_s, u"Edit14=6"_s, u"Edit21=6"_s, u"Edit22=12"_s}
        << QStringList{u"Edit18=2.00"_s, u"Edit25=4.00"_s, u"Edit26=40.00"_s, u"Edit29=13.33"_s} << false;
    // 10 + 8 + 6 + 6.5 = 30.5, so Edit29 = 30.5/3 = 10.17 and the 6.5 criterion's mean is 2.17.
    QTest::newRow("every criterion at its maximum in month 2, four criteria")
        << false << QStringList() << QStringList{u"Edit8=10"_s, u"Edit11=8"_s, u"Edit15=6"_s, u"Edit23=6.5"_s}
        << QStringList{u"Edit25=2.17"_s, u"Edit27=30.50"_s, u"Edit29=10.17"_s} << false;
    // The four-criteria form has no training row: cells of that name are not its cells.
    QTest::newRow("the training cells count in the five-criteria sheet")
        << true << QStringList{u"Edit21=5"_s, u"Edit20=5"_s} << QStringList{u"Edit7=8"_s}
        << QStringList{u"Edit26=13.00"_s} << false;
    // The presets are ignored here: 8 and 1 give totals 8.00 and 1.00 and Edit29 = 9/3 = 3.00.
    QTest::newRow("the four-criteria sheet has no training cells")
        << false << QStringList{u"Edit21=5"_s, u"Edit20=5"_s} << QStringList{u"Edit7=8"_s, u"Edit8=1"_s}
        << QStringList{u"Edit26=8.00"_s, u"Edit27=1.00"_s, u"Edit29=3.00"_s} << false;
    // The change throws and writes nothing, so the cells the change computes keep the empty
    // sheet's "0".
    QTest::newRow("a neighbour that is not a number stops the change")
        << true << QStringList{u"Edit8=x"_s} << QStringList{u"Edit7=8"_s}
        << QStringList{u"Edit7=8"_s, u"Edit10=0"_s, u"Edit26=0"_s, u"Edit29=0"_s} << true;
    // A mark is read as every mark is: an exponent is no mark (1e1 is not 10, 0.5e1 not 5).
    QTest::newRow("an exponent is no mark")
        << true << QStringList() << QStringList{u"Edit7=1e1"_s}
        << QStringList{u"Edit10=0"_s, u"Edit26=0"_s, u"Edit29=0"_s} << true;
    // Same as the plain exponent: the change throws and the totals stay "0".
    QTest::newRow("an exponent after a point is no mark")
        << false << QStringList() << QStringList{u"Edit22=0.5e1"_s}
        << QStringList{u"Edit25=0"_s, u"Edit26=0"_s, u"Edit29=0"_s} << true;
}

// Presets are placed without running a change, so only typed cells trigger monthCellChanged, each
// in turn; only the last one may be required to throw.
void TstMarkRules::evaluationSheet()
{
    QFETCH(bool, five);
    QFETCH(QStringList, preset);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    QFETCH(bool, unreadable);
    const marks::SheetLayout& layout = five ? marks::fiveCriteria() : marks::fourCriteria();
    marks::SheetCells cells = marks::emptySheet(layout);
    for (const QString& p : preset) {
        const auto [name, value] = assignment(p);
        cells[name] = value;
    }
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const auto [name, value] = assignment(typed[i]);
        cells[name] = value;
        const bool last = i == typed.size() - 1;
        if (last && unreadable)
            QVERIFY_THROWS_EXCEPTION(text::ConversionError, marks::monthCellChanged(layout, cells, name));
        else
            marks::monthCellChanged(layout, cells, name);
    }
    for (const QString& e : expected) {
        const auto [name, value] = assignment(e);
        QCOMPARE(cells.value(name), value);
    }
}

// Both lists on "all" give an empty filter whichever list was used; one chosen value gives a
// single clause; two give both clauses with the list chosen from first; a quote in a value is
// doubled.
void TstMarkRules::groupCycleSearch_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<bool>("fromCycleList");
    QTest::addColumn<QString>("filter");
    // The "all" entries of the two lists, taken from the staff lists themselves.
    const QString all = staff::allGroups(), every = staff::allCycles();
    QTest::newRow("both on all") << all << every << false << QString();
    QTest::newRow("both on all, from the cycle list") << all << every << true << QString();
    QTest::newRow("a group") << u"أساتذة"_s << every << true << u"[Group] = 'أساتذة'"_s;
    QTest::newRow("a cycle") << all << u"متوسط"_s << false << u"[Cycle] = 'متوسط'"_s;
    QTest::newRow("both, from the group list")
        << u"عمال"_s << u"ثانوي"_s << false << u"[Group] = 'عمال' and [Cycle] = 'ثانوي'"_s;
    QTest::newRow("both, from the cycle list")
        << u"عمال"_s << u"ثانوي"_s << true << u"[Cycle] = 'ثانوي' and [Group] = 'عمال'"_s;
    QTest::newRow("a quote stays inside the value")
        << u"O'Neil"_s << every << false << u"[Group] = 'O''Neil'"_s;
}

void TstMarkRules::groupCycleSearch()
{
    QFETCH(QString, group);
    QFETCH(QString, cycle);
    QFETCH(bool, fromCycleList);
    QFETCH(QString, filter);
    // The ChosenFrom value sets which clause leads when both a group and a cycle are given.
    QCOMPARE(marks::groupCycleSearch(
                 group, cycle, fromCycleList ? staff::ChosenFrom::CycleList : staff::ChosenFrom::GroupList),
             filter);
}
