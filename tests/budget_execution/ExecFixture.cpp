/*
 * Writes rows straight into the program's main database with parameterised INSERT statements,
 * beside the table objects the program reads through. insert builds one quoted column name and one
 * "?" mark per map entry and binds the values in that same key order. addOrder, addReceipt and
 * addExpense each fill a fixed set of columns through it, and setCredit and duplicateArticle
 * change the Article table. The table objects do not pick these rows up by themselves, so
 * reopenAccounting has to run after the writes and before a window reads them.
 */
#include "ExecFixture.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"

using namespace Qt::StringLiterals;

namespace execfx {

void insert(budgetfx::Program& p, const QString& table, const QVariantMap& columns)
{
    // Names, marks and values are filled in the same pass over the map, so the nth mark always
    // binds the nth value; names are quoted because several carry accents and the N° sign.
    QStringList names, marks;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << db::quoteIdentifier(it.key());
        marks << u"?"_s;
        values << it.value();
    }
    db::Statement(p.main(), u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s + names.join(u", "_s) +
                                u") VALUES ("_s + marks.join(u", "_s) + u")"_s)
        .bindAll(values)
        .exec();
}

void addOrder(budgetfx::Program& p, const Order& o)
{
    insert(p, u"Mondat"_s,
           {{u"N°"_s, o.number},
            {u"Chap"_s, o.chap},
            {u"Art"_s, o.art},
            {u"Fourn"_s, o.fourn},
            {u"Montant"_s, o.montant},
            {u"Montant_F"_s, o.montantF},
            {u"Date_Cheq"_s, QDate(2026, 3, 1)}});
}

void addReceipt(budgetfx::Program& p, double montant, const QString& chapit, const QString& typeOp)
{
    insert(p, u"Recette"_s, {{u"Montant"_s, montant}, {u"Chapit"_s, chapit}, {u"Type_Op"_s, typeOp}});
}

void addExpense(budgetfx::Program& p, double montant, const QString& typeOp, int paysOrder)
{
    QVariantMap row{{u"Montant"_s, montant}, {u"Type_Op"_s, typeOp}};
    // A zero paysOrder leaves N°_Mond out, so the expense pays no order; with 3 it points at the
    // order numbered 3.
    if (paysOrder)
        row.insert(u"N°_Mond"_s, paysOrder);
    insert(p, u"Dépense"_s, row);
}

void setCredit(budgetfx::Program& p, int article, Currency totalG)
{
    p.set(u"Article"_s, u"N°"_s, article, {{u"Total_G"_s, db::currencyValue(totalG)}});
}

int duplicateArticle(budgetfx::Program& p, int article)
{
    // The copy keeps chapter, article number, code and credit, and its name gets " *" so the two
    // rows differ by name.
    db::Statement(p.main(), u"INSERT INTO Article (Branche, \"N°_chap\", \"N°_art\", Code, Nom_art, Total_G) "
                            "SELECT Branche, \"N°_chap\", \"N°_art\", Code, Nom_art || ' *', Total_G FROM Article "
                            "WHERE \"N°\" = ?"_s)
        .bind(1, article)
        .exec();
    // The copy's N° is read back as the highest N° in Article after the insert.
    db::Statement last(p.main(), u"SELECT MAX(\"N°\") FROM Article"_s);
    last.step();
    return int(last.int64(0));
}

void reopenAccounting(budgetfx::Program& p)
{
    // Each of the four accounting tables is closed and opened again so it re-reads the rows
    // written by insert.
    for (db::TableObject* t : {p.dm().Mondat, p.dm().Recette, p.dm().Depense, p.dm().Solde_31_12}) {
        t->Close();
        t->Open();
    }
}

} // namespace execfx
