/*
 * Builds a store for the stock search window and helpers that drive that window as a person would.
 * Search owns an fx::Program and the global Form15 window. Its entry, exit and line methods insert
 * rows straight into the voucher, line and carried-over tables. Each line takes its category and
 * ref from the article found in Stock, or the food category and an empty ref when there is none,
 * so articles must be added before their lines. seed follows that order and reopens every table at
 * the end. The free functions read the grid's rows and filter, and work lists, boxes, date pickers
 * and cells with simulated keys and clicks.
 */
#include "SearchFixture.h"

#include "stock/StockRules.h"
#include "stock/Unit15.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace sx {

const QString kOil = u"زيت المائدة"_s;
const QString kSugar = u"سكر أبيض"_s;
const QString kQuote = u"حليب 'الصافي'"_s;
const QString kPaper = u"ورق A4"_s;
const QString kNour = u"مؤسسة النور"_s;
const QString kHidab = u"شركة الهضاب"_s;
const QString kMourad = u"سعيدي مراد"_s;
const QString kAhmed = u"بن علي أحمد"_s;

namespace {

// Voucher dates are stored as date-times at midnight, so a date compares to a whole day.
QDateTime day(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// The program is built in the member initialiser, so it exists before the body creates Form15, a
// global pointer that the destructor hides and deletes.
Search::Search() : p(std::make_unique<fx::Program>())
{
    Form15 = new TForm15;
}

// The window is hidden and deleted before the program is reset, so it is gone while the program's
// tables still exist; Form15 is set to null so nothing later reaches the deleted window.
Search::~Search()
{
    if (Form15)
        Form15->hide();
    delete Form15;
    Form15 = nullptr;
    p.reset();
}

void Search::entry(int number, const QDate& date, const QString& supplier)
{
    p->insert(u"Bon_L"_s, {{u"N°_BL"_s, number}, {u"Date_BL"_s, day(date)}, {u"Fourn"_s, supplier}});
}

// Every line gets N° 1, and the price goes through text::Currency before db::currencyValue turns
// it into the stored value.
void Search::entryLine(int voucher, const QDate& date, const QString& designation, double quantity,
                       double price)
{
    // Looked up by exact designation; with no match the line falls back to fx::food() and an empty
    // ref.
    const auto article = stock::findArticle(p->conn(), designation);
    p->insert(u"Bon_Ligne"_s, {{u"N°_BL"_s, voucher},
                               {u"Date_BL"_s, day(date)},
                               {u"Désignation"_s, designation},
                               {u"Categ"_s, article ? article->categ : fx::food()},
                               {u"Ref"_s, article ? article->ref : QString()},
                               {u"N°"_s, 1},
                               {u"Quantite"_s, quantity},
                               {u"Prix_U"_s, db::currencyValue(text::Currency::fromDouble(price))}});
}

void Search::exit(int number, const QDate& date, const QString& receiver)
{
    p->addExitVoucher(number, date, receiver);
}

void Search::exitLine(int voucher, const QDate& date, const QString& designation, double quantity)
{
    const auto article = stock::findArticle(p->conn(), designation);
    p->insert(u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, voucher},
                                    {u"Date_BS"_s, day(date)},
                                    {u"Désignation"_s, designation},
                                    {u"Categ"_s, article ? article->categ : fx::food()},
                                    {u"Ref"_s, article ? article->ref : QString()},
                                    {u"Quantite"_s, quantity}});
}

// Also copies the article's number, 0 when the designation is not in Stock.
void Search::carriedOver(const QString& designation, double quantity, double price)
{
    const auto article = stock::findArticle(p->conn(), designation);
    p->insert(u"Stock 31-12"_s, {{u"Désignation"_s, designation},
                                 {u"Categ"_s, article ? article->categ : fx::food()},
                                 {u"Ref"_s, article ? article->ref : QString()},
                                 {u"N°"_s, article ? article->number : 0},
                                 {u"Quantite"_s, quantity},
                                 {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(price))}});
}

// Articles come first, so the later lines find their category and ref. Exit 2 holds two lines, and
// its oil of 0.744 with exit 1's 1.256 makes exactly 2 taken out by the fifth.
void Search::seed()
{
    p->addArticle(kOil, fx::food(), 20, 250, 1);
    p->addArticle(kSugar, fx::food(), 30, 90, 2);
    p->addArticle(kQuote, fx::food(), 5, 40, 3);
    p->addArticle(kPaper, fx::office(), 8, 600, 1);
    carriedOver(kOil, 10, 240);
    carriedOver(kSugar, 4, 85);
    entry(1, QDate(2026, 3, 2), kNour);
    entryLine(1, QDate(2026, 3, 2), kOil, 12, 250);
    entryLine(1, QDate(2026, 3, 2), kPaper, 8, 600);
    entry(2, QDate(2026, 3, 10), kHidab);
    entryLine(2, QDate(2026, 3, 10), kSugar, 10, 90);
    entryLine(2, QDate(2026, 3, 10), kQuote, 2.5, 40);
    exit(1, QDate(2026, 3, 3), kMourad);
    exitLine(1, QDate(2026, 3, 3), kOil, 1.256);
    exit(2, QDate(2026, 3, 5), kAhmed);
    exitLine(2, QDate(2026, 3, 5), kSugar, 4);
    exitLine(2, QDate(2026, 3, 5), kOil, 0.744);
    exit(3, QDate(2026, 3, 12), kMourad);
    exitLine(3, QDate(2026, 3, 12), kOil, 2);
    // The rows were inserted directly, so the open tables are reopened to read them.
    p->reopenAll();
}

TForm15& Search::open()
{
    fx::showWindow(Form15);
    return *Form15;
}

// Gives an empty list when the grid has no table or the table is inactive; the names come from
// column 2 of the grid's model, so the designation must stay the third column.
QStringList shownDesignations(TForm15& w)
{
    QStringList names;
    db::TableObject* t = w.DBGrid1->table();
    if (!t || !t->Active())
        return names;
    for (int row = 0; row < w.DBGrid1->model()->rowCount(); ++row)
        names << w.DBGrid1->model()->index(row, 2).data().toString();
    return names;
}

QString shownFilter(TForm15& w)
{
    db::TableObject* t = w.DBGrid1->table();
    // A filter text left set on a table whose filtering is off is reported as "".
    return t && t->Filtered() ? t->Filter() : QString();
}

// Fails the test if the text is not in the list or the list is disabled. The item is chosen in the
// open popup and confirmed with Return rather than set by index, so the combo reacts as it does to
// a person's choice.
void pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    QVERIFY(combo->isEnabled());
    combo->setFocus();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    combo->hidePopup();
}

void toggle(QAbstractButton* box)
{
    QVERIFY(box->isEnabled());
    // The click lands 8 pixels in from the right edge, halfway down the box.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 8, box->height() / 2));
}

// Home moves to the first section, then the digits go in as day, month, year with no separators;
// the final check fails the test if the picker read them otherwise.
void typeDate(QWidget* picker, const QDate& date)
{
    auto* edit = qobject_cast<QDateEdit*>(picker);
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, date.toString(u"ddMMyyyy"_s));
    QCOMPARE(edit->date(), date);
}

void typeKeys(const QString& text)
{
    // The focused widget is fetched again for each character, not once before the loop.
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// If two columns have the field name, the last one is used; none fails the test. The click goes to
// the viewport at the centre of the cell's visual rectangle.
void clickCell(ui::DBGrid* grid, int row, const QString& fieldName)
{
    int column = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName == fieldName)
            column = c;
    QVERIFY(column >= 0);
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

} // namespace sx
