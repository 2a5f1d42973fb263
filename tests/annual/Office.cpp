/*
 * Builds and tears down the annual office fixture and writes test rows straight into the books.
 * The constructor opens the books, points the report registry at their data module, starts
 * document capture into a temporary folder and creates TForm42, TForm12 and TForm41 in that order;
 * the destructor deletes them in reverse order before stopping the capture and clearing the shared
 * registry. The row helpers run SQL on the file and then reopen the table objects, so the windows
 * see what was written. articles and chapters read the tables back as lines of text, with amounts
 * at two decimals.
 */
#include "Office.h"

#include "tests/common/Documents.h"

#include "annual/Unit12.h"
#include "annual/Unit41.h"
#include "annual/Unit42.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Value.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace office {

Office::Office()
{
    books.opening(0, 0);
    // The lambda is called each time a table object is looked up, so the registry always reaches
    // the data module the books hold at that moment.
    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return books.dm(); });
    // Captured documents go into the QTemporaryDir member, which is removed with the Office.
    report::Capture::enable(captures.path());
    // In the program's creation order.
    Form42 = new TForm42;
    Form12 = new TForm12;
    Form41 = new TForm41;
}

Office::~Office()
{
    // Deleted in reverse creation order, and each global pointer is set to null so that code
    // testing it after teardown finds no dangling window.
    delete Form41;
    Form41 = nullptr;
    delete Form12;
    Form12 = nullptr;
    delete Form42;
    Form42 = nullptr;
    // Capture and the shared registry are reset only after the windows are gone, since those
    // windows still use them until then.
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
}

void Office::remaining(int year, double amount, double cancelled, const QString& debtor)
{
    books.exec(
        u"INSERT INTO \"Rest_recouv\" (\"Annee\",\"Chap\",\"Art\",\"Débiteur\",\"Montant\",\"Procedure\","
        u"\"Anul\") VALUES (?,?,?,?,?,?,?)"_s,
        {year, u"01"_s, u"02"_s, debtor, amount, u"إعذار"_s,
         db::currencyValue(text::Currency::fromDouble(cancelled))});
    // Closing and reopening is what makes the table object show the row inserted behind it.
    dm().Rest_recouv->Close();
    dm().Rest_recouv->Open();
}

void Office::order(const QString& chap, const QString& art, double amount)
{
    // The next number is the highest existing N° plus one; COALESCE makes the first order of an
    // empty table number 1.
    books.exec(u"INSERT INTO \"Mondat\" (\"N°\",\"Chap\",\"Art\",\"Fourn\",\"Obj\",\"Montant\",\"check\") "
               u"VALUES ((SELECT COALESCE(MAX(\"N°\"),0)+1 FROM \"Mondat\"),?,?,?,?,?,0)"_s,
               {chap, art, u"مورد"_s, u"اقتناء"_s, amount});
    dm().Mondat->Close();
    dm().Mondat->Open();
}

void Office::credit(const QString& code, int number, double total, double totalG, double cancelled,
                    double authorised)
{
    // Converts each amount to the currency form the file stores, which money below reads back
    // divided by 10000.
    const auto c = [](double x) { return db::currencyValue(text::Currency::fromDouble(x)); };
    books.exec(u"UPDATE \"Article\" SET \"Total\"=?,\"Total_G\"=?,\"Budjet_Anul\"=?,\"Total_Autor\"=? "
               u"WHERE \"Code\"=? AND \"N°_art\"=?"_s,
               {c(total), c(totalG), c(cancelled), c(authorised), code, QString::number(number)});
    // A full reopen, because every table object reading Article must see the new credits, not only
    // one of them.
    books.reopen();
}

namespace {

QString money(const QVariant& raw)
{
    // Stored amounts are integers in units of 1/10000: a raw value of 15000000 gives "1500.00" and
    // 7002500 gives "700.25".
    return QString::number(raw.toLongLong() / 10000.0, 'f', 2);
}

} // namespace

QStringList Office::articles()
{
    QStringList out;
    db::Statement st(*dm().ADOconnection1,
                     u"SELECT \"Code\",\"N°_art\",\"Depence\",\"Reste\",\"Pourc\",\"check\" "
                     u"FROM \"Article\" ORDER BY rowid"_s);
    // rowid order lists the rows in the order they were inserted into the file.
    while (st.step())
        out << u"%1/%2 %3 %4 %5 %6"_s.arg(st.textValue(0), st.textValue(1), money(st.value(2)),
                                          money(st.value(3)), st.textValue(4),
                                          st.value(5).toBool() ? u"1"_s : u"0"_s);
    return out;
}

QStringList Office::chapters()
{
    QStringList out;
    db::Statement st(
        *dm().ADOconnection1,
        u"SELECT \"code\",\"Montant\",\"Total_G\",\"Montant_sup\",\"Montant_Autor\" FROM \"Chapitre\" "
        u"ORDER BY rowid"_s);
    while (st.step())
        out << u"%1 %2 %3 %4 %5"_s.arg(st.textValue(0), money(st.value(1)), money(st.value(2)),
                                       money(st.value(3)), money(st.value(4)));
    return out;
}

void open12()
{
    // Shown before activation, as the main window's entry does it.
    Form12->show();
    Form12->runActivation();
}

} // namespace office
