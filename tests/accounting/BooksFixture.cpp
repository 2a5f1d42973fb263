/*
 * Builds a throwaway program folder, starts the data module on it, and writes the bursar's books
 * with plain SQL through the module's own connection. Each single-row writer ends with reopen,
 * which closes and opens the listed table objects so they see rows written behind their back. The
 * batch writers revenues and expenses run one committed transaction and reopen only once after it.
 * dump, dumpAll and scalar read the file directly, whatever the table objects' filters, so tests
 * can compare whole states before and after a step. The destructor clears the global DataModule1
 * only if it still points at this fixture's module.
 */
#include "BooksFixture.h"

#include "accounting/OperationNames.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "tests/common/ProgramFolder.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace books {

// These forward to the program's own operation-type names, so rows written here carry exactly the
// values the code under test compares against.
QString treasury()
{
    return accounting::names::treasury();
}
QString cash()
{
    return accounting::names::cash();
}
QString internal()
{
    return accounting::names::internal();
}
QString transfer()
{
    return accounting::names::transfer();
}

namespace {

// Builds a positional insert: each column passes through quoteIdentifier and gets one ? mark, so
// two columns give "(a,b) VALUES (?,?)" and the values bind in column order.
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

// Dates are stored at midnight, so SQL date() on the column gives back the plain day.
QDateTime at(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

Books::Books()
{
    // The folder is filled before the module is created on it, and DataModuleCreate runs before
    // the module is published through DataModule1, so code reaching the global finds a started
    // module.
    testdata::copyProgramFiles(dir.path());
    module = std::make_unique<TDataModule1>(dir.path());
    module->DataModuleCreate();
    DataModule1 = module.get();
    // The shipped revenue nomenclature (chapters 1 to 11, articles 1 to 16) with a realized
    // revenue left from an earlier run, and one chapter and article beyond it.
    const QVariant earlier = db::currencyValue(text::Currency::fromDouble(999));
    exec(u"UPDATE \"chap_recette\" SET \"Recett_Real\"=?"_s, {earlier});
    exec(u"UPDATE \"article_recette\" SET \"Recett_Real\"=?"_s, {earlier});
    exec(insertSql(u"chap_recette"_s, {u"N°"_s, u"N°_Br"_s, u"N°_chap"_s, u"Recett_Real"_s}),
         {12, u"1"_s, u"12"_s, earlier});
    exec(insertSql(u"article_recette"_s, {u"N°"_s, u"N°_Br"_s, u"N°_chap"_s, u"N°_art"_s, u"Recett_Real"_s}),
         {17, u"1"_s, u"12"_s, u"1"_s, earlier});
    // A blank establishment row is inserted only when the table is empty, so the UPDATE that
    // follows always has a row to fill.
    exec(
        u"INSERT INTO \"Etablissement\" (\"Nom\") SELECT '' WHERE NOT EXISTS (SELECT 1 FROM \"Etablissement\")"_s);
    exec(u"UPDATE \"Etablissement\" SET \"Nom\"=?, \"Commune\"=?, \"Wilaya\"=?, \"Nom_qasrel\"=?, "
         u"\"Nom_ordonat\"=?, "
         "\"N°_mecano\"=?, \"N°_cct\"=?"_s,
         {u"متوسطة الأمير عبد القادر"_s, u"تلمسان"_s, u"تلمسان"_s, u"بلقاسم يوسف"_s, u"زهرة بن عيسى"_s,
          u"13045"_s, u"4012-77"_s});
    // Reopened last so every table object reflects the seeded rows.
    reopen();
}

Books::~Books()
{
    // A later fixture may have set DataModule1 to its own module meanwhile; that pointer is left
    // alone.
    if (DataModule1 == module.get())
        DataModule1 = nullptr;
}

void Books::opening(double cct, double esp, double surplus, double h511, double h512, double h513)
{
    // Emptied first so the row written next is the only opening row.
    exec(u"DELETE FROM \"Solde_31_12\""_s);
    // Amounts pass through Currency and currencyValue, so they are stored the way the program
    // stores money.
    const auto c = [](double x) { return db::currencyValue(text::Currency::fromDouble(x)); };
    exec(insertSql(u"Solde_31_12"_s, {u"CCT_31_12"_s, u"ESP_31_12"_s, u"Recet_31_12"_s, u"HSB_31_12_511"_s,
                                      u"HSB_31_12_512"_s, u"HSB_31_12_513"_s}),
         {c(cct), c(esp), c(surplus), c(h511), c(h512), c(h513)});
    reopen();
}

void Books::noOpeningRow()
{
    exec(u"DELETE FROM \"Solde_31_12\""_s);
    reopen();
}

qint64 Books::revenue(const Operation& op)
{
    exec(insertSql(u"Recette"_s, {u"Montant"_s, u"Date_Quit"_s, u"Type_Op"_s, u"Nom"_s, u"Chapit"_s,
                                  u"Notif"_s, u"N°_Quit"_s}),
         {op.amount, at(op.date), op.type, op.name, op.chapter, op.cleared, op.number});
    // Taken right after the insert, so the returned id is the new Recette row's rowid.
    const qint64 id = module->ADOconnection1->lastInsertRowId();
    reopen();
    return id;
}

void Books::revenues(const QList<Operation>& ops)
{
    // One prepared statement is bound, run and reset for each operation inside one transaction;
    // commit runs only after every row went in.
    db::Transaction tx(*module->ADOconnection1);
    db::Statement st(*module->ADOconnection1,
                     insertSql(u"Recette"_s, {u"Montant"_s, u"Date_Quit"_s, u"Type_Op"_s, u"Nom"_s, u"Chapit"_s,
                                              u"Notif"_s, u"N°_Quit"_s}));
    for (const Operation& op : ops) {
        st.bindAll({op.amount, at(op.date), op.type, op.name, op.chapter, op.cleared, op.number});
        st.exec();
        // reset lets the same prepared statement be bound and run again for the next operation.
        st.reset();
    }
    tx.commit();
    reopen();
}

void Books::expenses(const QList<Operation>& ops)
{
    db::Transaction tx(*module->ADOconnection1);
    db::Statement st(*module->ADOconnection1,
                     insertSql(u"Dépense"_s, {u"Montant"_s, u"Date_Cheq"_s, u"Type_Op"_s, u"Nom"_s, u"Chapit"_s,
                                              u"Notif"_s, u"N°_Cheq"_s, u"N°_Mond"_s}));
    for (const Operation& op : ops) {
        // Unlike receipts, payments also write op.order into N°_Mond.
        st.bindAll({op.amount, at(op.date), op.type, op.name, op.chapter, op.cleared, op.number, op.order});
        st.exec();
        st.reset();
    }
    tx.commit();
    reopen();
}

qint64 Books::expense(const Operation& op)
{
    exec(insertSql(u"Dépense"_s, {u"Montant"_s, u"Date_Cheq"_s, u"Type_Op"_s, u"Nom"_s, u"Chapit"_s,
                                  u"Notif"_s, u"N°_Cheq"_s, u"N°_Mond"_s}),
         {op.amount, at(op.date), op.type, op.name, op.chapter, op.cleared, op.number, op.order});
    const qint64 id = module->ADOconnection1->lastInsertRowId();
    reopen();
    return id;
}

void Books::carried(int number, const QString& cheque, const QString& receipt, double payment,
                    double receiptAmount, const QString& name, const QDate& date, bool ticked)
{
    const auto c = [](double x) { return db::currencyValue(text::Currency::fromDouble(x)); };
    // Payment and receipt amounts of a carried item go into separate columns, Montant_D and
    // Montant_R, and ticked sets Check.
    exec(insertSql(u"Etat_Rap_31_12"_s, {u"N°"_s, u"N°_Cheq"_s, u"N°_Quit"_s, u"Montant_D"_s, u"Montant_R"_s,
                                         u"Nom"_s, u"Date"_s, u"Check"_s}),
         {number, cheque, receipt, c(payment), c(receiptAmount), name, at(date), ticked});
    reopen();
}

void Books::reopen()
{
    TDataModule1& d = *module;
    // Only these table objects are reopened; a table written here but missing from the list would
    // keep showing the rows it had before.
    for (db::TableObject* t : {d.Solde_31_12, d.Recette, d.Depense, d.Etat_Rap, d.Depense_T, d.Chap_recette,
                               d.art_recette, d.ADOTable5, d.ADOTableHSP, d.article, d.chapitre, d.Resto,
                               d.Rest_recouv, d.Facture, d.Compt_F}) {
        t->Close();
        t->Open();
    }
}

void Books::exec(const QString& sql, const QVariantList& values)
{
    // A fresh statement per call, with values bound positionally to its ? marks; it is run once
    // and no rows are read back.
    db::Statement st(*module->ADOconnection1, sql);
    st.bindAll(values);
    st.exec();
}

QStringList Books::dump(const QString& table)
{
    QStringList out;
    db::Statement st(*module->ADOconnection1,
                     u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY rowid"_s);
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? u"NULL"_s : st.value(c).toString());
        out << cells.join(u'|');
    }
    return out;
}

QStringList Books::dumpAll()
{
    QStringList out;
    for (const QString& t :
         {u"Solde_31_12"_s, u"Recette"_s, u"Dépense"_s, u"Etat_Rap_31_12"_s, u"Depense_T"_s,
          u"chap_recette"_s, u"article_recette"_s, u"Mondat"_s, u"HSP"_s}) {
        // A header line before each table's rows means a row that moves from one table to another
        // changes the dump.
        out << u"# "_s + t;
        out << dump(t);
    }
    return out;
}

QVariant Books::scalar(const QString& sql, const QVariantList& values)
{
    db::Statement st(*module->ADOconnection1, sql);
    st.bindAll(values);
    // Only the first column of the first row is read; a query that returns no row gives a null
    // QVariant.
    return st.step() ? st.value(0) : QVariant();
}

} // namespace books
