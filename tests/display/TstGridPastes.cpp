// A paste into a grid cell on the display: every cell the program lets the bursar type into
// takes a paste (Ctrl+V, Shift+Insert) as it takes typing, through the same rule: a value it
// takes is stored as typed, one it refuses is refused with a message and nothing is stored.
#include "Person.h"
#include "Suite.h"
#include "Walks.h"

#include "stock/Unit36.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Connection.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>

#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

struct PastedCells
{
    const char* tag;
    QString form;  // the window whose grid takes the paste
    std::function<void(Person&, Run&)> steps;
    // Before the program starts: the case's own rows, in the run's copy and the twin's.
    std::function<void(Run&)> before = {};
};

// "1,5" (or `text`) pasted into the clicked cell, then Enter, then the row left by `leave`: a
// refusal comes at one of these steps (answered), and the typing is dropped with Escape.
bool refusedPaste(Person& p, const std::function<void()>& leave, const QString& keys = u"ctrl+v"_s,
                  const QString& text = u"1,5"_s)
{
    p.paste(text, keys);
    bool told = p.acknowledgeIfShown(u"refused-at-the-paste"_s);
    if (!told) {
        p.key(u"Return"_s);
        told = p.acknowledgeIfShown(u"refused-at-enter"_s);
    }
    if (!told) {
        leave();
        told = p.acknowledgeIfShown(u"refused-on-leaving"_s);
    }
    p.key(u"Escape"_s);
    p.run.settle();
    return told;
}

// The stock view or the view of the stock at 31 December: the article of a row, its quantity
// and price pasted in correction mode ("تغيير"), then the row left.
void stockCells(Person& p, Run& run, bool carriedOver)
{
    const QString view = carriedOver ? u"RadioButton4"_s : u"RadioButton1"_s;
    const QString table = carriedOver ? u"Stock 31-12"_s : u"Stock"_s;
    p.open(u"ToolButton14"_s, u"Form15"_s);
    p.click(u"Form15"_s, view);
    p.follow(u"Form15"_s, view);
    const int row = 2;
    const QString article = Twin::instance().cellText(u"Form15"_s, u"DBGrid1"_s, row, u"Désignation"_s);
    require(!article.isEmpty(), u"no article in the view's third row"_s);
    const QString query = u"SELECT printf('%.2f|%.2f', \"Quantite\", \"Prix\" / 10000.0) FROM \""_s + table +
                          u"\" WHERE \"Désignation\" = "_s + quoted(article);
    const QString before = run.sql(query);
    const QString stockQuery =
        u"SELECT printf('%.2f', \"Quantite\") FROM \"Stock\" WHERE \"Désignation\" = "_s + quoted(article);
    const double stockBefore = run.sql(stockQuery).toDouble();
    const double carriedBefore = before.section(u'|', 0, 0).toDouble();
    p.clickCell(u"Form15"_s, u"DBGrid1"_s, row, u"Quantite"_s);
    p.click(u"Form15"_s, u"ToolButton6"_s);  // "تغيير"
    p.clickCell(u"Form15"_s, u"DBGrid1"_s, row, u"Quantite"_s);
    p.expect(p.paste(u"37"_s), u"the quantity cell never read the clipboard (Ctrl+V)"_s);
    p.shot(u"quantity-pasted"_s);
    p.key(u"Return"_s);
    p.clickCell(u"Form15"_s, u"DBGrid1"_s, row, u"Prix"_s);
    p.expect(p.paste(u"150.75"_s, u"shift+Insert"_s), u"the price cell never read the clipboard (Shift+Insert)"_s);
    p.shot(u"price-pasted"_s);
    p.key(u"Return"_s);
    // Leaving the row posts it.
    p.clickCell(u"Form15"_s, u"DBGrid1"_s, row + 2, u"Désignation"_s);
    p.expectEqual(run.sqlUntil(query, u"37.00|150.75"_s), u"37.00|150.75"_s,
                  u"quantity and price of "_s + article + u" after the pastes"_s);
    if (carriedOver)
        p.expectEqual(run.sql(stockQuery), QString::number(stockBefore + 37 - carriedBefore, 'f', 2),
                      u"the stock follows the carried-over quantity"_s);
    // The road typing takes: the next row's quantity typed.
    const QString next = Twin::instance().cellText(u"Form15"_s, u"DBGrid1"_s, row + 1, u"Désignation"_s);
    p.clickCell(u"Form15"_s, u"DBGrid1"_s, row + 1, u"Quantite"_s);
    p.type(u"41"_s);
    p.key(u"Return"_s);
    p.clickCell(u"Form15"_s, u"DBGrid1"_s, row + 3, u"Désignation"_s);
    p.expectEqual(run.sqlUntil(u"SELECT printf('%.2f', \"Quantite\") FROM \""_s + table + u"\" WHERE \"Désignation\" = "_s +
                                   quoted(next),
                               u"41.00"_s),
                  u"41.00"_s, u"the next row's quantity typed (the road typing takes)"_s);
    // Refused as typing is: a price that is no amount, pasted into the row typed.
    const QString typedRow = u"SELECT printf('%.2f|%.2f', \"Quantite\", \"Prix\" / 10000.0) FROM \""_s + table +
                             u"\" WHERE \"Désignation\" = "_s + quoted(next);
    const QString beforeRefused = run.sql(typedRow);
    p.clickCell(u"Form15"_s, u"DBGrid1"_s, row + 1, u"Prix"_s);
    p.expect(refusedPaste(p, [&] { p.clickCell(u"Form15"_s, u"DBGrid1"_s, row + 3, u"Désignation"_s); }),
             u"«1,5» pasted as a price: no refusal was told (the paste dropped, or taken without a word)"_s);
    p.expectEqual(run.sql(typedRow), beforeRefused, u"after the refused paste"_s);
}

// The estimates window on a view and section, a chapter and an article chosen in the real
// window and the twin.
void estimates(Person& p, const QString& view, const QString& chapterGrid, int chapter, const QString& articleGrid,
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
}

// An amount pasted into a clicked cell of a grid and Enter: stored as typing stores it (the next
// row's cell typed the same way shows the road typing takes); then "1,5" pasted into that next
// cell: refused with a message, nothing stored. `where(n)` selects the grid's n-th row.
void pastedAmount(Person& p, Run& run, const QString& form, const QString& grid, int row, const QString& text,
                  const QString& table, const std::function<QString(int)>& where)
{
    const QString expected = text + u".00"_s;
    p.clickCell(form, grid, row, u"Montant"_s);
    p.expect(p.paste(text), u"the amount cell never read the clipboard (Ctrl+V)"_s);
    p.shot(u"pasted"_s);
    p.key(u"Return"_s);
    p.acknowledgeIfShown(u"refused"_s);
    run.settle();
    p.expectEqual(run.amounts(table, u"Montant"_s, where(row)), expected, u"the amount pasted"_s);
    const QString typed = QString::number(text.toLongLong() + 1);
    p.clickCell(form, grid, row + 1, u"Montant"_s);
    p.type(typed);
    p.key(u"Return"_s);
    p.acknowledgeIfShown(u"refused-typed"_s);
    run.settle();
    p.expectEqual(run.amounts(table, u"Montant"_s, where(row + 1)), typed + u".00"_s,
                  u"the amount typed into the next row (the road typing takes)"_s);
    p.clickCell(form, grid, row + 1, u"Montant"_s);
    p.expect(refusedPaste(p, [&] { p.clickCell(form, grid, row, u"Montant"_s); }, u"shift+Insert"_s),
             u"«1,5» pasted as an amount: no refusal was told (the paste dropped, or taken without a word)"_s);
    run.settle();
    p.expectEqual(run.amounts(table, u"Montant"_s, where(row + 1)), typed + u".00"_s, u"after the refused paste"_s);
}

// The budget's transfers taken back to none (no ticks, reductions or increases, no working rows,
// no decisions), in the run's copy and the twin's: an article with an increase gives no credit,
// and every article of the school has one.
void noTransfers(Run& run)
{
    const QStringList none = {
        u"UPDATE \"Article\" SET \"check\" = 0, \"Montant_sup\" = 0, \"Montant_supr\" = 0, \"Total_G\" = \"Total\""_s,
        u"DELETE FROM \"Article1\""_s, u"DELETE FROM \"Transfert\""_s, u"DELETE FROM \"Chapitre1\""_s};
    Twin::instance();
    for (const QString& statement : none) {
        run.exec(statement);
        DataModule1->ADOconnection1->exec(statement);
    }
}

// The twin's one-shot editor (opened by the click it followed) given the amount typed in the
// real one, and Enter: the twin's transfer goes the same steps as the program's.
void followTyping(const QString& form, const QString& grid, const QString& text)
{
    auto* g = Twin::instance().widget<ui::DBGrid>(form, grid);
    require(g, Twin::instance().why());
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    require(editor, grid + u" of the twin has no editor open"_s);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A transfer of credit, between the articles of a chapter (Form31) or between chapters
// (Form32): 1000 taken from the first article of a chapter, then the destination's working
// rows: 600 pasted as the first row's increase, "1,5" pasted into the second row's refused, 400
// typed there instead. Stored in the working rows as each is confirmed.
void transferCells(Person& p, Run& run, const QString& form)
{
    const bool articles = form == u"Form31"_s;
    p.open(u"ToolButton34"_s, u"Form33"_s);
    p.click(u"Form33"_s, articles ? u"RadioButton4"_s : u"RadioButton1"_s);
    p.active(form);
    p.click(form, u"ToolButton13"_s);  // the source
    p.follow(form, u"ToolButton13"_s);
    // Chapters of three articles at least: within one, two working rows beside the source.
    const QStringList wide =
        run.sql(u"SELECT c.\"N°\" || '|' || c.\"N°_chap\" FROM \"Chapitre\" c WHERE (SELECT count(*) FROM "
                u"\"Article\" a WHERE a.\"Branche\" = c.\"Branche\" AND a.\"N°_chap\" = c.\"N°_chap\") >= 3 "
                u"ORDER BY c.\"N°\" LIMIT 2"_s)
            .split(u'\n');
    require(wide.size() == 2, u"fewer than two chapters of three articles"_s);
    const QString chapters = articles ? u"DBGrid2"_s : u"DBGrid3"_s;
    const int source = Twin::instance().rowWhere(form, chapters, u"N°"_s, wide[0].section(u'|', 0, 0));
    require(source >= 0, u"no row of chapter "_s + wide[0]);
    p.clickCell(form, chapters, source, u"N°_chap"_s);
    p.followCell(form, chapters, source, u"N°_chap"_s);
    p.clickCell(form, u"DBGrid1"_s, 0, u"check"_s);
    p.followCell(form, u"DBGrid1"_s, 0, u"check"_s);
    p.type(u"1000"_s);
    p.key(u"Return"_s);
    followTyping(form, u"DBGrid1"_s, u"1000"_s);
    p.acknowledgeIfShown(u"source-refused"_s);
    p.shot(u"source"_s);
    const QString start = articles ? u"ToolButton4"_s : u"ToolButton1"_s;
    p.click(form, start);  // the destination
    p.follow(form, start);
    p.acknowledgeIfShown(u"destination-refused"_s);
    QString chapter = wide[0].section(u'|', 1, 1);
    if (!articles) {
        chapter = wide[1].section(u'|', 1, 1);
        const int destination = Twin::instance().rowWhere(form, u"DBGrid2"_s, u"N°_chap"_s, chapter);
        require(destination >= 0, u"no working row of chapter "_s + chapter);
        p.clickCell(form, u"DBGrid2"_s, destination, u"N°_chap"_s);
        p.followCell(form, u"DBGrid2"_s, destination, u"N°_chap"_s);
    }
    const auto increase = [&](int row) {
        const QString art = Twin::instance().cellText(form, u"DBGrid4"_s, row, u"N°_art"_s);
        require(!art.isEmpty(), u"no working row %1"_s.arg(row));
        return run.amounts(u"Article1"_s, u"Montant_sup"_s,
                           u"\"N°_art\" = "_s + quoted(art) + u" AND \"N°_chap\" = "_s + quoted(chapter));
    };
    p.clickCell(form, u"DBGrid4"_s, 0, u"check"_s);
    p.followCell(form, u"DBGrid4"_s, 0, u"check"_s);
    p.expect(p.paste(u"600"_s), u"the increase cell never read the clipboard (Ctrl+V)"_s);
    p.shot(u"pasted"_s);
    p.key(u"Return"_s);
    followTyping(form, u"DBGrid4"_s, u"600"_s);
    p.acknowledgeIfShown(u"refused"_s);
    run.settle();
    p.expectEqual(increase(0), u"600.00"_s, u"the increase pasted"_s);
    p.clickCell(form, u"DBGrid4"_s, 1, u"check"_s);
    p.followCell(form, u"DBGrid4"_s, 1, u"check"_s);
    const QString before = increase(1);
    p.expect(p.paste(u"1,5"_s, u"shift+Insert"_s), u"the increase cell never read the clipboard (Shift+Insert)"_s);
    p.key(u"Return"_s);
    p.expect(p.acknowledgeIfShown(u"refused-at-enter"_s),
             u"«1,5» pasted as an increase: no refusal was told (the paste dropped, or taken without a word)"_s);
    run.settle();
    p.expectEqual(increase(1), before, u"after the refused paste"_s);
    // The entry stays on its row, its editor open again: the amount typed there.
    p.key(u"ctrl+a"_s);
    p.type(u"400"_s);
    p.key(u"Return"_s);
    followTyping(form, u"DBGrid4"_s, u"400"_s);
    p.acknowledgeIfShown(u"refused-typed"_s);
    run.settle();
    p.shot(u"typed"_s);
    p.expectEqual(increase(1), u"400.00"_s, u"the increase typed after the refusal (the road typing takes)"_s);
}

const std::vector<PastedCells>& cells()
{
    static const std::vector<PastedCells> all = {
        {"stock view", u"Form15"_s, [](Person& p, Run& run) { stockCells(p, run, false); }},
        {"stock at 31-12", u"Form15"_s, [](Person& p, Run& run) { stockCells(p, run, true); }},
        // The month book of March 2025, in change mode ("تغيير"): a member's payment.
        {"month book", u"Form36"_s,
         [](Person& p, Run& run) {
             p.open(u"ToolButton29"_s, u"Form36"_s);
             p.click(u"Form36"_s, u"DateTimePicker1"_s);
             p.key(u"Home"_s);
             p.type(u"15032025"_s);
             p.key(u"Tab"_s);
             {
                 auto* twin = static_cast<TForm36*>(Twin::instance().form(u"Form36"_s));
                 twin->DateTimePicker1->setDate(QDate(2025, 3, 15));
                 twin->DateTimePicker1Change();
             }
             const QString member = Twin::instance().cellText(u"Form36"_s, u"DBGrid1"_s, 0, u"Nom_Prénom"_s);
             require(!member.isEmpty(), u"no member in March 2025"_s);
             const QString query = u"SELECT printf('%.2f|%.2f', \"Vers\" / 10000.0, \"Reste\" / 10000.0) FROM "
                                   u"\"table_com1\" WHERE "
                                   u"\"Nom_Prénom\" = "_s + quoted(member);
             const double charge =
                 run.sql(u"SELECT \"Montant_G\" / 10000.0 FROM \"table_com1\" WHERE \"Nom_Prénom\" = "_s +
                         quoted(member))
                     .toDouble();
             p.shot(u"march"_s);
             p.click(u"Form36"_s, u"ToolButton11"_s);  // "تغيير"
             p.clickCell(u"Form36"_s, u"DBGrid1"_s, 0, u"Vers"_s);
             p.expect(p.paste(u"120"_s), u"the payment cell never read the clipboard (Ctrl+V)"_s);
             p.shot(u"pasted"_s);
             p.key(u"Return"_s);
             const QString expected = u"120.00|"_s + QString::number(charge - 120, 'f', 2);
             p.expectEqual(run.sqlUntil(query, expected), expected, u"the payment of "_s + member);
             // The road typing takes: the next member's payment typed.
             const QString next = Twin::instance().cellText(u"Form36"_s, u"DBGrid1"_s, 1, u"Nom_Prénom"_s);
             p.clickCell(u"Form36"_s, u"DBGrid1"_s, 1, u"Vers"_s);
             p.type(u"80"_s);
             p.key(u"Return"_s);
             p.expectEqual(run.sqlUntil(u"SELECT printf('%.2f', \"Vers\" / 10000.0) FROM \"table_com1\" WHERE "
                                        u"\"Nom_Prénom\" = "_s + quoted(next),
                                        u"80.00"_s),
                           u"80.00"_s, u"the next member's payment typed (the road typing takes)"_s);
             // Refused as typing is, pasted into the row typed.
             const QString typedRow = u"SELECT printf('%.2f', \"Vers\" / 10000.0) FROM \"table_com1\" WHERE "
                                      u"\"Nom_Prénom\" = "_s + quoted(next);
             p.clickCell(u"Form36"_s, u"DBGrid1"_s, 1, u"Vers"_s);
             p.expect(refusedPaste(p, [&] { p.clickCell(u"Form36"_s, u"DBGrid1"_s, 2, u"Nom_Prénom"_s); },
                                   u"shift+Insert"_s),
                      u"«1,5» pasted as a payment: no refusal was told (the paste dropped, or taken without a word)"_s);
             p.expectEqual(run.sql(typedRow), u"80.00"_s, u"after the refused paste"_s);
         }},
        // The estimates: an expenditure article's initial credit, typed in place after "إدخـــال".
        {"estimates", u"Form29"_s,
         [](Person& p, Run& run) {
             estimates(p, u"RadioButton5"_s, u"DBGrid2"_s, 1, u"DBGrid1"_s, 1, u"Montant"_s);
             p.click(u"Form29"_s, u"ToolButton9"_s);  // "إدخـــال"
             pastedAmount(p, run, u"Form29"_s, u"DBGrid1"_s, 0, u"5000000"_s, u"Article"_s,
                          [](int n) { return u"\"N°\" = "_s + QString::number(n + 1); });
         }},
        // (Before the meals and sub-lines editors, which leave the twin's chapter grid empty.)
        {"transfer between articles", u"Form31"_s, [](Person& p, Run& run) { transferCells(p, run, u"Form31"_s); },
         noTransfers},
        {"transfer between chapters", u"Form32"_s, [](Person& p, Run& run) { transferCells(p, run, u"Form32"_s); },
         noTransfers},
        // The meals editor: the second sub-line's initial credit.
        {"meals editor", u"Form37"_s,
         [](Person& p, Run& run) {
             estimates(p, u"RadioButton5"_s, u"DBGrid2"_s, 6, u"DBGrid1"_s, 23, u"Montant"_s);
             p.click(u"Form29"_s, u"ToolButton9"_s);  // "إدخـــال"
             p.active(u"Form37"_s);
             pastedAmount(p, run, u"Form37"_s, u"DBGrid5"_s, 1, u"600000"_s, u"Restoration"_s, [](int n) {
                 return u"\"N°\" = (SELECT min(\"N°\") + %1 FROM \"Restoration\")"_s.arg(n);
             });
         }},
        // The revenue sub-lines of article 1: the first sub-line's estimate.
        {"revenue sub-lines", u"Form38"_s,
         [](Person& p, Run& run) {
             estimates(p, u"RadioButton4"_s, u"DBGrid3"_s, 1, u"DBGrid4"_s, 1, u"Nom_art"_s);
             p.click(u"Form29"_s, u"ToolButton9"_s);  // "إدخـــال"
             p.active(u"Form38"_s);
             pastedAmount(p, run, u"Form38"_s, u"DBGrid5"_s, 0, u"2000000"_s, u"Group_Art"_s, [](int n) {
                 return u"\"N°_ind\" = (SELECT \"N°_ind\" FROM \"Group_Art\" WHERE \"N°\" = 1 ORDER BY "
                        u"\"N°_ind\" LIMIT 1 OFFSET %1)"_s.arg(n);
             });
         }},
        // The annual accounts' amounts remaining to collect, in change mode ("تغييــــر").
        {"amounts to collect", u"Form12"_s,
         [](Person& p, Run& run) {
             p.open(u"ToolButton30"_s, u"Form12"_s);
             p.clickCell(u"Form12"_s, u"DBGrid8"_s, 0, u"Montant"_s);
             p.click(u"Form12"_s, u"ToolButton1"_s);  // "تغييــــر"
             pastedAmount(p, run, u"Form12"_s, u"DBGrid8"_s, 0, u"1500"_s, u"Rest_recouv"_s, [](int n) {
                 return u"rowid = (SELECT rowid FROM \"Rest_recouv\" ORDER BY rowid LIMIT 1 OFFSET %1)"_s.arg(n);
             });
         }},
        // The update dates of the items to reconcile (listed by the situation's opening), beside
        // the annual accounts: a date pasted into the first item's cell, the next one's typed,
        // then a day that does not exist pasted over it.
        {"update dates", u"Form41"_s,
         [](Person& p, Run& run) {
             p.open(u"ToolButton6"_s, u"Form18"_s);
             p.closeBox(u"Form18"_s);
             require(run.waitGone(Twin::instance().form(u"Form18"_s)->windowTitle()), u"the situation stayed open"_s);
             p.open(u"ToolButton30"_s, u"Form12"_s);
             p.click(u"Form12"_s, u"BitBtn5"_s);  // the update dates
             p.active(u"Form41"_s);
             const auto date = [&](int n) {
                 return u"SELECT date(\"Date_N\") FROM \"Depense_T\" ORDER BY rowid LIMIT 1 OFFSET %1"_s.arg(n);
             };
             require(run.sql(date(2)) != QString(), u"fewer than three items to reconcile"_s);
             p.clickCell(u"Form41"_s, u"DBGrid8"_s, 0, u"Date_N"_s);
             p.expect(p.paste(u"05-01-2025"_s), u"the date cell never read the clipboard (Ctrl+V)"_s);
             p.shot(u"pasted"_s);
             p.key(u"Return"_s);
             p.acknowledgeIfShown(u"refused"_s);
             // Left for the next row: the row posts.
             p.clickCell(u"Form41"_s, u"DBGrid8"_s, 1, u"Date_N"_s);
             p.expectEqual(run.sqlUntil(date(0), u"2025-01-05"_s), u"2025-01-05"_s, u"the date pasted"_s);
             p.type(u"10022025"_s);
             p.key(u"Return"_s);
             p.acknowledgeIfShown(u"refused-typed"_s);
             p.clickCell(u"Form41"_s, u"DBGrid8"_s, 2, u"Date_N"_s);
             p.expectEqual(run.sqlUntil(date(1), u"2025-02-10"_s), u"2025-02-10"_s,
                           u"the next item's date typed (the road typing takes)"_s);
             p.key(u"Escape"_s);
             p.clickCell(u"Form41"_s, u"DBGrid8"_s, 1, u"Date_N"_s);
             p.expect(refusedPaste(p, [&] { p.clickCell(u"Form41"_s, u"DBGrid8"_s, 2, u"Date"_s); }, u"shift+Insert"_s,
                                   u"31-02-2025"_s),
                      u"«31-02-2025» pasted as a date: no refusal was told (the paste dropped, or taken without a word)"_s);
             p.expectEqual(run.sql(date(1)), u"2025-02-10"_s, u"after the refused paste"_s);
         }},
        // The certificate's lines, open to correction once it is printed: a wage pasted into the
        // first month's Total, Enter carrying it to the months after it; the next month's typed,
        // left by a click on the third; then "1,5" pasted over it.
        {"certificate lines", u"Form11"_s,
         [](Person& p, Run& run) {
             certificateToCorrect(p, run);
             const QString lines = u"SELECT printf('%.2f', \"Total\") FROM \"ATS\" WHERE \"Mois\" <> '' "
                                   u"ORDER BY \"id_N°\""_s;
             p.clickCell(u"Form11"_s, u"DBGrid2"_s, 0, u"Total"_s);
             p.expect(p.paste(u"45000"_s), u"the wage cell never read the clipboard (Ctrl+V)"_s);
             p.shot(u"pasted"_s);
             p.key(u"Return"_s);
             p.acknowledgeIfShown(u"refused"_s);
             const QString carried = u"45000.00\n45000.00\n45000.00"_s;
             p.expectEqual(run.sqlUntil(lines, carried), carried, u"the wage pasted, carried to the months after it"_s);
             p.clickCell(u"Form11"_s, u"DBGrid2"_s, 1, u"Total"_s);
             p.type(u"46000"_s);
             p.clickCell(u"Form11"_s, u"DBGrid2"_s, 2, u"Total"_s);
             p.acknowledgeIfShown(u"refused-typed"_s);
             const QString typed = u"45000.00\n46000.00\n45000.00"_s;
             p.expectEqual(run.sqlUntil(lines, typed), typed, u"the next month's wage typed (the road typing takes)"_s);
             p.key(u"Escape"_s);
             p.clickCell(u"Form11"_s, u"DBGrid2"_s, 1, u"Total"_s);
             p.expect(refusedPaste(p, [&] { p.clickCell(u"Form11"_s, u"DBGrid2"_s, 2, u"Total"_s); }, u"shift+Insert"_s),
                      u"«1,5» pasted as a wage: no refusal was told (the paste dropped, or taken without a word)"_s);
             p.expectEqual(run.sql(lines), typed, u"after the refused paste"_s);
         }},
    };
    return all;
}

} // namespace

QStringList display::pasteWalk()
{
    QStringList forms;
    for (const PastedCells& c : cells())
        forms << c.form;
    return forms;
}

void TstGridPastes::pasted_data()
{
    QTest::addColumn<int>("entry");
    for (size_t i = 0; i < cells().size(); ++i)
        QTest::newRow(cells()[i].tag) << int(i);
}

void TstGridPastes::pasted()
{
    QFETCH(int, entry);
    const PastedCells& c = cells()[size_t(entry)];
    Run run(QString::fromLatin1(c.tag).replace(u' ', u'-'));
    steps(run, [&] {
        if (c.before)
            c.before(run);
        Person p(run);
        p.startAndSignIn();
        c.steps(p, run);
    });
}
