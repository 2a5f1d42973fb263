// The stock search window through its controls: activation, the four views, the search options
// with the filters they leave, the range of days, browsing by number, navigation, the card,
// cancel and closing.
#include "SearchFixture.h"
#include "TstStockSearch.h"

#include "stock/StockRules.h"
#include "stock/StockSearchRules.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"
#include "stock/Unit15.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/GivenTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;
using sx::kAhmed;
using sx::kHidab;
using sx::kMourad;
using sx::kNour;
using sx::kOil;
using sx::kPaper;
using sx::kQuote;
using sx::kSugar;

namespace {

// The fixed day every test sets as today; activationResets expects all three date pickers of the
// window to open on it.
const QDate kToday(2026, 3, 15);

// The one Search of the running test, built by start() or directly and dropped in cleanup(), so
// the next test function begins with a fresh program even after a failed comparison returns early.
std::unique_ptr<sx::Search> search;

// Builds a new Search and seeds it before any window opens; vouchersOfTheVoucherWindows skips the
// seed and records its own vouchers through the voucher windows instead.
sx::Search& start()
{
    search = std::make_unique<sx::Search>();
    search->seed();
    return *search;
}

// Maps a script's view word to its radio button; any word other than stock, 3112 and consumption,
// supply included, gets RadioButton3.
QRadioButton* viewButton(TForm15& w, const QString& view)
{
    if (view == u"stock")
        return w.RadioButton1;
    if (view == u"3112")
        return w.RadioButton4;
    if (view == u"consumption")
        return w.RadioButton2;
    return w.RadioButton3;
}

// Check boxes numbered from 1, as scripts name them, so "click:5" toggles CheckBox5; n must lie in
// 1..7.
QCheckBox* option(TForm15& w, int n)
{
    QCheckBox* boxes[] = {w.CheckBox1, w.CheckBox2, w.CheckBox3, w.CheckBox4,
                          w.CheckBox5, w.CheckBox6, w.CheckBox7};
    return boxes[n - 1];
}

// Lists numbered from 1 as the scripts name them: 1 articles, 2 categories, 3 receivers, 4
// suppliers, as activationResets reads their items.
QComboBox* list(TForm15& w, int n)
{
    QComboBox* lists[] = {w.ComboBox1, w.ComboBox2, w.ComboBox3, w.ComboBox4};
    return lists[n - 1];
}

// Texts the scripts name.
QString named(const QString& name)
{
    static const QHash<QString, QString> names{
        {u"oil"_s, kOil},        {u"sugar"_s, kSugar},        {u"quote"_s, kQuote},   {u"paper"_s, kPaper},
        {u"food"_s, fx::food()}, {u"office"_s, fx::office()}, {u"mourad"_s, kMourad}, {u"ahmed"_s, kAhmed},
        {u"nour"_s, kNour},      {u"hidab"_s, kHidab}};
    // A name that is not a key comes back unchanged, so a script may also pick a literal text.
    return names.value(name, name);
}

// Runs a script of actions separated by ";": "view:stock|3112|consumption|supply",
// "click:N" (check box N), "pick:N:name" (list N), "button:name".
void run(TForm15& w, const QString& script)
{
    // SkipEmptyParts lets a script end with ";" or be empty without running an empty action.
    for (const QString& action : script.split(u';', Qt::SkipEmptyParts)) {
        // "pick:1:oil" splits into three parts; "card" and "scroll" need only part[0], the others
        // read part[1] and pick also part[2].
        const QStringList part = action.split(u':');
        if (part[0] == u"view")
            sx::toggle(viewButton(w, part[1]));
        else if (part[0] == u"click")
            sx::toggle(option(w, part[1].toInt()));
        else if (part[0] == u"pick")
            sx::pick(list(w, part[1].toInt()), named(part[2]));
        else if (part[0] == u"card")
            fx::click(w.BitBtn1);
        else if (part[0] == u"scroll") {
            // The scroll bar takes the key only with focus; one Right press moves it one position,
            // to the next voucher number.
            w.ScrollBar1->setFocus();
            QTest::keyClick(w.ScrollBar1, Qt::Key_Right);
        } else
            QFAIL(qPrintable(action));
    }
}

// Turns a comma list of script names into the designations sx::shownDesignations returns, in the
// same order; an empty list gives an empty QStringList.
QStringList names(const QString& list)
{
    QStringList out;
    for (const QString& n : list.split(u',', Qt::SkipEmptyParts))
        out << named(n);
    return out;
}

// Reads the options in the order 1, 2, 3, 5, 4 so the string follows the views_data column:
// article, category, receiver, number, supplier; the supply view's "11011" thus means every option
// but the receiver.
QString enabledOptions(TForm15& w)
{
    QString s;
    for (int n : {1, 2, 3, 5, 4})
        s += option(w, n)->isEnabled() ? u'1' : u'0';
    return s;
}

} // namespace

void TstForm15::cleanup()
{
    // Destroys the Search after each test function; start() then builds the next one from nothing.
    search.reset();
}

void TstForm15::activationResets()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    // A card row left from before the opening; the checks below on Fiche_S and the Fiche_stock row
    // count prove that opening empties the card.
    s.program().insert(u"Fiche_stock"_s, {{u"Nom"_s, u"بطاقة سابقة"_s}});
    TForm15& w = s.open();

    // All three pickers, the card's and both ends of the range, open on the overridden today.
    for (ui::DatePicker* p : {w.DateTimePicker1, w.DateTimePicker2, w.DateTimePicker3})
        QCOMPARE(p->date(), kToday);
    QCOMPARE(enabledOptions(w), u"00000"_s);
    // Options 1 to 6 start unticked; CheckBox7 is only checked for being disabled, through the
    // range.
    for (int n = 1; n <= 6; ++n)
        QVERIFY(!option(w, n)->isChecked());
    for (int n = 1; n <= 4; ++n) {
        QVERIFY(!list(w, n)->isEnabled());
        QCOMPARE(list(w, n)->currentIndex(), -1);
    }
    QVERIFY(!w.Edit1->isEnabled());
    QVERIFY(!w.ScrollBar1->isEnabled());
    QCOMPARE(w.view(), stock::search::View::None);
    QVERIFY(!w.RadioButton4->isChecked());
    QCOMPARE(w.DBGrid1->dataSource(), nullptr);
    QCOMPARE(s.dm().Fiche_S->RecordCount(), 0);
    QCOMPARE(s.program().rows(u"Fiche_stock"_s), 0);

    // The lists: articles by designation, fifteen categories (N also with its trailing
    // blank, P left out), employees by name, suppliers.
    QStringList articles;
    for (int i = 0; i < w.ComboBox1->count(); ++i)
        articles << w.ComboBox1->itemText(i);
    // The article list is sorted by designation, not in the order the articles were seeded.
    QCOMPARE(articles, (QStringList{kQuote, kOil, kSugar, kPaper}));
    // Fifteen category items, checked at both ends and at the N item, whose text carries a
    // trailing blank.
    QCOMPARE(w.ComboBox2->count(), 15);
    QCOMPARE(w.ComboBox2->itemText(0), stock::categoryText(u'F'));
    QCOMPARE(w.ComboBox2->itemText(4), stock::categoryText(u'A'));
    QCOMPARE(w.ComboBox2->itemText(13), stock::categoryText(u'N') + u' ');
    QCOMPARE(w.ComboBox2->itemText(14), stock::categoryText(u'O'));
    QCOMPARE(w.ComboBox2->findText(stock::categoryText(u'P')), -1);
    QStringList receivers;
    for (int i = 0; i < w.ComboBox3->count(); ++i)
        receivers << w.ComboBox3->itemText(i);
    QCOMPARE(receivers, (QStringList{kAhmed, u"حمدي ليلى"_s, kMourad}));
    QVERIFY(w.ComboBox4->findText(kNour) >= 0 && w.ComboBox4->findText(kHidab) >= 0);

    // What an opening leaves is gone at the next one.
    run(w, u"view:stock;click:1;pick:1:oil"_s);
    fx::click(w.BitBtn2);
    QVERIFY(!w.isVisible());
    // Emptying the article list before reopening shows that the opening refills it: four items
    // again.
    w.ComboBox1->clear();
    s.open();
    QCOMPARE(w.view(), stock::search::View::None);
    QCOMPARE(enabledOptions(w), u"00000"_s);
    QVERIFY(!w.CheckBox1->isChecked());
    QCOMPARE(w.ComboBox1->count(), 4);
    QCOMPARE(w.DBGrid1->dataSource(), nullptr);
}

// One row per view; options uses enabledOptions' order, rows the order the grid shows: the 31-12
// list holds only oil and sugar, and only the stock and 31-12 views allow delete and change.
void TstForm15::views_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("source");  // the data source of DBGrid1
    QTest::addColumn<QString>("options"); // article, category, receiver, number, supplier
    QTest::addColumn<bool>("buttons");    // delete and change
    QTest::addColumn<QString>("rows");
    QTest::newRow("stock") << u"stock"_s << u"DataSource17"_s << u"11000"_s << true
                           << u"quote,oil,sugar,paper"_s;
    QTest::newRow("31-12") << u"3112"_s << u"DataSource31"_s << u"11000"_s << true << u"oil,sugar"_s;
    QTest::newRow("consumption") << u"consumption"_s << u"DataSource20"_s << u"11110"_s << false
                                 << u"oil,sugar"_s;
    QTest::newRow("supply") << u"supply"_s << u"DataSource20"_s << u"11011"_s << false
                            << u"oil,paper,sugar,quote"_s;
}

void TstForm15::views()
{
    QFETCH(QString, view);
    QFETCH(QString, source);
    QFETCH(QString, options);
    QFETCH(bool, buttons);
    QFETCH(QString, rows);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    const QHash<QString, db::DataSource*> sources{{u"DataSource17"_s, s.dm().DataSource17},
                                                  {u"DataSource31"_s, s.dm().DataSource31},
                                                  {u"DataSource20"_s, s.dm().DataSource20}};
    run(w, u"view:"_s + view);
    // An unknown source name gives nullptr, which would fail against any grid that shows data.
    QCOMPARE(w.DBGrid1->dataSource(), sources.value(source));
    QVERIFY(w.DBGrid1->isEnabled());
    QCOMPARE(enabledOptions(w), options);
    QCOMPARE(w.ToolButton2->isEnabled(), buttons);
    QCOMPARE(w.ToolButton6->isEnabled(), buttons);
    QCOMPARE(sx::shownDesignations(w), names(rows));
    // DBGrid2 is the card's grid and stays hidden outside card mode.
    QVERIFY(!w.DBGrid2->isVisible());
}

// filter is the text of the shown table's filter, empty when none is left; rows are the
// designations the grid then shows.
void TstForm15::searchOptions_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("filter"); // of the shown table, "" when off
    QTest::addColumn<QString>("rows");
    const QString food = u"'"_s + fx::food() + u"'"_s;
    const QString office = u"'"_s + fx::office() + u"'"_s;

    // The article's designation holds single quotes, each doubled inside the filter's quoted text,
    // so the filter still selects only that article.
    QTest::newRow("stock: an article with a single quote")
        << u"view:stock;click:1;pick:1:quote"_s << u"[Désignation] = 'حليب ''الصافي'''"_s << u"quote"_s;
    QTest::newRow("stock: by category")
        << u"view:stock;click:2;pick:2:office"_s << u"[Categ] = "_s + office << u"paper"_s;
    QTest::newRow("stock: by category unticked")
        << u"view:stock;click:2;pick:2:office;click:2"_s << QString() << u"quote,oil,sugar,paper"_s;
    // Ticking the article option unticks the category one and drops its filter, leaving the whole
    // stock.
    QTest::newRow("stock: ticking by article unticks by category")
        << u"view:stock;click:2;pick:2:office;click:1"_s << QString() << u"quote,oil,sugar,paper"_s;
    QTest::newRow("31-12: by article")
        << u"view:3112;click:1;pick:1:sugar"_s << u"[Désignation] = 'سكر أبيض'"_s << u"sugar"_s;
    QTest::newRow("31-12: by article unticked shows the whole list")
        << u"view:3112;click:1;pick:1:sugar;click:1"_s << QString() << u"oil,sugar"_s;
    QTest::newRow("consumption: article and category")
        << u"view:consumption;click:1;pick:1:oil;pick:2:food"_s
        << u"[Désignation] = 'زيت المائدة' and [Categ] = "_s + food << u"oil"_s;
    QTest::newRow("consumption: by article unticked keeps the category")
        << u"view:consumption;click:1;pick:1:oil;pick:2:food;click:1"_s << u"[Categ] = "_s + food
        << u"oil,sugar"_s;
    QTest::newRow("consumption: by category unticked without an article")
        << u"view:consumption;click:2;pick:2:food;click:2"_s << QString() << u"oil,sugar"_s;
    // The receiver narrows the rows to oil although sugar was picked, while the filter keeps the
    // category alone, so the receiver reaches the lines by another way than this filter.
    QTest::newRow("consumption: receiver, article and category keep the category alone")
        << u"view:consumption;click:3;pick:1:sugar;pick:2:food;pick:3:mourad"_s << u"[Categ] = "_s + food
        << u"oil"_s;
    QTest::newRow("consumption: a receiver")
        << u"view:consumption;click:3;pick:3:ahmed"_s << QString() << u"sugar,oil"_s;
    QTest::newRow("supply: by category")
        << u"view:supply;click:2;pick:2:office"_s << u"[Categ] = "_s + office << u"paper"_s;
    QTest::newRow("supply: by category unticked")
        << u"view:supply;click:2;pick:2:office;click:2"_s << QString() << u"oil,paper,sugar,quote"_s;
    QTest::newRow("supply: by supplier")
        << u"view:supply;click:4;pick:4:hidab"_s << u"[fourn] = 'شركة الهضاب'"_s << u"sugar,quote"_s;
    QTest::newRow("supply: by supplier unticked")
        << u"view:supply;click:4;pick:4:hidab;click:4"_s << QString() << u"oil,paper,sugar,quote"_s;
}

void TstForm15::searchOptions()
{
    QFETCH(QString, script);
    QFETCH(QString, filter);
    QFETCH(QString, rows);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    run(w, script);
    QCOMPARE(sx::shownFilter(w), filter);
    QCOMPARE(sx::shownDesignations(w), names(rows));
    // No script of these rows may show a box.
    QVERIFY(s.program().boxes.shown().isEmpty());
}

void TstForm15::summariesOfTheRange()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    run(w, u"view:3112;click:1;pick:1:oil"_s);
    // CheckBox7 stays disabled until the range option, CheckBox6, is ticked.
    QVERIFY(!w.CheckBox7->isEnabled());
    sx::toggle(w.CheckBox6);
    // The range unselects the stock and summary views; the 31-12 view and its filter stay.
    QVERIFY(w.RadioButton4->isChecked());
    QVERIFY(w.CheckBox7->isEnabled());
    // With a summary view selected, unticking the range drops the view to None, empties the grid
    // and disables every option.
    run(w, u"view:consumption"_s);
    sx::toggle(w.CheckBox6);
    QVERIFY(!w.CheckBox6->isChecked());
    QCOMPARE(w.view(), stock::search::View::None);
    QCOMPARE(w.DBGrid1->dataSource(), nullptr);
    QCOMPARE(enabledOptions(w), u"00000"_s);
    QVERIFY(!w.CheckBox7->isEnabled());

    // 3 to 5 March: both ends in, the days around out.
    sx::toggle(w.CheckBox6);
    // The range 3 to 5 March, with both ends included.
    sx::typeDate(w.DateTimePicker2, QDate(2026, 3, 3));
    sx::typeDate(w.DateTimePicker3, QDate(2026, 3, 5));
    run(w, u"view:consumption"_s);
    QCOMPARE(sx::shownDesignations(w), names(u"oil,sugar"_s));
    QCOMPARE(s.dm().Bon_sort_ligne2->FieldByName(u"Quantite"_s)->AsFloat(), 2.0); // 1.26 + 0.74
    run(w, u"view:supply"_s);
    // No entry voucher falls between 3 and 5 March, so the supply view is empty.
    QCOMPARE(sx::shownDesignations(w), QStringList());
    // Changing an end of the range drops the view to None, so the next run must choose the view
    // again.
    sx::typeDate(w.DateTimePicker2, QDate(2026, 3, 2));
    QCOMPARE(w.view(), stock::search::View::None);
    run(w, u"view:supply;click:2;pick:2:office"_s);
    QCOMPARE(sx::shownDesignations(w), names(u"paper"_s));
    // A supply search by category within a range must not leave a Categ filter on Bon_ligne.
    QVERIFY(!s.dm().Bon_ligne->Filtered() || !s.dm().Bon_ligne->Filter().contains(u"Categ"_s));
}

// numbers holds Edit1's text at each scroll position: the maximum is one past the last voucher,
// whose number shows again there, as in 1, 2, 3, 3; with no voucher only position 0 exists and
// Edit1 stays empty.
void TstForm15::browsingByNumber_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QDate>("from"); // the range, when valid
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("numbers"); // Edit1 at positions 0 .. maximum
    QTest::addColumn<QString>("firstLines");  // the grid at position 0
    QTest::newRow("three exit vouchers") << u"view:consumption;click:5"_s << QDate() << QDate()
                                         << QStringList{u"1"_s, u"2"_s, u"3"_s, u"3"_s} << u"oil"_s;
    QTest::newRow("a receiver within the range")
        << u"view:consumption;click:3;pick:3:mourad;click:5"_s << QDate(2026, 3, 4) << QDate(2026, 3, 31)
        << QStringList{u"3"_s, u"3"_s} << u"oil"_s;
    QTest::newRow("no voucher in the range") << u"view:consumption;click:5"_s << QDate(2026, 4, 1)
                                             << QDate(2026, 4, 30) << QStringList{QString()} << QString();
    QTest::newRow("entry vouchers") << u"view:supply;click:5"_s << QDate() << QDate()
                                    << QStringList{u"1"_s, u"2"_s, u"2"_s} << u"oil,paper"_s;
    QTest::newRow("a supplier's entry vouchers")
        << u"view:supply;click:4;pick:4:hidab;click:5"_s << QDate() << QDate() << QStringList{u"2"_s, u"2"_s}
        << u"sugar,quote"_s;
}

void TstForm15::browsingByNumber()
{
    QFETCH(QString, script);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, numbers);
    QFETCH(QString, firstLines);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    if (from.isValid()) {
        sx::toggle(w.CheckBox6);
        sx::typeDate(w.DateTimePicker2, from);
        sx::typeDate(w.DateTimePicker3, to);
    }
    run(w, script);
    QVERIFY(w.ScrollBar1->isEnabled());
    // Four positions in 1, 2, 3, 3 give a maximum of 3.
    QCOMPARE(w.ScrollBar1->maximum(), numbers.size() - 1);
    QCOMPARE(w.ScrollBar1->value(), 0);
    QCOMPARE(sx::shownDesignations(w), names(firstLines));
    for (int position = 0; position < numbers.size(); ++position) {
        w.ScrollBar1->setFocus();
        // Position 0 needs no key; each later one comes from a single Right press.
        if (position > 0)
            QTest::keyClick(w.ScrollBar1, Qt::Key_Right);
        QCOMPARE(w.ScrollBar1->value(), position);
        QCOMPARE(w.Edit1->text(), numbers[position]);
    }
    // Typing a number moves nothing: the grid keeps the voucher under the scroll bar.
    if (!numbers.front().isEmpty()) {
        const QStringList lines = sx::shownDesignations(w);
        // Typing a number into Edit1 leaves the grid on the voucher the scroll bar chose.
        fx::typeInto(w.Edit1, u"1"_s);
        QCOMPARE(sx::shownDesignations(w), lines);
    }
}

// table is the table the navigation buttons move; the supply view by supplier shows the
// Bon_Sort_ligne2 work table, the number browsing shows the voucher lines.
void TstForm15::navigationMovesTheShownTable_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("table"); // that the buttons move
    QTest::newRow("stock") << u"view:stock"_s << u"Stock"_s;
    QTest::newRow("31-12") << u"view:3112"_s << u"Stock 31-12"_s;
    QTest::newRow("consumption") << u"view:consumption"_s << u"Bon_Sort_ligne2"_s;
    QTest::newRow("consumption, the lines of an exit voucher")
        << u"view:consumption;click:5;scroll"_s << u"Bon_Sort_Ligne"_s;
    QTest::newRow("supply by supplier") << u"view:supply;click:4;pick:4:nour"_s << u"Bon_Sort_ligne2"_s;
    QTest::newRow("supply, the lines of an entry voucher") << u"view:supply;click:5"_s << u"Bon_Ligne"_s;
}

void TstForm15::navigationMovesTheShownTable()
{
    QFETCH(QString, script);
    QFETCH(QString, table);
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    run(w, script);
    db::TableObject* shown = w.DBGrid1->table();
    QVERIFY(shown);
    QCOMPARE(shown->TableName(), table);
    // At least two rows, so previous and next have a row to move to.
    QVERIFY(shown->RecordCount() >= 2);
    fx::click(w.ToolButton3); // last
    // After last, the table may stand past its end or on its last row; the grid's current row must
    // still be the last.
    QVERIFY(shown->Eof() || shown->currentViewRow() == shown->RecordCount() - 1);
    QCOMPARE(w.DBGrid1->currentIndex().row(), shown->RecordCount() - 1);
    fx::click(w.ToolButton5); // previous
    QCOMPARE(shown->currentViewRow(), shown->RecordCount() - 2);
    fx::click(w.ToolButton1); // first
    QCOMPARE(shown->currentViewRow(), 0);
    fx::click(w.ToolButton7); // next
    QCOMPARE(shown->currentViewRow(), 1);
    QCOMPARE(w.DBGrid1->currentIndex().row(), 1);
}

void TstForm15::card()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    run(w, u"view:consumption;card"_s);
    // The card arms card mode, clears the view, ticks the article option, leaves it the only one
    // enabled and puts the focus on the article list.
    QVERIFY(w.StockCardMode);
    QVERIFY(w.DBGrid2->isVisible());
    QCOMPARE(w.view(), stock::search::View::None);
    QVERIFY(w.CheckBox1->isChecked());
    QCOMPARE(enabledOptions(w), u"10000"_s);
    QCOMPARE(fx::focused(), w.ComboBox1);
    // In card mode the line tables no longer follow their vouchers.
    QVERIFY(!stock::search::linesAttached(*s.dm().Bon_ligne));
    QVERIFY(!stock::search::linesAttached(*s.dm().Bon_sort_ligne));

    sx::pick(w.ComboBox1, kOil);
    QCOMPARE(w.DBGrid2->dataSource(), s.dm().DataSource21);
    db::TableObject& card = *s.dm().Fiche_S;
    QStringList balances;
    // Walks the card from its first row, reading each balance as a string, as the card prints it.
    for (card.First(); !card.Eof(); card.Next())
        balances << card.FieldByName(u"Reste"_s)->AsString();
    // 10 carried over, +12 on 2 March, -1.256, -0.744, -2: each as the card prints it.
    QCOMPARE(balances, (QStringList{u"10"_s, u"22"_s, u"20.744"_s, u"20"_s, u"18"_s}));
    QCOMPARE(w.DBGrid2->model()->rowCount(), 5);

    // Another article rebuilds it; the 31-12 view keeps the card armed, the stock view ends it.
    run(w, u"view:3112"_s);
    QVERIFY(w.StockCardMode);
    QVERIFY(!w.CheckBox1->isChecked());
    sx::toggle(w.CheckBox1);
    sx::pick(w.ComboBox1, kPaper);
    // The paper's card holds two rows.
    QCOMPARE(card.RecordCount(), 2);
    run(w, u"view:stock"_s);
    QVERIFY(!w.StockCardMode);
    QVERIFY(!w.DBGrid2->isVisible());
}

void TstForm15::cancelAndClose()
{
    text::TodayOverride today(kToday);
    sx::Search& s = start();
    TForm15& w = s.open();
    TDataModule1& d = s.dm();
    run(w, u"view:stock;click:1;pick:1:oil"_s);
    QCOMPARE(d.Stock->RecordCount(), 1);
    // Cancel lifts the article filter, so all four articles show again, unticks and disables the
    // option, and re-enables delete.
    fx::click(w.ToolButton15);
    QCOMPARE(d.Stock->RecordCount(), 4);
    QVERIFY(!w.CheckBox1->isChecked());
    QVERIFY(!w.ComboBox1->isEnabled());
    QVERIFY(w.ToolButton2->isEnabled());
    QVERIFY(!w.ToolButton6->isChecked());

    // Browsing entry vouchers of a supplier, a card armed, the 31-12 list filtered: closing
    // leaves every table unfiltered, the line tables attached, every data source enabled.
    run(w, u"view:3112;click:1;pick:1:sugar"_s);
    run(w, u"view:supply;click:4;pick:4:hidab;click:5"_s);
    // Browsing a supplier's entry vouchers filters the vouchers table, which the close must lift.
    QVERIFY(d.Bon_L->Filtered());
    run(w, u"card"_s);
    sx::pick(w.ComboBox1, kOil);
    fx::click(w.BitBtn2);
    QVERIFY(!w.isVisible());
    for (db::TableObject* t : {d.Stock, d.Stock31_12, d.Fourn, d.Bon_L, d.Bon_ligne, d.Bon_sort,
                               d.Bon_sort_ligne, d.Bon_sort_ligne2, d.Fiche_S})
        QVERIFY2(!t->Filtered(), qPrintable(t->TableName()));
    QVERIFY(stock::search::linesAttached(*d.Bon_ligne));
    QVERIFY(stock::search::linesAttached(*d.Bon_sort_ligne));
    for (db::DataSource* source : {d.DataSource14, d.DataSource15, d.DataSource17, d.DataSource18,
                                   d.DataSource19, d.DataSource20, d.DataSource21, d.DataSource31})
        QVERIFY(source->Enabled());
    QVERIFY(!w.StockCardMode);
    QCOMPARE(w.view(), stock::search::View::None);
    // The lines follow their voucher again: the first entry voucher shows its two lines.
    d.Bon_L->First();
    QCOMPARE(d.Bon_ligne->RecordCount(), 2);
}

void TstForm15::vouchersOfTheVoucherWindows()
{
    // An entry and an exit voucher recorded through their windows, the carried-over stock from
    // the set-up: the search sees them, the card shows them, a 31-12 correction moves the stock.
    text::TodayOverride today(kToday);
    // No seed: the stock is the set-up's alone plus the eraser added here; assigning the global
    // lets cleanup() drop it.
    search = std::make_unique<sx::Search>();
    sx::Search& s = *search;
    fx::Program& p = s.program();
    const QString book = u"دفتر 96 صفحة"_s;
    p.addArticle(u"ممحاة"_s, fx::office(), 0, 15, 9);
    p.reopenAll();

    fx::showWindow(Form13);
    fx::click(Form13->ToolButton9);
    fx::type(kNour);
    fx::key(Qt::Key_Return);
    fx::key(Qt::Key_Return);
    fx::key(Qt::Key_Return);
    // The book's entry line: a price of 100 and a quantity of 3, from the supplier typed above.
    fx::recordLine({book, u"100"_s, u"3"_s});
    p.boxes.yes();
    fx::click(Form13->BitBtn4);
    Form13->close();
    // Gives the book a carried-over quantity of 2; the stock is not touched, as the 2.0 below
    // shows after +3 and -1.
    s.carriedOver(book, 2, 90);
    p.reopenAll();

    fx::showWindow(Form14);
    fx::click(Form14->ToolButton9);
    fx::key(Qt::Key_Return);
    // Partial texts for the receiver and, below, the designation; the receiver filter and the
    // book's stock further on show which employee and article the line received.
    fx::type(u"بن"_s);
    fx::key(Qt::Key_Return);
    fx::key(Qt::Key_Return);
    fx::recordLine({u"دفتر"_s, u"1"_s, u"الإدارة"_s});
    p.boxes.yes();
    fx::click(Form14->BitBtn4);
    Form14->close();
    // One question ends the entry voucher and one the exit voucher.
    QCOMPARE(p.boxes.shown().size(), 2); // the two questions that end each window's voucher
    p.boxes.clear();
    QCOMPARE(*p.stockOf(book), 2.0);

    TForm15& w = s.open();
    run(w, u"view:consumption"_s);
    QCOMPARE(sx::shownDesignations(w), QStringList{book});
    run(w, u"click:3;pick:3:ahmed"_s);
    QCOMPARE(sx::shownDesignations(w), QStringList{book});
    fx::click(w.BitBtn5);
    // The printed consumption document names the filtered receiver in Memo10.
    QCOMPARE(report::Capture::documents().back().texts(u"Memo10"_s).value(0), u"  المستلم : "_s + kAhmed);
    run(w, u"view:supply;click:4;pick:4:nour"_s);
    QCOMPARE(sx::shownDesignations(w), QStringList{book});

    run(w, u"card"_s);
    sx::pick(w.ComboBox1, book);
    QStringList balances;
    // Reads the card from where the rebuild leaves it: 2 carried over, +3 entered gives 5, -1
    // issued gives 4.
    for (db::TableObject& card = *s.dm().Fiche_S; !card.Eof(); card.Next())
        balances << card.FieldByName(u"Reste"_s)->AsString();
    QCOMPARE(balances, (QStringList{u"2"_s, u"5"_s, u"4"_s}));

    // The card says 4 where the stock says 2: the bursar brings the carried-over 2 to 0.
    fx::click(w.ToolButton15);
    run(w, u"view:3112"_s);
    // Row 0 of the 31-12 list is taken as the book's carried row; typing 0 moves the stock by the
    // change of -2, from 2 to 0.
    sx::clickCell(w.DBGrid1, 0, u"Quantite"_s);
    fx::click(w.ToolButton6);
    sx::typeKeys(u"0"_s);
    fx::key(Qt::Key_Return);
    QCOMPARE(*p.stockOf(book), 0.0);

    // The eraser, on no voucher, is deleted.
    run(w, u"view:stock"_s);
    // The eraser is on no voucher line, so deleting it is only a question away.
    fx::clickRow(w.DBGrid1, int(sx::shownDesignations(w).indexOf(u"ممحاة"_s)));
    p.boxes.yes();
    fx::click(w.ToolButton2);
    // Only the book's row is left in Stock, and the one box shown was the delete question.
    QCOMPARE(p.rows(u"Stock"_s), 1);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"deleteArticleQuestion"_s)});
}
