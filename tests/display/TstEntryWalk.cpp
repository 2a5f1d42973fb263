// The walk over the entry windows (the windows that store what the bursar types), on the
// display, each step a case of its own on a fresh copy of the school:
//  - a refusal then a click elsewhere: a value the window refuses typed in a box, then a click in
//    the middle of another box's text; the refusal (in Arabic, read off the screen) is answered
//    by a click, and the key typed next lands where the bursar sees it: in the refused box (its
//    value selected), or where the click put the caret; never lost, never over a whole text. The
//    value then typed right and the entry saved: what is stored is what was shown. In a grid typed
//    in place, the refusal comes at Enter (or when the row is left), the valid value typed after
//    it lands in the refused cell, and a click on another cell takes the typing that follows;
//  - Tab through a year-first date and into a pick list with typing: the date typed day first,
//    Tab, the first letters of an item: the list shows it, and the save stores both;
//  - a save, navigation and a second save: a record changed and saved, the next one shown and
//    changed and saved: each keeps its own values, the boxes always showing the current one.
// The grids' pastes are walked by TstGridPastes, the employee file's own roads by
// TstEmployeeFile.
#include "Person.h"
#include "Suite.h"
#include "Walks.h"

#include "payroll/Unit11.h"
#include "payroll/Unit7.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QCoreApplication>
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
    // In a grid typed in place: `refused` and `other` are the fields of two cells of `grid`, on
    // the view rows below; what the other cell stores once `otherText` is typed into it.
    QString grid = {};
    int refusedRow = 0, otherRow = 1;
    QString storedOther = {};
    // Where the other cell is in another grid of the window, that grid, and the window's own step
    // that opens it (taken once the refused cell holds its valid value).
    QString otherGrid = {};
    std::function<void(Person&)> toOther = {};
    // The school made ready for the row before the program starts.
    std::function<void(Run&)> prepare = {};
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

// The evaluation form beside the marks of a trimester, on the first employee of a category: the
// first month's mark of its first criterion above what the criterion takes (8 or 10), refused at
// the save; the other box the absence days. All else at 0, the mark stored is the mean of the
// months' totals: 6 / 3.
RefusalRow evaluation(const char* tag, const QString& form, int category)
{
    return {tag, form,
            [form, category](Person& p, Run&) {
                p.open(u"ToolButton9"_s, u"Form8"_s);
                const int row = Twin::instance().rowWhere(u"Form8"_s, u"DBGrid1"_s, u"Categ"_s, QString::number(category));
                require(row >= 0, u"no employee of category %1"_s.arg(category));
                p.clickCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
                p.followCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
                p.click(u"Form8"_s, u"BitBtn4"_s);  // "استمارة التقييم"
                p.active(form);
            },
            u"Edit7"_s, u"11"_s, u"6"_s, u"2"_s, u"Edit30"_s, u"1"_s,
            [form](Person& p) { clickOn(p, form, u"BitBtn3"_s); },
            [category](Run& run) {
                return run.sql(u"SELECT printf('%g', \"Prime_Rend\") || '|' || \"Abs_Rend\" FROM \"Employé\" WHERE \"N°\" = "
                               u"(SELECT min(\"N°\") FROM \"Employé\" WHERE \"Categ\" = %1)"_s.arg(category));
            }};
}

// A transfer of credit, from the transfers' chooser ("RadioButton4" from article to article,
// "RadioButton1" from chapter to chapter): "تحويــــل", chapter 1; the source is its second article,
// ticked, its amount typed in the cell's editor that opens: above its credit, refused at Enter;
// the destination started (`start`), a chapter chosen where the window has them, the first article
// of the destination grid ticked and its amount typed. What the transfer's ties of the decision
// under way store: the source's reduction | the destination's increase.
RefusalRow transfer(const char* tag, const QString& form, const QString& choice, const QString& chapters,
                    const QString& start, const QString& destinationChapters)
{
    RefusalRow r{tag, form,
                 [form, choice, chapters](Person& p, Run&) {
                     p.open(u"ToolButton34"_s, u"Form33"_s);
                     p.click(u"Form33"_s, choice);
                     p.active(form);
                     p.click(form, u"ToolButton13"_s);  // "تحويــــل"
                     p.follow(form, u"ToolButton13"_s);
                     p.clickCell(form, chapters, 0, u"N°_chap"_s);
                     p.followCell(form, chapters, 0, u"N°_chap"_s);
                 },
                 u"check"_s, u"5000000"_s, u"1000"_s, u"1000.00"_s, u"check"_s, u"1000"_s,
                 [](Person&) {},
                 [](Run& run) {
                     const QString decision = u"\"Decision\" = (SELECT max(\"Decision\") FROM \"Transfert\")"_s;
                     return run.amounts(u"Transfert"_s, u"Montant_supr"_s, decision + u" AND \"Montant_supr\" <> 0"_s) +
                            u'|' + run.amounts(u"Transfert"_s, u"Montant_sup"_s, decision + u" AND \"Montant_sup\" <> 0"_s);
                 }};
    r.grid = u"DBGrid1"_s;
    r.refusedRow = 1;
    r.otherRow = 0;
    r.otherGrid = u"DBGrid4"_s;
    r.storedOther = u"1000.00"_s;
    // A year without transfers yet: an article that took an increase gives nothing, and every
    // article of the school took one.
    r.prepare = [](Run& run) {
        run.exec(u"UPDATE \"Article\" SET \"check\" = 0, \"Montant_sup\" = 0, \"Montant_supr\" = 0, "
                 u"\"Total_G\" = \"Total\""_s);
        for (const QString& table : {u"Article1"_s, u"Transfert"_s, u"Chapitre1"_s})
            run.exec(u"DELETE FROM \""_s + table + u'"');
    };
    r.toOther = [form, start, destinationChapters](Person& p) {
        p.click(form, start);
        p.follow(form, start);
        if (!destinationChapters.isEmpty()) {
            p.clickCell(form, destinationChapters, 1, u"N°_chap"_s);
            p.followCell(form, destinationChapters, 1, u"N°_chap"_s);
        }
    };
    return r;
}

// The work and wage certificate of the first employee, for January to this month, the last
// month's days picked; printed ("طباعة"), its preview closed; "تصحيــــح" opens its lines to
// correction: the months' wages typed in place, the first line's refused (above the largest
// total), the second line's the other cell; "إلغـــاء" ends the correction, storing them, each
// with the contribution it carries.
RefusalRow certificate()
{
    RefusalRow r{"certificate", u"Form11"_s,
                 [](Person& p, Run& run) {
                     p.open(u"ToolButton17"_s, u"Form11"_s);
                     p.clickCell(u"Form11"_s, u"DBGrid1"_s, 0, u"Nom"_s);
                     p.followCell(u"Form11"_s, u"DBGrid1"_s, 0, u"Nom"_s);
                     p.pick(u"Form11"_s, u"ComboBox1"_s, u"30"_s);
                     p.click(u"Form11"_s, u"BitBtn3"_s);  // "طباعة"
                     const XWindow preview = run.waitWindow(u"معاينة الطباعة"_s);
                     require(preview.valid(), u"no preview of the certificate"_s);
                     poll([&] { return Screen::instance().activeWindow().id == preview.id; });
                     p.shot(u"printed"_s);
                     p.key(u"Escape"_s);
                     require(run.waitGone(u"معاينة الطباعة"_s), u"the certificate's preview stayed"_s);
                     p.active(u"Form11"_s);
                     p.click(u"Form11"_s, u"SpeedButton1"_s);  // "تصحيــــح"
                     // The twin's lines shown as the correction shows them.
                     Twin::instance().widget<QWidget>(u"Form11"_s, u"DBGrid2"_s)->show();
                     QCoreApplication::processEvents();
                 },
                 u"Total"_s, u"200000000000000"_s, u"45000"_s, u"45000.00"_s, u"Total"_s, u"46000"_s,
                 [](Person& p) { clickOn(p, u"Form11"_s, u"SpeedButton2"_s); },  // "إلغـــاء"
                 [](Run& run) {
                     const auto line = [](int n) {
                         return u"\"id_N°\" = (SELECT \"id_N°\" FROM \"ATS\" ORDER BY \"id_N°\" LIMIT 1 OFFSET %1)"_s.arg(n);
                     };
                     // Each wage with the contribution it carries (9 %).
                     const auto wage = [&](int n) {
                         return run.amounts(u"ATS"_s, u"Total"_s, line(n)) + u'/' + run.amounts(u"ATS"_s, u"R_ss"_s, line(n));
                     };
                     return wage(0) + u'|' + wage(1);
                 }};
    r.storedValid = u"45000.00/4050.00"_s;
    r.grid = u"DBGrid2"_s;
    r.storedOther = u"46000.00/4140.00"_s;
    return r;
}

// The estimates window on a view ("RadioButton5" the expenditure, "RadioButton4" the revenue),
// section 1, a chapter and an article chosen by their numbers in the real window and the twin,
// then "إدخـــال".
void estimatesEntry(Person& p, const QString& view, const QString& chapterGrid, int chapter, const QString& articleGrid,
                    int article, const QString& articleField)
{
    p.open(u"ToolButton31"_s, u"Form29"_s);
    for (const QString& radio : {view, u"RadioButton1"_s}) {
        p.click(u"Form29"_s, radio);
        p.follow(u"Form29"_s, radio);
    }
    const int chapterRow = Twin::instance().rowWhere(u"Form29"_s, chapterGrid, u"N°"_s, QString::number(chapter));
    require(chapterRow >= 0, u"no chapter %1"_s.arg(chapter));
    p.clickCell(u"Form29"_s, chapterGrid, chapterRow, u"N°_chap"_s);
    p.followCell(u"Form29"_s, chapterGrid, chapterRow, u"N°_chap"_s);
    const int articleRow = Twin::instance().rowWhere(u"Form29"_s, articleGrid, u"N°"_s, QString::number(article));
    require(articleRow >= 0, u"no article %1"_s.arg(article));
    p.clickCell(u"Form29"_s, articleGrid, articleRow, articleField);
    p.followCell(u"Form29"_s, articleGrid, articleRow, articleField);
    p.click(u"Form29"_s, u"ToolButton9"_s);  // "إدخـــال"
}

// A grid's amounts typed in place: −200 typed in the first row's cell, the valid amount after the
// refusal, the other amount in the second row's cell. `rowOf(n)` selects the table's row shown on
// the grid's view row n.
RefusalRow amountCells(const char* tag, const QString& form, std::function<void(Person&, Run&)> begin,
                       const QString& grid, const QString& valid, const QString& other,
                       std::function<void(Person&)> save, const QString& table,
                       std::function<QString(int)> rowOf)
{
    RefusalRow r{tag, form, std::move(begin), u"Montant"_s, u"-200"_s, valid, valid + u".00"_s, u"Montant"_s, other,
                 std::move(save), [table, rowOf](Run& run) {
                     return run.amounts(table, u"Montant"_s, rowOf(0)) + u'|' + run.amounts(table, u"Montant"_s, rowOf(1));
                 }};
    r.grid = grid;
    r.storedOther = other + u".00"_s;
    return r;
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
        transfer("transfer between articles", u"Form31"_s, u"RadioButton4"_s, u"DBGrid2"_s, u"ToolButton4"_s, QString()),
        transfer("transfer between chapters", u"Form32"_s, u"RadioButton1"_s, u"DBGrid3"_s, u"ToolButton1"_s,
                 u"DBGrid2"_s),
        certificate(),
        evaluation("evaluation from category 9", u"Form9"_s, 9),
        evaluation("evaluation below category 9", u"Form10"_s, 7),
        // The estimates: the first two articles' initial credits of chapter 1 of the expenditure.
        amountCells("estimates", u"Form29"_s,
                    [](Person& p, Run&) {
                        estimatesEntry(p, u"RadioButton5"_s, u"DBGrid2"_s, 1, u"DBGrid1"_s, 1, u"Montant"_s);
                    },
                    u"DBGrid1"_s, u"5000000"_s, u"4000000"_s, [](Person&) {}, u"Article"_s,
                    [](int n) { return u"\"N°\" = "_s + QString::number(n + 1); }),
        // The meals editor of the pupils' meals (chapter 6, article 23): its first two sub-lines.
        amountCells("meals", u"Form37"_s,
                    [](Person& p, Run&) {
                        estimatesEntry(p, u"RadioButton5"_s, u"DBGrid2"_s, 6, u"DBGrid1"_s, 23, u"Montant"_s);
                        p.active(u"Form37"_s);
                    },
                    u"DBGrid5"_s, u"600000"_s, u"700000"_s, [](Person&) {}, u"Restoration"_s,
                    [](int n) { return u"\"N°\" = (SELECT min(\"N°\") + %1 FROM \"Restoration\")"_s.arg(n); }),
        // The revenue sub-lines of article 1: its first two sub-lines.
        amountCells("revenue sub-lines", u"Form38"_s,
                    [](Person& p, Run&) {
                        estimatesEntry(p, u"RadioButton4"_s, u"DBGrid3"_s, 1, u"DBGrid4"_s, 1, u"Nom_art"_s);
                        p.active(u"Form38"_s);
                    },
                    u"DBGrid5"_s, u"2000000"_s, u"1500000"_s, [](Person&) {}, u"Group_Art"_s,
                    [](int n) {
                        return u"\"N°_ind\" = (SELECT \"N°_ind\" FROM \"Group_Art\" WHERE \"N°\" = 1 ORDER BY "
                               u"\"N°_ind\" LIMIT 1 OFFSET %1)"_s.arg(n);
                    }),
        // The annual accounts' amounts remaining to collect, in change mode ("تغييــــر"): the first
        // two rows, each stored when it is left (the second by a click on the third row).
        amountCells("amounts to collect", u"Form12"_s,
                    [](Person& p, Run&) {
                        p.open(u"ToolButton30"_s, u"Form12"_s);
                        p.clickCell(u"Form12"_s, u"DBGrid8"_s, 0, u"Montant"_s);
                        p.click(u"Form12"_s, u"ToolButton1"_s);  // "تغييــــر"
                    },
                    u"DBGrid8"_s, u"1500"_s, u"1600"_s,
                    [](Person& p) { p.clickCell(u"Form12"_s, u"DBGrid8"_s, 2, u"Annee"_s); }, u"Rest_recouv"_s,
                    [](int n) {
                        return u"rowid = (SELECT rowid FROM \"Rest_recouv\" ORDER BY rowid LIMIT 1 OFFSET %1)"_s.arg(n);
                    }),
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
             require(Form7, u"the twin has no pay slips"_s);
             // (Shown by an earlier case of the test program: configured again from closed.)
             if (Form7->isVisible()) {
                 Form7->close();
                 QCoreApplication::processEvents();
             }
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
        // The certificate: the last day worked (opened by its tick), then back through the tick
        // to the absence's reason; then the day work resumed, after a last day worked the day
        // before, back to the same list. Printed, nothing of them is stored: judged as shown.
        {"certificate last day", u"Form11"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton17"_s, u"Form11"_s);
             p.click(u"Form11"_s, u"CheckBox1"_s);
             p.follow(u"Form11"_s, u"CheckBox1"_s);
         },
         u"DateTimePicker3"_s, u"ComboBox3"_s, 1, -2, {}, {}},
        {"certificate work resumed", u"Form11"_s,
         [](Person& p, Run&) {
             p.open(u"ToolButton17"_s, u"Form11"_s);
             p.click(u"Form11"_s, u"CheckBox1"_s);
             p.follow(u"Form11"_s, u"CheckBox1"_s);
             p.click(u"Form11"_s, u"DateTimePicker3"_s);
             p.key(u"Home"_s);
             p.type(u"14032025"_s);
             p.click(u"Form11"_s, u"CheckBox2"_s);
             p.follow(u"Form11"_s, u"CheckBox2"_s);
         },
         u"DateTimePicker4"_s, u"ComboBox3"_s, 1, -4, {}, {}},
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
    // The control that shows which record is current after the move, where the box typed in
    // is no field of the record shown (empty: the box itself).
    QString shows = {};
    // A walk of its own, where what is saved is no box of a record (run instead of the steps
    // above).
    std::function<void(Person&, Run&)> walk = {};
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

// The evaluation forms, shown beside the performance marks window for its current employee
// (its `row`, then the next one): the days of absence typed and saved for each. The sheet is
// no field of the employee (it keeps what was typed across the move); the employee's name
// shows the one the save writes to.
MoveRow evaluationMoves(const char* tag, const QString& form, int row)
{
    const auto number = [row](int n) { return QString::number(row + 1 + n); };
    MoveRow r{tag, form,
              [form, row](Person& p, Run&) {
                  p.open(u"ToolButton9"_s, u"Form8"_s);
                  p.clickCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
                  p.followCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
                  p.click(u"Form8"_s, u"BitBtn4"_s);  // the employee's evaluation form
                  p.active(form);
              },
              QString(), u"Edit30"_s, u"BitBtn3"_s, QString(),
              [number](Run& run, int n) {
                  return run.sql(u"SELECT \"Abs_Rend\" FROM \"Employé\" WHERE \"N°\" = "_s + number(n));
              },
              [number](Run& run, int n) {
                  return run.sql(u"SELECT \"Nom\" || '|' || \"Prénom\" || '|' || \"Categ\" || '|' || \"T_Rend\" FROM "
                                 u"\"Employé\" WHERE \"N°\" = "_s + number(n));
              }};
    // The next employee's row clicked where the evaluation form leaves the list in sight (its
    // notes); the click brings the marks window over the form, which its button shows again.
    r.move = [row](Person& p) {
        p.clickCell(u"Form8"_s, u"DBGrid1"_s, row + 1, u"Observ"_s);
        p.followCell(u"Form8"_s, u"DBGrid1"_s, row + 1, u"Observ"_s);
        p.click(u"Form8"_s, u"BitBtn4"_s);  // "استمارة التقييم"
    };
    r.first = u"3"_s;
    r.second = u"5"_s;
    r.shows = u"DBEdit1"_s;
    return r;
}

} // namespace

void display::certificatePrinted(Person& p, Run& run)
{
    p.click(u"Form11"_s, u"BitBtn3"_s);  // "طباعة"
    const XWindow preview = run.waitWindow(u"معاينة الطباعة"_s);
    require(preview.valid(), u"no preview of the certificate"_s);
    poll([&] { return Screen::instance().activeWindow().id == preview.id; });
    p.shot(u"printed"_s);
    const QRect close = Twin::instance().previewButton(preview, u"إغلاق"_s);
    require(!close.isEmpty(), Twin::instance().why());
    Screen::instance().click(close.center());
    require(run.waitGone(u"معاينة الطباعة"_s), u"the preview stayed open"_s);
    p.active(u"Form11"_s);
}

void display::certificateToCorrect(Person& p, Run& run)
{
    p.open(u"ToolButton17"_s, u"Form11"_s);
    retype(p, u"Form11"_s, u"Edit2"_s, u"2025"_s);
    pick(p, u"Form11"_s, u"ComboBox2"_s, u"مارس"_s);  // to March
    certificatePrinted(p, run);
    p.click(u"Form11"_s, u"SpeedButton1"_s);  // "تصحيــــح"
    // The twin has printed nothing, so its button stays closed: its correction grid shown by
    // the button's own handler.
    static_cast<TForm11*>(Twin::instance().form(u"Form11"_s))->SpeedButton1Click();
}

QString display::certificateLine(Run& run, int n)
{
    return run.sql(u"SELECT printf('%.2f', \"Total\") FROM \"ATS\" ORDER BY \"id_N°\" LIMIT 1 OFFSET "_s +
                   QString::number(n));
}

namespace {

// The certificate of one employee, corrected and printed, then the next employee's: chosen in
// the list, its own lines printed (none of the corrections made for the first), corrected and
// printed in turn. The lines of a certificate are kept until the next print.
void certificatesOneAfterAnother(Person& p, Run& run)
{
    certificateToCorrect(p, run);
    const QString firstWage = certificateLine(run, 0);
    const auto corrected = [&](const QString& total, const QString& what) {
        p.clickCell(u"Form11"_s, u"DBGrid2"_s, 0, u"Total"_s);
        p.type(total);
        p.key(u"Return"_s);  // carried to the months after it
        p.acknowledgeIfShown(u"refused"_s);
        run.settle();
        const QString lines = total + u".00\n"_s + total + u".00\n"_s + total + u".00"_s;
        const QString query = u"SELECT printf('%.2f', \"Total\") FROM \"ATS\" WHERE \"Mois\" <> '' ORDER BY \"id_N°\""_s;
        p.expectEqual(run.sqlUntil(query, lines), lines, what + u" corrected"_s);
        certificatePrinted(p, run);
        p.expectEqual(run.sql(query), lines, what + u" printed again"_s);
    };
    corrected(u"45000"_s, u"the first certificate's lines"_s);
    p.clickCell(u"Form11"_s, u"DBGrid1"_s, 1, u"Nom"_s);
    p.followCell(u"Form11"_s, u"DBGrid1"_s, 1, u"Nom"_s);
    p.shot(u"next"_s);
    p.expect(p.showsAsTwin(u"Form11"_s, u"Edit1"_s, 3), u"after the move, the certificate is not the next employee's"_s);
    certificatePrinted(p, run);
    const QString secondWage = certificateLine(run, 0);
    p.expect(secondWage != u"45000.00"_s && secondWage != firstWage,
             u"the next employee's certificate printed «"_s + secondWage + u"» (the first's wage «"_s + firstWage +
                 u"», its correction 45000.00)"_s);
    p.click(u"Form11"_s, u"SpeedButton1"_s);
    static_cast<TForm11*>(Twin::instance().form(u"Form11"_s))->SpeedButton1Click();
    corrected(u"52000"_s, u"the second certificate's lines"_s);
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
        evaluationMoves("evaluation 9 and above", u"Form9"_s, 2),
        evaluationMoves("evaluation below 9", u"Form10"_s, 0),
        [] {
            MoveRow r{"certificates", u"Form11"_s, {}, {}, {}, {}, {}, {}, {}};
            r.walk = certificatesOneAfterAnother;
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

namespace {

// In a grid typed in place: the refused value typed in its cell and Enter (or, where the grid
// takes it at Enter and checks the row when it is left, the click on the other cell); the refusal
// answered by a click; the valid value typed at once lands in the refused cell, where the refused
// text waits selected, and Enter; then a click on the other cell and its value typed there, and
// the entry saved: each cell stores what was typed into it.
// Every box shown now answered in turn (a question before a change, as the paste walk answers
// it: "&Oui"); how many.
int answerEvery(Person& p, const QString& what)
{
    int answered = 0;
    while (p.boxShown())
        answerInArabic(p, what + u'-' + QString::number(++answered));
    return answered;
}

void refusalInACell(Person& p, Run& run, const RefusalRow& r)
{
    const QString otherGrid = r.otherGrid.isEmpty() ? r.grid : r.otherGrid;
    p.clickCell(r.form, r.grid, r.refusedRow, r.refused);
    p.type(r.refusedText);
    p.key(u"Return"_s);
    if (!p.boxShown() && !r.toOther)
        p.clickCell(r.form, otherGrid, r.otherRow, r.other);
    p.expect(answerEvery(p, u"refused"_s) > 0, u"the refused value was taken without a word"_s);
    p.type(r.valid);
    p.shot(u"typed-after-the-refusal"_s);
    p.key(u"Return"_s);
    answerEvery(p, u"valid"_s);
    if (r.toOther) {
        r.toOther(p);
        answerEvery(p, u"to-the-other"_s);
    }
    p.clickCell(r.form, otherGrid, r.otherRow, r.other);
    answerEvery(p, u"clicked"_s);
    p.type(r.otherText);
    p.key(u"Return"_s);
    answerEvery(p, u"other"_s);
    r.save(p);
    answerEvery(p, u"saved"_s);
    p.shot(u"saved"_s);
    run.settle();
    const QString expected = r.storedValid + u'|' + r.storedOther;
    const QString stored = r.stored(run);
    judge(p, r, stored == expected,
          u"what is stored (refused cell | other cell): «"_s + stored + u"», expected «"_s + expected + u'»');
}

} // namespace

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
    if (r.prepare)
        r.prepare(run);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        r.begin(p, run);
        if (!r.grid.isEmpty()) {
            refusalInACell(p, run, r);
            return;
        }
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

void TstEntryWalk::datePastedThenList_data()
{
    dateThenList_data();
}

// The same walk, the date pasted instead of typed ("15-03-2025", a month picker "03-2025"), by
// Ctrl+V and Shift+Insert in turn: read as typed, shown and stored alike.
void TstEntryWalk::datePastedThenList()
{
    QFETCH(int, row);
    dateThenListBy(row, true);
}

void TstEntryWalk::dateOnFrenchKeyboardThenList_data()
{
    dateThenList_data();
}

void TstEntryWalk::dateOnArabicKeyboardThenList_data()
{
    dateThenList_data();
}

// The same walk typed on the keyboards of North Africa, whose digits are typed with Shift
// (pressed for each, as a typist may) and "-" without: the French AZERTY one, and the Arabic
// AZERTY one, on whose own keys the list's letters are typed. The date and the item stored as
// typed.
void TstEntryWalk::dateOnFrenchKeyboardThenList()
{
    QFETCH(int, row);
    const KeyboardInUse keyboard(u"fr"_s);
    QVERIFY2(keyboard.loaded, "the French keyboard's layout could not be loaded");
    dateThenListBy(row, false, u"fr"_s);
}

void TstEntryWalk::dateOnArabicKeyboardThenList()
{
    QFETCH(int, row);
    const KeyboardInUse keyboard(u"ara"_s, u"azerty"_s);
    QVERIFY2(keyboard.loaded, "the Arabic AZERTY keyboard's layout could not be loaded");
    dateThenListBy(row, false, u"ara-azerty"_s);
}

// The date typed day first after a click and Home, Tab (through the controls between) into the list, the first letters of its
// second item typed (or of the next one they find alone), Tab: the picker and the list show what was typed (as the program's own
// controls show that date and item); saved, both are stored.
void TstEntryWalk::dateThenList()
{
    QFETCH(int, row);
    dateThenListBy(row, false);
}

void TstEntryWalk::dateThenListBy(int row, bool pasted, const QString& keyboard)
{
    const DateListRow& r = dateListRows()[size_t(row)];
    Run run((pasted ? u"date-pasted-then-list-"_s : u"date-then-list-"_s) +
            QString::fromLatin1(r.tag).replace(u' ', u'-') +
            (keyboard.isEmpty() ? QString() : u'-' + keyboard));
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
        if (pasted) {
            // The date as written: its parts between dashes.
            const QString text = r.keys.size() == 8 ? r.keys.left(2) + u'-' + r.keys.mid(2, 2) + u'-' + r.keys.mid(4)
                                                    : r.keys.left(2) + u'-' + r.keys.mid(2);
            p.expect(p.paste(text, row % 2 ? u"shift+Insert"_s : u"ctrl+v"_s), u"the date did not read the clipboard"_s);
        } else {
            p.key(u"Home"_s);
            p.type(r.keys);
        }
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
        if (r.walk) {
            r.walk(p, run);
            return;
        }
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
        p.expect(p.showsAsTwin(r.form, r.shows.isEmpty() ? r.box : r.shows, 3),
                 u"after the save and the move, the window does not show the next record"_s);
        changeAndSave(r.second, u"refused-again"_s);
        run.settle();
        p.shot(u"saved"_s);
        p.expectEqual(r.stored(run, 1), r.second, u"the second record after its save"_s);
        p.expectEqual(r.stored(run, 0), r.first, u"the first record after the second save"_s);
        p.expectEqual(r.others(run, 0), others0, u"the first record's other values"_s);
        p.expectEqual(r.others(run, 1), others1, u"the second record's other values"_s);
    });
}
