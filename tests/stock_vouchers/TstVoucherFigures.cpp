// What the voucher windows let through their boxes and what the file keeps: a line of 0 or less,
// a quantity with a third decimal or a price of 0 or less, typed or pasted, on a new line or a
// changed one, is refused with its message and writes nothing; a change that would take an
// article below 0 is refused naming the article and its stock; deleting a voucher gives back
// what each of its lines took.
#include "TstVouchers.h"
#include "VoucherFixture.h"

#include "stock/StockRules.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/text/Dates.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/StoredRows.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

const QDate kToday(2025, 10, 15);
const QString kBeef = u"لحم بقري (كغ)"_s;
const QString kRice = u"أرز"_s;

// Every row of the stock and voucher tables, as stored.
QStringList snapshot(fx::Program& p)
{
    return testdata::storedRows(p.conn(),
                                {u"Stock"_s, u"Bon_L"_s, u"Bon_Ligne"_s, u"Bon_Sort"_s, u"Bon_Sort_Ligne"_s});
}

// Text put into the focused box as the bursar does: typed key by key, or pasted with Ctrl+V or
// Shift+Insert.
void put(const QString& how, const QString& text)
{
    fx::selectAll();
    if (how == u"pasted"_s) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(fx::focused(), Qt::Key_V, Qt::ControlModifier);
    } else if (how == u"Shift+Insert"_s) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(fx::focused(), Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        fx::type(text);
    }
}

// The figure put into its box of the shown line (changed) or of a new line, then recorded as the
// bursar records it: a new exit line on a new voucher for its receiver.
void putIntoLine(TVoucherForm& w, bool entry, bool changing, const QString& box, const QString& how,
                 const QString& text)
{
    QLineEdit* priceBox = entry ? Form13->Edit2 : nullptr;
    if (changing) {
        fx::clickRow(w.DBGrid1, 0);
        fx::click(w.ToolButton16);
        QVERIFY(fx::focused() == w.Edit3);
        if (box == u"price"_s)
            priceBox->setFocus();
        put(how, text);
        fx::click(w.BitBtn3);
    } else if (entry) {
        fx::click(w.ToolButton17);
        fx::enter(kBeef);
        QVERIFY(fx::focused() == priceBox);
        if (box == u"price"_s) {
            put(how, text);
            fx::key(Qt::Key_Return);
            fx::enter(u"2"_s);
        } else {
            fx::enter(u"1400"_s);
            put(how, text);
            fx::key(Qt::Key_Return);
        }
        fx::key(Qt::Key_Return); // on the record button
    } else {
        // A new voucher, as the bursar makes it: receiver, save, then the line.
        fx::click(w.ToolButton9);
        fx::clickInto(w.ComboBox3);
        fx::type(u"سعيدي مراد"_s);
        fx::click(w.BitBtn1);
        QVERIFY(fx::focused() == w.ComboBox2);
        fx::enter(kBeef);
        QVERIFY(fx::focused() == w.Edit3);
        put(how, text);
        fx::key(Qt::Key_Return);
        fx::enter(u"المطعم"_s);
        fx::key(Qt::Key_Return); // on the record button
    }
}

} // namespace

void TstVoucherFigures::refusedWhateverTheBox_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("changing"); // the shown line changed, else a new line
    QTest::addColumn<QString>("box");    // "quantity" or "price"
    QTest::addColumn<QString>("how");    // "typed" or "pasted"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    const QString pasted = u"pasted"_s, typed = u"typed"_s;
    const QString q = u"quantity"_s, price = u"price"_s;
    QTest::newRow("exit, new line, -3 pasted") << false << false << q << pasted << u"-3"_s
                                               << given(u"quantityAboveZero"_s, u"-3"_s);
    QTest::newRow("exit, changed line, -5 pasted") << false << true << q << pasted << u"-5"_s
                                                   << given(u"quantityAboveZero"_s, u"-5"_s);
    QTest::newRow("exit, new line, 0 typed") << false << false << q << typed << u"0"_s
                                             << given(u"quantityAboveZero"_s, u"0"_s);
    QTest::newRow("exit, changed line, 0.00 typed")
        << false << true << q << typed << u"0.00"_s << given(u"quantityAboveZero"_s, u"0"_s);
    QTest::newRow("exit, new line, 1.455 typed") << false << false << q << typed << u"1.455"_s
                                                 << given(u"quantityDecimals"_s, u"1.455"_s);
    QTest::newRow("entry, new line, -3 pasted") << true << false << q << pasted << u"-3"_s
                                                << given(u"quantityAboveZero"_s, u"-3"_s);
    QTest::newRow("entry, new line, 10.455 pasted") << true << false << q << pasted << u"10.455"_s
                                                    << given(u"quantityDecimals"_s, u"10.455"_s);
    QTest::newRow("entry, changed line, 0 typed") << true << true << q << typed << u"0"_s
                                                  << given(u"quantityAboveZero"_s, u"0"_s);
    // A quantity is read as every figure: a decimal more than the line keeps is refused as typed,
    // never rounded; a comma is no point, and "1,500" (1.5 kg or 1500) is no quantity, as it is
    // no amount in the price box beside it.
    for (const QString& how : {typed, pasted, u"Shift+Insert"_s})
        for (const bool entry : {true, false}) {
            const QString row = (entry ? u"entry, new line, "_s : u"exit, new line, "_s);
            for (const QString& t : {u"2.125"_s, u"2.1255"_s, u"2.12555"_s})
                QTest::newRow(qPrintable(row + t + u' ' + how))
                    << entry << false << q << how << t << given(u"quantityDecimals"_s, t);
            for (const QString& t : {u"1,5"_s, u"1,500"_s, u"2.5,0"_s})
                QTest::newRow(qPrintable(row + t + u' ' + how))
                    << entry << false << q << how << t << given(u"notAQuantity"_s, t);
        }
    // So is a unit price, with its centimes.
    for (const QString& how : {typed, pasted, u"Shift+Insert"_s})
        for (const QString& t : {u"1400.125"_s, u"1400.1255"_s, u"1,400.12555"_s})
            QTest::newRow(qPrintable(u"entry, new line, price "_s + t + u' ' + how))
                << true << false << price << how << t << given(u"moneyDecimals"_s, t);
    QTest::newRow("exit, changed line, 0,00 typed")
        << false << true << q << typed << u"0,00"_s << given(u"notAQuantity"_s, u"0,00"_s);
    QTest::newRow("entry, new line, price 1,500 typed")
        << true << false << price << typed << u"1,500"_s << given(u"notAnAmount"_s, u"1,500"_s);
    QTest::newRow("entry, new line, price -5 pasted") << true << false << price << pasted << u"-5"_s
                                                      << given(u"priceAboveZero"_s, u"-5.00"_s);
    QTest::newRow("entry, new line, price 0 typed") << true << false << price << typed << u"0"_s
                                                    << given(u"priceAboveZero"_s, u"0.00"_s);
    QTest::newRow("entry, changed line, price -5 typed") << true << true << price << typed << u"-5"_s
                                                         << given(u"priceAboveZero"_s, u"-5.00"_s);
}

void TstVoucherFigures::refusedWhateverTheBox()
{
    QFETCH(bool, entry);
    QFETCH(bool, changing);
    QFETCH(QString, box);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    text::TodayOverride today(kToday);
    fx::Program& p = fx::start();
    p.addArticle(kBeef, fx::food(), 3, 1400, 1);
    p.addArticle(kRice, fx::food(), 41, 120, 2);
    if (entry) {
        p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
        p.addEntryLine(1, kRice, fx::food(), 7, 120, 2);
    } else {
        p.addExitVoucher(1, QDate(2025, 10, 1), u"سعيدي مراد"_s);
        p.addExitLine(1, kRice, 7, u"المطعم"_s);
    }
    TVoucherForm& w = entry ? static_cast<TVoucherForm&>(fx::open(Form13)) : fx::open(Form14);
    const QStringList before = snapshot(p);

    putIntoLine(w, entry, changing, box, how, text);
    if (QTest::currentTestFailed())
        return;

    if (how != u"typed"_s && box == u"quantity"_s) {
        // The quantity box may refuse the pasted text itself, as it refuses a typed sign; the
        // rule refuses whatever reaches it.
        // Refused there, the box keeps what it held (nothing for a new line).
        const QStringList texts = p.boxes.texts();
        QVERIFY(!texts.isEmpty());
        if (texts.front() == given(u"digitsOnly"_s))
            QVERIFY(texts.mid(1).isEmpty() || texts.mid(1) == QStringList{given(u"fillFields"_s)});
        else
            QCOMPARE(texts, QStringList{refusal});
    } else {
        QCOMPARE(p.boxes.texts(), QStringList{refusal});
    }
    if (!changing && !entry) // the new voucher's header
        QCOMPARE(p.rows(u"Bon_Sort"_s), qint64(2));
    else
        QCOMPARE(snapshot(p), before);
    QCOMPARE(*p.stockOf(kBeef), 3.0);
    QCOMPARE(*p.stockOf(kRice), 41.0);
    QCOMPARE(p.rows(entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s), qint64(1));
    // Still in its mode: the figure can be put right.
    QVERIFY(entry ? Form13->EntryChangeLineMode || Form13->EntryAddLineMode
                  : Form14->ExitChangeLineMode || Form14->ExitAddVoucherMode);
    // Refused by the line's rules (not by the box's keys), it waits in its box, selected, with
    // the focus: the keys typed next replace it.
    if (p.boxes.texts().front() != given(u"digitsOnly"_s)) {
        QLineEdit* refused = box == u"price"_s ? Form13->Edit2 : w.Edit3;
        QCOMPARE(fx::focused(), static_cast<QWidget*>(refused));
        QCOMPARE(refused->text(), text);
        QCOMPARE(refused->selectedText(), text);
    }
}

void TstVoucherFigures::quantitiesKeptAsTyped_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    for (const QString& how : {u"typed"_s, u"pasted"_s, u"Shift+Insert"_s}) {
        QTest::newRow(qPrintable(u"entry 1,500.25 "_s + how)) << true << how << u"1,500.25"_s << 1500.25;
        QTest::newRow(qPrintable(u"entry 0.05 "_s + how)) << true << how << u"0.05"_s << 0.05;
        QTest::newRow(qPrintable(u"exit 2.5 "_s + how)) << false << how << u"2.5"_s << 2.5;
        QTest::newRow(qPrintable(u"exit 2.500 "_s + how)) << false << how << u"2.500"_s << 2.5;
    }
}

// A quantity typed or pasted into a new line is the line's quantity to the last decimal, and the
// stock moves by exactly as much (read back with SQL).
void TstVoucherFigures::quantitiesKeptAsTyped()
{
    QFETCH(bool, entry);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(double, stored);
    text::TodayOverride today(kToday);
    fx::Program& p = fx::start();
    p.addArticle(kBeef, fx::food(), 3, 1400, 1);
    if (entry)
        p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
    TVoucherForm& w = entry ? static_cast<TVoucherForm&>(fx::open(Form13)) : fx::open(Form14);
    putIntoLine(w, entry, false, u"quantity"_s, how, text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(p.boxes.texts(), QStringList());
    const QString lines = entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s;
    QCOMPARE(p.rows(lines), qint64(1));
    db::Statement st(p.conn(), u"SELECT \"Quantite\" FROM "_s + db::quoteIdentifier(lines));
    QVERIFY(st.step());
    QCOMPARE(db::toDouble(st.value(0)), stored);
    QCOMPARE(*p.stockOf(kBeef), entry ? 3 + stored : 3 - stored);
}

void TstVoucherFigures::printedPrices_data()
{
    QTest::addColumn<QString>("how"); // "typed" or "pasted"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // empty: stored
    QTest::addColumn<double>("price");
    const QString notAnAmount = u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : "_s;
    QTest::newRow("as printed, typed") << u"typed"_s << u"1,250.50"_s << QString() << 1250.5;
    QTest::newRow("as printed, pasted") << u"pasted"_s << u"1,500.00"_s << QString() << 1500.0;
    QTest::newRow("a decimal comma") << u"typed"_s << u"1,5"_s << notAnAmount + u"1,5"_s << 0.0;
    QTest::newRow("an exponent, pasted") << u"pasted"_s << u"1e3"_s << given(u"digitsOnly"_s) << 0.0;
    QTest::newRow("Arabic-Indic digits, pasted") << u"pasted"_s << u"١٥٠٠"_s << given(u"digitsOnly"_s) << 0.0;
}

// The entry voucher's price is typed as the bursar sees it printed, with the groups of three:
// the line and the article's price hold it to the centime. Any other text is refused in the
// program's words and nothing is stored.
void TstVoucherFigures::printedPrices()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QFETCH(double, price);
    text::TodayOverride today(kToday);
    fx::Program& p = fx::start();
    p.addArticle(kBeef, fx::food(), 3, 1400, 1);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
    TForm13& w = fx::open(Form13);
    const QStringList before = snapshot(p);
    fx::click(w.ToolButton17);
    fx::enter(kBeef);
    QCOMPARE(fx::focused(), w.Edit2);
    const QString proposed = w.Edit2->text();
    put(how, text);
    if (refusal == given(u"digitsOnly"_s)) {
        // Refused whole where it is pasted: the box keeps the price it proposed.
        QCOMPARE(p.boxes.texts().value(0), refusal);
        QCOMPARE(w.Edit2->text(), proposed);
        QCOMPARE(snapshot(p), before);
        return;
    }
    fx::key(Qt::Key_Return);
    if (fx::focused() == w.Edit3)
        fx::enter(u"2"_s);
    if (fx::focused() == w.BitBtn3)
        fx::key(Qt::Key_Return); // on the record button
    for (const QString& t : p.boxes.texts())
        QVERIFY2(!t.contains(u"n'est pas"_s), qPrintable(t));
    if (refusal.isEmpty()) {
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(stock::findArticle(p.conn(), kBeef)->price.toDouble(), price);
        QCOMPARE(*p.stockOf(kBeef), 5.0);
        return;
    }
    QVERIFY2(!p.boxes.texts().isEmpty() && p.boxes.texts().first() == refusal,
             qPrintable(p.boxes.texts().join(u" | "_s)));
    QCOMPARE(snapshot(p), before);
    QCOMPARE(*p.stockOf(kBeef), 3.0);
    // Refused as the line is recorded (the focus on the record button): the price waits in its
    // box, selected, and the price typed next replaces it.
    QCOMPARE(fx::focused(), w.Edit2);
    QCOMPARE(w.Edit2->selectedText(), text);
    fx::type(u"1,250.50"_s);
    QCOMPARE(w.Edit2->text(), u"1,250.50"_s);
}

void TstVoucherFigures::nothingTakenBelowZero()
{
    // 20 of هلالية delivered on voucher 1, 15 of them issued: 5 left.
    text::TodayOverride today(kToday);
    fx::Program& p = fx::start();
    const QString bun = u"هلالية"_s;
    p.addArticle(bun, fx::food(), 5, 15, 1);
    p.addArticle(kRice, fx::food(), 41, 120, 2);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
    p.addEntryLine(1, kRice, fx::food(), 10, 120, 2);
    p.addEntryLine(1, bun, fx::food(), 20, 15, 1);
    p.addExitVoucher(1, QDate(2025, 10, 2), u"سعيدي مراد"_s);
    p.addExitLine(1, bun, 15, u"المطعم"_s);
    TForm13& w = fx::open(Form13);
    const QStringList before = snapshot(p);
    const QString short5 = given(u"stockShort"_s, bun, u"5"_s);

    // The line deleted.
    fx::clickRow(w.DBGrid1, 1);
    QCOMPARE(w.ComboBox2->currentText(), bun);
    p.boxes.yes();
    fx::click(w.ToolButton18);
    QCOMPARE(p.boxes.texts(), (QStringList{given(u"deleteLineQuestion"_s), short5}));
    QCOMPARE(snapshot(p), before);

    // The voucher deleted: refused whole, the rice line with it.
    p.boxes.clear();
    p.boxes.yes();
    fx::click(w.ToolButton11);
    QCOMPARE(p.boxes.texts(), (QStringList{u"هل تريد حذف وصل الإستلام"_s, short5}));
    QCOMPARE(snapshot(p), before);

    // The line lowered: to 14 refused, to 15 taken (nothing left).
    p.boxes.clear();
    fx::clickRow(w.DBGrid1, 1);
    fx::click(w.ToolButton16);
    fx::selectAll();
    fx::type(u"14"_s);
    fx::click(w.BitBtn3);
    QCOMPARE(p.boxes.texts(), QStringList{short5});
    QCOMPARE(snapshot(p), before);
    // The refused quantity waits in its box, selected: the quantity typed next replaces it.
    QCOMPARE(fx::focused(), static_cast<QWidget*>(w.Edit3));
    QCOMPARE(w.Edit3->selectedText(), u"14"_s);
    p.boxes.clear();
    fx::type(u"15"_s);
    fx::click(w.BitBtn3);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(*p.stockOf(bun), 0.0);
    QCOMPARE(db::toDouble(fx::lineValue(fx::Lines::Entry, 1, bun, u"Quantite"_s)), 15.0);
}

void TstVoucherFigures::deliveryToALowStock()
{
    // An earlier version left the beef at -2.5: a delivery of 1 is taken (-1.5), as is an exit
    // line lowered from 5 to 3 (it gives 2 back); a new exit line is not.
    text::TodayOverride today(kToday);
    fx::Program& p = fx::start();
    p.addArticle(kBeef, fx::food(), -2.5, 1400, 1);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
    p.addExitVoucher(1, QDate(2025, 10, 2), u"سعيدي مراد"_s);
    p.addExitLine(1, kBeef, 5, u"المطعم"_s);
    p.addExitVoucher(2, QDate(2025, 10, 3), u"سعيدي مراد"_s);
    TForm13& in = fx::open(Form13);
    fx::click(in.ToolButton17);
    fx::type(kBeef);
    fx::key(Qt::Key_Return);
    fx::recordLine({u""_s, u"1"_s}); // the article's last price, 1,400.00
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(*p.stockOf(kBeef), -1.5);
    QCOMPARE(db::toDouble(fx::lineValue(fx::Lines::Entry, 1, kBeef, u"Quantite"_s)), 1.0);
    p.boxes.yes();
    fx::click(in.BitBtn4);
    in.close();

    // Nothing more may be issued from it...
    p.boxes.clear();
    TForm14& out = fx::open(Form14);
    fx::click(out.ToolButton17);
    fx::type(kBeef);
    fx::key(Qt::Key_Return);
    fx::type(u"1"_s);
    fx::key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"quantityNotAvailable"_s)});
    QCOMPARE(*p.stockOf(kBeef), -1.5);
    QCOMPARE(p.rows(u"Bon_Sort_Ligne"_s), qint64(1));
    p.boxes.yes();
    fx::click(out.BitBtn4);

    // ...but an exit line lowered gives back what it no longer takes.
    p.boxes.clear();
    fx::click(out.ToolButton1); // the first voucher
    fx::clickRow(out.DBGrid1, 0);
    fx::click(out.ToolButton16);
    fx::selectAll();
    fx::type(u"3"_s);
    fx::click(out.BitBtn3);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(*p.stockOf(kBeef), 0.5);
    QCOMPARE(db::toDouble(fx::lineValue(fx::Lines::Exit, 1, kBeef, u"Quantite"_s)), 3.0);
}

void TstVoucherFigures::deletionGivesBackWhatEachLineTook()
{
    // An exit line of -3 stored by an earlier version gave the beef 3; deleting its voucher takes
    // them back. Then the voucher of an ordinary line: its 2 come back.
    text::TodayOverride today(kToday);
    fx::Program& p = fx::start();
    p.addArticle(kBeef, fx::food(), 6, 1400, 1);
    p.addExitVoucher(1, QDate(2025, 10, 1), u"سعيدي مراد"_s);
    p.addExitLine(1, kBeef, -3, u"المطعم"_s);
    p.addExitVoucher(2, QDate(2025, 10, 2), u"سعيدي مراد"_s);
    p.addExitLine(2, kBeef, 2, u"المطعم"_s);
    TForm14& w = fx::open(Form14);
    QCOMPARE(w.Edit1->text(), u"2"_s);
    fx::click(w.ToolButton1);
    QCOMPARE(w.Edit1->text(), u"1"_s);
    p.boxes.yes();
    fx::click(w.ToolButton11);
    QCOMPARE(*p.stockOf(kBeef), 3.0);
    QCOMPARE(p.rows(u"Bon_Sort_Ligne"_s), qint64(1));
    QCOMPARE(w.Edit1->text(), u"2"_s);
    p.boxes.yes();
    fx::click(w.ToolButton11);
    QCOMPARE(*p.stockOf(kBeef), 5.0);
    QCOMPARE(p.rows(u"Bon_Sort"_s), qint64(0));
}
