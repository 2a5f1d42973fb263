/*
 * Checks the documents that the execution window prints against a year seeded in init with known
 * credits, orders, expenses, receipts and opening balances: the per-article state, the summary,
 * the surplus state, the per-chapter state and the commitment register. init writes every row,
 * re-reads the tables and only then opens the windows, so the window's activation sees the rows.
 * cleanup drops the windows before the program. Each test presses a button, takes the last
 * captured document and compares the texts of named items with amounts worked out from the seed.
 * Some tests then change the tables, re-read them and print again.
 */
#include "TstExecution.h"

#include "ExecFixture.h"
#include "ExecWindows.h"

#include "budget/ExecutionDocuments.h"
#include "budget/Nomenclature.h"
#include "budget/Unit34.h"
#include "budget/Unit35.h"
#include "budget/Unit44.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Statement.h"
#include "platform/ui/Controls.h"
#include "platform/db/Statement.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/db/TableObject.h"

#include <QComboBox>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using execfx::Order;
using text::Currency;

namespace {

Currency money(double x)
{
    return Currency::fromDouble(x);
}

// The two Type_Op values that the surplus document adds to the treasury and to the cash box.
const QString kTreasury = u"حساب خزينة"_s;
const QString kCash = u"نـــــقــــــــدا"_s;

// Fails with every text that the last document could not fit in its box.
void noClippedText()
{
    const QStringList clipped = execfx::lastDocument().clippedTexts();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

// The page designs the sheets were made from; a one-element set means every sheet used that
// design.
QSet<QString> designs(const report::CapturedDocument& d)
{
    QSet<QString> out;
    for (const report::Sheet& s : d.document.sheets)
        out.insert(s.design);
    return out;
}

} // namespace

void TstDocs::init()
{
    program = std::make_unique<budgetfx::Program>();
    budgetfx::Program& p = *program;
    // Every Etablissement row gets the same school and commune; the commune shows up in the
    // "written at" lines checked below.
    db::Statement(p.main(), u"UPDATE Etablissement SET Nom = 'ثانوية النور', Commune = 'بوسعادة', Wilaya = 'المسيلة', "
                            "Nom_qasrel = 'المقتصد', Nom_ordonat = 'المدير'"_s)
        .exec();
    // Credits of 100, 120, 1,000 and 400 on articles 1, 2, 56 and 57, which sum to the 1,620 the
    // documents print.
    execfx::setCredit(p, 1, money(100));
    execfx::setCredit(p, 2, money(120));
    execfx::setCredit(p, 56, money(1000));
    execfx::setCredit(p, 57, money(400));
    // Chapter n gets 100 × n as Montant and Total_G and n as Montant_sup; chapter 3, for example,
    // gets 300, 300 and 3.
    for (int n = 1; n <= budget::kChapters; ++n)
        p.set(u"Chapitre"_s, u"N°"_s, n,
              {{u"Montant"_s, db::currencyValue(money(n * 100))}, {u"Total_G"_s, db::currencyValue(money(n * 100))},
               {u"Montant_sup"_s, db::currencyValue(money(n))}});
    // Orders: net 100 and 50 on article 2 (the second paid by an expense), others elsewhere.
    execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 40, 38, 1});
    // Article 2 counts the gross 110 + 55 = 165 as spent, while the register runs its credit down
    // by the nets 100 and 50.
    execfx::addOrder(p, {u"ف1-ب1"_s, u"2"_s, 110, 100, 2});
    execfx::addOrder(p, {u"ف1-ب1"_s, u"2"_s, 55, 50, 3});
    execfx::addOrder(p, {u"ف3-ب2"_s, u"1"_s, 100, 100, 4});
    // Orders 5 and 6 name article "/" and so count for no article; order 5 is on the off-budget
    // chapter.
    execfx::addOrder(p, {u"الباب 512"_s, u"/"_s, 70, 70, 5});
    execfx::addOrder(p, {u"ف1-ب1"_s, u"/"_s, 30, 30, 6});
    // The 50 expense pays order 3; the 300 expense and the 300 move receipt below are the two
    // sides of one move.
    execfx::addExpense(p, 50, kTreasury, 3);
    execfx::addExpense(p, 20, kCash);
    execfx::addExpense(p, 15, u"عملية داخلية"_s);
    execfx::addExpense(p, 300, kTreasury); // the treasury side of a move to the cash box
    // A receipt of every label, an unknown label, a move, an internal operation.
    int k = 0;
    // Receipt k gets 1000 + k, with odd k in cash and even k in the treasury; over the sixteen
    // labels that is 8,064 in cash and 8,072 in the treasury.
    for (const QString& label : budget::revenueLabels()) {
        ++k;
        execfx::addReceipt(p, 1000 + k, label, k % 2 ? kCash : kTreasury);
    }
    // In the summary total the unknown label's 7 and the internal 9 count, but the 300 move and
    // the 80 off-budget do not: 16,136 + 7 + 9 = 16,152.
    execfx::addReceipt(p, 7, u"الباب 77"_s, kTreasury);
    execfx::addReceipt(p, 300, u"تحويل"_s, kCash);
    execfx::addReceipt(p, 9, u"الباب 02"_s, u"عملية داخلية"_s);
    execfx::addReceipt(p, 80, u"الباب 511"_s, kTreasury);
    // Opening balances: 5,000 in the treasury, 600 in cash and 10 + 20 + 30 = 60 on the off-budget
    // accounts.
    p.set(u"Solde_31_12"_s, u"N°"_s, 1,
          {{u"CCT_31_12"_s, db::currencyValue(money(5000))}, {u"ESP_31_12"_s, db::currencyValue(money(600))},
           {u"HSB_31_12_511"_s, db::currencyValue(money(10))}, {u"HSB_31_12_512"_s, db::currencyValue(money(20))},
           {u"HSB_31_12_513"_s, db::currencyValue(money(30))}});
    // Budget, accounting and ADOTable5 are all re-read so the window opened next sees every row
    // written above.
    p.reopenBudget();
    execfx::reopenAccounting(p);
    p.dm().ADOTable5->Close();
    p.dm().ADOTable5->Open();
    windows = std::make_unique<execfx::Windows>(p);
    windows->open();
    // The documents take their year, 2025, and their "written at" date from this picker.
    Form34->DateTimePicker1->setDate(QDate(2025, 12, 31)); // a year just ended, printed in January
}

void TstDocs::cleanup()
{
    // The windows go first, since their forms read the program's tables.
    windows.reset();
    program.reset();
}

void TstDocs::byArticle()
{
    Form34->BitBtn8->click();
    const report::CapturedDocument& d = execfx::lastDocument();
    noClippedText();
    QCOMPARE(designs(d), QSet<QString>{u"Page1"_s});
    QCOMPARE(d.texts(u"Memo68"_s), QStringList{u"السنة المالية 2025"_s});
    QCOMPARE(d.texts(u"Memo71"_s), QStringList{u"تنفيـذ ميزانيـة التسييـر للسنة المالية 2025"_s});
    QCOMPARE(d.texts(u"Memo8"_s), QStringList{u" حرر بـ بوسعادة في: 31-12-2025"_s});
    // One line per article in N° order.
    const QStringList numbers = d.texts(u"Memo22"_s), chapters = d.texts(u"Memo21"_s);
    QCOMPARE(numbers.size(), budget::kArticles);
    QCOMPARE(numbers.mid(0, 3), (QStringList{u"1"_s, u"2"_s, u"1"_s}));
    QCOMPARE(chapters.mid(0, 3), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
    QCOMPARE(chapters.last(), u"2"_s); // article 57, chapter 20
    QCOMPARE(d.texts(u"Memo24"_s).mid(0, 2), (QStringList{u"100.00"_s, u"120.00"_s}));
    QCOMPARE(d.texts(u"Memo25"_s).mid(0, 2), (QStringList{u"40.00"_s, u"165.00"_s}));
    // Available = credit − spent: 100 − 40 = 60 and 120 − 165 = −45. Rate = spent × 100 / credit:
    // 40% and 137.50%.
    QCOMPARE(d.texts(u"Memo26"_s).mid(0, 2), (QStringList{u"60.00"_s, u"-45.00"_s}));
    QCOMPARE(d.texts(u"Memo27"_s).mid(0, 2), (QStringList{u"40.00%"_s, u"137.50%"_s}));
    // Sums and the overall rate: 305 × 100 / 1,620.
    QCOMPARE(d.texts(u"Memo31"_s), QStringList{u"1,620.00"_s});
    QCOMPARE(d.texts(u"Memo32"_s), QStringList{u"305.00"_s});
    // 1,620 − 305 = 1,315, where 305 = 40 + 165 + 100 (order 4).
    QCOMPARE(d.texts(u"Memo33"_s), QStringList{u"1,315.00"_s});
    QCOMPARE(d.texts(u"Memo34"_s), QStringList{u"18.83"_s});
}

void TstDocs::summary()
{
    Form34->BitBtn3->click();
    const report::CapturedDocument& d = execfx::lastDocument();
    noClippedText();
    QCOMPARE(designs(d), QSet<QString>{u"Page2"_s});
    QVERIFY(d.document.sheets.front().landscape);
    QCOMPARE(d.texts(u"Memo12"_s), QStringList{u"حصيلة تنفيذ الميزانية للسنة المالية  2025"_s});
    QCOMPARE(d.texts(u"Memo60"_s), QStringList{u"الرصيد لى غاية : 31-12-2025"_s});
    QCOMPARE(d.texts(u"Memo37"_s), QStringList{u" حرر بـ بوسعادة في: 31-12-2025"_s});
    // Receipts 1001.. in label order; rows 01 (four labels) and 07 (three); row 02 with the
    // internal operation's 9.
    const QMap<QString, QString> expected = {
        {u"TableCell6"_s, u"4,010.00"_s},  {u"TableCell14"_s, u"1,014.00"_s}, {u"TableCell63"_s, u"3,033.00"_s},
        {u"TableCell160"_s, u"1,016.00"_s},
        // every label, the unknown one and the internal operation; no move, no off-budget
        {u"TableCell162"_s, u"16,152.00"_s},
        {u"TableCell85"_s, u"100.00"_s},   {u"TableCell138"_s, u"1,600.00"_s}, {u"TableCell143"_s, u"1,700.00"_s},
        {u"TableCell152"_s, u"5,700.00"_s}, {u"TableCell149"_s, u"13,600.00"_s},
        {u"TableCell84"_s, u"235.00"_s},   {u"TableCell151"_s, u"100.00"_s},   {u"TableCell147"_s, u"335.00"_s},
        {u"TableCell148"_s, u"235.00"_s},  {u"TableCell159"_s, u"15,817.00"_s},
    };
    // The key sits on both sides so that a failure names the cell.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(it.key() + u' ' + d.texts(it.key()).join(u'|'), it.key() + u' ' + it.value());
    // The 53 cells print what the figures give, the credits of every chapter among them.
    const QMap<QString, QString> cells =
        budget::summaryCells(budget::executionSummary(budget::readExecutionRows(program->dm())));
    QCOMPARE(cells.size(), 53);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        QCOMPARE(it.key() + u' ' + d.texts(it.key()).join(u'|'), it.key() + u' ' + it.value());
    // 21,000 = 100 × (1 + 2 + … + 20), the Total_G of every chapter from init.
    QCOMPARE(d.texts(u"TableE58"_s), QStringList{u"21,000.00"_s});
    // A second press prints the same amounts.
    Form34->BitBtn3->click();
    QCOMPARE(execfx::lastDocument().texts(u"TableCell162"_s), QStringList{u"16,152.00"_s});
}

void TstDocs::surplus()
{
    Form34->BitBtn6->click();
    {
        const report::CapturedDocument& d = execfx::lastDocument();
        noClippedText();
        QCOMPARE(designs(d), QSet<QString>{u"Page3"_s});
        QCOMPARE(d.texts(u"Memo45"_s), QStringList{u"وضعية الفوائض إلى غاية : 31-12-2025"_s});
        QCOMPARE(d.texts(u"TableCell165"_s), QStringList{u"1. وضعية الصندوق إلى غاية : 31-12-2025"_s});
        QCOMPARE(d.texts(u"Memo80"_s), QStringList{u"الباقي الى غاية 31-12-2025"_s});
        QCOMPARE(d.texts(u"Memo81"_s), QStringList{u"المجموع العام = رصيد الى غاية 2025/12/31  (1+2)"_s});
        // cash 600 + odd-numbered labels (1001+1003+...+1015 = 8,064) + the move 300 - 20
        QCOMPARE(d.texts(u"TableCell166"_s), QStringList{u"8,944.00"_s});
        // treasury 5,000 + even labels (8,072) + 7 + 80 - 50 - 300
        QCOMPARE(d.texts(u"TableCell171"_s), QStringList{u"12,809.00"_s});
        // 8,944 + 12,809 = 21,753.
        QCOMPARE(d.texts(u"TableCell181"_s), QStringList{u"21,753.00"_s});
        // chapter 1: 100 - 1 - 235
        QCOMPARE(d.texts(u"TableCell175"_s), QStringList{u"-136.00"_s});
        // off-budget: 60 + 80 - 70
        QCOMPARE(d.texts(u"TableCell261"_s), QStringList{u"70.00"_s});
    }
    // Without year-opening balances, they count as zero.
    db::Statement(program->main(), u"DELETE FROM Solde_31_12"_s).exec();
    execfx::reopenAccounting(*program);
    Form34->BitBtn6->click();
    const report::CapturedDocument& d = execfx::lastDocument();
    QCOMPARE(d.texts(u"TableCell166"_s), QStringList{u"8,344.00"_s});
    QCOMPARE(d.texts(u"TableCell261"_s), QStringList{u"10.00"_s});
    // An empty balance table brings up no box.
    QVERIFY(windows->boxes.shown().isEmpty());
}

void TstDocs::byChapter()
{
    Form34->BitBtn7->click();
    const report::CapturedDocument& d = execfx::lastDocument();
    noClippedText();
    QCOMPARE(d.texts(u"Memo71"_s), QStringList{u" الوضعية السنوية لاستهلاك الميزانية حسب الابواب لسنة 2025"_s});
    QCOMPARE(d.texts(u"Memo8"_s), QStringList{u" حرر بـ بوسعادة في: 31-12-2025"_s});
    const QMap<QString, QString> expected = {
        {u"L01_Opened"_s, u"220.00"_s}, {u"L01_Consumed"_s, u"205.00"_s}, {u"L01_Rate"_s, u"93.18%"_s},
        {u"L02_Opened"_s, u"0.00"_s},   {u"L02_Rate"_s, QString()},       {u"L16_Rate"_s, QString()},
        {u"S1_Consumed"_s, u"205.00"_s}, {u"L2_Rate"_s, u"0.00%"_s},      {u"T4A1_Opened"_s, u"1,000.00"_s},
        {u"T4A1_Rate"_s, u"0.00%"_s},    {u"T4A2_Consumed"_s, u"100.00"_s}, {u"T4A2_Rate"_s, u"25.00%"_s},
        {u"S3_Opened"_s, u"1,400.00"_s}, {u"G_Opened"_s, u"1,620.00"_s},   {u"G_Balance"_s, u"1,315.00"_s},
        {u"G_Rate"_s, u"18.83%"_s},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(it.key() + u' ' + d.texts(it.key()).join(u'|'), it.key() + u' ' + it.value());

    // Nothing spent in section 1 after the orders are gone: blank on lines 02-16 and the
    // section total, "0.00%" on line 01.
    db::Statement(program->main(), u"DELETE FROM Mondat"_s).exec();
    execfx::reopenAccounting(*program);
    Form34->BitBtn9->click(); // the register in front, then back: the activation recomputes
    windows->comeBack(Form44);
    // Waits until the recomputation has written 0 spent into article 1 before the chapter document
    // is printed.
    QTRY_VERIFY(program->amount(u"Article"_s, u"N°"_s, 1, u"Depence"_s) == Currency());
    Form34->BitBtn7->click();
    const report::CapturedDocument& idle = execfx::lastDocument();
    QCOMPARE(idle.texts(u"L01_Rate"_s), QStringList{u"0.00%"_s});
    QCOMPARE(idle.texts(u"S1_Rate"_s), QStringList{QString()});
}

void TstDocs::commitmentRegister()
{
    TForm44& r = *Form44;
    Form34->BitBtn9->click();
    QVERIFY(r.isVisible());
    QCOMPARE(r.ComboBox1->count(), 23);
    QCOMPARE(r.ComboBox2->count(), 11);
    QCOMPARE(r.ComboBox1->currentText(), u"ف1-ب1"_s);
    QCOMPARE(r.ComboBox2->currentText(), u"/"_s);
    r.grab().save(windows->captures.filePath(u"Form44.png"_s));
    r.ComboBox2->setCurrentIndex(2); // "2"
    r.BitBtn4->click();
    const report::CapturedDocument& d = execfx::lastDocument();
    noClippedText();
    // Article 2's running credit: 120 − 100 = 20 after order 2, then 20 − 50 = −30 after order 3,
    // using the net amounts.
    QCOMPARE(d.texts(u"Memo37"_s), (QStringList{u"20.00"_s, u"-30.00"_s}));
    std::vector<QColor> colours;
    for (const report::Item& it : d.document.sheets.front().items)
        if (it.name == u"Memo37"_s)
            colours.push_back(it.font.color);
    QCOMPARE(colours.size(), size_t(2));
    // Only the negative balance is printed in red.
    QVERIFY(colours[0] != QColor(255, 0, 0));
    QCOMPARE(colours[1], QColor(255, 0, 0));
    QCOMPARE(d.texts(u"Memo30"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(d.texts(u"Memo38"_s), (QStringList{u"/"_s, u"2"_s}));
    QCOMPARE(d.texts(u"Memo39"_s), (QStringList{u"/"_s, u"3"_s}));
    // Order 2 has no paying expense and prints "/"; order 3 prints the 50 expense that paid it.
    QCOMPARE(d.texts(u"Memo40"_s), (QStringList{u"/"_s, u"50.00"_s}));
    QCOMPARE(d.texts(u"Memo34"_s), (QStringList{u"110.00"_s, u"55.00"_s}));
    QCOMPARE(d.texts(u"Memo36"_s), (QStringList{u"100.00"_s, u"50.00"_s}));
    QCOMPARE(d.texts(u"Memo2"_s), QStringList{u"السنة المالية 2025"_s});
    QCOMPARE(d.texts(u"Memo6"_s), QStringList{u"1"_s});
    QCOMPARE(d.texts(u"Memo8"_s), QStringList{u"2"_s});
    QVERIFY(!d.texts(u"Memo1"_s).value(0).isEmpty());
    // A second preparation of the same register runs the credit down from the start again.
    const report::Document again = r.frxReport1.prepare();
    QCOMPARE(execfx::texts(again, u"Memo37"_s), (QStringList{u"20.00"_s, u"-30.00"_s}));
    // The filter text stays on the articles, filtering off; the expense operations unfiltered.
    QVERIFY(!program->dm().article->Filter().isEmpty());
    QVERIFY(!program->dm().article->Filtered());
    QVERIFY(!program->dm().Depense->Filtered());
}

void TstDocs::registerWithoutArticle()
{
    // Article "/" and an off-budget chapter: no article row, empty cells, credit below zero.
    TForm44& r = *Form44;
    const struct
    {
        int chapter, article;
        QStringList available;
    } cases[] = {{0, 0, {u"-30.00"_s}}, {21, 0, {u"-70.00"_s}}, {0, 9, {}}};
    for (const auto& c : cases) {
        r.ComboBox1->setCurrentIndex(c.chapter);
        r.ComboBox2->setCurrentIndex(c.article);
        r.BitBtn4->click();
        const report::CapturedDocument& d = execfx::lastDocument();
        noClippedText();
        QCOMPARE(d.texts(u"Memo37"_s), c.available);
        // No article row matches, so the name and number cells stay empty and the amounts print as
        // zero.
        QCOMPARE(d.texts(u"Memo1"_s).value(0), QString());
        QCOMPARE(d.texts(u"Memo6"_s).value(0), QString());
        for (const QString& amount : {u"Memo3"_s, u"Memo4"_s, u"Memo5"_s})
            QCOMPARE(d.texts(amount), QStringList{u"0.00"_s});
    }
    QVERIFY(windows->boxes.shown().isEmpty());
}

void TstDocs::registerAfterChart()
{
    // The chart button links the articles to the chapters; the register still finds its article.
    Form34->BitBtn1->click();
    program->dm().chapitre->Last();
    QVERIFY(program->dm().article->RecordCount() < budget::kArticles);
    // Article index 2 as before; the register must find article 2 even though the linked article
    // table now shows the last chapter's rows.
    Form44->ComboBox2->setCurrentIndex(2);
    Form44->BitBtn4->click();
    const report::CapturedDocument& d = execfx::lastDocument();
    QCOMPARE(d.texts(u"Memo37"_s), (QStringList{u"20.00"_s, u"-30.00"_s}));
    QCOMPARE(d.texts(u"Memo7"_s), QStringList{u"1"_s});
    QVERIFY(!d.texts(u"Memo1"_s).value(0).isEmpty());
}

void TstDocs::shippedDatabase()
{
    // The program as it ships: every article at 0 spent, and every document prints.
    windows.reset();
    program = std::make_unique<budgetfx::Program>();
    windows = std::make_unique<execfx::Windows>(*program);
    windows->open();
    for (int n = 1; n <= budget::kArticles; ++n) {
        QVERIFY(program->amount(u"Article"_s, u"N°"_s, n, u"Depence"_s) == Currency());
        QCOMPARE(program->stored(u"Article"_s, u"N°"_s, n, u"Pourc"_s).toString(), u"0.00%"_s);
    }
    for (QPushButton* b : {Form34->BitBtn8, Form34->BitBtn3, Form34->BitBtn6, Form34->BitBtn7}) {
        b->click();
        noClippedText();
    }
    QCOMPARE(execfx::lastDocument().texts(u"G_Rate"_s), QStringList{u"0.00%"_s});
    Form34->BitBtn1->click();
    Form35->BitBtn2->click();
    noClippedText();
    Form34->BitBtn9->click();
    Form44->BitBtn4->click();
    noClippedText();
    // Six documents: four from the execution window, one from the chart window and one from the
    // register.
    QCOMPARE(report::Capture::documents().size(), size_t(6));
    QVERIFY(windows->boxes.shown().isEmpty());
}
