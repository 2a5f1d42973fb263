// A file of an earlier version: stocks, carried-over quantities and voucher lines stored with a
// binary hair (53.5 as 53.49999999999999, 20.01 as 20.00999999999999, a sum's 640.010000000002)
// or a fifth decimal (1.23456). Each is read at its four decimals: the daily sheet, the card, the
// summaries and their documents are made, a delivery, an issue and a correction are saved, and
// the transfer to the new year carries every quantity at its four decimals, without a hair.
#include "SearchFixture.h"
#include "StockYear.h"
#include "TstStockYear.h"

#include "stock/StockRules.h"
#include "stock/StockTransfer.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"
#include "stock/Unit15.h"
#include "stock/Unit16.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;
using report::Capture;

namespace {

const QDate kDay(2026, 3, 10);
// What the program writes from the stored quantities: its work tables.
const QStringList kWorkTables{u"Fiche_stock"_s, u"Bon_Sort_ligne2"_s};

// What the earlier version left, by article: its stock, its carried-over quantity, the quantity
// of its delivery of 2 March and of its issue of 3 March.
struct Earlier
{
    QString name;
    double stock, carried, delivered, issued;
};
const Earlier kEarlier[] = {
    {u"خبز عادي"_s, 53.49999999999999, 53.49999999999999, 2.3499999999999996, 0.30000000000000004},
    {u"لحم غنم"_s, 20.00999999999999, 20.00999999999999, 1.00005, 0.1},
    {u"عدس"_s, 1.23456, 1.23456, 0.01, 0.00999999999999},
    {u"بطاطا"_s, 640.010000000002, 640.010000000002, 12.749999999999998, 3.1000000000000014},
};

fx::Program& earlierFile()
{
    fx::Program& p = yx::start();
    p.addEntryVoucher(1, QDate(2026, 3, 2), u"شركة الهضاب"_s);
    p.addExitVoucher(1, QDate(2026, 3, 3), yx::kReceiver);
    // Written as the earlier version wrote them: the doubles as they are, no rule in between.
    for (const Earlier& e : kEarlier) {
        db::Statement(p.conn(), u"UPDATE \"Stock\" SET \"Quantite\" = ? WHERE \"Désignation\" = ?"_s)
            .bind(1, e.stock)
            .bind(2, e.name)
            .exec();
        db::Statement(p.conn(), u"UPDATE \"Stock 31-12\" SET \"Quantite\" = ? WHERE \"Désignation\" = ?"_s)
            .bind(1, e.carried)
            .bind(2, e.name)
            .exec();
        const auto a = stock::findArticle(p.conn(), e.name);
        p.insert(u"Bon_Ligne"_s, {{u"N°_BL"_s, 1},
                                  {u"Désignation"_s, e.name},
                                  {u"Categ"_s, a->categ},
                                  {u"Ref"_s, a->ref},
                                  {u"N°"_s, a->number},
                                  {u"Date_BL"_s, QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                                  {u"Quantite"_s, e.delivered},
                                  {u"Prix_U"_s, db::currencyValue(a->price)}});
        p.insert(u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, 1},
                                       {u"Désignation"_s, e.name},
                                       {u"Categ"_s, a->categ},
                                       {u"Ref"_s, a->ref},
                                       {u"Date_BS"_s, QDateTime(QDate(2026, 3, 3), QTime(0, 0))},
                                       {u"Quantite"_s, e.issued},
                                       {u"Dist"_s, u"المطعم"_s}});
    }
    p.reopenAll();
    Capture::enable(p.captures.path(), false);
    return p;
}

// A document made by a click, with no box.
void printed(fx::Program& p, QAbstractButton* button)
{
    Capture::clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(Capture::documents().size(), size_t(1));
}

// The values of a query's first column, as the file holds them.
QList<double> column(fx::Program& p, const QString& sql)
{
    QList<double> out;
    db::Statement st(p.conn(), sql);
    while (st.step())
        out << st.real(0);
    return out;
}

} // namespace

void TstEarlierQuantities::cleanup()
{
    yx::stop();
}

void TstEarlierQuantities::documentsAndSaves()
{
    text::TodayOverride today(yx::kToday);
    fx::Program& p = earlierFile();

    // The daily sheet: before the day, the carried-over quantity plus the delivery less the issue.
    Form16 = new TForm16;
    Form16->resize(1366, 740);
    fx::showWindow(Form16);
    sx::typeDate(Form16->DateTimePicker1, kDay);
    Form16->Edit34->setFocus();
    QTest::keyClicks(Form16->Edit34, u"80"_s);
    printed(p, Form16->BitBtn6);
    // 53.5 + 2.35 - 0.3; 20.01 + 1.0000 (1.00005 at four decimals, half to even) - 0.1; the oil;
    // 1.2346 + 0.01 - 0.01; 640.01 + 12.75 - 3.1; the tomatoes.
    QCOMPARE(column(p, u"SELECT \"Quantite_L\" FROM \"Fiche_stock\" WHERE \"Quantite_L\" <> 0 "
                       u"ORDER BY \"Ref\", \"Désignation\""_s),
             (QList<double>{55.55, 20.91, 7.07, 1.2346, 649.66, 0.05}));
    QCOMPARE(yx::storedBeyondItsDecimals(p.conn(), kWorkTables), QString());
    delete Form16;
    Form16 = nullptr;

    // The cards and the summaries, with their documents.
    TForm15& w = fx::open(Form15);
    sx::toggle(w.RadioButton4);
    fx::click(w.BitBtn1);
    for (const Earlier& e : kEarlier) {
        sx::pick(w.ComboBox1, e.name);
        printed(p, w.BitBtn5);
    }
    QCOMPARE(column(p, u"SELECT \"Reste\" FROM \"Fiche_stock\" ORDER BY rowid"_s),
             (QList<double>{640.01, 652.76, 649.66}));
    for (QRadioButton* view : {w.RadioButton2, w.RadioButton3, w.RadioButton1, w.RadioButton4}) {
        sx::toggle(view);
        printed(p, w.BitBtn5);
    }
    QCOMPARE(yx::storedBeyondItsDecimals(p.conn(), kWorkTables), QString());

    w.close();

    // A correction of the carried-over quantity moves the stock by the change from its four
    // decimals (20.01 carried, 20.01 in stock: 21 typed leaves 21).
    fx::open(Form15);
    sx::toggle(w.RadioButton4);
    const int row = int(sx::shownDesignations(w).indexOf(u"لحم غنم"_s));
    QVERIFY2(row >= 0, qPrintable(sx::shownDesignations(w).join(u',')));
    sx::clickCell(w.DBGrid1, row, u"Quantite"_s);
    fx::click(w.ToolButton6);
    sx::typeKeys(u"21"_s);
    fx::key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList());
    w.close();
    QCOMPARE(*p.stockOf(u"لحم غنم"_s), 21.0);

    // A delivery and an issue saved over the stocks of the earlier version: the bread's 53.5 takes
    // 1.5 more, the lentils' 1.2346 gives 1.23 and keeps the rest, to the ten-thousandth.
    TForm13& entry = fx::open(Form13);
    fx::click(entry.ToolButton9);
    fx::enter(u"مخبزة البركة"_s);
    sx::typeDate(entry.DateTimePicker1, kDay);
    fx::key(Qt::Key_Return);
    fx::key(Qt::Key_Return);
    fx::recordLine({u"خبز عادي"_s, u"15"_s, u"1.5"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    p.boxes.yes();
    fx::click(entry.BitBtn4);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"finishQuestion"_s)});
    p.boxes.clear();
    entry.close();
    TForm14& exit = fx::open(Form14);
    fx::click(exit.ToolButton9);
    sx::typeDate(exit.DateTimePicker1, kDay);
    fx::key(Qt::Key_Return);
    fx::type(yx::kReceiver);
    fx::key(Qt::Key_Return);
    fx::key(Qt::Key_Return);
    fx::recordLine({u"عدس"_s, u"1.23"_s, u"المطعم"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    p.boxes.yes();
    fx::click(exit.BitBtn4);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"finishQuestion"_s)});
    exit.close();
    QCOMPARE(column(p, u"SELECT \"Quantite\" FROM \"Stock\" WHERE \"Désignation\" IN ('خبز عادي', 'عدس') "
                       u"ORDER BY rowid"_s),
             (QList<double>{55, 0.0046}));
}

void TstEarlierQuantities::transferToTheNewYear()
{
    text::TodayOverride today(yx::kToday);
    fx::Program& p = earlierFile();
    p.boxes.yes();
    QVERIFY(stock::TransferStockToNewYear(p.dm(), ui::askDestructive(stock::transferQuestion()), true));
    QCOMPARE(p.boxes.texts(), QStringList{stock::transferQuestion()});
    QCOMPARE(column(p, u"SELECT \"Quantite\" FROM \"Stock 31-12\" WHERE \"Quantite\" <> 0 ORDER BY rowid"_s),
             (QList<double>{53.5, 20.01, 1.2346, 7.07, 640.01, 0.05}));
    QCOMPARE(yx::storedBeyondItsDecimals(p.conn(), kWorkTables + QStringList{u"Stock 31-12"_s}), QString());
    // Twice in a row: the same carried-over stock.
    const QList<double> first = column(p, u"SELECT \"Quantite\" FROM \"Stock 31-12\" ORDER BY rowid"_s);
    p.boxes.clear();
    p.boxes.yes();
    QVERIFY(stock::TransferStockToNewYear(p.dm(), ui::askDestructive(stock::transferQuestion()), true));
    QCOMPARE(column(p, u"SELECT \"Quantite\" FROM \"Stock 31-12\" ORDER BY rowid"_s), first);
}

namespace {

// The text a grid shows in the row of `designation`, in the column of `field`.
QString cellOf(ui::DBGrid* grid, const QString& designation, const QString& field)
{
    int column = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName == field)
            column = c;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->model()->index(row, c).data().toString() == designation)
                return grid->model()->index(row, column).data().toString();
    return u"<none>"_s;
}

} // namespace

void TstEarlierQuantities::heldToTheTenThousandth()
{
    // A stock held to the ten-thousandth: 43 of oil carried over and a delivery line of 5.0625 an
    // earlier version kept make 48.0625; potatoes issued in lines of four decimals. Every
    // movement, summary, card and list keeps the ten-thousandths.
    text::TodayOverride today(yx::kToday);
    fx::Program& p = yx::start();
    const QString oil = u"زيت المائدة"_s, potatoes = u"بطاطا"_s;
    p.addEntryVoucher(1, QDate(2026, 3, 2), u"شركة الهضاب"_s);
    p.addExitVoucher(1, QDate(2026, 3, 3), yx::kReceiver);
    const auto a = stock::findArticle(p.conn(), oil);
    p.insert(u"Bon_Ligne"_s, {{u"N°_BL"_s, 1},
                              {u"Désignation"_s, oil},
                              {u"Categ"_s, a->categ},
                              {u"Ref"_s, a->ref},
                              {u"N°"_s, a->number},
                              {u"Date_BL"_s, QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                              {u"Quantite"_s, 5.0625},
                              {u"Prix_U"_s, db::currencyValue(a->price)}});
    const auto b = stock::findArticle(p.conn(), potatoes);
    for (const double issued : {0.1416, 2.0, 88.0})
        p.insert(u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, 1},
                                       {u"Désignation"_s, potatoes},
                                       {u"Categ"_s, b->categ},
                                       {u"Ref"_s, b->ref},
                                       {u"Date_BS"_s, QDateTime(QDate(2026, 3, 3), QTime(0, 0))},
                                       {u"Quantite"_s, issued},
                                       {u"Dist"_s, u"المطعم"_s}});
    for (const auto& [table, quantity] : {std::pair{u"Stock"_s, 48.0625}, std::pair{u"Stock 31-12"_s, 43.0}})
        db::Statement(p.conn(), u"UPDATE \"%1\" SET \"Quantite\" = ? WHERE \"Désignation\" = ?"_s.arg(table))
            .bind(1, quantity)
            .bind(2, oil)
            .exec();
    db::Statement(p.conn(), u"UPDATE \"Stock\" SET \"Quantite\" = 10.1159 WHERE \"Désignation\" = ?"_s)
        .bind(1, potatoes)
        .exec(); // 100.2575 carried over less the 90.1416 issued
    p.reopenAll();
    Capture::enable(p.captures.path(), false);

    // An issue of 1 through the exit window: 47.0625 left.
    TForm14& exit = fx::open(Form14);
    fx::click(exit.ToolButton9);
    sx::typeDate(exit.DateTimePicker1, kDay);
    fx::key(Qt::Key_Return);
    fx::type(yx::kReceiver);
    fx::key(Qt::Key_Return);
    fx::key(Qt::Key_Return);
    fx::recordLine({oil, u"1"_s, u"المطعم"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    p.boxes.yes();
    fx::click(exit.BitBtn4);
    p.boxes.clear();
    exit.close();
    QCOMPARE(*p.stockOf(oil), 47.0625);

    // The entry line of 5.0625 shows so, and its price changed alone leaves it and the stock.
    TForm13& entry = fx::open(Form13);
    fx::clickRow(entry.DBGrid1, 0);
    QCOMPARE(entry.ComboBox2->currentText(), oil);
    QCOMPARE(entry.Edit3->text(), u"5.0625"_s);
    fx::click(entry.ToolButton16);
    fx::clickInto(entry.Edit2);
    fx::selectAll();
    fx::type(u"260"_s);
    fx::click(entry.BitBtn3);
    QCOMPARE(p.boxes.texts(), QStringList());
    p.boxes.yes();
    fx::click(entry.BitBtn4);
    p.boxes.clear();
    entry.close();
    QCOMPARE(db::toDouble(fx::lineValue(fx::Lines::Entry, 1, oil, u"Quantite"_s)), 5.0625);
    QCOMPARE(*p.stockOf(oil), 47.0625);

    // The stock list: the grid and the document show 47.0625; the card ends at it.
    TForm15& w = fx::open(Form15);
    sx::toggle(w.RadioButton1);
    QCOMPARE(cellOf(w.DBGrid1, oil, u"Quantite"_s), u"47.0625"_s);
    printed(p, w.BitBtn5);
    QVERIFY2(Capture::documents().front().texts(u"P1C4"_s).contains(u"47.0625 "_s),
             qPrintable(Capture::documents().front().texts(u"P1C4"_s).join(u'|')));
    sx::toggle(w.RadioButton4);
    fx::click(w.BitBtn1);
    sx::pick(w.ComboBox1, oil);
    QCOMPARE(column(p, u"SELECT \"Reste\" FROM \"Fiche_stock\" ORDER BY rowid"_s),
             (QList<double>{43, 48.0625, 47.0625}));
    // The consumption summary: the potatoes' three lines add to 90.1416, as printed.
    sx::toggle(w.RadioButton2);
    QCOMPARE(column(p, u"SELECT \"Quantite\" FROM \"Bon_Sort_ligne2\" WHERE \"Désignation\" = 'بطاطا'"_s),
             QList<double>{90.1416});
    QCOMPARE(cellOf(w.DBGrid1, potatoes, u"Quantite"_s), u"90.1416"_s);
    printed(p, w.BitBtn5);
    QVERIFY2(Capture::documents().front().texts(u"P2C4"_s).contains(u"90.1416 "_s),
             qPrintable(Capture::documents().front().texts(u"P2C4"_s).join(u'|')));
    w.close();
}
