/*
 * Sets up the payment orders window for tests and drives it. A Bench resets the shared mode flags
 * and creates Form28 for its lifetime. It writes orders, suppliers, article credits and the
 * institution RIB straight into the books, then reopens the data module's tables so the window
 * shows the new rows. Free helpers read Mondat back as pipe-joined text and click the grid, its
 * header and text fields as a user would. Data must be written, and so reopened, before the window
 * is opened or checked.
 */
#include "Orders.h"

#include "accounting/Unit28.h"

#include "core/data/ModeFlags.h"
#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace orders_fixture {

namespace {

// Builds the column list and a matching list of "?" marks, one per column. For example, five Fourn
// columns give five marks, so exec's values must match the columns in count and order.
QString insertSql(const QString& table, const QStringList& columns)
{
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << db::quoteIdentifier(c);
        marks << u"?"_s;
    }
    return u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s + quoted.join(u',') + u") VALUES ("_s +
           marks.join(u',') + u')';
}

// Returns the first grid column showing that field, or -1 when none does.
int gridColumn(const QString& field)
{
    ui::DBGrid* g = Form28->DBGrid1;
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->column(c).fieldName == field)
            return c;
    return -1;
}

} // namespace

Bench::Bench()
{
    // Resets the flags before the form is built, so flags left by an earlier bench do not reach
    // it.
    coredata::Modes.reset();
    Form28 = new TForm28;
}

Bench::~Bench()
{
    delete Form28;
    Form28 = nullptr;
    coredata::Modes.reset();
}

qint64 Bench::order(const Order& o)
{
    // Montant_F is derived as gross minus withheld, so 1000 and 200.5 store 799.5. Tot_doc is
    // always 1, and the cheque date is stored at midnight.
    desk.books.exec(insertSql(u"Mondat"_s, {u"N°"_s, u"Chap"_s, u"Art"_s, u"Fourn"_s, u"Obj"_s, u"Montant"_s,
                                            u"Montant_R"_s, u"Montant_F"_s, u"Num_Cheq"_s, u"Date_Cheq"_s,
                                            u"Op"_s, u"Doc"_s, u"Tot_doc"_s, u"check"_s}),
                    {o.number, o.chapter, o.article, o.supplier, o.object, o.amount, o.withheld,
                     o.amount - o.withheld, o.cheque, QDateTime(o.date, QTime(0, 0)), o.mode, o.documents, 1,
                     o.marked});
    // Read right after the insert, before reopen touches the tables.
    const qint64 id = dm().ADOconnection1->lastInsertRowId();
    reopen();
    return id;
}

void Bench::supplier(const Supplier& s)
{
    // The supplier's name fills both the Fourn and "Nom Fourn" columns.
    desk.books.exec(insertSql(u"Fourn"_s, {u"Fourn"_s, u"RIB"_s, u"NIF"_s, u"Bank"_s, u"Nom Fourn"_s}),
                    {s.name, s.rib, s.nif, s.bank, s.name});
    reopen();
}

void Bench::credit(const QString& chapter, const QString& article, double totalG)
{
    desk.books.exec(u"UPDATE \"Article\" SET \"Total_G\"=? WHERE \"Code\"=? AND \"N°_art\"=?"_s,
                    {db::currencyValue(text::Currency::fromDouble(totalG)), chapter, article});
    reopen();
}

void Bench::institutionRib(const QString& rib)
{
    // There is no WHERE clause, so every Etablissement row gets this RIB.
    desk.books.exec(u"UPDATE \"Etablissement\" SET \"RIB\"=?"_s, {rib});
    reopen();
}

void Bench::reopen()
{
    // Each table is closed and opened again in this fixed order so it reloads what was written.
    for (db::TableObject* t : {dm().Mondat, dm().Fourn, dm().ADOTable5, dm().article}) {
        t->Close();
        t->Open();
    }
}

void Bench::open()
{
    Form28->show();
    Form28->runActivation();
}

QStringList orderRows(Bench& b)
{
    QStringList out;
    db::Statement st(
        *b.dm().ADOconnection1,
        u"SELECT \"N°\", \"Chap\", \"Art\", \"Montant\", \"Montant_R\", \"Montant_F\", \"check\" "
        u"FROM \"Mondat\" ORDER BY rowid"_s);
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c) {
            // Null cells print as NULL. Columns 3 to 5 are the three amounts, fixed to two
            // decimals, so 0.5 reads "0.50".
            if (st.isNull(c))
                cells << u"NULL"_s;
            else if (c >= 3 && c <= 5)
                cells << QString::number(st.value(c).toDouble(), 'f', 2);
            else
                cells << st.value(c).toString();
        }
        out << cells.join(u'|');
    }
    return out;
}

void clickCell(int number, const QString& field)
{
    ui::DBGrid* grid = Form28->DBGrid1;
    db::TableObject& t = *DataModule1->Mondat;
    const int n = t.FieldByName(u"N°"_s)->Index();
    int row = -1;
    // If two view rows carry the number, the last one is clicked.
    for (int r = 0; r < t.viewCount(); ++r)
        if (db::toInteger(t.valueAt(r, n)) == number)
            row = r;
    QVERIFY2(row >= 0, qPrintable(u"order %1 not shown"_s.arg(number)));
    // The grid gets focus first, since the window can treat a click on an unfocused grid
    // differently.
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, gridColumn(field))).center());
}

void clickTitle(const QString& field)
{
    ui::DBGrid* grid = Form28->DBGrid1;
    // Clicks 5 pixels into the column's header section, near its left edge.
    const int x = grid->horizontalHeader()->sectionViewportPosition(gridColumn(field)) + 5;
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
}

void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    desk::type(field, text);
}

void clearAndType(QWidget* field, const QString& text)
{
    field->setFocus();
    // Only a QLineEdit is emptied. Any other widget keeps its content, and the new text is typed
    // onto it.
    if (auto* e = qobject_cast<QLineEdit*>(field))
        e->clear();
    desk::type(field, text);
}

} // namespace orders_fixture
