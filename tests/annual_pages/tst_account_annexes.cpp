// The year-end accounts' closing pages, previewed from the annual accounts window: the list of
// annexes, the remaining to collect (annex 01), the remarks of the supervisory authority, and the
// order of every page of both documents.
#include "Documents.h"

#include "annual/Unit12.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace accounts;

namespace {

// Every printed item of that object name, in order of printing, with its sheet's design.
struct Printed
{
    QString design;
    // Points into the captured document's sheets and stays valid only as long as that document
    // does.
    const report::Item* item;
};

// Only text items count, so lines and frames of the same name are skipped; order is sheet by
// sheet, then item by item within a sheet.
QList<Printed> printed(const report::CapturedDocument& doc, const QString& name)
{
    QList<Printed> out;
    for (const report::Sheet& s : doc.document.sheets)
        for (const report::Item& it : s.items)
            if (it.kind == report::Item::Text && it.name == name)
                out.append({s.design, &it});
    return out;
}

// Gathers the texts of every sheet of that design, so a design running over two sheets gives both
// sheets' texts in one list.
QStringList textsOnSheets(const report::CapturedDocument& doc, const QString& design)
{
    QStringList out;
    for (const report::Sheet& s : doc.document.sheets)
        if (s.design == design)
            for (const report::Item& it : s.items)
                if (it.kind == report::Item::Text)
                    out << it.text;
    return out;
}

int sheetsOf(const report::CapturedDocument& doc, const QString& design)
{
    return int(std::count_if(doc.document.sheets.begin(), doc.document.sheets.end(),
                             [&](const report::Sheet& s) { return s.design == design; }));
}

// Annex 01 is design Page15 in the management document and Page14 in the administrative one,
// matching the page lists in `pagesInOrder`.
QString annexDesign(bool management) { return management ? u"Page15"_s : u"Page14"_s; }

// Texts meant to be invisible are checked by this exact colour, not by absence.
const QColor kWhite(0xff, 0xff, 0xff);

} // namespace

// Each slot runs in a fresh office through the inherited `init`/`cleanup`; the `_data` slots only
// declare rows and never touch `o`.
class TstAccountAnnexes : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    void remainingToCollect_data() { bothAccounts(); }
    void remainingToCollect();
    void remainingToCollectOverTwoSheets_data();
    void remainingToCollectOverTwoSheets();
    void remainingToCollectOfAnEmptyYear_data();
    void remainingToCollectOfAnEmptyYear();
    void listOfAnnexes_data();
    void listOfAnnexes();
    void remarksPage_data();
    void remarksPage();
    void pagesInOrder_data();
    void pagesInOrder();
};

// Annex 01: the rows of earlier years, then those of the fiscal year (2024), each group with its
// total, and the general total of both; typed texts print as stored, an empty text and a zero
// amount print in white, the cancellations not at all.
void TstAccountAnnexes::remainingToCollect()
{
    QFETCH(bool, management);
    o->remaining(2024, 300);
    // The third argument is a cancellation. The 37 put here must not appear anywhere on the annex,
    // as the last loop of this test checks.
    o->remaining(2023, 700, 37, u"شركة [Page] للنقل"_s);
    o->remaining(2024, 0, 0, u""_s);
    // A 2021 row and a 2025 row both go to the earlier group, as the expected lines below show.
    // Earlier total 700 + 1,250.50 + 45 = 1,995.50; fiscal year 300 + 0 = 300; general 2,295.50.
    o->remaining(2021, 1250.5, 0, u"[YearOf(Date)] مؤسسة البناء والأشغال العمومية للغرب الجزائري ذات المسؤولية المحدودة"_s);
    o->remaining(2025, 45);
    // An empty steps text for 2021, so its Procedure cell must print in white.
    o->books.exec(u"UPDATE \"Rest_recouv\" SET \"Procedure\"='' WHERE \"Annee\"=2021"_s);
    // A long steps text, so `noClippedText` checks that the cell wraps instead of cutting it.
    o->books.exec(u"UPDATE \"Rest_recouv\" SET \"Procedure\"=? WHERE \"Annee\"=2023"_s,
                  {u"إعذار ثم تبليغ عن طريق المحضر القضائي وإحالة الملف على المصالح المختصة للتحصيل الجبري"_s});
    o->books.reopen();
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    const QString annex = annexDesign(management);
    // Five lines fit on one annex sheet in both accounts.
    QCOMPARE(sheetsOf(doc, annex), 1);

    // Each group's lines in table order: year, chapter / article, debtor, amount, steps taken.
    const auto lines = [&](const QString& band) {
        QStringList out;
        // Years come from `printed` to know each line's sheet design; the other columns come from
        // `doc.texts` and are matched by index, `value(i)` giving an empty text when a column has
        // fewer entries.
        const QList<Printed> years = printed(doc, band + u"Year"_s);
        const QStringList chapArt = doc.texts(band + u"ChapArt"_s), debtors = doc.texts(band + u"Debtor"_s),
                          amounts = doc.texts(band + u"Amount"_s), steps = doc.texts(band + u"Procedure"_s);
        for (int i = 0; i < years.size(); ++i) {
            if (years[i].design != annex)
                return QStringList{u"line printed on "_s + years[i].design};
            out << QStringList{years[i].item->text, chapArt.value(i), debtors.value(i), amounts.value(i), steps.value(i)}.join(u'|');
        }
        return out;
    };
    // The lines keep table (insertion) order — 2023, 2021, 2025 — and are not sorted by year. Rows
    // without a debtor or steps print the defaults seen in the 2025 line.
    QCOMPARE(lines(u"RemainingEarlier"_s),
             (QStringList{u"2023|01 / 02|شركة [Page] للنقل|700.00|إعذار ثم تبليغ عن طريق المحضر القضائي وإحالة الملف على المصالح المختصة للتحصيل الجبري"_s,
                          u"2021|01 / 02|[YearOf(Date)] مؤسسة البناء والأشغال العمومية للغرب الجزائري ذات المسؤولية المحدودة|1,250.50|"_s,
                          u"2025|01 / 02|مدين|45.00|إعذار"_s}));
    QCOMPARE(lines(u"RemainingCurrent"_s),
             (QStringList{u"2024|01 / 02|مدين|300.00|إعذار"_s, u"2024|01 / 02||0.00|إعذار"_s}));
    expectTexts(doc, {{u"RemainingEarlierTotal"_s, u"1,995.50"_s},
                      {u"RemainingCurrentTotal"_s, u"300.00"_s},
                      {u"RemainingGeneralTotal"_s, u"2,295.50"_s},
                      {u"RemainingEarlierTotalLabel"_s, u"مجمـــــــــــــوع السنوات السابقــة "_s},
                      {u"RemainingCurrentTotalLabel"_s, u"مجمـــــــــــــوع السنوات الحاليــة "_s},
                      {u"RemainingGeneralTotalLabel"_s, u"المجمـــــــــــــــــوع العــــــام "_s},
                      {u"RemainingLabel"_s, u"الملحق رقم 01"_s},
                      {u"RemainingTitle"_s, u"وضعية الباقي للتحصيل الى غاية : 31-12-2024"_s},
                      {u"RemainingPlace"_s, u"في تلمسان بـتاريخ : 31-12-2024"_s},
                      {u"RemainingSignature"_s, u"توقيع العون المحاسب"_s},
                      {u"RemainingSignatureName"_s, u"بلقاسم يوسف"_s}});
    // One sheet, hence exactly one fiscal-year total in either account.
    QCOMPARE(doc.texts(u"RemainingCurrentTotal"_s).size(), 1);
    // The administrative account prints the fiscal year's total at the foot of the column, after
    // everything else on the sheet; the management account directly under its lines.
    const report::Item* currentTotal = printed(doc, u"RemainingCurrentTotal"_s).front().item;
    const report::Item* generalTotal = printed(doc, u"RemainingGeneralTotal"_s).front().item;
    // `back()` is the last printed amount of the fiscal year, whichever sheet it fell on.
    const report::Item* lastLine = printed(doc, u"RemainingCurrentAmount"_s).back().item;
    QVERIFY(currentTotal->rect.top() >= lastLine->rect.bottom());
    if (management)
        QVERIFY(currentTotal->rect.bottom() <= generalTotal->rect.top());
    else
        QVERIFY(currentTotal->rect.top() > printed(doc, u"RemainingSignatureName"_s).front().item->rect.bottom());

    // White: the empty debtor and the zero amount of the fiscal year's second line, the empty steps
    // of 2021; the other texts keep their colour.
    const auto colourOf = [&](const QString& name, int i) { return printed(doc, name).value(i).item->font.color; };
    QCOMPARE(colourOf(u"RemainingCurrentDebtor"_s, 1), kWhite);
    QCOMPARE(colourOf(u"RemainingCurrentAmount"_s, 1), kWhite);
    QCOMPARE(colourOf(u"RemainingEarlierProcedure"_s, 1), kWhite);
    for (const auto& [name, i] : QList<QPair<QString, int>>{{u"RemainingCurrentDebtor"_s, 0}, {u"RemainingCurrentAmount"_s, 0},
                                                          {u"RemainingEarlierProcedure"_s, 0}, {u"RemainingEarlierYear"_s, 1},
                                                          {u"RemainingCurrentChapArt"_s, 1}})
        QVERIFY2(colourOf(name, i) != kWhite, qPrintable(name));

    // The cancellation (37.00) is not on the annex.
    for (const QString& t : textsOnSheets(doc, annex))
        QVERIFY2(!t.contains(u"37"_s), qPrintable(t));
    keepPicture(doc, management ? u"management-annex01.pdf"_s : u"administrative-annex01.pdf"_s);
}

void TstAccountAnnexes::remainingToCollectOverTwoSheets_data()
{
    remainingToCollect_data();
}

// A long list runs on to a second sheet, which repeats the headings; the totals count every line,
// and the administrative account prints the fiscal year's total at the foot of each sheet.
void TstAccountAnnexes::remainingToCollectOverTwoSheets()
{
    QFETCH(bool, management);
    // 45 earlier lines at 10 give 450 and need a second sheet; 3 fiscal-year lines at 20 give 60;
    // the general total is 510.
    for (int i = 0; i < 45; ++i)
        o->remaining(2020, 10);
    for (int i = 0; i < 3; ++i)
        o->remaining(2024, 20);
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    noClippedText(doc);
    QCOMPARE(sheetsOf(doc, annexDesign(management)), 2);
    // Two copies of the annex label and of the amount heading, one per sheet.
    QCOMPARE(doc.texts(u"RemainingLabel"_s), QStringList(2, u"الملحق رقم 01"_s));
    QCOMPARE(doc.texts(u"RemainingHeadAmount"_s), QStringList(2, u"المبلغ"_s));
    QCOMPARE(doc.texts(u"RemainingEarlierAmount"_s), QStringList(45, u"10.00"_s));
    QCOMPARE(doc.texts(u"RemainingCurrentAmount"_s), QStringList(3, u"20.00"_s));
    expectTexts(doc, {{u"RemainingEarlierTotal"_s, u"450.00"_s}, {u"RemainingGeneralTotal"_s, u"510.00"_s}});
    // Two fiscal-year totals for the administrative account (one at the foot of each sheet)
    // against one for management, both reading the full 60.00.
    QCOMPARE(doc.texts(u"RemainingCurrentTotal"_s), QStringList(management ? 1 : 2, u"60.00"_s));
}

void TstAccountAnnexes::remainingToCollectOfAnEmptyYear_data()
{
    remainingToCollect_data();
}

void TstAccountAnnexes::remainingToCollectOfAnEmptyYear()
{
    QFETCH(bool, management);
    // A fresh office with no remaining rows: the tables print only headings and zero totals.
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    noClippedText(doc);
    QCOMPARE(sheetsOf(doc, annexDesign(management)), 1);
    QCOMPARE(doc.texts(u"RemainingEarlierYear"_s), QStringList());
    QCOMPARE(doc.texts(u"RemainingCurrentYear"_s), QStringList());
    expectTexts(doc, {{u"RemainingHeadYear"_s, u"السنة"_s},
                      {u"RemainingHeadChapArt"_s, u" الباب/المادة"_s},
                      {u"RemainingHeadDebtor"_s, u"اسم المدين"_s},
                      {u"RemainingHeadAmount"_s, u"المبلغ"_s},
                      {u"RemainingHeadProcedure"_s, u"الإجراءات المتخذة "_s},
                      {u"RemainingEarlierTotal"_s, u"0.00"_s},
                      {u"RemainingCurrentTotal"_s, u"0.00"_s},
                      {u"RemainingGeneralTotal"_s, u"0.00"_s}});
}

// The list of annexes is the design just before annex 01: Page14 for management, Page13 for
// administrative.
void TstAccountAnnexes::listOfAnnexes_data()
{
    QTest::addColumn<bool>("management");
    QTest::addColumn<QString>("design");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("management")
        << true << u"Page14"_s
        << QStringList{u"1- وضعية الباقي للتحصيل عند نهاية السنة المالية.........."_s,
                       u"2- محضر فحص الصندوق بتاريخ 31 /12 / ............."_s,
                       u"3- حالة التقارب للحساب الجاري المفتوح لدى الخزينة عند نهاية السنة المالية."_s,
                       u"4- نسخة من كشف الحساب الجاري لدى الخزينة بتاريخ 31 / 12/..."_s,
                       u"5- مستخرج من محضر مجلس التوجيه والتسيير أو التربية والتسيير لجلسة حساب التسيير"_s,
                       u"6- وضعية المحاسبة المالية بتاريخ تسليم واستلام المهام بين الأعوان المحاسبين"_s};
    QTest::newRow("administrative")
        << false << u"Page13"_s
        << QStringList{u"1- تقرير الآمر بالصرف"_s,
                       u"2- وضعية الباقي للتحصيل عند نهاية السنة المالية..............."_s,
                       u"3- مقررات تحويل الاعتمادات والتراخيص "_s,
                       u"4- مقررات تخفيض أو الغاء الحقوق المثبتة للسنوات السابقة"_s,
                       u"5- مقررات الاعانات الاضافية والاستثنائية وقبول الهبات والوصايا"_s,
                       u"6- وضعية المحاسبة الادارية بتاريخ تسليم واستلام المهام بين الآمرين بالصرف"_s,
                       u"7- مستخرج من محضر مجلس التسيير والتوجيه أو التربية والتسيير لجلسة الحساب الاداري"_s};
}

// The list of annexes: its title and its lines, in order, on one sheet.
void TstAccountAnnexes::listOfAnnexes()
{
    QFETCH(bool, management);
    QFETCH(QString, design);
    QFETCH(QStringList, lines);
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    noClippedText(doc);
    QCOMPARE(sheetsOf(doc, design), 1);
    QStringList texts = textsOnSheets(doc, design);
    // The size check runs before `takeLast`, so an empty sheet fails instead of taking from an
    // empty list. The last text must be the page number "-N-", and removing it lets the rest
    // compare exactly.
    QVERIFY(texts.size() >= 2 && QRegularExpression(u"^-\\d+-$"_s).match(texts.takeLast()).hasMatch());
    // The title first, then the lines in the order of the data row, with nothing else on the
    // sheet.
    QCOMPARE(texts, QStringList{u"الملاحــــــــق"_s} + lines);
    keepPicture(doc, management ? u"management-annexes.pdf"_s : u"administrative-annexes.pdf"_s);
}

void TstAccountAnnexes::remarksPage_data()
{
    QTest::addColumn<bool>("management");
    QTest::addColumn<QString>("design");
    // The remarks page is the last design of each document: Page20 in management, Page19 in
    // administrative.
    QTest::newRow("management") << true << u"Page20"_s;
    QTest::newRow("administrative") << false << u"Page19"_s;
}

// The remarks of the supervisory authority: one landscape sheet of ruled lines for handwriting
// and its fixed texts.
void TstAccountAnnexes::remarksPage()
{
    QFETCH(bool, management);
    QFETCH(QString, design);
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    noClippedText(doc);
    QCOMPARE(sheetsOf(doc, design), 1);
    // The remarks are expected on the document's last sheet, so the design check also proves
    // nothing follows them.
    const report::Sheet& sheet = doc.document.sheets.back();
    QCOMPARE(sheet.design, design);
    QVERIFY(sheet.landscape);
    expectTexts(doc, {{u"RemarksTitle"_s, u"جزء خاص بملاحظات الوصاية"_s},
                      {u"RemarksReserve"_s, u"لوحظ وحقق بتحفظ، من أحكام مجلس المحاسبة"_s},
                      {u"RemarksPlace"_s, u"حرر في ............................. بـ : ................................."_s},
                      {u"RemarksDirectorate"_s, u"مديريــــة التربيــــــــــة"_s},
                      {u"RemarksPageNumber"_s, u"-%1-"_s.arg(sheet.number)}});
    // The lines for handwriting lie above the closing remark.
    const double reserveTop = printed(doc, u"RemarksReserve"_s).front().item->rect.top();
    int ruled = 0;
    for (const report::Item& it : sheet.items)
        if (it.kind == report::Item::Line && it.line.p1().y() < reserveTop)
            ++ruled;
    QVERIFY2(ruled >= 8, qPrintable(QString::number(ruled)));
    keepPicture(doc, management ? u"management-remarks.pdf"_s : u"administrative-remarks.pdf"_s);
}

// One expected page design of the document; several sheets of that design form one run checked
// against this entry.
struct PageOfDocument
{
    QString design;
    QString label; // the page's own caption; empty on the cover
    bool landscape;
};

void TstAccountAnnexes::pagesInOrder_data()
{
    QTest::addColumn<bool>("management");
    QTest::addColumn<bool>("year");
    QTest::newRow("management, empty year") << true << false;
    QTest::newRow("management, a year") << true << true;
    QTest::newRow("administrative, empty year") << false << false;
    QTest::newRow("administrative, a year") << false << true;
}

// Every page of the document in print order, one run of sheets per page design: its label, its
// orientation, the page number "-N-" counted from page 01, the cover unnumbered.
void TstAccountAnnexes::pagesInOrder()
{
    QFETCH(bool, management);
    QFETCH(bool, year);
    // Short names so the orientation column of the tables below reads L or P.
    const bool L = true, P = false;
    // Pages 01 to 09 are the same in both accounts.
    QList<PageOfDocument> expected{{u"Page1"_s, u""_s, L},
                                   {u"Page2"_s, u"الصفحة 01"_s, L},
                                   {u"Page3"_s, u"الصفحة 02"_s, L},
                                   {u"Page4"_s, u"الصفحة رقم 03"_s, L},
                                   {u"Page5"_s, u"الصفحة رقم 04"_s, L},
                                   {u"Page6"_s, u"الصفحة رقم 05"_s, L},
                                   {u"Page7"_s, u"الصفحة رقم 06"_s, L},
                                   {u"Page8"_s, u"الصفحة رقم 07"_s, L},
                                   {u"Page9"_s, u"الصفحة رقم 08"_s, L},
                                   {u"Page10"_s, u"الصفحة رقم 09"_s, L}};
    // Management skips Page16 between annexes 01 and 02, and the administrative document skips
    // Page15 to Page17. Annex 01 is the only portrait design in each.
    if (management)
        expected += QList<PageOfDocument>{{u"Page11"_s, u"الصفحة 10"_s, L},
                                          {u"Page12"_s, u"الصفحة 11"_s, L},
                                          {u"Page13"_s, u"الصفحة 12"_s, L},
                                          {u"Page14"_s, u"الملاحــــــــق"_s, L},
                                          {u"Page15"_s, u"الملحق رقم 01"_s, P},
                                          {u"Page17"_s, u"الملحق رقم 02"_s, P},
                                          {u"Page18"_s, u"الملحق رقم 03"_s, P},
                                          {u"Page19"_s, u"الملحق رقم 04"_s, L},
                                          {u"Page20"_s, u"جزء خاص بملاحظات الوصاية"_s, L}};
    else
        expected += QList<PageOfDocument>{{u"Page11"_s, u"الصفحة 10"_s, L},
                                          {u"Page12"_s, u"الصفحة 11"_s, L},
                                          {u"Page13"_s, u"الملاحــــــــق"_s, L},
                                          {u"Page14"_s, u"الملحق رقم 01"_s, P},
                                          {u"Page18"_s, u"الملحق رقم 02"_s, L},
                                          {u"Page19"_s, u"جزء خاص بملاحظات الوصاية"_s, L}};
    if (year) {
        // The "a year" rows add the common fixture and an earlier-year remaining amount, so
        // amounts appear on the pages and the annex has lines.
        fixtureYear();
        o->remaining(2022, 150);
    }
    office::open12();
    if (year)
        handover(management);
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);

    // The sheets as runs of one design.
    struct Run
    {
        QString design;
        int first, count;
    };
    QList<Run> runs;
    QStringList printedDesigns;
    const auto& sheets = doc.document.sheets;
    // Consecutive sheets of one design form one run. A design that reappears after another starts
    // a new run, so pages out of order show up as extra or misplaced runs.
    for (int i = 0; i < int(sheets.size()); ++i) {
        if (runs.isEmpty() || runs.back().design != sheets[i].design) {
            runs.append({sheets[i].design, i, 0});
            printedDesigns << sheets[i].design;
        }
        ++runs.back().count;
    }
    const QRegularExpression pageNumber(u"^-(\\d+)-$"_s);
    // One counter for every numbered sheet after the cover. A design running over two sheets
    // shifts the numbers of all later pages: with Page15 on two sheets, Page17 would expect one
    // more.
    int number = 0;
    for (int p = 0; p < expected.size(); ++p) {
        const PageOfDocument& want = expected[p];
        // The bound check comes first in the same condition, and a failure returns from the test
        // before `runs[p]` is indexed below.
        QVERIFY2(p < runs.size() && runs[p].design == want.design,
                 qPrintable(u"%1 \"%2\" missing at place %3; printed: %4"_s.arg(
                     want.design, want.label, QString::number(p + 1), printedDesigns.join(u' '))));
        for (int s = runs[p].first; s < runs[p].first + runs[p].count; ++s) {
            const report::Sheet& sheet = sheets[s];
            const QString where = want.design + u" sheet "_s + QString::number(s + 1);
            QVERIFY2(sheet.landscape == want.landscape, qPrintable(where + u": orientation"_s));
            QStringList numbers, texts;
            for (const report::Item& it : sheet.items)
                if (it.kind == report::Item::Text) {
                    texts << it.text;
                    if (const auto m = pageNumber.match(it.text); m.hasMatch())
                        numbers << m.captured(1);
                }
            // The cover (p == 0) must carry no "-N-" text and is left out of the count.
            if (p == 0) {
                QVERIFY2(numbers.isEmpty(), qPrintable(where + u": the cover is numbered "_s + numbers.join(u',')));
                continue;
            }
            ++number;
            // Exactly one "-N-" text per sheet: a sheet with two numbers, or with none, fails
            // here.
            QVERIFY2(numbers == QStringList{QString::number(number)},
                     qPrintable(where + u": numbered "_s + numbers.join(u',') + u" instead of "_s + QString::number(number)));
            // The label is looked for only on a run's first sheet, as continuation sheets need not
            // repeat it.
            if (s == runs[p].first)
                QVERIFY2(texts.contains(want.label), qPrintable(where + u": no label \""_s + want.label + u"\""_s));
        }
    }
    // After matching every expected page, any extra run means pages printed beyond the list.
    QVERIFY2(runs.size() == expected.size(),
             qPrintable(u"pages printed beyond the expected ones: "_s + printedDesigns.join(u' ')));
}

int main(int argc, char** argv)
{
    // Each test file has its own main; the program's style and rules are set before any window
    // opens, as in the annual tests' runner.
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    TstAccountAnnexes t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_account_annexes.moc"
