// What the entry and exit voucher windows do alike, checked on each: the same script, typed and
// clicked into either window, with the figures each side's movements give.
#include "TstVouchers.h"
#include "VoucherFixture.h"

#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/GivenTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// Either window with its stock box, over the same articles: voucher 1 of two lines (sugar, then
// lentils) and voucher 2, the latest, of one line (rice).
struct Side
{
    TVoucherForm& window;
    QLineEdit* stockBox;
    QString party;
};

Side openSide(fx::Program& p, bool entry)
{
    p.addArticle(u"أرز"_s, fx::food(), 100, 120, 1);
    p.addArticle(u"عدس"_s, fx::food(), 16, 180, 2);
    p.addArticle(u"سكر"_s, fx::food(), 21, 90, 3);
    if (entry) {
        p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
        p.addEntryLine(1, u"سكر"_s, fx::food(), 21, 90, 3);
        p.addEntryLine(1, u"عدس"_s, fx::food(), 4, 180, 2);
        p.addEntryVoucher(2, QDate(2025, 10, 5), u"شركة الهضاب"_s);
        p.addEntryLine(2, u"أرز"_s, fx::food(), 100, 120, 1);
        return {fx::open(Form13), Form13->Edit9, u"شركة الهضاب"_s};
    }
    p.addExitVoucher(1, QDate(2025, 10, 1), u"سعيدي مراد"_s);
    p.addExitLine(1, u"سكر"_s, 2, u"المطعم"_s);
    p.addExitLine(1, u"عدس"_s, 1, u"المطعم"_s);
    p.addExitVoucher(2, QDate(2025, 10, 5), u"بن علي أحمد"_s);
    p.addExitLine(2, u"أرز"_s, 3, u"المخبر"_s);
    return {fx::open(Form14), Form14->Edit2, u"سعيدي مراد"_s};
}

} // namespace

void VoucherTests::cleanup()
{
    fx::stop();
}

void TstVoucherWindows::stockBoxFollowsTheLine_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QStringList>("line"); // the boxes of a new line of 43 of rice
    QTest::addColumn<QString>("changed");  // lentils after their line goes to 9
    QTest::addColumn<QString>("recorded"); // rice after the new line
    QTest::newRow("entry vouchers") << true << QStringList{u"120"_s, u"43"_s} << u"21"_s << u"143"_s;
    QTest::newRow("exit vouchers") << false << QStringList{u"43"_s, u"المطعم"_s} << u"8"_s << u"57"_s;
}

void TstVoucherWindows::stockBoxFollowsTheLine()
{
    // "المخزون" shows the stock of the article named on the line, whatever changed the line.
    QFETCH(bool, entry);
    QFETCH(QStringList, line);
    QFETCH(QString, changed);
    QFETCH(QString, recorded);
    text::TodayOverride today(QDate(2025, 10, 15));
    fx::Program& p = fx::start();
    const Side side = openSide(p, entry);
    TVoucherForm& w = side.window;
    const auto shownStock = [&] { return text::floatToStr(*p.stockOf(w.ComboBox2->currentText())); };
    QCOMPARE(w.ComboBox2->currentText(), u"أرز"_s);
    QCOMPARE(side.stockBox->text(), u"100"_s);

    // Every way of moving shows the line's own article: both tool bars and the grid.
    for (QToolButton* move : {w.ToolButton1, w.ToolButton8, w.ToolButton10, w.ToolButton12, w.ToolButton3,
                              w.ToolButton5, w.ToolButton14, w.ToolButton7}) {
        fx::click(move);
        QCOMPARE(side.stockBox->text(), shownStock());
    }
    fx::click(w.ToolButton1);
    const std::pair<QString, QString> rows[] = {{u"سكر"_s, u"21"_s}, {u"عدس"_s, u"16"_s}};
    for (int row : {1, 0, 1}) {
        fx::clickRow(w.DBGrid1, row);
        QCOMPARE(w.ComboBox2->currentText(), rows[row].first);
        QCOMPARE(side.stockBox->text(), rows[row].second);
    }

    // The line's quantity changed: the box shows the stock after the change.
    fx::click(w.ToolButton16);
    fx::selectAll();
    fx::type(u"9"_s);
    fx::click(w.BitBtn3);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(side.stockBox->text(), changed);
    QCOMPARE(text::floatToStr(*p.stockOf(u"عدس"_s)), changed);
    p.boxes.yes();
    fx::click(w.BitBtn4);

    // A new voucher has no line yet; a line recorded leaves an empty line and an empty stock.
    p.boxes.clear();
    fx::click(w.ToolButton9);
    QCOMPARE(w.ComboBox2->currentText(), QString());
    QCOMPARE(side.stockBox->text(), u"0"_s);
    fx::clickInto(w.ComboBox3);
    fx::type(side.party);
    fx::click(w.BitBtn1);
    QCOMPARE(fx::focused(), w.ComboBox2);
    fx::type(u"أرز"_s);
    QCOMPARE(side.stockBox->text(), u"100"_s);
    fx::key(Qt::Key_Return);
    fx::recordLine(line);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(text::floatToStr(*p.stockOf(u"أرز"_s)), recorded);
    QCOMPARE(w.ComboBox2->currentText(), QString());
    QCOMPARE(side.stockBox->text(), u"0"_s);
    p.boxes.yes();
    fx::click(w.BitBtn4);
    QCOMPARE(side.stockBox->text(), shownStock());
}

void TstVoucherWindows::headerSavedOnce_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QStringList>("line"); // the boxes of a line of 2 of rice
    QTest::newRow("entry vouchers") << true << QStringList{u"120"_s, u"2"_s};
    QTest::newRow("exit vouchers") << false << QStringList{u"2"_s, u"المطعم"_s};
}

void TstVoucherWindows::headerSavedOnce()
{
    // Saved twice, a header would make two vouchers of one number sharing their lines.
    QFETCH(bool, entry);
    QFETCH(QStringList, line);
    fx::Program& p = fx::start();
    const Side side = openSide(p, entry);
    TVoucherForm& w = side.window;
    const QString headers = entry ? u"Bon_L"_s : u"Bon_Sort"_s;
    const QString number = entry ? u"N°_BL"_s : u"N°_BS"_s;
    fx::click(w.ToolButton9);
    QCOMPARE(w.Edit1->text(), u"3"_s);
    fx::clickInto(w.ComboBox3);
    fx::type(side.party);
    fx::click(w.BitBtn1);
    QCOMPARE(p.rows(headers, number, 3), qint64(1));
    QVERIFY(!w.BitBtn1->isEnabled());
    fx::click(w.BitBtn1);
    w.BitBtn1Click(); // however the save is asked for again
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(p.rows(headers, number, 3), qint64(1));

    fx::type(u"أرز"_s);
    fx::key(Qt::Key_Return);
    fx::recordLine(line);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(p.rows(entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s, number, 3), qint64(1));
    QCOMPARE(p.rows(headers), qint64(3));

    // The next new voucher is saved as the first was.
    p.boxes.yes();
    fx::click(w.BitBtn4);
    QVERIFY(w.BitBtn1->isEnabled());
    fx::click(w.ToolButton9);
    QCOMPARE(w.Edit1->text(), u"4"_s);
    fx::clickInto(w.ComboBox3);
    fx::type(side.party);
    fx::click(w.BitBtn1);
    QCOMPARE(p.rows(headers, number, 4), qint64(1));
}

void TstVoucherWindows::takenDownMidLine_data()
{
    QTest::addColumn<bool>("entry");
    QTest::newRow("entry vouchers") << true;
    QTest::newRow("exit vouchers") << false;
}

void TstVoucherWindows::takenDownMidLine()
{
    // The program ends with a line half typed, the designation list focused: taking the window
    // down runs none of its handlers.
    QFETCH(bool, entry);
    fx::Program& p = fx::start();
    TVoucherForm& w = openSide(p, entry).window;
    fx::click(w.ToolButton17);
    fx::type(u"سك"_s);
    QCOMPARE(fx::focused(), w.ComboBox2);
    const qint64 lines = p.rows(entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s);
    if (entry) {
        delete Form13;
        Form13 = nullptr;
    } else {
        delete Form14;
        Form14 = nullptr;
    }
    QCOMPARE(p.rows(entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s), lines);
}

void TstVoucherWindows::newLineStartsFromEmptyBoxes_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("newVoucher"); // a new voucher, moved by the line tool bar; else lines
                                          // added to the shown voucher, moved by the grid
    QTest::addColumn<QStringList>("line"); // the boxes of a line of 5 of sugar, after its designation
    for (const bool newVoucher : {false, true}) {
        const QString how = newVoucher ? u", new voucher"_s : u", lines added"_s;
        QTest::newRow(qPrintable(u"entry vouchers"_s + how)) << true << newVoucher << QStringList{u""_s, u"5"_s};
        QTest::newRow(qPrintable(u"exit vouchers"_s + how)) << false << newVoucher << QStringList{u"5"_s, u""_s};
    }
}

void TstVoucherWindows::newLineStartsFromEmptyBoxes()
{
    // A recorded line shown in the boxes, then a new designation typed and Enter through the
    // boxes: the new line has no quantity of its own yet, and takes none of the shown line's.
    QFETCH(bool, entry);
    QFETCH(bool, newVoucher);
    QFETCH(QStringList, line);
    text::TodayOverride today(QDate(2025, 10, 15));
    fx::Program& p = fx::start();
    const Side side = openSide(p, entry);
    TVoucherForm& w = side.window;
    const QString lines = entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s;
    const QString number = entry ? u"N°_BL"_s : u"N°_BS"_s;
    int voucher = 2;
    if (newVoucher) {
        fx::click(w.ToolButton9);
        fx::clickInto(w.ComboBox3);
        fx::type(side.party);
        fx::click(w.BitBtn1);
        voucher = 3;
        fx::type(u"أرز"_s);
        fx::key(Qt::Key_Return);
        fx::recordLine(entry ? QStringList{u"120"_s, u"2"_s} : QStringList{u"2"_s, u"المطعم"_s});
        QCOMPARE(p.boxes.texts(), QStringList());
        fx::click(w.ToolButton8); // the voucher's first line
    } else {
        fx::click(w.ToolButton17);
        fx::clickRow(w.DBGrid1, 0);
    }
    QCOMPARE(w.ComboBox2->currentText(), u"أرز"_s);
    QVERIFY(!w.Edit3->text().isEmpty());
    const double sugar = *p.stockOf(u"سكر"_s);

    fx::clickInto(w.ComboBox2);
    fx::selectAll();
    fx::type(u"سكر"_s);
    QCOMPARE(w.Edit3->text(), QString());
    fx::key(Qt::Key_Return);
    fx::recordLine({u""_s, u""_s});
    QCOMPARE(p.boxes.texts(), QStringList{given(u"fillFields"_s)});
    QCOMPARE(p.rows(lines, number, voucher), qint64(1));
    QCOMPARE(*p.stockOf(u"سكر"_s), sugar);

    // Its own quantity typed, the line is recorded with it.
    p.boxes.clear();
    fx::clickInto(w.ComboBox2);
    fx::selectAll();
    fx::type(u"سكر"_s);
    fx::key(Qt::Key_Return);
    fx::recordLine(line);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(p.rows(lines, number, voucher), qint64(2));
    QCOMPARE(fx::lineValue(entry ? fx::Lines::Entry : fx::Lines::Exit, voucher, u"سكر"_s, u"Quantite"_s).toDouble(),
             5.0);
    QCOMPARE(*p.stockOf(u"سكر"_s), entry ? sugar + 5 : sugar - 5);
}
