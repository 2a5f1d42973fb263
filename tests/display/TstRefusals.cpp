// A refusal keeps the typing where the bursar sees it: a refused value, at Enter, on leaving a
// cell, at a save or at closing, waits in the box or cell editor that took it, selected, in the
// window's change mode, until it is mended or the entry cancelled; the next typing mends it and
// is stored where it was shown.
#include "Person.h"
#include "Suite.h"

#include "tests/common/GivenTexts.h"

#include "platform/ui/Form.h"

#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// The estimates window on its expenditure, section 1.
void estimatesOnExpenditure(Person& p)
{
    p.open(u"ToolButton31"_s, u"Form29"_s);
    for (const QString& radio : {u"RadioButton5"_s, u"RadioButton1"_s}) {
        p.click(u"Form29"_s, radio);
        p.follow(u"Form29"_s, radio);
    }
}

// A row of a grid of the estimates window chosen by the value of a field, in the real window and
// the twin.
void chooseRow(Person& p, const QString& grid, const QString& field, const QString& value, const QString& column)
{
    const int row = Twin::instance().rowWhere(u"Form29"_s, grid, field, value);
    require(row >= 0, u"no row with "_s + field + u" = "_s + value + u" in "_s + grid);
    p.clickCell(u"Form29"_s, grid, row, column);
    p.followCell(u"Form29"_s, grid, row, column);
}

} // namespace

// The meals editor, 1,600,000.00 spent on the pupils' meals by a payment order: 24336 typed on
// the first sub-line and Enter, refused by the credit rule (the article's credit would fall below
// what is spent); after OK, 4000000 typed and Enter: it replaces the refused amount in the same
// cell and is stored there.
void TstRefusals::mealsAmountAfterARefusal()
{
    Run run(u"meals-amount-after-a-refusal"_s);
    run.exec(u"INSERT INTO \"Mondat\" (\"N°\", \"Chap\", \"Art\", \"Fourn\", \"Obj\", \"Montant\", \"Num_Cheq\", "
             u"\"Date_Cheq\", \"Op\", \"Montant_R\", \"Montant_F\", \"Tot_doc\") VALUES (61, 'ف1-ب6', '1', "
             u"'مخبزة الفجر', 'اقتناء مواد غذائية لفائدة المطعم المدرسي', 1600000, '4587900', "
             u"'2025-06-01 00:00:00', 'حساب خزينة', 0, 1600000, 1)"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        estimatesOnExpenditure(p);
        chooseRow(p, u"DBGrid2"_s, u"N°"_s, u"6"_s, u"N°_chap"_s);
        chooseRow(p, u"DBGrid1"_s, u"N°"_s, u"23"_s, u"Montant"_s);  // the pupils' meals
        p.click(u"Form29"_s, u"ToolButton9"_s);  // "إدخـــال"
        p.active(u"Form37"_s);
        const QString first = u"\"N°\" = (SELECT min(\"N°\") FROM \"Restoration\")"_s;
        const QString before = run.amounts(u"Restoration"_s, u"Montant"_s, first);
        p.shot(u"opened"_s);
        p.clickCell(u"Form37"_s, u"DBGrid5"_s, 0, u"Montant"_s);
        p.type(u"24336"_s);
        p.key(u"Return"_s);
        const XWindow refusal = p.box();
        p.shot(u"refused"_s);
        p.expect(run.amounts(u"Restoration"_s, u"Montant"_s, first) == before, u"the refused amount was stored"_s);
        p.acknowledge(refusal);
        p.shot(u"after-ok"_s);
        p.type(u"4000000"_s);
        p.key(u"Return"_s);
        p.acknowledgeIfShown(u"refused-again"_s);
        p.expectEqual(run.amounts(u"Restoration"_s, u"Montant"_s, first), u"4000000.00"_s,
                      u"the first sub-line after 4000000 typed following the refusal"_s);
        p.shot(u"stored"_s);
    });
}

// The revenue sub-lines of article 1: −200 and Enter on the fourth row (refused), OK; a click on
// the fifth row's amount goes there, the refused text dropped; 300 and Enter: stored in the row
// whose cell the editor is shown on, the fifth, and the fourth as it was.
void TstRefusals::subLineAmountInTheRowShown()
{
    Run run(u"sub-line-in-the-row-shown"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton31"_s, u"Form29"_s);
        for (const QString& radio : {u"RadioButton4"_s, u"RadioButton1"_s}) {
            p.click(u"Form29"_s, radio);
            p.follow(u"Form29"_s, radio);
        }
        chooseRow(p, u"DBGrid3"_s, u"N°"_s, u"1"_s, u"N°_chap"_s);
        chooseRow(p, u"DBGrid4"_s, u"N°"_s, u"1"_s, u"Nom_art"_s);
        p.click(u"Form29"_s, u"ToolButton9"_s);  // "إدخـــال"
        p.active(u"Form38"_s);
        const QString lines = u"\"N°\" = 1"_s;
        const QStringList before = run.amounts(u"Group_Art"_s, u"Montant"_s, lines).split(u'\n');
        QVERIFY(before.size() >= 5);
        p.shot(u"opened"_s);
        p.clickCell(u"Form38"_s, u"DBGrid5"_s, 3, u"Montant"_s);
        p.type(u"-200"_s);
        p.key(u"Return"_s);
        p.expect(p.acknowledgeIfShown(u"refused-at-enter"_s), u"−200 was not refused at Enter"_s);
        p.clickCell(u"Form38"_s, u"DBGrid5"_s, 4, u"Montant"_s);
        p.expect(!p.acknowledgeIfShown(u"refused-on-leaving"_s), u"−200 refused again after its OK, on a click elsewhere"_s);
        p.shot(u"fifth-row-clicked"_s);
        p.type(u"300"_s);
        p.key(u"Return"_s);
        p.expect(!p.acknowledgeIfShown(u"refused-again"_s), u"300 refused"_s);
        QStringList expected = before;
        expected[4] = u"300.00"_s;
        p.expectEqual(run.amounts(u"Group_Art"_s, u"Montant"_s, lines).split(u'\n').join(u" / "_s),
                      expected.join(u" / "_s), u"the sub-lines after 300 typed where the editor was shown"_s);
        p.shot(u"stored"_s);
    });
}

// The correction of an operation: a revenue chosen, "تغيير", its name changed and −100 typed in
// the amount, "تسجيل": refused ("يجب أن يكون مبلغ العملية أكبر من الصفر"); after "&Oui" the
// change waits in the boxes, the amount selected: an amount typed then and "تسجيل" store the
// name and that amount.
void TstRefusals::correctionKeptAfterARefusal()
{
    Run run(u"correction-kept-after-a-refusal"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton6"_s, u"Form18"_s);
        p.click(u"Form18"_s, u"RadioButton4"_s);  // "تعديل عملية"
        p.active(u"Form21"_s);
        p.click(u"Form21"_s, u"RadioButton4"_s);  // "الإيرادات"
        p.follow(u"Form21"_s, u"RadioButton4"_s);
        const QString receipt = Twin::instance().cellText(u"Form21"_s, u"DBGrid1"_s, 0, u"N°_Quit"_s);
        require(!receipt.isEmpty(), u"no revenue in the corrections' first row"_s);
        const QString row = u"\"N°_Quit\" = "_s + quoted(receipt);
        const QString before = run.amounts(u"Recette"_s, u"Montant"_s, row);
        const QString raised = QString::number(before.toDouble() + 100000, 'f', 2);
        p.clickCell(u"Form21"_s, u"DBGrid1"_s, 0, u"N°_Quit"_s);
        p.click(u"Form21"_s, u"ToolButton4"_s);  // "تغيير"
        p.click(u"Form21"_s, u"Edit5"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"إعانة الولاية"_s);
        p.click(u"Form21"_s, u"Edit1"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"-100"_s);
        p.click(u"Form21"_s, u"ToolButton5"_s);  // "تسجيل"
        const XWindow refusal = p.box();
        p.shot(u"refused"_s);
        p.expectBoxSays(refusal, ui::BoxKind::Warning, given(u"amountNotPositive"_s));
        p.acknowledge(refusal);
        p.shot(u"after-oui"_s);
        p.type(raised);
        p.click(u"Form21"_s, u"ToolButton5"_s);  // "تسجيل"
        p.acknowledgeIfShown(u"refused-again"_s);
        p.expectEqual(run.sqlUntil(u"SELECT \"Nom\" FROM \"Recette\" WHERE "_s + row, u"إعانة الولاية"_s),
                      u"إعانة الولاية"_s, u"the name typed before the refusal"_s);
        p.expectEqual(run.amounts(u"Recette"_s, u"Montant"_s, row), raised, u"the amount typed after the refusal"_s);
        p.shot(u"stored"_s);
    });
}

// The suppliers' file: "تغييــــر", only the T.V.A. typed as −19, then "خروج" (and, again, the
// close box): the closing question, "&Oui" meets the refusal, and after OK the window stays open
// with the rate to mend, selected; 9 typed then, and the closing question answered "&Oui", stores 9.
void TstRefusals::supplierRefusalOnClosing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("exit button") << false;
    QTest::newRow("close box") << true;
}

void TstRefusals::supplierRefusalOnClosing()
{
    QFETCH(bool, closeBox);
    Run run(closeBox ? u"supplier-refusal-close-box"_s : u"supplier-refusal-exit-button"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton26"_s, u"Form27"_s);
        const QString supplier = Twin::instance().cellText(u"Form27"_s, u"DBGrid2"_s, 0, u"Fourn"_s);
        // (by its rowid: a save gives the supplier the name of its company)
        const QString row =
            u"rowid = "_s + run.sql(u"SELECT rowid FROM \"Fourn\" WHERE \"Fourn\" = "_s + quoted(supplier));
        p.clickCell(u"Form27"_s, u"DBGrid2"_s, 0, u"Fourn"_s);
        p.click(u"Form27"_s, u"ToolButton2"_s);  // "تغييــــر"
        p.click(u"Form27"_s, u"DBEdit9"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"-19"_s);
        const auto close = [&] {
            if (closeBox)
                p.closeBox(u"Form27"_s);
            else
                p.click(u"Form27"_s, u"BitBtn4"_s);  // "خروج"
        };
        close();
        const XWindow asked = p.box();
        p.shot(u"asked"_s);
        p.expectBoxSays(asked, ui::BoxKind::Warning, u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s);
        p.answerQuestion(asked, u"&Oui"_s);
        const XWindow refusal = p.box();
        p.shot(u"refused"_s);
        p.expectBoxSays(refusal, ui::BoxKind::Error,
                        given(u"outsideDomain"_s, u"رسم T.V.A %"_s,
                              given(u"domainNumber"_s, u"0"_s, u"100"_s, given(u"domainTwoDecimals"_s)), u"-19"_s));
        p.acknowledge(refusal);
        p.shot(u"after-ok"_s);
        require(p.shown(u"Form27"_s), u"the suppliers' file closed after the refusal"_s);
        p.type(u"9"_s);
        close();
        const XWindow question = p.box();
        p.shot(u"question"_s);
        p.answerQuestion(question, u"&Oui"_s);
        p.expect(run.waitGone(Twin::instance().form(u"Form27"_s)->windowTitle(), 500),
                 u"the suppliers' file stayed open after «&Oui»"_s);
        p.expectEqual(run.amounts(u"Fourn"_s, u"TVA"_s, row), u"9.00"_s, u"the T.V.A. rate stored"_s);
    });
}
