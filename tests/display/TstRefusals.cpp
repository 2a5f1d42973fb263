// A refusal keeps the typing where the bursar sees it: a refused value, at Enter, on leaving a
// cell, at a save or at closing, waits in the box or cell editor that took it, selected, in the
// window's change mode, until it is mended or the entry cancelled; the next typing mends it and
// is stored where it was shown.
#include "Person.h"
#include "Suite.h"
#include "Walks.h"

#include "tests/common/GivenTexts.h"

#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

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

// A box's whole text typed over: a click on it, End, Shift+Home, the text.
void retype(Person& p, const QString& form, const QString& box, const QString& text)
{
    p.click(form, box);
    p.key(u"End"_s);
    p.key(u"shift+Home"_s);
    p.type(text);
}

// An item of a list (the twin's own list) picked by typing its first letters.
void pickItem(Person& p, const QString& form, const QString& list, int index)
{
    auto* box = Twin::instance().widget<QComboBox>(form, list);
    require(box && box->count() > index, list + u" has no item %1"_s.arg(index));
    p.pick(form, list, box->itemText(index).left(4));
}

// The books of the corrections and the situation's entries: nothing carried from the year
// before, two revenues and two expenses of January 2026. The cash box: 37,100.00 on 10 January
// (receipt 0001), 30,000.00 from 11 January; the treasury: 8,000.00 on 5 January (receipt 0002),
// 3,000.00 from 12 January.
void januaryBooks(Run& run)
{
    run.exec(u"DELETE FROM \"Recette\""_s);
    run.exec(u"DELETE FROM \"Dépense\""_s);
    run.exec(u"UPDATE \"Solde_31_12\" SET \"ESP_31_12\" = 0, \"CCT_31_12\" = 0"_s);
    run.exec(u"INSERT INTO \"Recette\" (\"N°_Quit\", \"Montant\", \"Date_Quit\", \"Type_Op\", \"Nom\", \"Chapit\", "
             u"\"Notif\") VALUES ('0001', 37100, '2026-01-10 00:00:00', 'نـــــقــــــــدا', 'اعانة التسيير', "
             u"'الباب 01-01', 0), ('0002', 8000, '2026-01-05 00:00:00', 'حساب خزينة', 'اعانة التسيير', "
             u"'الباب 01-01', 0)"_s);
    run.exec(u"INSERT INTO \"Dépense\" (\"N°_Cheq\", \"Montant\", \"Date_Cheq\", \"Type_Op\", \"Nom\", \"Chapit\", "
             u"\"Notif\", \"N°_Mond\") VALUES ('4580001', 7100, '2026-01-11 00:00:00', 'نـــــقــــــــدا', "
             u"'مخبزة الفجر', 'ف1-ب1', 0, 0), ('4580002', 5000, '2026-01-12 00:00:00', 'حساب خزينة', "
             u"'مخبزة الفجر', 'ف1-ب1', 0, 0)"_s);
}

// The situation's cheque number box shows the number (as the program's own box shows it).
bool showsCheque(Person& p, const QString& number)
{
    auto* twin = Twin::instance().widget<QLineEdit>(u"Form18"_s, u"Edit8"_s);
    require(twin, u"the situation has no cheque number box"_s);
    twin->setEnabled(true);
    twin->setText(number);
    twin->deselect();
    return p.showsAsTwin(u"Form18"_s, u"Edit8"_s, 3);
}

// The corrections window on its revenues, the row of the view chosen, "تغيير".
void correctRevenue(Person& p, int row)
{
    p.open(u"ToolButton6"_s, u"Form18"_s);
    p.click(u"Form18"_s, u"RadioButton4"_s);  // "تعديل عملية"
    p.active(u"Form21"_s);
    p.click(u"Form21"_s, u"RadioButton4"_s);  // "الإيرادات"
    p.follow(u"Form21"_s, u"RadioButton4"_s);
    p.clickCell(u"Form21"_s, u"DBGrid1"_s, row, u"N°_Quit"_s);
    p.click(u"Form21"_s, u"ToolButton4"_s);  // "تغيير"
}

// A line of the latest voucher of a kind (the window's first view row) put into change.
void changeVoucherLine(Person& p, const QString& button, const QString& form)
{
    p.open(button, form);
    p.clickCell(form, u"DBGrid1"_s, 0, u"Désignation"_s);
    p.click(form, u"ToolButton16"_s);  // the line's "تغيير"
}

// The evaluation form beside the marks of a trimester, on the first employee of a category.
std::function<void(Person&)> evaluationOf(const QString& form, int category)
{
    return [form, category](Person& p) {
        p.open(u"ToolButton9"_s, u"Form8"_s);
        const int row = Twin::instance().rowWhere(u"Form8"_s, u"DBGrid1"_s, u"Categ"_s, QString::number(category));
        require(row >= 0, u"no employee of category %1"_s.arg(category));
        p.clickCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
        p.followCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
        p.click(u"Form8"_s, u"BitBtn4"_s);  // "استمارة التقييم"
        p.active(form);
    };
}

QString evaluationStored(int category)
{
    return u"SELECT printf('%g', \"Prime_Rend\") || '|' || \"Abs_Rend\" FROM \"Employé\" WHERE \"N°\" = "
           u"(SELECT min(\"N°\") FROM \"Employé\" WHERE \"Categ\" = %1)"_s.arg(category);
}

// The transfers window beside the situation window, the direction from the treasury to the
// cash box chosen.
void transfersFromTheTreasury(Person& p)
{
    p.open(u"ToolButton6"_s, u"Form18"_s);
    p.click(u"Form18"_s, u"BitBtn2"_s);  // "تحويلات"
    p.active(u"Form19"_s);
    p.click(u"Form19"_s, u"RadioButton2"_s);
}

const QString kTransferred = u"SELECT count(*) || '|' || printf('%.2f', total(\"Montant\")) FROM \"Recette\" WHERE "
                             u"\"Chapit\" = 'تحويل'"_s;

const QString kEntryLine = u"\"Bon_Ligne\" WHERE rowid = (SELECT min(rowid) FROM \"Bon_Ligne\" WHERE \"N°_BL\" = "
                           u"(SELECT max(\"N°_BL\") FROM \"Bon_Ligne\"))"_s;
const QString kExitLine = u"\"Bon_Sort_Ligne\" WHERE rowid = (SELECT min(rowid) FROM \"Bon_Sort_Ligne\" WHERE "
                          u"\"N°_BS\" = (SELECT max(\"N°_BS\") FROM \"Bon_Sort_Ligne\"))"_s;

// A save or add button refusing what a box holds: the box typed (or pasted) into, the other
// boxes of the entry after it, the button; what the refusal says; the correction typed at once
// once it is answered, the button again: stored.
struct CorrectionRow
{
    const char* tag;
    QString form;
    std::function<void(Run&)> prepare;         // the school made ready (none: as it is)
    std::function<void(Person&)> begin;        // the window in its entry mode
    QString box, refused;                      // typed over the box's text
    bool pasted;                               // the refused text pasted rather than typed
    std::function<void(Person&)> then;         // typed after it (none: nothing)
    QString save;                              // the button
    ui::BoxKind kind;
    QString says;                              // what the refusal says (empty: not judged)
    QString correction;
    QString query;                             // what is stored, read back
    QString corrected;                         // stored once the correction is saved
};

const std::vector<CorrectionRow>& correctionRows()
{
    const auto none = std::function<void(Run&)>();
    const auto nothing = std::function<void(Person&)>();
    const QString entryQuantity = u"SELECT printf('%g', \"Quantite\") FROM "_s + kEntryLine;
    const QString exitQuantity = u"SELECT printf('%g', \"Quantite\") FROM "_s + kExitLine;
    const QString revenue = u"SELECT printf('%.2f', \"Montant\") FROM \"Recette\" WHERE \"N°_Quit\" = "_s;
    static const std::vector<CorrectionRow> rows = {
        {"entry line of four decimals", u"Form13"_s, none,
         [](Person& p) { changeVoucherLine(p, u"ToolButton4"_s, u"Form13"_s); },
         u"Edit3"_s, u"15.1234"_s, false, nothing, u"BitBtn3"_s, ui::BoxKind::Error,
         given(u"quantityDecimals"_s, u"15.1234"_s), u"15.12"_s, entryQuantity, u"15.12"_s},
        {"entry line of nothing", u"Form13"_s, none,
         [](Person& p) { changeVoucherLine(p, u"ToolButton4"_s, u"Form13"_s); },
         u"Edit3"_s, u"0"_s, false, nothing, u"BitBtn3"_s, ui::BoxKind::Error, QString(), u"14"_s,
         entryQuantity, u"14"_s},
        {"exit line above the stock", u"Form14"_s, none,
         [](Person& p) { changeVoucherLine(p, u"ToolButton13"_s, u"Form14"_s); },
         u"Edit3"_s, u"999999"_s, false, nothing, u"BitBtn3"_s, ui::BoxKind::Warning,
         given(u"quantityNotAvailable"_s), u"2"_s, exitQuantity, u"2"_s},
        {"revenue correction under the cash rule", u"Form21"_s, januaryBooks,
         [](Person& p) { correctRevenue(p, 1); },  // 0001, the second by date
         u"Edit1"_s, u"1"_s, false, nothing, u"ToolButton5"_s, ui::BoxKind::Warning,
         given(u"overdraft"_s, u"الصندوق"_s, u"11-01-2026"_s, u"-7,099.00"_s), u"37000"_s,
         revenue + u"'0001'"_s, u"37000.00"_s},
        {"revenue correction under the treasury rule", u"Form21"_s, januaryBooks,
         [](Person& p) { correctRevenue(p, 0); },  // 0002
         u"Edit1"_s, u"100"_s, false, nothing, u"ToolButton5"_s, ui::BoxKind::Warning,
         given(u"overdraft"_s, u"حساب الخزينة"_s, u"12-01-2026"_s, u"-4,900.00"_s), u"6000"_s,
         revenue + u"'0002'"_s, u"6000.00"_s},
        {"situation expense under the treasury rule", u"Form18"_s, januaryBooks,
         [](Person& p) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
             retype(p, u"Form18"_s, u"Edit8"_s, u"4587999"_s);
             pickItem(p, u"Form18"_s, u"ComboBox2"_s, 0);  // "حساب خزينة"
             pickItem(p, u"Form18"_s, u"ComboBox5"_s, 0);
             pickItem(p, u"Form18"_s, u"ComboBox3"_s, 0);
         },
         u"Edit7"_s, u"50000"_s, false, nothing, u"BitBtn1"_s, ui::BoxKind::Warning, QString(), u"1000"_s,
         u"SELECT printf('%.2f', \"Montant\") FROM \"Dépense\" WHERE \"N°_Cheq\" = '4587999'"_s,
         u"1000.00"_s},
        // A new row of the off-budget accounts: its designation pasted at 10,000 characters, the
        // notes typed after it.
        {"off-budget designation too long", u"Form43"_s, none,
         [](Person& p) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
             p.click(u"Form18"_s, u"RadioButton3"_s);  // "حسابات خارج الميزانية"
             p.active(u"Form43"_s);
             p.click(u"Form43"_s, u"ToolButton19"_s);  // "إضافة"
             retype(p, u"Form43"_s, u"DBEdit4"_s, u"0209999"_s);
             retype(p, u"Form43"_s, u"DBEdit1"_s, u"5000"_s);
         },
         u"DBEdit2"_s, QString(10000, u'ت'), true,
         [](Person& p) { retype(p, u"Form43"_s, u"DBEdit3"_s, u"في انتظار التسوية"_s); }, u"ToolButton2"_s,
         ui::BoxKind::Error, given(u"fieldTextTooLong"_s, u"255"_s, u"10000"_s), u"تسبيقات على الأجور"_s,
         u"SELECT \"Designation\" || '|' || \"Obs\" FROM \"HSP\" WHERE \"N°_Quit\" = '0209999'"_s,
         u"تسبيقات على الأجور|في انتظار التسوية"_s},
        // The employee file: a first name emptied, "تسجيل" refused naming the fields to fill; the
        // name typed at once waits in that box.
        {"employee without a first name", u"Form2"_s, none,
         [](Person& p) {
             p.open(u"ToolButton25"_s, u"Form2"_s);
             p.clickCell(u"Form2"_s, u"DBGrid1"_s, 1, u"Nom"_s);
             p.click(u"Form2"_s, u"ToolButton2"_s);  // "تغييــــر"
         },
         u"Edit2"_s, QString(), false, nothing, u"ToolButton13"_s, ui::BoxKind::Warning, given(u"fillFields"_s),
         u"يوسف"_s, u"SELECT \"Prénom\" FROM \"Employé\" WHERE \"N°\" = 2"_s, u"يوسف"_s},
        // The evaluation forms: a month's mark above what its criterion takes, refused at the save.
        {"evaluation from category 9", u"Form9"_s, none, evaluationOf(u"Form9"_s, 9), u"Edit7"_s, u"11"_s, false,
         nothing, u"BitBtn3"_s, ui::BoxKind::Error, QString(), u"6"_s, evaluationStored(9), u"2|0"_s},
        {"evaluation below category 9", u"Form10"_s, none, evaluationOf(u"Form10"_s, 7), u"Edit7"_s, u"11"_s, false,
         nothing, u"BitBtn3"_s, ui::BoxKind::Error, QString(), u"6"_s, evaluationStored(7), u"2|0"_s},
        // The canteen day: the first class's tariff changed, refused by its store button.
        {"canteen tariff", u"Form16"_s, none,
         [](Person& p) {
             p.open(u"ToolButton19"_s, u"Form16"_s);
             p.acknowledgeIfShown(u"opened"_s);
             p.click(u"Form16"_s, u"BitBtn13"_s);  // the first class's tariff changed
         },
         u"Edit13"_s, u"1,5"_s, false, nothing, u"BitBtn10"_s, ui::BoxKind::Error, QString(), u"150"_s,
         u"SELECT printf('%.2f', \"Montant\" / 10000.0) FROM prix_table_com WHERE rowid = "
         u"(SELECT min(rowid) FROM prix_table_com)"_s,
         u"150.00"_s},
        // The transfers: an amount below zero, and one beyond what the books' columns take, refused
        // at "خروج"; the amount typed at once replaces it and goes.
        {"transfer below zero", u"Form19"_s, none, transfersFromTheTreasury, u"Edit1"_s, u"-5"_s, false, nothing,
         u"BitBtn4"_s, ui::BoxKind::Warning, given(u"amountNotPositive"_s), u"50"_s, kTransferred, u"1|50.00"_s},
        {"transfer beyond the books", u"Form19"_s, none, transfersFromTheTreasury, u"Edit1"_s,
         u"99999999999999.99"_s, false, nothing, u"BitBtn4"_s, ui::BoxKind::Error, QString(), u"50"_s, kTransferred,
         u"1|50.00"_s},
        // The suppliers' file: a T.V.A. rate below zero, refused by "تسجيل".
        {"supplier T.V.A.", u"Form27"_s, none,
         [](Person& p) {
             p.open(u"ToolButton26"_s, u"Form27"_s);
             p.clickCell(u"Form27"_s, u"DBGrid2"_s, 0, u"Fourn"_s);
             p.click(u"Form27"_s, u"ToolButton2"_s);  // "تغييــــر"
         },
         u"DBEdit9"_s, u"-19"_s, false, nothing, u"ToolButton13"_s, ui::BoxKind::Error,
         given(u"outsideDomain"_s, u"رسم T.V.A %"_s,
               given(u"domainNumber"_s, u"0"_s, u"100"_s, given(u"domainTwoDecimals"_s)), u"-19"_s),
         u"9"_s,
         u"SELECT printf('%.2f', \"TVA\") FROM \"Fourn\" WHERE rowid = (SELECT min(rowid) FROM \"Fourn\")"_s,
         u"9.00"_s},
        // The payment orders: the first order's amount no amount, refused by "تسجيل".
        {"payment order amount", u"Form28"_s, none,
         [](Person& p) {
             p.open(u"ToolButton28"_s, u"Form28"_s);
             p.clickCell(u"Form28"_s, u"DBGrid1"_s, 0, u"N°"_s);
             p.click(u"Form28"_s, u"ToolButton11"_s);  // "تغييــــر"
         },
         u"Edit6"_s, u"1,5"_s, false, nothing, u"ToolButton14"_s, ui::BoxKind::Error, given(u"notAnAmount"_s, u"1,5"_s),
         u"50000"_s, u"SELECT printf('%.2f', \"Montant\") FROM \"Mondat\" WHERE \"N°\" = 1"_s, u"50000.00"_s},
    };
    return rows;
}

} // namespace

QStringList display::correctionWalk()
{
    QStringList forms;
    for (const CorrectionRow& r : correctionRows())
        if (!forms.contains(r.form))
            forms << r.form;
    return forms;
}

void TstRefusals::refusalThenCorrection_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < correctionRows().size(); ++i)
        QTest::newRow(correctionRows()[i].tag) << int(i);
}

// Whatever refuses it at a save or an add (the box's own reading, a rule of what may be stored,
// the stock, the cash box or the treasury, the length of a column), a refused value waits in its
// box, selected, with the focus, the window in its mode: nothing is stored by the refusal, and the
// correction typed at once once it is answered replaces it and is stored by the same button.
void TstRefusals::refusalThenCorrection()
{
    QFETCH(int, row);
    const CorrectionRow& r = correctionRows()[size_t(row)];
    Run run(u"refusal-then-correction-"_s + QString::fromLatin1(r.tag).replace(u' ', u'-'));
    if (r.prepare)
        r.prepare(run);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString before = run.sql(r.query);
        r.begin(p);
        if (r.pasted) {
            p.click(r.form, r.box);
            p.key(u"ctrl+a"_s);
            require(p.paste(r.refused), u"the program never read the pasted text"_s);
        } else if (r.refused.isEmpty()) {
            retype(p, r.form, r.box, QString());
            p.key(u"Delete"_s);  // the box emptied
        } else {
            retype(p, r.form, r.box, r.refused);
        }
        if (r.then)
            r.then(p);
        p.click(r.form, r.save);
        const XWindow refusal = p.box();
        p.shot(u"refused"_s);
        if (!r.says.isEmpty())
            p.expectBoxSays(refusal, r.kind, r.says);
        p.acknowledge(refusal);
        p.shot(u"answered"_s);
        run.settle();
        p.expectEqual(run.sql(r.query), before, u"what is stored after the refusal"_s);
        p.type(r.correction);
        p.shot(u"corrected"_s);
        p.click(r.form, r.save);
        p.expect(!p.acknowledgeIfShown(u"refused-again"_s), u"the correction was refused"_s);
        p.expectEqual(run.sqlUntil(r.query, r.corrected), r.corrected, u"what is stored after the correction"_s);
        p.shot(u"stored"_s);
    });
}

// The situation's expense added with "تسجيل": its cheque number stays in its box for the next
// one, which is no typing left unsaved: "خروج" closes the window without a question, the expense
// stored once.
void TstRefusals::keptChequeIsNoTyping()
{
    Run run(u"kept-cheque-is-no-typing"_s);
    januaryBooks(run);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton6"_s, u"Form18"_s);
        retype(p, u"Form18"_s, u"Edit7"_s, u"1000"_s);
        retype(p, u"Form18"_s, u"Edit8"_s, u"4587999"_s);
        pickItem(p, u"Form18"_s, u"ComboBox2"_s, 0);  // "حساب خزينة"
        pickItem(p, u"Form18"_s, u"ComboBox5"_s, 0);
        pickItem(p, u"Form18"_s, u"ComboBox3"_s, 0);
        p.click(u"Form18"_s, u"BitBtn1"_s);  // "تسجيل"
        p.expect(!p.acknowledgeIfShown(u"refused"_s), u"the expense was refused"_s);
        const QString stored = u"SELECT count(*) || '|' || printf('%.2f', sum(\"Montant\")) FROM \"Dépense\" "
                               u"WHERE \"N°_Cheq\" = '4587999'"_s;
        p.expectEqual(run.sqlUntil(stored, u"1|1000.00"_s), u"1|1000.00"_s, u"the expense added"_s);
        p.expect(showsCheque(p, u"4587999"_s), u"the cheque number is not kept for the next expense"_s);
        p.click(u"Form18"_s, u"BitBtn4"_s);  // "خروج"
        const XWindow asked = p.boxOrGone(u"Form18"_s);
        if (asked.valid()) {
            p.shot(u"asked"_s);
            p.expect(false, u"closing asked about «"_s + p.boxText(asked, ui::BoxKind::Warning) + u"»"_s);
            p.answerQuestion(asked, u"&Oui"_s);
            p.acknowledgeIfShown(u"answered"_s);
        }
        p.expect(run.waitGone(Twin::instance().form(u"Form18"_s)->windowTitle(), 500),
                 u"the situation window stayed open"_s);
        p.expectEqual(run.sql(stored), u"1|1000.00"_s, u"the expense after the closing"_s);
    });
}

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

// The stock search in its correction mode: 23.125 typed in an article's quantity and Enter,
// refused naming the two decimals the cell keeps; after OK the typing waits in the cell, so
// that 23.5 typed at once replaces it, and leaving the row stores 23.5 (in the stock and at
// 31-12 alike). Nothing is stored by the refusal.
void TstRefusals::stockCorrectionAsTyped_data()
{
    QTest::addColumn<bool>("carriedOver");
    QTest::newRow("stock") << false;
    QTest::newRow("31-12") << true;
}

void TstRefusals::stockCorrectionAsTyped()
{
    QFETCH(bool, carriedOver);
    Run run(carriedOver ? u"stock-correction-as-typed-31-12"_s : u"stock-correction-as-typed"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString view = carriedOver ? u"RadioButton4"_s : u"RadioButton1"_s;
        const QString table = carriedOver ? u"Stock 31-12"_s : u"Stock"_s;
        p.open(u"ToolButton14"_s, u"Form15"_s);
        p.click(u"Form15"_s, view);
        p.follow(u"Form15"_s, view);
        const int row = 2;
        const QString article = Twin::instance().cellText(u"Form15"_s, u"DBGrid1"_s, row, u"Désignation"_s);
        require(!article.isEmpty(), u"no article in the view's third row"_s);
        const QString query = u"SELECT printf('%g', \"Quantite\") FROM \""_s + table + u"\" WHERE \"Désignation\" = "_s +
                              quoted(article);
        const QString before = run.sql(query);
        p.clickCell(u"Form15"_s, u"DBGrid1"_s, row, u"Quantite"_s);
        p.click(u"Form15"_s, u"ToolButton6"_s);  // "تغيير"
        p.clickCell(u"Form15"_s, u"DBGrid1"_s, row, u"Quantite"_s);
        p.type(u"23.125"_s);
        p.key(u"Return"_s);
        const XWindow refusal = p.box();
        p.shot(u"refused"_s);
        p.expectBoxSays(refusal, ui::BoxKind::Error, given(u"quantityDecimals"_s, u"23.125"_s));
        p.acknowledge(refusal);
        run.settle();
        p.expectEqual(run.sql(query), before, u"what is stored after the refusal"_s);
        p.type(u"23.5"_s);
        p.key(u"Return"_s);
        p.expect(!p.acknowledgeIfShown(u"refused-again"_s), u"23.5 refused"_s);
        p.clickCell(u"Form15"_s, u"DBGrid1"_s, row + 2, u"Désignation"_s);  // the row left: posted
        p.expectEqual(run.sqlUntil(query, u"23.5"_s), u"23.5"_s, u"the quantity typed at once after the refusal"_s);
        p.shot(u"stored"_s);
    });
}

// The canteen day's count boxes take digits only: 7 then x typed in the teachers' breakfasts
// (class 5), the x refused where it is typed (the digits-only notice); after OK, 2 typed goes on
// from 7.
void TstRefusals::canteenCountTakesDigitsOnly()
{
    Run run(u"canteen-count-takes-digits-only"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton19"_s, u"Form16"_s);
        p.acknowledgeIfShown(u"opened"_s);
        retype(p, u"Form16"_s, u"Edit5"_s, u"7x"_s);
        const XWindow refusal = p.box();
        p.shot(u"letter-refused"_s);
        p.expectBoxSays(refusal, ui::BoxKind::Notice, given(u"digitsOnly"_s));
        p.acknowledge(refusal);
        p.type(u"2"_s);
        p.expect(!p.acknowledgeIfShown(u"refused-again"_s), u"72 refused"_s);
        auto* twin = Twin::instance().widget<QLineEdit>(u"Form16"_s, u"Edit5"_s);
        require(twin, u"the canteen day has no Edit5"_s);
        twin->setText(u"72"_s);
        twin->deselect();
        p.expect(p.showsAsTwin(u"Form16"_s, u"Edit5"_s, 3), u"the teachers' breakfasts do not show 72"_s);
        p.shot(u"typed"_s);
    });
}

// Counts typed for the canteen day (the interns' breakfasts, lunches and dinners, the teachers'
// breakfasts), then another day typed in its date box: the closing's question first. "Annuler"
// stays on the day with its counts; "&Non" drops them and shows the other day; "خروج" then asks
// nothing. Nothing is stored.
void TstRefusals::canteenDayChangeAsks()
{
    Run run(u"canteen-day-change-asks"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString days = u"SELECT count(*) FROM \"Efective\""_s;
        const QString before = run.sql(days);
        p.open(u"ToolButton19"_s, u"Form16"_s);
        p.acknowledgeIfShown(u"opened"_s);
        // The interns' (class 1) breakfasts, lunches and dinners, the teachers' (class 5) breakfasts.
        const std::pair<QString, QString> counts[] = {
            {u"Edit1"_s, u"120"_s}, {u"Edit34"_s, u"118"_s}, {u"Edit44"_s, u"40"_s}, {u"Edit5"_s, u"15"_s}};
        for (const auto& [box, count] : counts)
            retype(p, u"Form16"_s, box, count);
        const auto showsCount = [&](const QString& box, const QString& count) {
            auto* twin = Twin::instance().widget<QLineEdit>(u"Form16"_s, box);
            require(twin, u"the canteen day has no "_s + box);
            twin->setText(count);
            twin->deselect();
            return p.showsAsTwin(u"Form16"_s, box, 3);
        };
        const QString question = u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;
        for (const QString& answer : {u"Annuler"_s, u"&Non"_s}) {
            p.click(u"Form16"_s, u"DateTimePicker1"_s);
            p.key(u"Home"_s);
            p.type(u"01032025"_s);  // the last part typed ends the date
            const XWindow asked = p.box();
            p.shot(u"asked"_s);
            p.expectBoxSays(asked, ui::BoxKind::Warning, question);
            p.answerQuestion(asked, answer);
            p.shot(u"answered"_s);
            for (const auto& [box, count] : counts)
                p.expect(showsCount(box, answer == u"Annuler"_s ? count : u"0"_s),
                         box + u" after «"_s + answer + u"»"_s);
        }
        p.click(u"Form16"_s, u"BitBtn5"_s);  // "خروج"
        const XWindow asked = p.boxOrGone(u"Form16"_s);
        if (asked.valid()) {
            p.shot(u"asked-at-closing"_s);
            p.expect(false, u"closing asked about «"_s + p.boxText(asked, ui::BoxKind::Warning) + u"»"_s);
            p.answerQuestion(asked, u"&Non"_s);
        }
        p.expectEqual(run.sql(days), before, u"the days stored"_s);
    });
}

// Situation → "تحويلات", cash box to treasury: 30 notes of 2,000.00 counted; 60,000.00 refused
// (the cash box holds less) and the box emptied; 1,000.00 typed as asked is refused while the
// count says 60,000.00, and the cash count comes back: counted again (10 notes of 100.00), the
// deposit of 1,000.00 goes, once.
void TstRefusals::depositCountMadeAgain()
{
    Run run(u"deposit-count-made-again"_s);
    januaryBooks(run);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton6"_s, u"Form18"_s);
        p.click(u"Form18"_s, u"BitBtn2"_s);  // "تحويلات"
        p.active(u"Form19"_s);
        p.click(u"Form19"_s, u"RadioButton1"_s);
        p.window(u"Form3"_s);
        retype(p, u"Form3"_s, u"Edit13"_s, u"30"_s);
        p.click(u"Form3"_s, u"BitBtn4"_s);
        p.active(u"Form19"_s);
        p.click(u"Form19"_s, u"BitBtn4"_s);  // "خروج"
        const XWindow overdraft = p.box();
        p.shot(u"above-the-cash"_s);
        p.acknowledge(overdraft);
        p.type(u"1000"_s);
        p.click(u"Form19"_s, u"BitBtn4"_s);
        const XWindow mismatch = p.box();
        p.shot(u"count-mismatch"_s);
        p.expectBoxSays(mismatch, ui::BoxKind::Warning,
                        given(u"depositCountMismatch"_s, u"60,000.00"_s, u"1,000.00"_s));
        p.acknowledge(mismatch);
        p.expectEqual(run.sql(kTransferred), u"0|0.00"_s, u"the transfers after the refusals"_s);
        require(p.shown(u"Form3"_s), u"the cash count did not come back"_s);
        retype(p, u"Form3"_s, u"Edit13"_s, u"0"_s);
        retype(p, u"Form3"_s, u"Edit17"_s, u"10"_s);
        p.click(u"Form3"_s, u"BitBtn4"_s);
        p.active(u"Form19"_s);
        p.click(u"Form19"_s, u"BitBtn4"_s);
        const XWindow source = run.waitWindow([](const XWindow& w) { return w.title.startsWith(u"مصادر النقود"_s); });
        require(source.valid(), u"the deposit asked no source of the money"_s);
        poll([&] { return Screen::instance().activeWindow().id == source.id; });
        p.shot(u"source"_s);
        p.key(u"Return"_s);
        const XWindow preview = run.waitWindow(u"معاينة الطباعة"_s);
        require(preview.valid(), u"no preview of the deposit form"_s);
        poll([&] { return Screen::instance().activeWindow().id == preview.id; });
        p.shot(u"deposit-form"_s);
        p.key(u"Escape"_s);
        require(run.waitGone(u"معاينة الطباعة"_s), u"the deposit form's preview stayed"_s);
        p.expectEqual(run.sqlUntil(kTransferred, u"1|1000.00"_s), u"1|1000.00"_s, u"the deposit stored"_s);
    });
}
