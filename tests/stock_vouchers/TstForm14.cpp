// The exit vouchers window driven as the bursar drives it: keys into the real fields, clicks on
// the tool buttons and grid rows, box answers scripted; then the database is read.
#include "TstVouchers.h"
#include "VoucherFixture.h"

#include "stock/StockRules.h"
#include "stock/Unit14.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;
using fx::key;
using fx::type;

namespace {

const QDate kToday(2025, 10, 15);
using fx::clickInto;
using fx::selectAll;
using fx::start;

db::Value lineValue(int voucher, const QString& designation, const QString& column)
{
    return fx::lineValue(fx::Lines::Exit, voucher, designation, column);
}

// The articles most tests issue from, and an exit voucher to add lines to.
void seedStock(fx::Program& p)
{
    p.addArticle(u"زيت المائدة"_s, fx::food(), 12.455, 150, 1);
    p.addArticle(u"زيت الزيتون"_s, fx::food(), 4, 900, 2);
    p.addArticle(u"سكر"_s, fx::food(), 8, 90, 3);
    p.addExitVoucher(1, QDate(2025, 10, 2), u"سعيدي مراد"_s);
}

} // namespace

void TstForm14::newVoucherAndItsNumber()
{
    text::TodayOverride today(kToday);
    fx::Program& p = start();
    p.addExitVoucher(9, QDate(2025, 10, 3), u"سعيدي مراد"_s);
    p.addExitVoucher(4, QDate(2025, 10, 1), u"سعيدي مراد"_s);
    TForm14& w = fx::open(Form14);
    QCOMPARE(w.Edit1->text(), u"9"_s);

    fx::click(w.ToolButton9);
    QVERIFY(w.ExitAddVoucherMode);
    QCOMPARE(w.Edit1->text(), u"10"_s);
    QVERIFY(w.Edit1->isEnabled());
    QCOMPARE(fx::focused(), w.DateTimePicker1);
    QCOMPARE(w.DateTimePicker1->date(), kToday);
    QVERIFY(p.dm().DataSource19->Enabled());

    // A number in use is refused: two headers of one number would share their lines.
    clickInto(w.Edit1);
    selectAll();
    type(u"4"_s);
    key(Qt::Key_Return); // Enter in the number moves to the date
    QCOMPARE(fx::focused(), w.DateTimePicker1);
    key(Qt::Key_Return);
    QCOMPARE(fx::focused(), w.ComboBox3);
    type(u"بن"_s);
    QCOMPARE(w.ComboBox3->currentText(), u"بن علي أحمد"_s);
    key(Qt::Key_Return);
    QCOMPARE(fx::focused(), w.BitBtn1);
    key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"voucherNumberInUse"_s)});
    QCOMPARE(fx::focused(), w.Edit1);
    QCOMPARE(p.rows(u"Bon_Sort"_s), qint64(2));

    // A number that is not a whole number: the conversion error before anything is added.
    p.boxes.clear();
    selectAll();
    type(u"1x"_s);
    fx::click(w.BitBtn1);
    QCOMPARE(p.boxes.shown().size(), 1);
    QCOMPARE(p.boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(p.rows(u"Bon_Sort"_s), qint64(2));
    QCOMPARE(p.dm().Bon_sort->State(), db::TableObject::DataSetState::Browse);

    p.boxes.clear();
    clickInto(w.Edit1);
    selectAll();
    type(u"10"_s);
    fx::click(w.BitBtn1);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(p.rows(u"Bon_Sort"_s, u"N°_BS"_s, 10), qint64(1));
    db::TableReader r(p.conn(), u"Bon_Sort"_s, u"[N°_BS] = 10"_s);
    QVERIFY(r.next());
    QCOMPARE(db::toText(r.value(u"Fonc"_s)), u"بن علي أحمد"_s);
    QCOMPARE(db::toDateTime(r.value(u"Date_BS"_s)).date(), kToday);
    QCOMPARE(fx::focused(), w.ComboBox2);
    QVERIFY(!w.Edit1->isEnabled());
}

void TstForm14::receiversInNameOrder()
{
    fx::Program& p = start();
    TForm14& w = fx::open(Form14);
    QStringList receivers;
    for (int i = 0; i < w.ComboBox3->count(); ++i)
        receivers << w.ComboBox3->itemText(i);
    QCOMPARE(receivers, (QStringList{u"بن علي أحمد"_s, u"حمدي ليلى"_s, u"سعيدي مراد"_s}));
    w.close();
    QCOMPARE(p.dm().ADOTable1->IndexFieldNames(), u"Nom"_s);
}

void TstForm14::designationCompletedOrRefused()
{
    fx::Program& p = start();
    seedStock(p);
    TForm14& w = fx::open(Form14);
    fx::click(w.ToolButton17);
    QVERIFY(w.ExitAddLineMode);
    QCOMPARE(fx::focused(), w.ComboBox2);

    type(u"ز"_s); // the first designation beginning so, in the list's order
    QCOMPARE(w.ComboBox2->currentText(), u"زيت الزيتون"_s);
    QCOMPARE(w.Edit2->text(), u"4"_s);
    type(u"يت الم"_s);
    QCOMPARE(w.ComboBox2->currentText(), u"زيت المائدة"_s);
    QCOMPARE(w.Edit2->text(), u"12.455"_s);
    QCOMPARE(p.boxes.texts(), QStringList());

    key(Qt::Key_Backspace); // what Backspace leaves is no designation
    QCOMPARE(p.boxes.texts(), QStringList{given(u"notInStock"_s)});
    QCOMPARE(w.ComboBox2->currentText(), QString());
    QCOMPARE(w.Edit2->text(), u"0"_s);

    p.boxes.clear();
    type(u"ق"_s);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"notInStock"_s)});
    QCOMPARE(w.ComboBox2->currentText(), QString());

    p.boxes.clear();
    const int sugar = w.ComboBox2->findText(u"سكر"_s);
    w.ComboBox2->setCurrentIndex(sugar);
    Q_EMIT w.ComboBox2->activated(sugar); // picked from the list
    QCOMPARE(w.Edit2->text(), u"8"_s);
    key(Qt::Key_Return);
    QCOMPARE(w.Edit5->text(), u"G3"_s);
    QCOMPARE(w.Edit9->text(), fx::food());
    QCOMPARE(p.boxes.texts(), QStringList());
}

void TstForm14::quantityCheckedOnLeavingAndRecording()
{
    fx::Program& p = start();
    seedStock(p);
    TForm14& w = fx::open(Form14);
    fx::click(w.ToolButton17);
    fx::enter(u"سكر"_s);
    QCOMPARE(fx::focused(), w.Edit3);

    // Leaving the quantity empty asks nothing yet; recording then wants the fields filled.
    key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(fx::focused(), w.Edit4);
    key(Qt::Key_Return);
    QCOMPARE(fx::focused(), w.BitBtn3);
    key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"fillFields"_s)});
    QCOMPARE(fx::focused(), w.ComboBox2);

    p.boxes.clear();
    key(Qt::Key_Return);
    type(u"8.01"_s);
    key(Qt::Key_Return); // more than the stock, refused on leaving the field
    QCOMPARE(p.boxes.texts(), QStringList{given(u"quantityNotAvailable"_s)});
    QCOMPARE(w.Edit3->text(), QString());
    QCOMPARE(fx::focused(), w.Edit3);

    // A quantity the first article allows, then another article named before recording.
    p.boxes.clear();
    fx::enter(u"8"_s);
    QCOMPARE(p.boxes.texts(), QStringList());
    clickInto(w.ComboBox2);
    selectAll();
    type(u"زيت الز"_s);
    QCOMPARE(w.ComboBox2->currentText(), u"زيت الزيتون"_s);
    fx::click(w.BitBtn3); // checked again against the article named now
    QCOMPARE(p.boxes.texts(), QStringList{given(u"quantityNotAvailable"_s)});
    QCOMPARE(w.Edit3->text(), QString());
    QCOMPARE(fx::focused(), w.Edit3);
    QCOMPARE(*p.stockOf(u"زيت الزيتون"_s), 4.0);
    QCOMPARE(p.rows(u"Bon_Sort_Ligne"_s), qint64(0));

    // Up to the stock of 12.455 may go, its third decimal left: nothing is brought to two.
    p.boxes.clear();
    clickInto(w.ComboBox2);
    selectAll();
    fx::recordLine({u"زيت الم"_s, u"12.45"_s, u"المطعم"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    QVERIFY(fx::near(*p.stockOf(u"زيت المائدة"_s), 0.005));
    QCOMPARE(db::toDouble(lineValue(1, u"زيت المائدة"_s, u"Quantite"_s)), 12.45);
    QCOMPARE(db::toText(lineValue(1, u"زيت المائدة"_s, u"Ref"_s)), u"G1"_s);
    QCOMPARE(db::toText(lineValue(1, u"زيت المائدة"_s, u"Categ"_s)), fx::food());
}

void TstForm14::changeWithinTheStock()
{
    fx::Program& p = start();
    p.addArticle(u"سكر"_s, fx::food(), 3, 90, 3);
    p.addExitVoucher(1, QDate(2025, 10, 2), u"سعيدي مراد"_s);
    p.addExitLine(1, u"سكر"_s, 5, u"المطعم"_s);
    TForm14& w = fx::open(Form14);
    fx::clickRow(w.DBGrid1, 0);
    fx::click(w.ToolButton16);
    QVERIFY(w.ExitChangeLineMode);
    QCOMPARE(fx::focused(), w.Edit3);
    QVERIFY(!w.ComboBox2->isEnabled());
    selectAll();
    fx::enter(u"8.01"_s);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"quantityNotAvailable"_s)});
    p.boxes.clear();
    fx::enter(u"8"_s);
    QCOMPARE(fx::focused(), w.Edit4); // the direction, its text selected: typing replaces it
    fx::enter(u"المخبر"_s);
    QCOMPARE(fx::focused(), w.BitBtn3);
    key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(*p.stockOf(u"سكر"_s), 0.0);
    QCOMPARE(db::toDouble(lineValue(1, u"سكر"_s, u"Quantite"_s)), 8.0);
    QCOMPARE(db::toText(lineValue(1, u"سكر"_s, u"Dist"_s)), u"المخبر"_s);
    QCOMPARE(fx::focused(), w.BitBtn4);
    QVERIFY(!w.Edit4->isEnabled());

    // 8 back to 5: the difference returns to the stock.
    fx::clickRow(w.DBGrid1, 0);
    p.boxes.yes();
    fx::click(w.BitBtn4);
    fx::clickRow(w.DBGrid1, 0);
    fx::click(w.ToolButton16);
    selectAll();
    type(u"5"_s);
    fx::click(w.BitBtn3);
    QCOMPARE(*p.stockOf(u"سكر"_s), 3.0);
}

void TstForm14::directionTypedForEveryLine()
{
    fx::Program& p = start();
    seedStock(p);
    p.addArticle(u"ملح"_s, fx::food(), 5, 20, 4);
    TForm14& w = fx::open(Form14);
    fx::click(w.ToolButton9);
    key(Qt::Key_Return);
    fx::enter(u"سعيدي"_s);
    key(Qt::Key_Return);
    QCOMPARE(p.rows(u"Bon_Sort"_s, u"N°_BS"_s, 2), qint64(1));

    // The walk of a line: designation, quantity, the direction below it, then the record button.
    QCOMPARE(fx::focused(), w.ComboBox2);
    fx::enter(u"سكر"_s);
    fx::enter(u"2"_s);
    QCOMPARE(fx::focused(), w.Edit4);
    QVERIFY(w.Edit4->isEnabled());
    fx::enter(u"المطعم"_s);
    QCOMPARE(fx::focused(), w.BitBtn3);
    key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(*p.stockOf(u"سكر"_s), 6.0);
    // The direction stays, proposed for the next line: Enter keeps it, typing replaces it.
    QCOMPARE(w.Edit4->text(), u"المطعم"_s);
    QCOMPARE(fx::focused(), w.ComboBox2);
    fx::recordLine({u"زيت الز"_s, u"1"_s, QString()});
    fx::recordLine({u"زيت الم"_s, u"1"_s, u"المخبر"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    const auto direction = [&](const QString& designation) {
        return db::toText(lineValue(2, designation, u"Dist"_s));
    };
    QCOMPARE(direction(u"سكر"_s), u"المطعم"_s);
    QCOMPARE(direction(u"زيت الزيتون"_s), u"المطعم"_s);
    QCOMPARE(direction(u"زيت المائدة"_s), u"المخبر"_s);

    // Lines added later through the line tool bar: the direction of the line shown is
    // proposed, and another typed.
    p.boxes.yes();
    fx::click(w.BitBtn4);
    p.boxes.clear();
    fx::click(w.ToolButton17);
    QVERIFY(w.Edit4->isEnabled());
    QCOMPARE(w.Edit4->text(), u"المطعم"_s);
    fx::recordLine({u"ملح"_s, u"1"_s, u"الإدارة"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(direction(u"ملح"_s), u"الإدارة"_s);
    QCOMPARE(*p.stockOf(u"ملح"_s), 4.0);

    // The line tool bar shows each line's direction.
    p.boxes.yes();
    fx::click(w.BitBtn4);
    p.addExitLine(2, u"خل"_s, 1, u"المطبخ"_s);
    p.dm().Bon_sort_ligne->Close();
    p.dm().Bon_sort_ligne->Open();
    fx::click(w.ToolButton10);
    QCOMPARE(w.Edit4->text(), u"المطبخ"_s);
    QCOMPARE(w.Edit2->text(), u"0"_s); // that article is not in Stock
    fx::click(w.ToolButton8);
    QCOMPARE(w.Edit4->text(), u"المطعم"_s);
    QCOMPARE(w.Edit2->text(), u"6"_s);
}

void TstForm14::voucherDeletionGivesTheStockBack()
{
    fx::Program& p = start();
    p.addArticle(u"سكر"_s, fx::food(), 6, 90, 3);
    p.addArticle(u"زيت المائدة"_s, fx::food(), 9, 150, 1);
    p.addExitVoucher(1, QDate(2025, 10, 1), u"سعيدي مراد"_s);
    p.addExitVoucher(2, QDate(2025, 10, 2), u"حمدي ليلى"_s);
    p.addExitLine(2, u"سكر"_s, 2);
    p.addExitLine(2, u"زيت المائدة"_s, 3.005);
    p.addExitVoucher(3, QDate(2025, 10, 3), u"بن علي أحمد"_s);
    TForm14& w = fx::open(Form14);
    fx::click(w.ToolButton5);
    QCOMPARE(w.Edit1->text(), u"2"_s);
    fx::deleteAnswering(w.ToolButton11, u"!هل تريد حذف وصل الخروج"_s, u"Bon_Sort"_s);
    QCOMPARE(p.rows(u"Bon_Sort"_s), qint64(2));
    QCOMPARE(p.rows(u"Bon_Sort_Ligne"_s), qint64(0));
    QCOMPARE(*p.stockOf(u"سكر"_s), 8.0);
    QVERIFY(fx::near(*p.stockOf(u"زيت المائدة"_s), 12.005)); // 9 and the 3.005 it took
    QCOMPARE(w.Edit1->text(), u"1"_s); // the first voucher is shown
    QCOMPARE(w.ComboBox3->currentText(), u"سعيدي مراد"_s);
}

void TstForm14::search()
{
    fx::Program& p = start();
    p.addExitVoucher(5, QDate(2025, 10, 1), u"سعيدي مراد"_s);
    p.addExitVoucher(6, QDate(2025, 10, 2), u"حمدي ليلى"_s);
    TForm14& w = fx::open(Form14);
    // The search button gives the number box its text selected: what is typed replaces the
    // number shown, search after search.
    fx::click(w.ToolButton13);
    QVERIFY(w.ComboBox3->isEnabled());
    fx::enter(u"005"_s);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(w.Edit1->text(), u"5"_s);
    QVERIFY(p.dm().Bon_sort->Filtered());
    fx::click(w.ToolButton13);
    fx::enter(u"6"_s);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(w.Edit1->text(), u"6"_s);
    QCOMPARE(p.dm().Bon_sort->FieldByName(u"N°_BS"_s)->AsInteger(), 6);
    selectAll();
    fx::enter(u"abc"_s);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"voucherNotFound"_s)});
    QCOMPARE(w.Edit1->text(), u"6"_s); // the voucher shown before the search
    QVERIFY(!p.dm().Bon_sort->Filtered());
    p.boxes.clear();
    fx::click(w.ToolButton15);
    QVERIFY(!w.ExitSearchMode);
    QCOMPARE(fx::focused(), w.BitBtn2);
}
