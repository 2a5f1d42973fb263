#pragma once
// A fresh keyed database in a temporary folder with small tables shaped like the real ones:
// a key-less staff table, an autonumber master with a two-field detail, a voucher header with
// its lines, and a table with every column type and names with accents, blanks and "°".
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Schema.h"
#include "platform/db/TableObject.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>
#include <QVariantList>
#include <memory>

namespace fixture {

db::TableDef staff();       // "Employé": key-less, N° int16, Nom text(20), ... calc "Num"
db::TableDef spouse();      // "conjoin": key-less detail on "N°"
db::TableDef chapter();     // "Chapitre": autonumber, Branche;N°_chap, Montant currency default 0
db::TableDef article();     // "Article": detail on "Branche;N°_chap"
db::TableDef voucher();     // "Bon_L": N°_BL int32, Date_BL, Fourn
db::TableDef voucherLine(); // "Bon_Ligne": N°_BL, Désignation text(120), Quantite, Prix_U, calc "Ord"
db::TableDef mixed();       // "Stock 31-12": every type, keywords and blanks in names

struct Db
{
    QTemporaryDir dir;
    db::Connection conn;
    QString path;

    Db();
    // Creates the table and inserts rows given as column values (NULL = invalid QVariant).
    void create(const db::TableDef& def);
    void insert(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
    std::unique_ptr<db::TableObject> open(const db::TableDef& def, const QString& name = {});
    qint64 count(const QString& table);
};

// The values of one field over the object's view, as text, without moving the cursor.
QStringList column(db::TableObject& t, const QString& field);

} // namespace fixture

// Test classes register themselves; main.cpp runs them all.
std::vector<std::function<int(int, char**)>>& dbTestClasses();
template <class T>
bool registerDbTest()
{
    dbTestClasses().push_back([](int argc, char** argv) {
        T test;
        return QTest::qExec(&test, argc, argv);
    });
    return true;
}
