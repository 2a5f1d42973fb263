// The walk over the entry windows (the windows that store what the bursar types), on the
// display, each step a case of its own on a fresh copy of the school:
//  - a refusal then a click elsewhere: a value the window refuses typed in a box, then a click in
//    the middle of another box's text; the refusal (in Arabic, read off the screen) is answered
//    by a click, and the key typed next lands where the bursar sees it: in the refused box (its
//    value selected), or where the click put the caret; never lost, never over a whole text. The
//    value then typed right and the entry saved: what is stored is what was shown;
//  - Tab through a year-first date and into a pick list with typing: the date typed day first,
//    Tab, the first letters of an item: the list shows it, and the save stores both;
//  - a save, navigation and a second save: a record changed and saved, the next one shown and
//    changed and saved: each keeps its own values, the boxes always showing the current one.
// The grids' pastes are walked by TstGridPastes, the employee file's own roads by
// TstEmployeeFile.
#include "Person.h"
#include "Suite.h"
#include "Walks.h"

#include "payroll/Unit7.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

// A box's whole text typed over: a click on it, End, Shift+Home, the text.
void retype(Person& p, const QString& form, const QString& box, const QString& text)
{
    p.click(form, box);
    p.key(u"End"_s);
    p.key(u"shift+Home"_s);
    p.type(text);
}

// An item of a list picked by typing the first letters of its text (Person::pick).
void pick(Person& p, const QString& form, const QString& list, const QString& item)
{
    p.pick(form, list, item.left(4));
}

// The text of an item of the twin's list (the program's own list).
QString itemOf(const QString& form, const QString& list, int index)
{
    auto* box = Twin::instance().widget<QComboBox>(form, list);
    require(box && box->count() > index, list + u" has no item %1"_s.arg(index));
    return box->itemText(index);
}

bool inArabic(const QString& text)
{
    static const QRegularExpression arabic(u"[\\x{0621}-\\x{064A}]"_s);
    static const QRegularExpression foreignWord(u"(?<![\\w./\\\\%-])[A-Za-zÀ-ÿ]{3,}(?![\\w./\\\\%-])"_s);
    return text.contains(arabic) && !text.contains(foreignWord);
}

// The box now shown: read, told in Arabic, answered by a click.
void answerInArabic(Person& p, const QString& what)
{
    const XWindow b = p.box();
    p.shot(what);
    const QString said = p.boxText(b, b.title == u"Confirmer"_s ? ui::BoxKind::Warning : ui::BoxKind::Error);
    p.expect(inArabic(said), what + u": not in Arabic: «"_s + said + u"»"_s);
    p.acknowledge(b);
}

// The twin's box of that name set to a text and enabled: what the real box should show.
QLineEdit* twinBox(const QString& form, const QString& name)
{
    QWidget* w = Twin::instance().widget<QWidget>(form, name);
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit && w)
        edit = w->findChild<QLineEdit*>();
    require(edit, name + u" has no text box"_s);
    return edit;
}

bool showsText(Person& p, const QString& form, const QString& box, const QString& text)
{
    QLineEdit* twin = twinBox(form, box);
    twin->setEnabled(true);
    twin->setText(text);
    twin->deselect();
    return p.showsAsTwin(form, box, 3);
}

// A point on a box's middle line that puts the caret nearest to `index` of `text`, and the index
// it puts the caret at.
QPoint pointAt(Person& p, const QString& form, const QString& box, const QString& text, int index, int* caret)
{
    const QRect r = p.place(form, box);
    QLineEdit* edit = twinBox(form, box);
    QWidget* owner = Twin::instance().widget<QWidget>(form, box);
    const QString was = edit->text();
    const bool enabled = edit->isEnabled();
    edit->setEnabled(true);
    edit->setText(text);
    edit->grab();  // the text's place in the box (its alignment) is settled by drawing it
    int best = -1, bestX = 0;
    QList<int> xs;
    for (int x = 2; x < edit->width() - 2; ++x) {
        const int at = edit->cursorPositionAt(QPoint(x, edit->height() / 2));
        if (best < 0 || qAbs(at - index) < qAbs(best - index)) {
            best = at;
            xs.clear();
        }
        if (at == best)
            xs << x;
    }
    edit->setText(was);
    edit->setEnabled(enabled);
    require(!xs.isEmpty(), u"no point of "_s + box + u" puts the caret in its text"_s);
    bestX = xs[xs.size() / 2];
    *caret = best;
    return edit->mapTo(owner, QPoint(bestX, edit->height() / 2)) + r.topLeft();
}

// The pay slips' window opened for the bonus statements, on the first employee; the twin in the
// same mode before it is shown: its bonus group where the deductions' were, laid out for it.
void bonusStatements(Person& p)
{
    Twin::instance();
    require(Form7 && !Form7->isVisible(), u"the twin's bonus statements already shown"_s);
    Form7->configureBonusStatements();
    p.open(u"ToolButton7"_s, u"Form7"_s);  // "كشف المردودية"
}

struct RefusalRow
{
    const char* tag;
    QString form;
    std::function<void(Person&, Run&)> begin;  // opened in entry mode, the other fields filled
    QString refused, refusedText, valid, storedValid;
    QString other, otherText;
    std::function<void(Person&)> save;
    // "<refused box's value>|<other box's value>"; the refused box's value alone where the other
    // box is stored by another step (then judged by what it shows).
    std::function<QString(Run&)> stored;
    // What the program is known to do wrong where the key after the refusal lands: its judgements
    // (where the key lands, what is stored) are expected to fail, and fail the run once they hold.
    const char* knownFault = nullptr;
};

// A judgement of the walk: an expected failure where the row's known fault is met.
void judge(Person& p, const RefusalRow& r, bool holds, const QString& what)
{
    if (!r.knownFault) {
        p.expect(holds, what);
        return;
    }
    if (!holds)
        p.shot(u"known-fault"_s);
    QEXPECT_FAIL(r.tag, r.knownFault, Continue);
    QVERIFY2(holds, qPrintable(what));
}

void clickOn(Person& p, const QString& form, const QString& control)
{
    p.click(form, control);
}

const std::vector<RefusalRow>& refusalRows()
{
    static const std::vector<RefusalRow> rows = {
        {"payment order", u"Form28"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton28"_s, u"Form28"_s);
             p.clickCell(u"Form28"_s, u"DBGrid1"_s, 0, u"N°"_s);
             p.click(u"Form28"_s, u"ToolButton11"_s);  // "تغييــــر"
         },
         u"Edit6"_s, u"1,5"_s, u"50000"_s, u"50000.00"_s, u"Edit5"_s, u"اقتناء لوازم التنظيف للمطعم"_s,
         [](Person& p) { clickOn(p, u"Form28"_s, u"ToolButton14"_s); },
         [](Run& run) {
             return run.amounts(u"Mondat"_s, u"Montant"_s, u"\"N°\" = 1"_s) + u'|' +
                    run.sql(u"SELECT \"Obj\" FROM \"Mondat\" WHERE \"N°\" = 1"_s);
         }},
        {"operation correction", u"Form21"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
                  p.click(u"Form18"_s, u"RadioButton4"_s);  // "تعديل عملية"
             p.active(u"Form21"_s);
             p.click(u"Form21"_s, u"RadioButton4"_s);  // "الإيرادات"
             p.follow(u"Form21"_s, u"RadioButton4"_s);
             p.clickCell(u"Form21"_s, u"DBGrid1"_s, 0, u"N°_Quit"_s);
             p.click(u"Form21"_s, u"ToolButton4"_s);  // "تغيير"
         },
         u"Edit1"_s, u"1,5"_s, u"12600000"_s, u"12600000.00"_s, u"Edit5"_s, u"إعانة الولاية للتسيير"_s,
         [](Person& p) { clickOn(p, u"Form21"_s, u"ToolButton5"_s); },
         [](Run& run) {
             const QString row = u"\"N°_Quit\" = '0102345'"_s;
             return run.amounts(u"Recette"_s, u"Montant"_s, row) + u'|' +
                    run.sql(u"SELECT \"Nom\" FROM \"Recette\" WHERE "_s + row);
         }},
        {"suppliers", u"Form27"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton26"_s, u"Form27"_s);
             p.clickCell(u"Form27"_s, u"DBGrid2"_s, 0, u"Fourn"_s);
             p.click(u"Form27"_s, u"ToolButton2"_s);  // "تغييــــر"
         },
         u"DBEdit9"_s, u"-19"_s, u"9"_s, u"9.00"_s, u"DBEdit8"_s, u"ش.ذ.م.م مؤسسة النور للتجهيز"_s,
         [](Person& p) { clickOn(p, u"Form27"_s, u"ToolButton13"_s); },
         [](Run& run) {
             const QString row = u"rowid = (SELECT min(rowid) FROM \"Fourn\")"_s;
             return run.amounts(u"Fourn"_s, u"TVA"_s, row) + u'|' +
                    run.sql(u"SELECT \"Raison Social\" FROM \"Fourn\" WHERE "_s + row);
         }},
        {"off-budget accounts", u"Form43"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
             p.click(u"Form18"_s, u"RadioButton3"_s);  // "حسابات خارج الميزانية"
             p.active(u"Form43"_s);
             p.click(u"Form43"_s, u"ToolButton1"_s);  // "تغييــــر"
         },
         u"DBEdit1"_s, u"1,5"_s, u"5000"_s, u"5000.00"_s, u"DBEdit2"_s, u"تسبيقات على الأجور"_s,
         [](Person& p) { clickOn(p, u"Form43"_s, u"ToolButton2"_s); },
         [](Run& run) {
             const QString row = u"\"N°_Quit\" = '0204511'"_s;
             return run.amounts(u"HSP"_s, u"Montant"_s, row) + u'|' +
                    run.sql(u"SELECT \"Designation\" FROM \"HSP\" WHERE "_s + row);
         }},
        {"situation revenue", u"Form18"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
             pick(p, u"Form18"_s, u"ComboBox1"_s, itemOf(u"Form18"_s, u"ComboBox1"_s, 0));
             pick(p, u"Form18"_s, u"ComboBox4"_s, itemOf(u"Form18"_s, u"ComboBox4"_s, 0));
         },
         u"Edit1"_s, u"1,5"_s, u"25000"_s, u"25000.00"_s, u"Edit6"_s, u"0109876"_s,
         [](Person& p) { clickOn(p, u"Form18"_s, u"BitBtn3"_s); },
         [](Run& run) {
             const QString row = u"rowid = (SELECT max(rowid) FROM \"Recette\")"_s;
             return run.amounts(u"Recette"_s, u"Montant"_s, row) + u'|' +
                    run.sql(u"SELECT \"N°_Quit\" FROM \"Recette\" WHERE "_s + row);
         }},
        {"employee file", u"Form2"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton25"_s, u"Form2"_s);
             p.clickCell(u"Form2"_s, u"DBGrid1"_s, 1, u"Nom"_s);
             p.click(u"Form2"_s, u"ToolButton2"_s);  // "تغييــــر"
         },
         u"MaskEdit1"_s, u"31021980"_s, u"01021980"_s, u"01-02-1980"_s, u"Edit3"_s, u"عين تموشنت"_s,
         [](Person& p) { clickOn(p, u"Form2"_s, u"ToolButton13"_s); },
         [](Run& run) { return run.sql(u"SELECT \"Date_N\" || '|' || \"Lieu_N\" FROM \"Employé\" WHERE \"N°\" = 2"_s); }},
        // The bonus statements: the first employee's absence days refused, the mark the other box;
        // kept by "السابق", which on the first employee moves nowhere.
        {"bonus statements", u"Form7"_s, [](Person& p, Run&) { bonusStatements(p); },
         u"DBEdit14"_s, u"1,5"_s, u"12"_s, u"12"_s, u"DBEdit2"_s, u"2.5"_s,
         [](Person& p) { clickOn(p, u"Form7"_s, u"ToolButton5"_s); },
         [](Run& run) {
             return run.sql(u"SELECT \"Abs_Rend\" || '|' || printf('%g', \"Prime_Rend\") FROM \"Employé\" WHERE \"N°\" = 1"_s);
         }},
        // The latest entry voucher's first line changed: its unit price refused, its quantity the
        // other box.
        {"entry vouchers", u"Form13"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton4"_s, u"Form13"_s);
             p.clickCell(u"Form13"_s, u"DBGrid1"_s, 0, u"Désignation"_s);
             p.click(u"Form13"_s, u"ToolButton16"_s);  // the line's "تغيير"
         },
         u"Edit2"_s, u"1,5"_s, u"600"_s, u"600.00"_s, u"Edit3"_s, u"12"_s,
         [](Person& p) { clickOn(p, u"Form13"_s, u"BitBtn3"_s); },
         [](Run& run) {
             const QString line = u"rowid = (SELECT min(rowid) FROM \"Bon_Ligne\" WHERE \"N°_BL\" = "
                                  u"(SELECT max(\"N°_BL\") FROM \"Bon_Ligne\"))"_s;
             return run.amounts(u"Bon_Ligne"_s, u"Prix_U"_s, line) + u'|' +
                    run.sql(u"SELECT printf('%g', \"Quantite\") FROM \"Bon_Ligne\" WHERE "_s + line);
         }},
        // The latest exit voucher's first line changed: its quantity refused, its direction the
        // other box.
        {"exit vouchers", u"Form14"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton13"_s, u"Form14"_s);
             p.clickCell(u"Form14"_s, u"DBGrid1"_s, 0, u"Désignation"_s);
             p.click(u"Form14"_s, u"ToolButton16"_s);  // the line's "تغيير"
         },
         u"Edit3"_s, u"-3"_s, u"2"_s, u"2"_s, u"Edit4"_s, u"المطعم المدرسي الداخلي"_s,
         [](Person& p) { clickOn(p, u"Form14"_s, u"BitBtn3"_s); },
         [](Run& run) {
             const QString line = u"rowid = (SELECT min(rowid) FROM \"Bon_Sort_Ligne\" WHERE \"N°_BS\" = "
                                  u"(SELECT max(\"N°_BS\") FROM \"Bon_Sort_Ligne\"))"_s;
             return run.sql(u"SELECT printf('%g', \"Quantite\") || '|' || \"Dist\" FROM \"Bon_Sort_Ligne\" WHERE "_s +
                            line);
         }},
        // The canteen day: the first class's tariff changed ("تغيير") and stored ("تسجيل"); the
        // other box its breakfast count, kept with the day's save.
        {"canteen day", u"Form16"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton19"_s, u"Form16"_s);
             p.acknowledgeIfShown(u"opened"_s);
             p.click(u"Form16"_s, u"BitBtn13"_s);  // the first class's tariff changed
         },
         u"Edit13"_s, u"1,5"_s, u"150"_s, u"150.00"_s, u"Edit1"_s, u"125"_s,
         [](Person& p) { clickOn(p, u"Form16"_s, u"BitBtn10"_s); },
         [](Run& run) {
             return run.amounts(u"prix_table_com"_s, u"Montant"_s, u"rowid = (SELECT min(rowid) FROM prix_table_com)"_s);
         }},
    };
    return rows;
}

struct DateListRow
{
    const char* tag;
    QString form;
    std::function<void(Person&, Run&)> begin;  // opened in entry mode
    QString date, list;
    int item;                                 // the list's item picked by its first letters (or the next
                                              // one they find alone)
    int tabs;                                 // from the date to the list (Shift+Tab when below 0)
    std::function<void(Person&)> save;        // none: judged by what is shown
    std::function<QString(Run&)> stored;      // "<date as yyyy-MM-dd>|<the list's text>"
    QString keys = QStringLiteral("15032025");  // the date as typed (a month and year alone: "032025")
};

const std::vector<DateListRow>& dateListRows()
{
    static const std::vector<DateListRow> rows = {
        {"payment order", u"Form28"_s, refusalRows()[0].begin, u"DateTimePicker3"_s, u"ComboBox3"_s, 1, 1,
         [](Person& p) { clickOn(p, u"Form28"_s, u"ToolButton14"_s); },
         [](Run& run) {
             return run.sql(u"SELECT date(\"Date_Cheq\") || '|' || \"Op\" FROM \"Mondat\" WHERE \"N°\" = 1"_s);
         }},
        {"operation correction", u"Form21"_s, refusalRows()[1].begin, u"DateTimePicker2"_s, u"ComboBox2"_s, 1, 1,
         [](Person& p) { clickOn(p, u"Form21"_s, u"ToolButton5"_s); },
         [](Run& run) {
             return run.sql(u"SELECT date(\"Date_Quit\") || '|' || \"Type_Op\" FROM \"Recette\" WHERE \"N°_Quit\" = '0102345'"_s);
         }},
        {"situation revenue", u"Form18"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
             retype(p, u"Form18"_s, u"Edit1"_s, u"25000"_s);
             retype(p, u"Form18"_s, u"Edit6"_s, u"0109876"_s);
             pick(p, u"Form18"_s, u"ComboBox4"_s, itemOf(u"Form18"_s, u"ComboBox4"_s, 0));
         },
         u"DateTimePicker2"_s, u"ComboBox1"_s, 1, 1,
         [](Person& p) { clickOn(p, u"Form18"_s, u"BitBtn3"_s); },
         [](Run& run) {
             return run.sql(u"SELECT date(\"Date_Quit\") || '|' || \"Type_Op\" FROM \"Recette\" WHERE \"N°_Quit\" = '0109876'"_s);
         }},
        {"council minutes", u"Form42"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton30"_s, u"Form12"_s);
             p.click(u"Form12"_s, u"BitBtn4"_s);  // "المحضر"
             p.active(u"Form42"_s);
         },
         // (the meeting's hour between them, whose Tab steps from its hours to its minutes)
         u"DateTimePicker1"_s, u"ComboBox12"_s, 1, 3, {}, {}},
        // The canteen day: the day's date, then the breakfast's dishes (opened by its button
        // between them), each dish picked added to the day's menu; the day is kept by its own
        // save, once its sheet is printed.
        {"canteen day", u"Form16"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton19"_s, u"Form16"_s);
             p.acknowledgeIfShown(u"opened"_s);
             p.click(u"Form16"_s, u"BitBtn1"_s);  // the dishes' list opened to picking
             Twin::instance().widget<QComboBox>(u"Form16"_s, u"ComboBox1"_s)->setEnabled(true);
         },
         u"DateTimePicker1"_s, u"ComboBox1"_s, 1, 2, {}, {}},
        // The pay slips: the pay date, then the days typed for the one employee ticked (the list
        // opens to typing for one employee only); kept for the print, nothing stored.
        {"pay slips", u"Form7"_s,
         [](Person& p, Run&) {
             Twin::instance();
             require(Form7 && !Form7->isVisible(), u"the twin's pay slips already shown"_s);
             Form7->configurePaySlips();
             p.open(u"ToolButton11"_s, u"Form7"_s);  // "كشف الراتب"
             p.click(u"Form7"_s, u"CheckBox2"_s);    // "تحديد إختباري": the ticks' column shown
             p.follow(u"Form7"_s, u"CheckBox2"_s);
             p.clickCell(u"Form7"_s, u"DBGrid1"_s, 0, u"check"_s);
         },
         u"DateTimePicker1"_s, u"ComboBox2"_s, 1, 1, {}, {}, u"032025"_s},
        // The employee file: the hiring date, then the mutual insurance's list.
        {"employee file", u"Form2"_s, refusalRows()[5].begin, u"DateTimePicker2"_s, u"ComboBox4"_s, 1, 1,
         [](Person& p) { clickOn(p, u"Form2"_s, u"ToolButton13"_s); },
         [](Run& run) {
             return run.sql(u"SELECT date(\"Date_rec\") || '|' || \"Mutiel\" FROM \"Employé\" WHERE \"N°\" = 2"_s);
         }},
        // A new entry voucher: its date, then back (Shift+Tab) to its supplier, which comes
        // before it; the header's own save.
        {"entry voucher", u"Form13"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton4"_s, u"Form13"_s);
             p.click(u"Form13"_s, u"ToolButton9"_s);  // "إضافــة"
         },
         u"DateTimePicker1"_s, u"ComboBox3"_s, 1, -1,
         [](Person& p) { clickOn(p, u"Form13"_s, u"BitBtn1"_s); },
         [](Run& run) {
             return run.sql(u"SELECT date(\"Date_BL\") || '|' || \"Fourn\" FROM \"Bon_L\" WHERE \"N°_BL\" = "
                            u"(SELECT max(\"N°_BL\") FROM \"Bon_L\")"_s);
         }},
        // A new exit voucher: its date, then its direction.
        {"exit voucher", u"Form14"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton13"_s, u"Form14"_s);
             p.click(u"Form14"_s, u"ToolButton9"_s);  // "إضافة"
         },
         u"DateTimePicker1"_s, u"ComboBox3"_s, 1, 1,
         [](Person& p) { clickOn(p, u"Form14"_s, u"BitBtn1"_s); },
         [](Run& run) {
             return run.sql(u"SELECT date(\"Date_BS\") || '|' || \"Fonc\" FROM \"Bon_Sort\" WHERE \"N°_BS\" = "
                            u"(SELECT max(\"N°_BS\") FROM \"Bon_Sort\")"_s);
         }},
        // An off-budget row changed: its date, then back to its chapter, which comes before it.
        {"off-budget accounts", u"Form43"_s,
         [](Person& p, Run& run) {
             refusalRows()[3].begin(p, run);
             p.follow(u"Form43"_s, u"ToolButton1"_s);  // the twin's list a pick list too, as in change mode
         },
         u"DateTimePicker1"_s, u"ComboBox1"_s, 1, -1,
         [](Person& p) { clickOn(p, u"Form43"_s, u"ToolButton2"_s); },
         [](Run& run) {
             return run.sql(u"SELECT date(\"Annee\") || '|' || \"Nom_chap\" FROM \"HSP\" WHERE \"N°_Quit\" = '0204511'"_s);
         }},
    };
    return rows;
}

// One record after another: a box's text typed over in change mode and saved, then the next
// record shown and changed and saved.
struct MoveRow
{
    const char* tag;
    QString form;
    std::function<void(Person&, Run&)> begin;  // opened on the first record
    // `change` empty: the box takes typing as the record is shown; `save` a move that posts.
    QString change, box, save, next;
    std::function<QString(Run&, int)> stored;  // the box's column of the n-th record (0, 1)
    std::function<QString(Run&, int)> others;  // the other columns of the n-th record
    // The move to the next record where it is no button (`next` empty): a click on the next row
    // of a list, followed by the twin.
    std::function<void(Person&)> move = {};
    // The part of the record typed in the box where it is a line of it: chosen before "change".
    std::function<void(Person&)> line = {};
    // What is typed for each record, as the box's column stores it.
    QString first = QStringLiteral("النص الأول المسجل"), second = QStringLiteral("النص الثاني المسجل");
    // The box stays open to typing after its save (the window kept in its change mode).
    bool staysOpen = false;
    // The twin's box made to show what the real one shows after the move, where the real box
    // keeps the focus across it (its record's value then shown as it is typed).
    std::function<void()> twinShows = {};
};

// The n-th voucher from the latest (0, 1), and its first line.
QString nthVoucher(const QString& headers, const QString& number, int n)
{
    return u"(SELECT \""_s + number + u"\" FROM \""_s + headers + u"\" ORDER BY \""_s + number +
           u"\" DESC LIMIT 1 OFFSET "_s + QString::number(n) + u')';
}

QString firstLine(const QString& lines, const QString& number, const QString& voucher)
{
    return u"rowid = (SELECT min(rowid) FROM \""_s + lines + u"\" WHERE \""_s + number + u"\" = "_s + voucher + u')';
}

// The voucher windows: the latest voucher first, then the one before it (its "السابق"); its first
// line's quantity changed ("تغيير") and saved.
MoveRow voucherMoves(const char* tag, const QString& form, const QString& open, const QString& headers,
                     const QString& lines, const QString& number, const QString& party, const QString& date)
{
    MoveRow r{tag, form,
              [form, open](Person& p, Run&) { p.open(open, form); },
              u"ToolButton16"_s, u"Edit3"_s, u"BitBtn3"_s, u"ToolButton5"_s,
              [=](Run& run, int n) {
                  return run.sql(u"SELECT printf('%g', \"Quantite\") FROM \""_s + lines + u"\" WHERE "_s +
                                 firstLine(lines, number, nthVoucher(headers, number, n)));
              },
              [=](Run& run, int n) {
                  const QString voucher = nthVoucher(headers, number, n);
                  return run.sql(u"SELECT \""_s + party + u"\" || '|' || \""_s + date + u"\" FROM \""_s + headers +
                                 u"\" WHERE \""_s + number + u"\" = "_s + voucher) +
                         u'|' +
                         run.sql(u"SELECT \"Désignation\" || '|' || \"Prix_U\" FROM \""_s + lines + u"\" WHERE "_s +
                                 firstLine(lines, number, voucher));
              }};
    r.line = [form](Person& p) { p.clickCell(form, u"DBGrid1"_s, 0, u"Désignation"_s); };
    r.staysOpen = true;
    r.first = u"17"_s;
    r.second = u"23"_s;
    return r;
}

QString nthRow(Run& run, const QString& table, const QString& column, int n)
{
    return run.sql(u"SELECT "_s + column + u" FROM \""_s + table + u"\" ORDER BY rowid LIMIT 1 OFFSET "_s +
                   QString::number(n));
}

const std::vector<MoveRow>& moveRows()
{
    static const std::vector<MoveRow> rows = {
        {"suppliers", u"Form27"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton26"_s, u"Form27"_s);
             p.clickCell(u"Form27"_s, u"DBGrid2"_s, 0, u"Fourn"_s);
             p.followCell(u"Form27"_s, u"DBGrid2"_s, 0, u"Fourn"_s);
         },
         u"ToolButton2"_s, u"DBEdit8"_s, u"ToolButton13"_s, u"ToolButton7"_s,
         [](Run& run, int n) { return nthRow(run, u"Fourn"_s, u"\"Raison Social\""_s, n); },
         // (the supplier's name is its company name: it follows the box typed)
         [](Run& run, int n) { return nthRow(run, u"Fourn"_s, u"\"Adresse\" || '|' || \"NIF\" || '|' || \"RIB\""_s, n); }},
        {"payment orders", u"Form28"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton28"_s, u"Form28"_s);
             p.clickCell(u"Form28"_s, u"DBGrid1"_s, 0, u"N°"_s);
         },
         u"ToolButton11"_s, u"Edit5"_s, u"ToolButton14"_s, u"ToolButton10"_s,
         [](Run& run, int n) {
             return run.sql(u"SELECT \"Obj\" FROM \"Mondat\" WHERE \"N°\" = "_s + QString::number(n + 1));
         },
         [](Run& run, int n) {
             return run.sql(u"SELECT \"Fourn\" || '|' || \"Montant\" || '|' || \"Chap\" FROM \"Mondat\" WHERE \"N°\" = "_s +
                            QString::number(n + 1));
         }},
        {"off-budget accounts", u"Form43"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
             p.click(u"Form18"_s, u"RadioButton3"_s);
             p.active(u"Form43"_s);
         },
         u"ToolButton1"_s, u"DBEdit2"_s, u"ToolButton2"_s, u"ToolButton16"_s,
         [](Run& run, int n) { return nthRow(run, u"HSP"_s, u"\"Designation\""_s, n); },
         [](Run& run, int n) { return nthRow(run, u"HSP"_s, u"\"N°_Quit\" || '|' || \"Montant\" || '|' || \"Obs\""_s, n); }},
        // The bonus statements: the mark typed in its box as each employee is shown, kept when the
        // window moves on ("السابق" on the first employee moves nowhere and keeps it too).
        [] {
            MoveRow r{"bonus statements", u"Form7"_s,
                      [](Person& p, Run&) { bonusStatements(p); },
                      QString(), u"DBEdit2"_s, u"ToolButton5"_s, u"ToolButton7"_s,
                      [](Run& run, int n) {
                          return run.sql(u"SELECT printf('%g', \"Prime_Rend\") FROM \"Employé\" WHERE \"N°\" = "_s +
                                         QString::number(n + 1));
                      },
                      [](Run& run, int n) {
                          return run.sql(u"SELECT \"Nom\" || '|' || \"Prénom\" || '|' || ifnull(\"Abs_Rend\", '') || '|' || "
                                         u"ifnull(\"T_Rend\", '') FROM \"Employé\" WHERE \"N°\" = "_s +
                                         QString::number(n + 1));
                      }};
            r.first = u"17"_s;
            r.second = u"23.5"_s;
            // The tool bar's buttons take no focus: the mark's box keeps it.
            r.twinShows = [] {
                Twin::instance().widget<QLineEdit>(u"Form7"_s, u"DBEdit2"_s)
                    ->setText(DataModule1->ADOTable1->FieldByName(u"Prime_Rend"_s)->EditText());
            };
            return r;
        }(),
        {"employee file", u"Form2"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton25"_s, u"Form2"_s);
             p.clickCell(u"Form2"_s, u"DBGrid1"_s, 0, u"Nom"_s);
             p.followCell(u"Form2"_s, u"DBGrid1"_s, 0, u"Nom"_s);
         },
         u"ToolButton2"_s, u"Edit4"_s, u"ToolButton13"_s, u"ToolButton7"_s,
         [](Run& run, int n) {
             return run.sql(u"SELECT \"Adresse\" FROM \"Employé\" WHERE \"N°\" = "_s + QString::number(n + 1));
         },
         [](Run& run, int n) {
             return run.sql(u"SELECT \"Nom\" || '|' || \"Prénom\" || '|' || \"Date_N\" || '|' || \"Fonction\" FROM "
                            u"\"Employé\" WHERE \"N°\" = "_s + QString::number(n + 1));
         }},
        // The corrections of the revenues (listed by date): the first, then the next row of the
        // list; the operation's name changed.
        [] {
            MoveRow r{"operation corrections", u"Form21"_s,
                      [](Person& p, Run&) {
                          p.open(u"ToolButton6"_s, u"Form18"_s);
                          p.click(u"Form18"_s, u"RadioButton4"_s);  // "تعديل عملية"
                          p.active(u"Form21"_s);
                          p.click(u"Form21"_s, u"RadioButton4"_s);  // "الإيرادات"
                          p.follow(u"Form21"_s, u"RadioButton4"_s);
                          p.clickCell(u"Form21"_s, u"DBGrid1"_s, 0, u"N°_Quit"_s);
                          p.followCell(u"Form21"_s, u"DBGrid1"_s, 0, u"N°_Quit"_s);
                      },
                      u"ToolButton4"_s, u"Edit5"_s, u"ToolButton5"_s, QString(),
                      [](Run& run, int n) {
                          return run.sql(u"SELECT \"Nom\" FROM \"Recette\" WHERE \"N°_Quit\" = '0%1'"_s.arg(102345 + n));
                      },
                      [](Run& run, int n) {
                          return run.sql(u"SELECT \"Montant\" || '|' || date(\"Date_Quit\") || '|' || \"Type_Op\" || '|' || "
                                         u"\"Chapit\" FROM \"Recette\" WHERE \"N°_Quit\" = '0%1'"_s.arg(102345 + n));
                      }};
            r.move = [](Person& p) {
                p.clickCell(u"Form21"_s, u"DBGrid1"_s, 1, u"N°_Quit"_s);
                p.followCell(u"Form21"_s, u"DBGrid1"_s, 1, u"N°_Quit"_s);
            };
            return r;
        }(),
        voucherMoves("entry vouchers", u"Form13"_s, u"ToolButton4"_s, u"Bon_L"_s, u"Bon_Ligne"_s, u"N°_BL"_s,
                     u"Fourn"_s, u"Date_BL"_s),
        voucherMoves("exit vouchers", u"Form14"_s, u"ToolButton13"_s, u"Bon_Sort"_s, u"Bon_Sort_Ligne"_s,
                     u"N°_BS"_s, u"Fonc"_s, u"Date_BS"_s),
    };
    return rows;
}

template <typename Row>
QStringList formsOf(const std::vector<Row>& rows)
{
    QStringList forms;
    for (const Row& r : rows)
        forms << r.form;
    return forms;
}

} // namespace

QStringList display::refusalWalk()
{
    return formsOf(refusalRows());
}

QStringList display::dateWalk()
{
    return formsOf(dateListRows());
}

QStringList display::moveWalk()
{
    return formsOf(moveRows());
}

void TstEntryWalk::refusalThenClick_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < refusalRows().size(); ++i)
        QTest::newRow(refusalRows()[i].tag) << int(i);
}

void TstEntryWalk::refusalThenClick()
{
    QFETCH(int, row);
    const RefusalRow& r = refusalRows()[size_t(row)];
    Run run(u"refusal-then-click-"_s + QString::fromLatin1(r.tag).replace(u' ', u'-'));
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        r.begin(p, run);
        retype(p, r.form, r.other, r.otherText);
        retype(p, r.form, r.refused, r.refusedText);
        int caret = 0;
        const QPoint middle = pointAt(p, r.form, r.other, r.otherText, int(r.otherText.size() / 2), &caret);
        Screen::instance().click(middle);
        QString withKey = r.otherText;
        withKey.insert(caret, u'7');
        QString otherShown = r.otherText;
        if (p.boxShown()) {
            // Refused on leaving: answered, the next key lands in the refused box or at the click.
            answerInArabic(p, u"refused-on-leaving"_s);
            p.type(u"7"_s);
            p.shot(u"key-after-the-refusal"_s);
            const bool inRefused = showsText(p, r.form, r.refused, u"7"_s);
            const bool atTheClick = !inRefused && showsText(p, r.form, r.other, withKey);
            judge(p, r, inRefused || atTheClick,
                  u"the key typed after the refusal is neither in the refused box nor where the click put the caret"_s);
            if (atTheClick)
                otherShown = withKey;
            retype(p, r.form, r.refused, r.valid);
        } else {
            // Taken as typed until the save refuses it: then the typing waits in its box, selected.
            p.type(u"7"_s);
            otherShown = withKey;
            p.expect(showsText(p, r.form, r.other, withKey), u"the key typed after the click is not where the click put the caret"_s);
            r.save(p);
            p.expect(p.boxShown(), u"the refused value was taken without a word"_s);
            if (p.boxShown()) {
                answerInArabic(p, u"refused-at-the-save"_s);
                p.type(r.valid);
                p.shot(u"typed-after-the-refusal"_s);
            }
        }
        r.save(p);
        if (p.boxShown())
            answerInArabic(p, u"refused-again"_s);
        p.shot(u"saved"_s);
        run.settle();
        const QString stored = r.stored(run);
        if (stored.contains(u'|')) {
            const QString expected = r.storedValid + u'|' + otherShown;
            judge(p, r, stored == expected,
                  u"what is stored (refused box | other box): «"_s + stored + u"», expected «"_s + expected + u'»');
        } else {
            judge(p, r, stored == r.storedValid,
                  u"what is stored of the refused box: «"_s + stored + u"», expected «"_s + r.storedValid + u'»');
            judge(p, r, showsText(p, r.form, r.other, otherShown), u"the other box does not show «"_s + otherShown + u"»"_s);
        }
    });
}



void TstEntryWalk::dateThenList_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < dateListRows().size(); ++i)
        QTest::newRow(dateListRows()[i].tag) << int(i);
}

// The date typed day first after a click and Home, Tab (through the controls between) into the list, the first letters of its
// second item typed (or of the next one they find alone), Tab: the picker and the list show what was typed (as the program's own
// controls show that date and item); saved, both are stored.
void TstEntryWalk::dateThenList()
{
    QFETCH(int, row);
    const DateListRow& r = dateListRows()[size_t(row)];
    Run run(u"date-then-list-"_s + QString::fromLatin1(r.tag).replace(u' ', u'-'));
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        r.begin(p, run);
        // The item: the row's, or the next one that its first letters (at least four; before a
        // blank where the list is no box to write in: a blank typed on it drops it down) find alone.
        auto* items = Twin::instance().widget<QComboBox>(r.form, r.list);
        require(items && items->count() > r.item, r.list + u" has no item %1"_s.arg(r.item));
        const auto alone = [&](const QString& text) {
            for (int n = qMin(4, int(text.size())); n <= text.size(); ++n) {
                if (text[n - 1].isSpace() && !items->isEditable())
                    break;
                int found = 0;
                for (int i = 0; i < items->count(); ++i)
                    found += items->itemText(i).startsWith(text.left(n)) ? 1 : 0;
                if (found == 1)
                    return text.left(n);
            }
            return QString();
        };
        int index = r.item;
        while (index < items->count() && alone(items->itemText(index)).isEmpty())
            ++index;
        require(index < items->count(), u"no item of "_s + r.list + u" is found alone by its first letters"_s);
        const QString item = items->itemText(index), letters = alone(item);
        p.click(r.form, r.date);
        p.key(u"Home"_s);
        p.type(r.keys);
        for (int tab = 0; tab < qAbs(r.tabs); ++tab)
            p.key(r.tabs > 0 ? u"Tab"_s : u"shift+Tab"_s);
        p.type(letters.trimmed());
        // Left on (Shift+)Tab away from the date, whose selected part would be drawn apart.
        p.key(r.tabs > 0 ? u"Tab"_s : u"shift+Tab"_s);
        p.acknowledgeIfShown(u"refused"_s);
        p.shot(u"typed"_s);
        // Shown: the picker and the list as the program's own show that date and item.
        auto* picker = Twin::instance().widget<ui::DatePicker>(r.form, r.date);
        require(picker, r.date + u" is no date picker"_s);
        picker->setEnabled(true);
        picker->setDate(QDate(2025, 3, 15));
        p.expect(p.showsTextAsTwin(r.form, r.date), u"the date picker does not show 15-03-2025"_s);
        auto* list = Twin::instance().widget<QComboBox>(r.form, r.list);
        list->setEnabled(true);
        list->setCurrentIndex(index);
        p.expect(p.showsTextAsTwin(r.form, r.list), u"the list does not show «"_s + item + u"»"_s);
        if (!r.save)
            return;
        r.save(p);
        if (p.boxShown())
            answerInArabic(p, u"refused-at-the-save"_s);
        run.settle();
        p.shot(u"saved"_s);
        p.expectEqual(r.stored(run), u"2025-03-15|"_s + item, u"the date and the list's item stored"_s);
    });
}

void TstEntryWalk::saveMoveSave_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < moveRows().size(); ++i)
        QTest::newRow(moveRows()[i].tag) << int(i);
}

// A record changed (a box typed over) and saved; the next record: its boxes show it, as the
// program's own window shows it after the same move; changed and saved: each record keeps its
// own values.
void TstEntryWalk::saveMoveSave()
{
    QFETCH(int, row);
    const MoveRow& r = moveRows()[size_t(row)];
    Run run(u"save-move-save-"_s + QString::fromLatin1(r.tag).replace(u' ', u'-'));
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString others0 = r.others(run, 0), others1 = r.others(run, 1);
        r.begin(p, run);
        const auto changeAndSave = [&](const QString& text, const QString& what) {
            if (r.line)
                r.line(p);
            if (!r.change.isEmpty())
                p.click(r.form, r.change);
            retype(p, r.form, r.box, text);
            p.click(r.form, r.save);
            p.acknowledgeIfShown(what);
        };
        changeAndSave(r.first, u"refused"_s);
        p.expectEqual(run.sqlUntil(u"SELECT 1"_s, u"1"_s) + r.stored(run, 0), u"1"_s + r.first,
                      u"the first record after its save"_s);
        if (r.move) {
            r.move(p);
        } else {
            p.click(r.form, r.next);
            p.follow(r.form, r.next);
        }
        p.shot(u"next"_s);
        if (r.staysOpen)
            twinBox(r.form, r.box)->setEnabled(true);
        if (r.twinShows)
            r.twinShows();
        p.expect(p.showsAsTwin(r.form, r.box, 3), u"after the save and the move, the box does not show the next record"_s);
        changeAndSave(r.second, u"refused-again"_s);
        run.settle();
        p.shot(u"saved"_s);
        p.expectEqual(r.stored(run, 1), r.second, u"the second record after its save"_s);
        p.expectEqual(r.stored(run, 0), r.first, u"the first record after the second save"_s);
        p.expectEqual(r.others(run, 0), others0, u"the first record's other values"_s);
        p.expectEqual(r.others(run, 1), others1, u"the second record's other values"_s);
    });
}
