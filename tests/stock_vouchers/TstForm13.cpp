// The entry vouchers window driven as the bursar drives it: keys into the real fields, clicks on
// the tool buttons and grid rows, box answers scripted; then the database is read.
#include "TstVouchers.h"
#include "VoucherFixture.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Look.h"

#include "stock/StockRules.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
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
using fx::selectAll;
using fx::start;

int gridRows()
{
    return fx::gridRows(Form13->DBGrid1);
}

db::Value lineValue(int voucher, const QString& designation, const QString& column)
{
    return fx::lineValue(fx::Lines::Entry, voucher, designation, column);
}

} // namespace

void TstForm13::activationShowsTheLatestVoucher()
{
    text::TodayOverride today(kToday);
    fx::Program& p = start();
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryLine(1, u"قلم أزرق"_s, fx::office(), 10, 25);
    p.addEntryVoucher(2, QDate(2025, 10, 5), u"مؤسسة النور"_s);
    p.addEntryLine(2, u"دفتر"_s, fx::office(), 3, 100, 2);
    p.addEntryVoucher(3, QDate(2025, 10, 3), u"مؤسسة النور"_s);
    // Same date as voucher 2, stored after it: the last stored of the latest date is shown.
    p.addEntryVoucher(4, QDate(2025, 10, 5), u"شركة الهضاب"_s);
    p.addEntryLine(4, u"زيت المائدة"_s, fx::food(), 12, 1234.5);
    TForm13& w = fx::open(Form13);
    QCOMPARE(w.Edit1->text(), u"4"_s);
    QCOMPARE(w.ComboBox3->currentText(), u"شركة الهضاب"_s);
    QCOMPARE(w.DateTimePicker1->date(), QDate(2025, 10, 5));
    QCOMPARE(w.DateTimePicker2->date(), kToday);
    QCOMPARE(w.ComboBox2->currentText(), u"زيت المائدة"_s);
    QCOMPARE(w.Edit2->text(), u"1,234.50"_s); // activation shows the price grouped
    QCOMPARE(w.Edit3->text(), u"12.00"_s);
    QCOMPARE(w.Edit11->text(), fx::food());
    QCOMPARE(gridRows(), 1);
    QCOMPARE(w.DBGrid1->column(3).width, 150);
    QCOMPARE(w.DBGrid1->column(3).title, u"تعيين السلعة"_s);
    QVERIFY(!w.EntryAddVoucherMode && !w.EntrySearchMode && !w.EntryChangeLineMode && !w.EntryAddLineMode);
    for (QWidget* field : {static_cast<QWidget*>(w.Edit1), static_cast<QWidget*>(w.Edit2),
                           static_cast<QWidget*>(w.Edit3), static_cast<QWidget*>(w.ComboBox2),
                           static_cast<QWidget*>(w.ComboBox3), static_cast<QWidget*>(w.DateTimePicker1)})
        QVERIFY(!field->isEnabled());
    QStringList suppliers;
    for (int i = 0; i < w.ComboBox3->count(); ++i)
        suppliers << w.ComboBox3->itemText(i);
    QCOMPARE(suppliers, (QStringList{u"مؤسسة النور"_s, u"شركة الهضاب"_s, u"مكتبة الفجر"_s}));

    // The voucher tool bar walks the vouchers in date order.
    fx::click(w.ToolButton1);
    QCOMPARE(w.Edit1->text(), u"1"_s);
    QCOMPARE(w.Edit9->text(), u"0"_s); // the article is not in Stock
    fx::click(w.ToolButton7);
    QCOMPARE(w.Edit1->text(), u"3"_s);
    QCOMPARE(gridRows(), 0);
}

void TstForm13::firstVoucherOfAnEmptyTable()
{
    fx::Program& p = start();
    TForm13& w = fx::open(Form13);
    QCOMPARE(w.Edit1->text(), QString());
    fx::click(w.ToolButton9);
    QVERIFY(w.EntryAddVoucherMode);
    QCOMPARE(w.Edit1->text(), u"1"_s);
    QVERIFY(!w.Edit1->isEnabled());
    QCOMPARE(fx::focused(), w.ComboBox3);
    for (QToolButton* b : {w.ToolButton9, w.ToolButton11, w.ToolButton13})
        QVERIFY(!b->isEnabled());
    // The grid alone goes blank: the lines' data source stays enabled for every other reader.
    QCOMPARE(gridRows(), 0);
    QVERIFY(p.dm().DataSource15->Enabled());
}

void TstForm13::headerRefusals()
{
    fx::Program& p = start();
    TForm13& w = fx::open(Form13);
    fx::click(w.ToolButton9);

    // A supplier without category.
    type(u"مكتبة الفجر"_s);
    QCOMPARE(w.ComboBox3->currentText(), u"مكتبة الفجر"_s);
    QCOMPARE(w.Edit11->text(), QString());
    fx::click(w.BitBtn1);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"supplierCategoryMissing"_s)});

    // A supplier typed past a known name: no category is kept from the name it passed.
    p.boxes.clear();
    w.ComboBox3->setFocus();
    w.ComboBox3->lineEdit()->selectAll();
    type(u"مؤسسة النور"_s);
    QCOMPARE(w.Edit11->text(), fx::office());
    type(u"ة"_s);
    QCOMPARE(w.ComboBox3->currentText(), u"مؤسسة النورة"_s);
    QCOMPARE(w.Edit11->text(), QString());
    fx::click(w.BitBtn1);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"supplierCategoryMissing"_s)});

    // Erasing a known name letter by letter leaves no category either.
    p.boxes.clear();
    w.ComboBox3->setFocus();
    w.ComboBox3->lineEdit()->selectAll();
    type(u"مؤسسة النور"_s);
    key(Qt::Key_Backspace);
    QCOMPARE(w.Edit11->text(), QString());

    // A known supplier's name taken away at once: the category stays, the supplier is missing.
    type(u"ر"_s);
    QCOMPARE(w.Edit11->text(), fx::office());
    w.ComboBox3->lineEdit()->selectAll();
    key(Qt::Key_Delete);
    QCOMPARE(w.ComboBox3->currentText(), QString());
    fx::click(w.BitBtn1);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"fillFields"_s)});
    QCOMPARE(p.rows(u"Bon_L"_s), qint64(0));
    QVERIFY(w.EntryAddVoucherMode);
}

void TstForm13::enterWalkRecordsLines()
{
    text::TodayOverride today(kToday);
    fx::Program& p = start();
    p.addArticle(u"قلم أزرق"_s, fx::office(), 10, 25, 1);
    TForm13& w = fx::open(Form13);

    fx::click(w.ToolButton9);
    fx::enter(u"مؤسسة النور"_s);
    QCOMPARE(fx::focused(), w.DateTimePicker1);
    key(Qt::Key_Return);
    QCOMPARE(fx::focused(), w.BitBtn1);
    key(Qt::Key_Return); // Enter on the focused button saves the header
    QCOMPARE(p.rows(u"Bon_L"_s, u"N°_BL"_s, 1), qint64(1));
    QCOMPARE(fx::focused(), w.ComboBox2);
    QVERIFY(!w.DBGrid1->isEnabled());

    // A new article: the next number of its category, the category's letter.
    fx::enter(u"دفتر 96 صفحة"_s);
    QCOMPARE(fx::focused(), w.Edit2);
    QCOMPARE(w.Edit5->text(), u"C2"_s);
    fx::enter(u"100"_s);
    QCOMPARE(fx::focused(), w.Edit3);
    fx::enter(u"3"_s);
    QCOMPARE(fx::focused(), w.BitBtn3);
    key(Qt::Key_Return); // Enter on the record button records the line
    QCOMPARE(p.boxes.texts(), QStringList());
    auto article = stock::findArticle(p.conn(), u"دفتر 96 صفحة"_s);
    QVERIFY(article);
    QCOMPARE(article->quantity.toDouble(), 3.0);
    QCOMPARE(article->price.toDouble(), 100.0);
    QCOMPARE(article->ref, u"C2"_s);
    QCOMPARE(article->number, 2);
    QCOMPARE(article->categ, fx::office());
    QCOMPARE(db::toText(lineValue(1, u"دفتر 96 صفحة"_s, u"Ref"_s)), u"C2"_s);
    QCOMPARE(db::toDateTime(lineValue(1, u"دفتر 96 صفحة"_s, u"Date_BL"_s)).date(), kToday);
    QCOMPARE(fx::focused(), w.ComboBox2);
    QCOMPARE(w.ComboBox2->currentText(), QString());

    // A known article: its last price is proposed.
    type(u"قلم"_s);
    QCOMPARE(w.ComboBox2->currentText(), u"قلم أزرق"_s); // completed from the list
    key(Qt::Key_Return);
    QCOMPARE(w.Edit2->text(), u"25"_s);
    QCOMPARE(w.Edit5->text(), u"C1"_s);
    fx::recordLine({u"27.5"_s, u"2.5"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    article = stock::findArticle(p.conn(), u"قلم أزرق"_s);
    QCOMPARE(article->quantity.toDouble(), 12.5);
    QCOMPARE(article->price.toDouble(), 27.5);
    QCOMPARE(p.rows(u"Bon_Ligne"_s, u"N°_BL"_s, 1), qint64(2));
    QCOMPARE(gridRows(), 2);

    // A quantity that is not a number: the conversion error, nothing written.
    fx::recordLine({u"ممحاة"_s, u"15"_s, u"1.2.3"_s});
    QCOMPARE(p.boxes.shown().size(), 1);
    QCOMPARE(p.boxes.shown().front().kind, ui::BoxKind::Error);
    QVERIFY(!stock::findArticle(p.conn(), u"ممحاة"_s));

    p.boxes.yes();
    fx::click(w.BitBtn4);
    QVERIFY(!w.EntryAddVoucherMode);
    QVERIFY(w.DBGrid1->isEnabled());
    QCOMPARE(gridRows(), 2);
}

void TstForm13::designationAlreadyOnTheVoucher()
{
    fx::Program& p = start();
    p.addArticle(u"قلم أزرق"_s, fx::office(), 10, 25, 1);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryLine(1, u"قلم أزرق"_s, fx::office(), 4, 25);
    TForm13& w = fx::open(Form13);
    fx::click(w.ToolButton17);
    QVERIFY(w.EntryAddLineMode);
    QCOMPARE(fx::focused(), w.ComboBox2);
    type(u"قلم أزرق"_s);
    key(Qt::Key_Return); // refused on leaving the field
    QCOMPARE(p.boxes.texts(), QStringList{given(u"alreadyOnVoucher"_s)});
    QCOMPARE(w.ComboBox2->currentText(), QString());
    QCOMPARE(fx::focused(), w.ComboBox2);

    // Refused again on recording, whatever the fields hold.
    p.boxes.clear();
    ui::setComboText(w.ComboBox2, u"قلم أزرق"_s);
    w.Edit2->setText(u"25"_s);
    w.Edit3->setText(u"1"_s);
    w.BitBtn3Click();
    QCOMPARE(p.boxes.texts(), QStringList{given(u"alreadyOnVoucher"_s)});
    QCOMPARE(p.rows(u"Bon_Ligne"_s), qint64(1));
    QCOMPARE(*p.stockOf(u"قلم أزرق"_s), 10.0);
}

void TstForm13::digitsTypedOnAfterTheRefusal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a price") << u"411"_s;
    QTest::newRow("a price with centimes") << u"516.75"_s;
    QTest::newRow("Arabic-Indic digits") << u"١٠٠"_s;
}

// The designation refused as already on the voucher empties its box and keeps the focus; the
// bursar, not looking, goes on typing the price there, Enter, the quantity, Enter, Enter. A
// designation of digits alone is refused: no article, no line, no stock.
void TstForm13::digitsTypedOnAfterTheRefusal()
{
    QFETCH(QString, typed);
    fx::Program& p = start();
    p.addArticle(u"قلم أزرق"_s, fx::office(), 10, 25, 1);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryLine(1, u"قلم أزرق"_s, fx::office(), 4, 25);
    TForm13& w = fx::open(Form13);
    fx::click(w.ToolButton17);
    type(u"قلم أزرق"_s);
    key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"alreadyOnVoucher"_s)});
    QCOMPARE(fx::focused(), w.ComboBox2);
    const qint64 articles = p.rows(u"Stock"_s);
    const qint64 lines = p.rows(u"Bon_Ligne"_s);

    p.boxes.clear();
    type(typed);
    key(Qt::Key_Return);
    type(u"3"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    QCOMPARE(p.boxes.texts().value(0),
             given(u"outsideDomain"_s, u"التعيين"_s, given(u"domainWords"_s), typed));
    QVERIFY(!stock::findArticle(p.conn(), typed));
    QCOMPARE(p.rows(u"Stock"_s), articles);
    QCOMPARE(p.rows(u"Bon_Ligne"_s), lines);
    QCOMPARE(*p.stockOf(u"قلم أزرق"_s), 10.0);
    QVERIFY(w.EntryAddLineMode);
}

void TstForm13::designationOfAnotherCategory()
{
    fx::Program& p = start();
    p.addArticle(u"زيت المائدة"_s, fx::food(), 10, 150, 1);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    TForm13& w = fx::open(Form13);
    fx::click(w.ToolButton17);
    fx::enter(u"زيت المائدة"_s);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"otherCategory"_s, fx::food())});
    QCOMPARE(w.ComboBox2->currentText(), QString());
    QCOMPARE(fx::focused(), w.ComboBox2);
    // The list offers the articles of the voucher's category only.
    QCOMPARE(w.ComboBox2->count(), 0);
}

void TstForm13::changeRightAfterOpening()
{
    fx::Program& p = start();
    p.addArticle(u"زيت المائدة"_s, fx::food(), 5, 1234.5, 1);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
    p.addEntryLine(1, u"زيت المائدة"_s, fx::food(), 5, 1234.5);
    TForm13& w = fx::open(Form13);
    QCOMPARE(w.Edit2->text(), u"1,234.50"_s);

    fx::click(w.ToolButton16); // the grid does not have the focus
    QCOMPARE(p.boxes.texts(), QStringList{given(u"selectLineToChange"_s)});
    QVERIFY(!w.EntryChangeLineMode);
    p.boxes.clear();
    fx::clickRow(w.DBGrid1, 0);
    fx::click(w.ToolButton16);
    QVERIFY(w.EntryChangeLineMode);
    QCOMPARE(fx::focused(), w.Edit3);
    selectAll();
    type(u"3"_s);
    fx::click(w.BitBtn3); // the displayed grouped price reads back as its value
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(*p.stockOf(u"زيت المائدة"_s), 3.0);
    QCOMPARE(db::toDouble(lineValue(1, u"زيت المائدة"_s, u"Quantite"_s)), 3.0);
    QCOMPARE(db::toDouble(lineValue(1, u"زيت المائدة"_s, u"Prix_U"_s)), 1234.5);
    QCOMPARE(fx::focused(), w.BitBtn4);
    QVERIFY(w.EntryChangeLineMode); // the line may be changed again
}

void TstForm13::lineAndVoucherDeletion()
{
    fx::Program& p = start();
    p.addArticle(u"قلم أزرق"_s, fx::office(), 10, 25, 1);
    p.addArticle(u"دفتر"_s, fx::office(), 5, 100, 2);
    p.addArticle(u"مسطرة"_s, fx::office(), 7, 60, 3);
    p.addEntryVoucher(1, QDate(2025, 10, 5), u"مؤسسة النور"_s);
    p.addEntryLine(1, u"قلم أزرق"_s, fx::office(), 4, 25, 1);
    p.addEntryLine(1, u"دفتر"_s, fx::office(), 2, 100, 2);
    p.addEntryVoucher(2, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryLine(2, u"مسطرة"_s, fx::office(), 1, 60, 3);
    TForm13& w = fx::open(Form13);
    QCOMPARE(w.Edit1->text(), u"1"_s);

    fx::click(w.ToolButton18);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"selectLineToDelete"_s)});
    p.boxes.clear();
    fx::clickRow(w.DBGrid1, 1);
    QCOMPARE(w.ComboBox2->currentText(), u"دفتر"_s);
    QCOMPARE(w.Edit9->text(), u"5"_s);
    p.boxes.no();
    fx::click(w.ToolButton18);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"deleteLineQuestion"_s)});
    QCOMPARE(p.boxes.shown().front().defaultButton, u"&Non"_s); // Enter keeps the line
    QCOMPARE(p.rows(u"Bon_Ligne"_s), qint64(3));
    p.boxes.clear();
    p.boxes.yes();
    fx::click(w.ToolButton18); // the question does not re-run the activation: the chosen line goes
    QCOMPARE(p.rows(u"Bon_Ligne"_s, u"Désignation"_s, u"دفتر"_s), qint64(0));
    QCOMPARE(*p.stockOf(u"دفتر"_s), 3.0);
    QCOMPARE(*p.stockOf(u"قلم أزرق"_s), 10.0);

    fx::deleteAnswering(w.ToolButton11, u"هل تريد حذف وصل الإستلام"_s, u"Bon_L"_s);
    QCOMPARE(p.rows(u"Bon_L"_s), qint64(1));
    QCOMPARE(p.rows(u"Bon_Ligne"_s), qint64(1));
    QCOMPARE(*p.stockOf(u"قلم أزرق"_s), 6.0);
    QCOMPARE(*p.stockOf(u"مسطرة"_s), 7.0);
    QCOMPARE(w.Edit1->text(), u"2"_s);
}

void TstForm13::firstLineOfAnEmptiedVoucher()
{
    fx::Program& p = start();
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة قديمة"_s); // a supplier since removed
    p.addEntryVoucher(2, QDate(2025, 10, 2), u"مؤسسة النور"_s);
    TForm13& w = fx::open(Form13);
    QCOMPARE(w.Edit1->text(), u"2"_s);
    fx::click(w.ToolButton17); // no line: the category comes from the voucher's supplier
    QVERIFY(w.EntryAddLineMode);
    QCOMPARE(w.Edit11->text(), fx::office());
    fx::recordLine({u"مسطرة"_s, u"60"_s, u"4"_s});
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(db::toText(lineValue(2, u"مسطرة"_s, u"Categ"_s)), fx::office());
    QCOMPARE(db::toText(lineValue(2, u"مسطرة"_s, u"Ref"_s)), u"C1"_s);
    QCOMPARE(*p.stockOf(u"مسطرة"_s), 4.0);

    p.boxes.yes();
    fx::click(w.BitBtn4);
    fx::click(w.ToolButton1);
    QCOMPARE(w.Edit1->text(), u"1"_s);
    p.boxes.clear();
    fx::click(w.ToolButton17);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"supplierCategoryMissing"_s)});
    QVERIFY(!w.EntryAddLineMode);
}

void TstForm13::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("found");
    QTest::newRow("found") << u"7"_s << u"7"_s << true;
    QTest::newRow("leading zeros") << u"007"_s << u"7"_s << true;
    QTest::newRow("missing") << u"8"_s << u"12"_s << false;
    QTest::newRow("not a number") << u"abc"_s << u"12"_s << false;
}

void TstForm13::search()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, found);
    fx::Program& p = start();
    p.addEntryVoucher(3, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryVoucher(7, QDate(2025, 10, 2), u"مؤسسة النور"_s);
    p.addEntryLine(7, u"دفتر"_s, fx::office(), 3, 100);
    p.addEntryVoucher(12, QDate(2025, 10, 3), u"مؤسسة النور"_s);
    TForm13& w = fx::open(Form13);
    // The box held "12", the voucher shown: the search button selects it, so the typed number
    // replaces it.
    QCOMPARE(w.Edit1->text(), u"12"_s);
    fx::click(w.ToolButton13);
    QVERIFY(w.EntrySearchMode);
    QCOMPARE(fx::focused(), w.Edit1);
    fx::enter(typed);
    QCOMPARE(p.boxes.texts(), found ? QStringList() : QStringList{given(u"voucherNotFound"_s)});
    QCOMPARE(w.Edit1->text(), shown);
    db::TableObject& vouchers = *p.dm().Bon_L;
    QCOMPARE(vouchers.Filtered(), found);
    QCOMPARE(vouchers.RecordCount(), found ? 1 : 3);
    QCOMPARE(gridRows(), found ? 1 : 0);
    if (found)
        QCOMPARE(w.ComboBox2->currentText(), u"دفتر"_s);
}

// The stock of the current line is shown, never typed: the box looks read-only and takes no
// focus.
void TstForm13::stockBoxLooksReadOnly()
{
    start();
    TForm13& w = fx::open(Form13);
    QVERIFY(w.Edit9->isReadOnly());
    QCOMPARE(w.Edit9->palette().color(QPalette::Base), ui::kReadOnlyBox);
    QCOMPARE(w.Edit9->cursor().shape(), Qt::ArrowCursor);
    const QImage drawn = w.Edit9->grab().toImage();
    QCOMPARE(QColor(drawn.pixel(drawn.width() - 6, drawn.height() / 2)), ui::kReadOnlyBox);
    QCOMPARE(w.Edit9->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.Edit1->palette().color(QPalette::Active, QPalette::Base),
             QApplication::palette(w.Edit1).color(QPalette::Active, QPalette::Base));
}

void TstForm13::finishAnsweredNoKeepsTheMode()
{
    fx::Program& p = start();
    TForm13& w = fx::open(Form13);
    fx::click(w.ToolButton9);
    p.boxes.no();
    fx::click(w.BitBtn4);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"finishQuestion"_s)});
    QVERIFY(w.EntryAddVoucherMode);
    QVERIFY(w.ComboBox3->isEnabled());
    p.boxes.yes();
    fx::click(w.BitBtn4);
    QVERIFY(!w.EntryAddVoucherMode);
    QVERIFY(!w.ComboBox3->isEnabled());
    QVERIFY(w.ToolButton9->isEnabled());
}

void TstForm13::closingLeavesTheTablesReadable()
{
    fx::Program& p = start();
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryLine(1, u"دفتر"_s, fx::office(), 3, 100);
    p.addEntryVoucher(2, QDate(2025, 10, 2), u"مؤسسة النور"_s);
    p.addEntryLine(2, u"قلم"_s, fx::office(), 1, 20);
    TForm13& w = fx::open(Form13);
    fx::click(w.ToolButton13);
    selectAll();
    fx::enter(u"1"_s);
    fx::click(w.ToolButton9); // the grid goes blank for the new voucher
    w.close();
    TDataModule1& d = p.dm();
    QVERIFY(!d.Bon_L->Filtered());
    QVERIFY(!d.Fourn->Filtered());
    QVERIFY(!d.Stock->Filtered());
    QVERIFY(!d.Bon_ligne->Filtered());
    QCOMPARE(d.Bon_ligne->MasterSource(), d.DataSource14);
    QVERIFY(d.DataSource15->Enabled());
    QCOMPARE(d.Bon_L->RecordCount(), 2);
}

void TstForm13::textsKeepToTheirColumns()
{
    // A designation longer than an entry line can hold would move the stock, then fail.
    fx::Program& p = start();
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.reopenAll();
    fx::showWindow(Form13);
    fx::click(Form13->ToolButton17);
    type(QString(130, u'ب'));
    QCOMPARE(Form13->ComboBox2->currentText().size(), 120);
    Form13->close();

    fx::showWindow(Form14);
    fx::click(Form14->ToolButton9);
    Form14->ComboBox3->setFocus();
    type(QString(160, u'ب'));
    QCOMPARE(Form14->ComboBox3->currentText().size(), 150);
    Form14->Edit4->setEnabled(true);
    Form14->Edit4->setFocus();
    type(QString(260, u'ب'));
    QCOMPARE(Form14->Edit4->text().size(), 255);
}
