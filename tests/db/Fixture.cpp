/*
 * Builds small table definitions for database tests and a Db helper that holds a temporary
 * directory, a connection to a new database file inside it, and that file's path. A test
 * constructs Db, which creates the file, then calls create with a definition and insert with rows,
 * then open with the same definition to get a TableObject bound to that connection. column reads
 * one field's values from such an object, and count asks the connection for a table's row count.
 */
#include "Fixture.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"

#include <QTest>

using namespace Qt::StringLiterals;
using db::FieldDef;
using db::FieldType;
using db::TableDef;

namespace fixture {

namespace {

// Size is only passed for text fields, for example 20 for "Nom"; every other type keeps 0.
FieldDef f(const QString& name, FieldType type, int size = 0)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

FieldDef calc(const QString& name, FieldType type)
{
    FieldDef d = f(name, type);
    d.calculated = true;
    return d;
}

// Takes the definition by value and returns the changed copy, so it can wrap an f(...) call inside
// a field list.
FieldDef zero(FieldDef d)
{
    d.defaultZero = true;
    return d;
}

} // namespace

TableDef staff()
{
    TableDef t;
    t.name = u"Employé"_s;
    // Tables with hiddenKey set have no AutoInc field; the chapter, article and mixed tables leave
    // it unset and start with an AutoInc field instead.
    t.hiddenKey = true;
    t.fields = {f(u"N°"_s, FieldType::Int16),        f(u"Nom"_s, FieldType::Text, 20),
                f(u"Prénom"_s, FieldType::Text, 20),  f(u"Fonction"_s, FieldType::Text, 255),
                f(u"Categ"_s, FieldType::Int16),      f(u"check1"_s, FieldType::Boolean),
                f(u"Date_rec"_s, FieldType::DateTime), f(u"Salaire"_s, FieldType::Currency),
                calc(u"Num"_s, FieldType::Int32)};
    return t;
}

TableDef spouse()
{
    TableDef t;
    t.name = u"conjoin"_s;
    t.hiddenKey = true;
    t.fields = {f(u"N°"_s, FieldType::Int16), f(u"Nom_conj"_s, FieldType::Text, 40)};
    return t;
}

TableDef chapter()
{
    TableDef t;
    t.name = u"Chapitre"_s;
    t.fields = {f(u"N°"_s, FieldType::AutoInc),          f(u"Branche"_s, FieldType::Text, 255),
                f(u"N°_chap"_s, FieldType::Text, 255),   f(u"Nom_Chap"_s, FieldType::Text, 255),
                zero(f(u"Montant"_s, FieldType::Currency)), f(u"check"_s, FieldType::Boolean)};
    return t;
}

TableDef article()
{
    TableDef t;
    t.name = u"Article"_s;
    t.fields = {f(u"N°"_s, FieldType::AutoInc),        f(u"Branche"_s, FieldType::Text, 255),
                f(u"N°_chap"_s, FieldType::Text, 255), f(u"N°_art"_s, FieldType::Text, 255),
                f(u"Nom_art"_s, FieldType::Text, 255), f(u"Code"_s, FieldType::Text, 255),
                zero(f(u"Montant"_s, FieldType::Currency)), f(u"check"_s, FieldType::Boolean)};
    // The index covers the same two fields that chapter carries, Branche and N°_chap, in that
    // order.
    t.indexes = {{u"Article_link"_s, {u"Branche"_s, u"N°_chap"_s}}};
    return t;
}

TableDef voucher()
{
    TableDef t;
    t.name = u"Bon_L"_s;
    t.hiddenKey = true;
    t.fields = {f(u"Date_BL"_s, FieldType::DateTime), f(u"Fourn"_s, FieldType::Text, 255),
                f(u"N°_BL"_s, FieldType::Int32)};
    return t;
}

TableDef voucherLine()
{
    TableDef t;
    t.name = u"Bon_Ligne"_s;
    t.hiddenKey = true;
    t.fields = {f(u"Désignation"_s, FieldType::Text, 120), f(u"Quantite"_s, FieldType::Double),
                f(u"Prix_U"_s, FieldType::Currency),       f(u"N°_BL"_s, FieldType::Int32),
                calc(u"Ord"_s, FieldType::Int32)};
    return t;
}

TableDef mixed()
{
    TableDef t;
    t.name = u"Stock 31-12"_s;
    t.fields = {f(u"id_N°"_s, FieldType::AutoInc),     f(u"Ref"_s, FieldType::Text, 30),
                f(u"N°"_s, FieldType::Int32),          f(u"Désignation"_s, FieldType::Text, 150),
                f(u"Categ"_s, FieldType::Text, 100),   f(u"Quantite"_s, FieldType::Double),
                f(u"Prix"_s, FieldType::Currency),     f(u"Date_BL"_s, FieldType::DateTime),
                f(u"Check"_s, FieldType::Boolean),     f(u"Group"_s, FieldType::Text, 50),
                f(u"Nom_Prénom"_s, FieldType::Text, 255), f(u"Num_Cheq"_s, FieldType::Text, 20),
                f(u"Petit déj"_s, FieldType::Boolean), f(u"Obs"_s, FieldType::Memo),
                f(u"Photo"_s, FieldType::Blob),        f(u"Code"_s, FieldType::Text, 255),
                f(u"N°_art"_s, FieldType::Text, 255),  f(u"Date"_s, FieldType::DateTime)};
    return t;
}

Db::Db()
{
    // dir is declared before conn and path, so the temporary folder already exists when the file
    // path is built and the database is created in Create mode with the test key.
    path = dir.filePath(u"Ledgora.mdb"_s);
    conn.open(path, u"k3y-test"_s, db::Connection::Mode::Create);
}

void Db::create(const TableDef& def)
{
    // The definition can yield several statements, run here in the order returned.
    for (const QString& sql : db::createTableSql(def))
        conn.exec(sql);
}

void Db::insert(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    // For columns a and b this gives INSERT INTO with the quoted table, then (a, b) VALUES (?, ?),
    // with one placeholder per column.
    QStringList cols, marks;
    for (const QString& c : columns) {
        cols << db::quoteIdentifier(c);
        marks << u"?"_s;
    }
    db::Statement st(conn, u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s
                               + cols.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')');
    for (const QVariantList& row : rows) {
        // The one prepared statement is reset and reused for each row; each row's values are bound
        // in column order, so a row should hold one value per column.
        st.reset();
        st.bindAll(row);
        st.exec();
    }
}

std::unique_ptr<db::TableObject> Db::open(const TableDef& def, const QString& name)
{
    auto t = std::make_unique<db::TableObject>();
    // An empty name falls back to the table name, so open(staff()) gives an object named
    // "Employé".
    t->setObjectName(name.isEmpty() ? def.name : name);
    t->setConnection(&conn);
    t->setTableDef(def);
    t->Open();
    return t;
}

qint64 Db::count(const QString& table)
{
    return db::countRows(conn, table);
}

QStringList column(db::TableObject& t, const QString& field)
{
    QStringList out;
    // The field index is looked up once, then each row of the view is read by position with
    // valueAt rather than by moving the cursor.
    const int index = t.FieldByName(field)->Index();
    for (int i = 0; i < t.viewCount(); ++i)
        out << db::toText(t.valueAt(i, index));
    return out;
}

} // namespace fixture
