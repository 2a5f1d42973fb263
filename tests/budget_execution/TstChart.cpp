// The execution chart's drawing: every value mark readable (none covers another nor lies across
// another's arrow, all inside the chart, every amount with its centimes), and the legend in the
// colours the bars are drawn in, on the window and on paper.
#include "TstExecution.h"

#include "budget/ExecutionChart.h"

#include "platform/text/Numbers.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Twenty chapters of a school's year as the chart button gives them: the credit with the
// chapter's code, the expenditure with its text, neighbours of close amounts, three empty
// chapters side by side.
budget::ExecutionChart withYear(budget::ExecutionChart chart, bool pointColours)
{
    const double credits[20] = {353000,  329000,  1250000, 3923894.7, 48000,  0,       0,      0,      1e6,   220000,
                                2500000, 1800000, 95000,   410000,    5000,   760000,  310000, 330000, 12500, 3923894.7};
    for (int i = 0; i < 20; ++i) {
        const double spent = credits[i] * (i % 3 == 0 ? 0.93 : 0.61);
        chart.series[0].points.push_back({credits[i], u"ف1-ب"_s + QString::number(i + 1),
                                          pointColours ? budget::seriesPointColour(1) : QColor()});
        chart.series[1].points.push_back({spent, text::formatFloat(u"#,##0.00"_s, spent),
                                          pointColours ? budget::seriesPointColour(2) : QColor()});
    }
    return chart;
}

} // namespace

void TstChart::marksNeverOverlap_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QRectF>("area");
    QTest::newRow("window") << true << QRectF(0, 0, 1152, 521);
    QTest::newRow("document") << false << QRectF(0, 0, 1047, 680);
}

void TstChart::marksNeverOverlap()
{
    QFETCH(bool, window);
    QFETCH(QRectF, area);
    const budget::ExecutionChart chart =
        withYear(window ? budget::ExecutionChart::windowLook() : budget::ExecutionChart::documentLook(), window);
    std::vector<budget::ExecutionChart::Shape> marks;
    QStringList texts;
    QRectF legend;
    QList<QLineF> arrows;
    QList<QRectF> creditBars;
    double million = -1;
    for (const auto& s : chart.shapes(area)) {
        if (s.role == u"mark1"_s || s.role == u"mark2"_s) {
            marks.push_back(s);
            texts << s.text;
        }
        if (s.role == u"legendFrame"_s)
            legend = s.rect;
        if (s.role.endsWith(u"arrow"_s))
            arrows << s.line;
        if (s.kind == budget::ExecutionChart::Shape::Rect && s.role == u"bar1"_s)
            creditBars << s.rect;
        if (s.role == u"tick"_s && s.text == u"1,000,000"_s)
            million = s.rect.center().y();
    }
    QCOMPARE(int(marks.size()), 40);
    // QASREL_WINDOW_SHOTS=<folder> keeps a picture of the chart there, to look at.
    if (const QString shots = qEnvironmentVariable("QASREL_WINDOW_SHOTS"); !shots.isEmpty()) {
        QImage picture(area.size().toSize(), QImage::Format_ARGB32);
        QPainter painter(&picture);
        chart.paint(painter, area);
        picture.save(shots + u"/chart-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s);
    }
    // The scale is the bars': the credit of 1,000,000 reaches the tick that reads it.
    QCOMPARE(creditBars.size(), 20);
    QVERIFY2(std::abs(creditBars[8].top() - million) < 0.5,
             qPrintable(QString::number(creditBars[8].top()) + u" / "_s + QString::number(million)));
    // Every amount with its centimes, whole amounts too.
    QVERIFY(texts.contains(u"353,000.00"_s));
    QVERIFY(texts.contains(u"3,923,894.70"_s));
    QVERIFY(texts.contains(u"3,649,222.07"_s));
    QCOMPARE(texts.count(u"0.00"_s), 6);
    for (const QString& t : texts)
        QVERIFY2(QRegularExpression(u"^[\\d,]+\\.\\d\\d$"_s).match(t).hasMatch(), qPrintable(t));
    for (size_t i = 0; i < marks.size(); ++i) {
        QVERIFY2(area.contains(marks[i].rect), qPrintable(marks[i].text));
        QVERIFY2(!marks[i].rect.intersects(legend), qPrintable(marks[i].text));
        for (size_t j = i + 1; j < marks.size(); ++j)
            QVERIFY2(!marks[i].rect.intersects(marks[j].rect), qPrintable(marks[i].text + u" / "_s + marks[j].text));
        // No arrow runs through another mark: each ends on the bottom of its own.
        for (const QLineF& arrow : arrows) {
            const QRectF inside = marks[i].rect.adjusted(0.5, 0.5, -0.5, -0.5);
            const bool crosses = arrow.x1() > inside.left() && arrow.x1() < inside.right() &&
                                 std::min(arrow.y1(), arrow.y2()) < inside.bottom() &&
                                 std::max(arrow.y1(), arrow.y2()) > inside.top();
            QVERIFY2(!crosses, qPrintable(marks[i].text));
        }
    }
}

void TstChart::legendInTheBarsColours()
{
    for (const bool window : {true, false}) {
        const budget::ExecutionChart chart =
            withYear(window ? budget::ExecutionChart::windowLook() : budget::ExecutionChart::documentLook(), window);
        const auto shapes = chart.shapes(QRectF(0, 0, 1152, 521));
        QList<QColor> legend;
        QColor bars[2];
        for (const auto& s : shapes) {
            if (s.role == u"legendBox"_s)
                legend << s.fill;
            if (s.kind == budget::ExecutionChart::Shape::Rect && s.role.startsWith(u"bar"_s))
                bars[s.role == u"bar1"_s ? 0 : 1] = s.fill;
        }
        QCOMPARE(legend.size(), 2);
        QCOMPARE(legend[0], bars[0]);
        QCOMPARE(legend[1], bars[1]);
    }
    // On the window the spent bars are yellow-green, the colour their points are given.
    QCOMPARE(withYear(budget::ExecutionChart::windowLook(), true).series[1].legendColour(), QColor(205, 235, 0));
}
