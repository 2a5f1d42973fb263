// The invoice functions the stock documents share: totals, the texts written by code and the
// header block without a heading.
#include "StockFixture.h"
#include "TstStock.h"

#include "platform/text/AmountInArabicWords.h"
#include "stock/Invoice.h"

#include "platform/db/TableObject.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each row gives the lines' total as text, the TVA percentage, and the three totals as printed
// with two decimals and thousands separators.
void TstInvoice::totals_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<double>("tva");
    QTest::addColumn<QString>("withoutTax");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("withTax");
    QTest::newRow("no tax") << u"400"_s << 0.0 << u"400.00"_s << u"0.00"_s << u"400.00"_s;
    // 1000 × 19% = 190, so the total with tax is 1,190.00.
    QTest::newRow("19 percent") << u"1000"_s << 19.0 << u"1,000.00"_s << u"190.00"_s << u"1,190.00"_s;
    // 12.50 × 9% = 1.125, which is printed 1.13, and 12.50 + 1.13 = 13.63.
    QTest::newRow("tax to the half centime") << u"12.5"_s << 9.0 << u"12.50"_s << u"1.13"_s << u"13.63"_s;
    // 0.0049 of tax is printed 0.00: the total with tax does not gain a centime over its parts.
    QTest::newRow("tax below a half centime") << u"0.07"_s << 7.0 << u"0.07"_s << u"0.00"_s << u"0.07"_s;
}

void TstInvoice::totals()
{
    QFETCH(QString, lines);
    QFETCH(double, tva);
    QFETCH(QString, withoutTax);
    QFETCH(QString, tax);
    QFETCH(QString, withTax);
    // The lines' total is parsed by strToCurr before totals applies the rate to it.
    const stock::invoice::Totals t = stock::invoice::totals(text::strToCurr(lines), tva);
    const auto printed = [](text::Currency c) { return text::formatCurrency(u"#,##0.00"_s, c); };
    QCOMPARE(printed(t.withoutTax), withoutTax);
    QCOMPARE(printed(t.tax), tax);
    QCOMPARE(printed(t.withTax), withTax);
    // The total with tax is the sum of the two figures printed above it.
    QCOMPARE(t.withoutTax + t.tax, t.withTax);
    // The amount line ends with the total with tax written out in Arabic words.
    QCOMPARE(stock::invoice::amountLine(t.withTax),
             u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(t.withTax));
}

void TstInvoice::texts()
{
    using namespace stock::invoice;
    QCOMPARE(numberLine(numberDefault()), u"فاتـورة رقـم :  "_s);
    QCOMPARE(numberLine(u"12/2025"_s), u"فاتـورة رقـم : 12/2025"_s);
    QCOMPARE(numberCaption(), u"رقم الفاتورة"_s);
    QCOMPARE(numberPrompt(), u"أدخل رقم الفاتورة :"_s);
    // The date is printed day-month-year with dashes, after the place.
    QCOMPARE(placeAndDateLine(u"تلمسان"_s, QDate(2025, 10, 15)), u"بـ : تلمسان في : 15-10-2025"_s);

    // The lines' total is read without moving the current line.
    fx::Store& store = fx::Store::fresh();
    // Voucher 1 is left current, so the three lines below are linked to it.
    store.addEntryVoucher(1);
    store.addEntryLine(u"دفتر"_s, 3, 100);
    store.addEntryLine(u"قلم"_s, 2.5, 40);
    store.addEntryLine(u"ممحاة"_s, 0, 15);
    db::TableObject& lines = *store.dm().Bon_ligne;
    // The current line is moved to the first row and its key is kept, so the test can check that
    // linesTotal leaves it in place.
    lines.First();
    const qint64 current = lines.currentKey();
    // 3 × 100 + 2.5 × 40 + 0 × 15 = 300 + 100 + 0 = 400; a zero-quantity line adds nothing.
    QCOMPARE(linesTotal(lines), text::Currency::fromUnits(400));
    QCOMPARE(lines.currentKey(), current);
    // Each line counts as it is printed, brought to cents: 3 × 0.335 prints 1.01 (not 1.00 + 0.005).
    store.addEntryLine(u"مسطرة"_s, 3, 0.335);
    QCOMPARE(lineAmount(fx::qty(3), text::strToCurr(u"0.335"_s)), text::strToCurr(u"1.01"_s));
    // The earlier 400 plus the new line's 1.01 gives 401.01.
    QCOMPARE(linesTotal(lines), text::strToCurr(u"401.01"_s));
    // Another voucher's lines are not counted.
    store.addEntryVoucher(2);
    // Voucher 2 is now current and has no lines, so the total is an empty Currency.
    QCOMPARE(linesTotal(lines), text::Currency());
}

void TstInvoice::headerLayout()
{
    // The template puts the 50-high heading at the top of a 302-high band, with eight objects
    // below it from top 55 to top 270.
    const QByteArray xml = R"(<report version="1" name="Invoice">
  <page name="Page1" paper="A4" orientation="Portrait" margins="10">
    <band kind="ReportTitle" name="ReportTitle3" height="302">
      <text name="Heading" left="0" top="0" width="718" height="50"/>
      <text name="M1" left="0" top="55" width="300" height="20"/>
      <text name="M2" left="0" top="80" width="300" height="20"/>
      <text name="M3" left="0" top="105" width="300" height="20"/>
      <text name="M4" left="0" top="130" width="300" height="20"/>
      <text name="M5" left="0" top="155" width="300" height="20"/>
      <text name="M6" left="0" top="180" width="300" height="20"/>
      <text name="M7" left="0" top="210" width="300" height="30"/>
      <text name="M8" left="0" top="270" width="300" height="20"/>
    </band>
  </page>
</report>)";
    report::Report r(report::parseTemplate(xml, u"invoice"_s));
    const stock::invoice::HeaderLayout layout{
        u"ReportTitle3"_s,
        u"Heading"_s,
        {u"M1"_s, u"M2"_s, u"M3"_s, u"M4"_s, u"M5"_s, u"M6"_s, u"M7"_s, u"M8"_s}};
    // Reads the top of each layout object, in the order the layout lists them.
    const auto tops = [&] {
        QList<double> out;
        for (const QString& name : layout.objects)
            out << r.object(name).geom.top();
        return out;
    };
    // The band is looked up by its name in lower case.
    const auto bandHeight = [&] { return r.model().bands.value(u"reporttitle3"_s)->height; };

    // With the heading shown, every object keeps its template position and the band keeps its
    // height.
    stock::invoice::applyHeaderLayout(r, layout, true);
    QVERIFY(r.object(u"Heading"_s).visible);
    QCOMPARE(tops(), (QList<double>{55, 80, 105, 130, 155, 180, 210, 270}));
    QCOMPARE(bandHeight(), 302.0);

    stock::invoice::applyHeaderLayout(r, layout, false);
    QVERIFY(!r.object(u"Heading"_s).visible);
    // Without the heading, M1 to M6 move up 55 and M7 and M8 move up 50, while the band shrinks by
    // 52, from 302 to 250.
    QCOMPARE(tops(), (QList<double>{0, 25, 50, 75, 100, 125, 160, 220}));
    QCOMPARE(bandHeight(), 250.0);

    r.resetCodeFilled();
    // After resetCodeFilled, applying the layout with the heading gives back the template's top of
    // 55 and height of 302.
    stock::invoice::applyHeaderLayout(r, layout, true);
    QVERIFY(r.object(u"Heading"_s).visible);
    QCOMPARE(tops().front(), 55.0);
    QCOMPARE(bandHeight(), 302.0);

    // A layout that lists only M1 is rejected with text::Error.
    QVERIFY_THROWS_EXCEPTION(text::Error, stock::invoice::applyHeaderLayout(
                                              r, {u"ReportTitle3"_s, u"Heading"_s, {u"M1"_s}}, false));
}
