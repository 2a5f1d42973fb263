// The file side: keys, read-only archives, journal mode, column lookup, how each type is
// stored and read back, declared fields against columns, transactions, set-wise operations.
#include "Fixture.h"

#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "tests/common/GivenTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using db::FieldType;

Q_DECLARE_METATYPE(db::FieldType)

class TstStorage : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::Db> base;

    void fillStaff()
    {
        base->create(fixture::staff());
        base->insert(u"Employé"_s, {u"N°"_s, u"Nom"_s, u"Categ"_s, u"check1"_s},
                     {{1, u"Ali"_s, 10, true}, {2, u"Badr"_s, 13, false}, {3, u"Chaker"_s, 10, true}});
    }

private Q_SLOTS:
    void init()
    {
        base = std::make_unique<fixture::Db>();
    }

    void keys()
    {
        fillStaff();
        base->conn.close();
        QFile raw(base->path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.read(16).startsWith("SQLite format 3"));   // encrypted on disk
        raw.close();
        db::Connection c;
        QVERIFY_THROWS_EXCEPTION(db::Error, c.open(base->path, u"wrong"_s));
        QVERIFY(!c.isOpen());
        c.open(base->path, u"k3y-test"_s);
        c.rekey(u"n3w"_s);
        c.close();
        QVERIFY_THROWS_EXCEPTION(db::Error, c.open(base->path, u"k3y-test"_s));
        c.open(base->path, u"n3w"_s);
        QVERIFY(c.tableExists(u"Employé"_s));
        QVERIFY_THROWS_EXCEPTION(db::Error, c.open(base->dir.filePath(u"none.mdb"_s), u"n3w"_s));
    }

    void readOnlyArchive()
    {
        fillStaff();
        base->conn.close();
        db::Connection archive;
        archive.open(base->path, u"k3y-test"_s, db::Connection::Mode::ReadOnly);
        QVERIFY(archive.isReadOnly());
        db::TableObject t;
        t.setConnection(&archive);
        t.setTableDef(fixture::staff());
        t.Open();
        QCOMPARE(t.RecordCount(), 3);
        t.Edit();
        t.FieldByName(u"Nom"_s)->setAsString(u"Ticked"_s);
        QVERIFY_THROWS_EXCEPTION(db::Error, t.Post());
        QCOMPARE(t.State(), db::TableObject::DataSetState::Edit);
        t.Cancel();
        QVERIFY_THROWS_EXCEPTION(db::Error, archive.exec(u"DELETE FROM \"Employé\""_s));
    }

    // A value that is not of its column's type does not close the table: it reads as empty, one
    // notice per read names the table, each row's key and the column, each cell once; the value
    // stays in the file until its column is written.
    void unreadableValuesReadAsEmpty()
    {
        fillStaff();
        base->conn.exec(u"UPDATE \"Employé\" SET \"Date_rec\"='31-02-2025', \"Salaire\"='mille' "
                        u"WHERE \"N°\"=2"_s);
        base->conn.exec(u"UPDATE \"Employé\" SET \"Categ\"='dix', \"check1\"='peut-être' WHERE \"N°\"=3"_s);
        base->create(fixture::chapter());
        base->insert(u"Chapitre"_s, {u"Branche"_s, u"N°_chap"_s, u"Montant"_s}, {{u"1"_s, u"2"_s, u"1 200,5 DA"_s}});
        QStringList notices;
        base->conn.setNoticeHandler([&](const QString& text) { notices << text; });

        auto staff = base->open(fixture::staff());
        QCOMPARE(staff->RecordCount(), 3);
        QCOMPARE(notices, QStringList{
            u"قيم غير مقروءة، قرئت فارغة: الجدول \"Employé\"، السطر 2، العمود \"Date_rec\"؛ "
            u"السطر 2، العمود \"Salaire\"؛ السطر 3، العمود \"Categ\"؛ السطر 3، العمود \"check1\"."_s});
        QVERIFY(staff->Locate(u"N°"_s, 2));
        QVERIFY(staff->FieldByName(u"Date_rec"_s)->IsNull() && staff->FieldByName(u"Salaire"_s)->IsNull());
        QCOMPARE(staff->FieldByName(u"Nom"_s)->AsString(), u"Badr"_s);
        // Read again, by this object or another: nothing more is told.
        staff->Close();
        staff->Open();
        db::TableReader other(base->conn, u"Employé"_s);
        QCOMPARE(notices.size(), 1);

        // The row is worked on; the bad value stays until its own column is written.
        QVERIFY(staff->Locate(u"N°"_s, 2));
        staff->Edit();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Bader"_s);
        staff->Post();
        const auto raw = [&](const QString& column) {
            db::Statement st(base->conn, u"SELECT "_s + db::quoteIdentifier(column) + u" FROM \"Employé\" WHERE \"N°\"=2"_s);
            return st.step() ? st.textValue(0) : QString();
        };
        QCOMPARE(raw(u"Nom"_s), u"Bader"_s);
        QCOMPARE(raw(u"Date_rec"_s), u"31-02-2025"_s);
        staff->Edit();
        staff->FieldByName(u"Date_rec"_s)->setAsDateTime(QDateTime(QDate(2025, 2, 28), QTime(0, 0)));
        staff->Post();
        QCOMPARE(raw(u"Date_rec"_s), u"2025-02-28 00:00:00"_s);
        QCOMPARE(raw(u"Salaire"_s), u"mille"_s);

        // A table with a key column names the row by it.
        auto chapters = base->open(fixture::chapter());
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.back(),
                 u"قيمة غير مقروءة، قرئت فارغة: الجدول \"Chapitre\"، N° 1، العمود \"Montant\"."_s);
        QVERIFY(chapters->FieldByName(u"Montant"_s)->IsNull());
    }

    // A figure its column cannot hold is a value of the wrong kind: it reads as empty and is
    // told, never cut to the column's bits, rounded or read as another figure; what the column
    // holds, to its bounds, reads as stored.
    void valuesBeyondTheirColumnReadAsEmpty_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // SQL
        QTest::addColumn<QString>("read");   // the value read, empty for none
        QTest::newRow("a 16-bit count beyond its range") << u"Categ"_s << u"40000"_s << QString();
        QTest::newRow("a 16-bit count at its top") << u"Categ"_s << u"32767"_s << u"32767"_s;
        QTest::newRow("a 16-bit count at its bottom") << u"Categ"_s << u"-32768"_s << u"-32768"_s;
        QTest::newRow("two to the 32nd and two in a 16-bit count") << u"Categ"_s << u"4294967298"_s << QString();
        QTest::newRow("a real in a whole-number column") << u"Categ"_s << u"2.7"_s << QString();
        QTest::newRow("a real beyond every integer in a whole-number column") << u"Categ"_s << u"1e19"_s << QString();
        QTest::newRow("a price of 1e19") << u"Salaire"_s << u"1e19"_s << QString();
        QTest::newRow("a price given as the real 12.5") << u"Salaire"_s << u"12.5"_s << QString();
        QTest::newRow("a price as the program stores it") << u"Salaire"_s << u"125000"_s << u"12.5"_s;
        QTest::newRow("a date serial beyond the calendar") << u"Date_rec"_s << u"1e19"_s << QString();
        QTest::newRow("a date serial") << u"Date_rec"_s << u"45000"_s << u"15-03-2023"_s;
    }
    void valuesBeyondTheirColumnReadAsEmpty()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, read);
        fillStaff();
        base->conn.exec(u"UPDATE \"Employé\" SET "_s + db::quoteIdentifier(column) + u" = "_s + stored + u" WHERE \"N°\" = 2"_s);
        QStringList notices;
        base->conn.setNoticeHandler([&](const QString& text) { notices << text; });
        auto staff = base->open(fixture::staff());
        QVERIFY(staff->Locate(u"N°"_s, 2));
        const db::Field& field = *staff->FieldByName(column);
        if (read.isEmpty()) {
            QVERIFY2(field.IsNull(), qPrintable(field.AsString()));
            QCOMPARE(notices, QStringList{u"قيمة غير مقروءة، قرئت فارغة: الجدول \"Employé\"، السطر 2، العمود \""_s + column
                                          + u"\"."_s});
        } else {
            QCOMPARE(field.AsString(), read);
            QCOMPARE(notices, QStringList());
        }
    }

    // The key of a table whose number the 32-bit column cannot hold reads as empty too; the row
    // is named by its place in the file.
    void keyBeyondItsColumnReadsAsEmpty()
    {
        base->create(fixture::chapter());
        base->conn.exec(u"INSERT INTO \"Chapitre\" (\"N°\", \"Branche\", \"Montant\") VALUES (4294967298, 'x', 0)"_s);
        QStringList notices;
        base->conn.setNoticeHandler([&](const QString& text) { notices << text; });
        auto chapters = base->open(fixture::chapter());
        QCOMPARE(chapters->RecordCount(), 1);
        QVERIFY(chapters->FieldByName(u"N°"_s)->IsNull());
        QCOMPARE(notices, QStringList{u"قيمة غير مقروءة، قرئت فارغة: الجدول \"Chapitre\"، السطر 4294967298، العمود \"N°\"."_s});
    }

    void columnsAndJournal()
    {
        fillStaff();
        db::Statement mode(base->conn, u"PRAGMA journal_mode"_s);
        QVERIFY(mode.step());
        QCOMPARE(mode.textValue(0).toLower(), u"delete"_s);
        QVERIFY(base->conn.tableExists(u"Employé"_s));
        QVERIFY(!base->conn.tableExists(u"x' OR '1'='1"_s));
        QVERIFY(!base->conn.tableExists(u"HSP"_s));

        base->create(fixture::mixed());
        std::map<QString, std::pair<FieldType, int>> cols;
        for (const db::ColumnInfo& c : base->conn.columns(u"Stock 31-12"_s))
            cols[c.name] = {c.type, c.size};
        QCOMPARE(cols[u"id_N°"_s].first, FieldType::AutoInc);
        QCOMPARE(cols[u"Ref"_s], std::make_pair(FieldType::Text, 30));
        QCOMPARE(cols[u"Prix"_s].first, FieldType::Currency);
        QCOMPARE(cols[u"Date_BL"_s].first, FieldType::DateTime);
        QCOMPARE(cols[u"Petit déj"_s].first, FieldType::Boolean);
        QCOMPARE(cols[u"Obs"_s].first, FieldType::Memo);
        QCOMPARE(cols[u"Photo"_s].first, FieldType::Blob);
        QCOMPARE(cols[u"Quantite"_s].first, FieldType::Double);

        // No declared fields: the columns as they are, the hidden key left out.
        db::TableObject dynamic;
        dynamic.setConnection(&base->conn);
        dynamic.setTableName(u"Employé"_s);
        dynamic.Open();
        QCOMPARE(dynamic.FieldCount(), 8);
        QVERIFY(!dynamic.FindField(db::hiddenKeyColumn()));
        QCOMPARE(dynamic.FieldByName(u"n°"_s)->DataType(), FieldType::Int16);
        QCOMPARE(dynamic.FieldByName(u"Nom"_s)->Size(), 20);
        QVERIFY(dynamic.Locate(u"Nom"_s, u"Chaker"_s));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");   // what the file holds
        const auto money = [](qint64 raw) { return QVariant::fromValue(text::Currency::fromRaw(raw)); };
        QTest::newRow("currency exact") << u"Prix"_s << money(1234567891234) << QVariant(qint64(1234567891234));
        QTest::newRow("currency negative") << u"Prix"_s << money(-1) << QVariant(qint64(-1));
        QTest::newRow("date with time") << u"Date_BL"_s
                                        << QVariant(QDateTime(QDate(2025, 10, 31), QTime(14, 30, 5)))
                                        << QVariant(u"2025-10-31 14:30:05"_s);
        QTest::newRow("zero date is not null") << u"Date_BL"_s << QVariant(text::zeroDateTime())
                                               << QVariant(u"1899-12-30 00:00:00"_s);
        QTest::newRow("boolean in blank name") << u"Petit déj"_s << QVariant(true) << QVariant(qint64(1));
        QTest::newRow("double") << u"Quantite"_s << QVariant(0.1 + 0.2) << QVariant(0.1 + 0.2);
        QTest::newRow("memo digits stay text") << u"Obs"_s << QVariant(u"00123"_s) << QVariant(u"00123"_s);
        QTest::newRow("arabic text") << u"Désignation"_s << QVariant(u"خبز  "_s) << QVariant(u"خبز  "_s);
        QTest::newRow("keyword name") << u"Group"_s << QVariant(u"عمال"_s) << QVariant(u"عمال"_s);
        QTest::newRow("blob") << u"Photo"_s << QVariant(QByteArray("\x89PNG\0\x01", 6))
                              << QVariant(QByteArray("\x89PNG\0\x01", 6));
        QTest::newRow("null") << u"Quantite"_s << QVariant() << QVariant();
    }

    void roundTrip()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        base->create(fixture::mixed());
        {
            auto t = base->open(fixture::mixed());
            t->Append();
            t->FieldByName(u"Ref"_s)->setAsString(u"r"_s);
            t->FieldByName(field)->setValue(value);
            t->Post();
            QCOMPARE(t->FieldByName(u"id_N°"_s)->AsInteger(), 1);   // the automatic number
        }
        auto again = base->open(fixture::mixed());
        db::Field* f = again->FieldByName(field);
        QCOMPARE(f->IsNull(), !value.isValid());
        if (value.isValid())
            QVERIFY(db::compareValues(f->value(), value) == 0);
        db::Statement raw(base->conn, u"SELECT "_s + db::quoteIdentifier(field)
                                          + u" FROM \"Stock 31-12\""_s);
        QVERIFY(raw.step());
        QCOMPARE(raw.value(0), stored);
    }

    // A stored value replaced by another one is written, whatever its type: two different
    // pictures of the same length, or of different lengths, are different values.
    void changedValueIsWritten_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        const QByteArray jpeg("\xff\xd8\xff\xe0JFIF", 8), bmp("BM\x36\0\0\0\0\0", 8);
        QTest::newRow("picture, other format") << u"Photo"_s << QVariant(jpeg) << QVariant(bmp);
        QTest::newRow("picture, longer") << u"Photo"_s << QVariant(jpeg) << QVariant(jpeg + jpeg);
        QTest::newRow("picture, one byte differs")
            << u"Photo"_s << QVariant(jpeg) << QVariant(QByteArray(jpeg).replace(7, 1, "G"));
        QTest::newRow("picture, emptied") << u"Photo"_s << QVariant(jpeg) << QVariant(QByteArray(""));
        QTest::newRow("text") << u"Obs"_s << QVariant(u"أ"_s) << QVariant(u"ب"_s);
    }

    void changedValueIsWritten()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        base->create(fixture::mixed());
        base->insert(u"Stock 31-12"_s, {u"Ref"_s, field}, {{u"r1"_s, before}, {u"r2"_s, before}});
        {
            auto t = base->open(fixture::mixed());
            QVERIFY(t->Locate(u"Ref"_s, u"r2"_s));
            t->Edit();
            t->FieldByName(field)->setValue(after);
            QVERIFY(t->Modified());
            t->Post();
        }
        auto again = base->open(fixture::mixed());
        QVERIFY(again->Locate(u"Ref"_s, u"r2"_s));
        QCOMPARE(again->FieldByName(field)->value().toByteArray(), after.toByteArray());
        QVERIFY(again->Locate(u"Ref"_s, u"r1"_s));
        QCOMPARE(again->FieldByName(field)->value().toByteArray(), before.toByteArray());
        // Locate finds a binary value by its content.
        if (before.typeId() == QMetaType::QByteArray) {
            QVERIFY(again->Locate(field, after));
            QCOMPARE(again->FieldByName(u"Ref"_s)->AsString(), u"r2"_s);
            QVERIFY(db::compareValues(before, after) != 0);
            QCOMPARE(db::compareValues(before, QVariant(before.toByteArray())), 0);
        }
    }


    // Another statement of the same step changes the row under an object editing it (a job
    // clearing an article's transfers while the article is being saved): what the object gives
    // its fields is what the file holds after the post, a value equal to the one it read
    // included; a field it gave nothing keeps what the other statement wrote.
    void valueGivenAgainIsWritten()
    {
        base->create(fixture::chapter());
        base->insert(u"Chapitre"_s, {u"Branche"_s, u"Nom_Chap"_s, u"Montant"_s},
                     {{u"1"_s, u"first"_s, 787805}, {u"1"_s, u"second"_s, 5}});
        auto t = base->open(fixture::chapter());
        QVERIFY(t->Locate(u"Nom_Chap"_s, u"first"_s));
        t->Edit();
        base->conn.exec(u"UPDATE \"Chapitre\" SET \"Montant\" = 832000, \"Branche\" = '2' WHERE \"Nom_Chap\" = 'first'"_s);
        t->FieldByName(u"Montant"_s)->setAsCurrency(text::Currency::fromDouble(787805));
        t->FieldByName(u"check"_s)->setAsBoolean(true);
        t->Post();
        const auto stored = [&](const QString& column) {
            db::Statement st(base->conn, u"SELECT \""_s + column + u"\" FROM \"Chapitre\" WHERE \"Nom_Chap\" = 'first'"_s);
            return st.step() ? st.textValue(0) : QString();
        };
        QCOMPARE(stored(u"Montant"_s), u"7878050000"_s);
        QCOMPARE(stored(u"Branche"_s), u"2"_s);
        QCOMPARE(stored(u"check"_s), u"1"_s);

        // Given again alone, the value is written all the same.
        base->conn.exec(u"UPDATE \"Chapitre\" SET \"Montant\" = 1 WHERE \"Nom_Chap\" = 'first'"_s);
        t->Edit();
        t->FieldByName(u"Montant"_s)->setAsCurrency(text::Currency::fromDouble(787805));
        t->Post();
        QCOMPARE(stored(u"Montant"_s), u"7878050000"_s);
    }
    // Dates that other tools wrote in a date-time column read as the same moment.
    void foreignDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("read");
        const QDateTime quarterPast(QDate(2024, 3, 1), QTime(10, 15));
        QTest::newRow("ours") << u"2024-03-01 10:15:00"_s << quarterPast;
        QTest::newRow("no seconds") << u"2024-03-01 10:15"_s << quarterPast;
        QTest::newRow("iso T") << u"2024-03-01T10:15:00"_s << quarterPast;
        QTest::newRow("date only") << u"2024-03-01"_s << QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        QTest::newRow("day first") << u"01-03-2024"_s << QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    }

    void foreignDates()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, read);
        base->create(fixture::mixed());
        base->insert(u"Stock 31-12"_s, {u"Date_BL"_s}, {{stored}});
        auto t = base->open(fixture::mixed());
        QCOMPARE(t->FieldByName(u"Date_BL"_s)->AsDateTime(), read);
    }

    void textForms()
    {
        base->create(fixture::mixed());
        auto t = base->open(fixture::mixed());
        t->Append();
        t->FieldByName(u"Date_BL"_s)->setAsString(u"05-10-2025"_s);
        t->FieldByName(u"N°"_s)->setAsString(u" 12"_s);
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, t->FieldByName(u"N°"_s)->setAsString(u"1a"_s));
        t->FieldByName(u"Prix"_s)->setAsFloat(1234.5);
        t->FieldByName(u"Prix"_s)->setDisplayFormat(u"#,##0.00"_s);
        t->Post();
        QCOMPARE(t->FieldByName(u"Date_BL"_s)->AsString(), u"05-10-2025"_s);
        QCOMPARE(t->FieldByName(u"N°"_s)->AsInteger(), 12);
        QCOMPARE(t->FieldByName(u"Prix"_s)->DisplayText(), u"1,234.50"_s);
        QCOMPARE(t->FieldByName(u"Prix"_s)->EditText(), u"1234.5"_s);
        QCOMPARE(t->FieldByName(u"Quantite"_s)->AsFloat(), 0.0);   // NULL reads as 0
        QCOMPARE(t->FieldByName(u"Quantite"_s)->DisplayText(), QString());
    }

    // A quantity column: DOUBLE in the file, every value read at four decimals whatever an
    // earlier version left (a binary hair, a fifth decimal), by a table object, a statement or a
    // filter alike, and written as the double nearest to its four decimals, so that a sum of
    // stored quantities posts and stores exactly. A double column keeps its binary value.
    void quantityColumn()
    {
        db::TableDef def;
        def.name = u"Stock"_s;
        def.hiddenKey = true;
        db::FieldDef name;
        name.name = u"Désignation"_s;
        name.size = 50;
        db::FieldDef quantity;
        quantity.name = u"Quantite"_s;
        quantity.type = FieldType::Quantity;
        quantity.domain.kind = db::Domain::Kind::Number;
        quantity.domain.least = text::Currency::fromUnits(-1000000000);
        quantity.domain.most = text::Currency::fromUnits(1000000000);
        quantity.domain.decimals = 4;
        quantity.domain.label = u"الكمية"_s;
        db::FieldDef rate;
        rate.name = u"Taux"_s;
        rate.type = FieldType::Double;
        def.fields = {name, quantity, rate};
        base->create(def);
        for (const db::ColumnInfo& c : base->conn.columns(u"Stock"_s))
            if (c.name == u"Quantite"_s)
                QCOMPARE(c.declaredType, u"DOUBLE"_s);
        base->insert(u"Stock"_s, {u"Désignation"_s, u"Quantite"_s},
                     {{u"a"_s, 53.49999999999999}, {u"b"_s, 20.00999999999999}, {u"c"_s, 1.23456},
                      {u"d"_s, 640.010000000002}, {u"e"_s, QVariant()}});

        auto t = base->open(def);
        QCOMPARE(fixture::column(*t, u"Quantite"_s),
                 (QStringList{u"53.5"_s, u"20.01"_s, u"1.2346"_s, u"640.01"_s, QString()}));
        QVERIFY(t->Locate(u"Désignation"_s, u"a"_s));
        QCOMPARE(t->FieldByName(u"Quantite"_s)->AsFloat(), 53.5);
        QCOMPARE(t->FieldByName(u"Quantite"_s)->AsQuantity(), text::Quantity::fromRaw(535000));
        t->setFilter(u"Quantite = 640.01"_s);
        t->setFiltered(true);
        QCOMPARE(fixture::column(*t, u"Désignation"_s), QStringList{u"d"_s});
        t->setFiltered(false);
        db::Statement read(base->conn, u"SELECT \"Quantite\" FROM \"Stock\" ORDER BY rowid"_s);
        QVERIFY(read.step());
        QCOMPARE(read.value(0, FieldType::Quantity).toDouble(), 53.5);
        QCOMPARE(read.value(0).toDouble(), 53.49999999999999); // the file itself is not rewritten

        // Written: what a sum of stored quantities gives is stored at its four decimals.
        QVERIFY(t->Locate(u"Désignation"_s, u"b"_s));
        t->Edit();
        t->FieldByName(u"Quantite"_s)->setAsFloat(20.00999999999999 + 620.0000000000021);
        t->FieldByName(u"Taux"_s)->setAsFloat(0.1 + 0.2);
        t->Post();
        QVERIFY(t->Locate(u"Désignation"_s, u"e"_s));
        t->Edit();
        t->FieldByName(u"Quantite"_s)->setAsQuantity(text::Quantity::fromDouble(0.1) + text::Quantity::fromDouble(0.2));
        t->Post();
        db::Statement written(base->conn, u"SELECT \"Désignation\", \"Quantite\", \"Taux\" FROM \"Stock\" "
                                          u"WHERE \"Désignation\" IN ('b', 'e') ORDER BY rowid"_s);
        QVERIFY(written.step());
        QCOMPARE(written.value(1).toDouble(), 640.01);
        QCOMPARE(written.value(2).toDouble(), 0.1 + 0.2);
        QVERIFY(written.step());
        QCOMPARE(written.value(1).toDouble(), 0.3);
        db::Statement hairs(base->conn, u"SELECT COUNT(*) FROM \"Stock\" WHERE \"Désignation\" IN ('b', 'e') "
                                        u"AND \"Quantite\" <> round(\"Quantite\", 4)"_s);
        QVERIFY(hairs.step());
        QCOMPARE(hairs.int64(0), 0);

        // Typed, a fifth decimal is refused by the domain, not rounded.
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, t->FieldByName(u"Quantite"_s)->typedValue(u"1.00001"_s));
        QCOMPARE(t->FieldByName(u"Quantite"_s)->typedValue(u"2.35"_s).toDouble(), 2.35);
    }

    // Column defaults apply to what a new row leaves empty, and show at once after Post.
    void columnDefaults()
    {
        base->create(fixture::chapter());
        auto t = base->open(fixture::chapter());
        t->Append();
        t->FieldByName(u"Branche"_s)->setAsString(u"B1"_s);
        t->Post();
        QVERIFY(!t->FieldByName(u"Montant"_s)->IsNull());
        QCOMPARE(t->FieldByName(u"Montant"_s)->AsCurrency(), text::Currency());
        QVERIFY(t->FieldByName(u"check"_s)->IsNull());
        QCOMPARE(t->FieldByName(u"N°"_s)->AsInteger(), 1);
    }

    void declaredFields()
    {
        fillStaff();
        db::TableDef wrongType = fixture::staff();
        wrongType.fields[1].type = FieldType::Int32;   // "Nom" is text in the file
        db::TableObject t;
        t.setObjectName(u"ADOTable1"_s);
        t.setConnection(&base->conn);
        t.setTableDef(wrongType);
        try {
            t.Open();
            QFAIL("opened with a wrong declared type");
        } catch (const db::Error& e) {
            QVERIFY(e.message().contains(u"Nom"_s));
            QVERIFY(e.message().contains(u"ADOTable1"_s));
        }
        QVERIFY(!t.Active());

        db::TableDef missing = fixture::staff();
        db::FieldDef absent;
        absent.name = u"Absent"_s;
        absent.type = FieldType::Int32;
        missing.fields.push_back(absent);
        t.setTableDef(missing);
        QVERIFY_THROWS_EXCEPTION(db::Error, t.Open());

        // Archive objects accept another numeric type and any text size.
        db::TableDef other = fixture::staff();
        other.fields[7].type = FieldType::Double;    // "Salaire" is CURRENCY in the file
        other.fields[1].size = 10;
        t.setTableDef(other);
        QVERIFY_THROWS_EXCEPTION(db::Error, t.Open());
        auto exact = base->open(fixture::staff());
        exact->Edit();
        exact->FieldByName(u"Salaire"_s)->setAsCurrency(text::Currency::fromDouble(2200.5));
        exact->Post();
        t.setTolerantFields(true);
        t.Open();
        QCOMPARE(t.RecordCount(), 3);
        // Values are read in the column's own form, then converted: an amount stored as
        // currency keeps its value in a double field (not 10,000 times larger), and is
        // written back in the column's form.
        QCOMPARE(t.FieldByName(u"Salaire"_s)->AsFloat(), 2200.5);
        t.Edit();
        t.FieldByName(u"Salaire"_s)->setAsFloat(1500.25);
        t.Post();
        exact->Close();
        exact->Open();
        QCOMPARE(exact->FieldByName(u"Salaire"_s)->AsCurrency(), text::Currency::fromDouble(1500.25));
    }

    // A job that fails leaves the file as it was, and the objects that wrote in it are read
    // again with their filter kept.
    void rollback()
    {
        fillStaff();
        auto staff = base->open(fixture::staff());
        staff->setFilter(u"Categ = 10"_s);
        staff->setFiltered(true);
        try {
            db::Transaction tx(base->conn);
            staff->Append();
            staff->FieldByName(u"Nom"_s)->setAsString(u"Nouveau"_s);
            staff->FieldByName(u"Categ"_s)->setAsInteger(10);
            staff->Post();
            staff->First();
            staff->Edit();
            staff->FieldByName(u"Nom"_s)->setAsString(u"Changed"_s);
            staff->Post();
            QCOMPARE(staff->RecordCount(), 3);
            throw db::Error(u"disk full"_s);
        } catch (const db::Error&) {
        }
        QVERIFY(!base->conn.inTransaction());
        QCOMPARE(base->count(u"Employé"_s), 3);
        QCOMPARE(fixture::column(*staff, u"Nom"_s).join(u','), u"Ali,Chaker"_s);
        QVERIFY(staff->Filtered());
        QCOMPARE(staff->Filter(), u"Categ = 10"_s);
    }

    // A table object that cannot be read again after its transaction was taken back (a read
    // error at that moment) never ends the program: while another error unwinds, the failure
    // is told through the connection's notice; an explicit rollback throws it. The file holds
    // the rows as they were either way, and every other object is read again.
    void rollbackWhoseReloadFails()
    {
        fillStaff();
        auto staff = base->open(fixture::staff(), u"Staff"_s);
        auto others = base->open(fixture::staff(), u"Others"_s);
        bool failReads = false;
        staff->setOnCalcFields([&failReads](db::TableObject&) {
            if (failReads)
                throw db::Error(u"disk I/O error"_s);
        });
        QStringList notices;
        base->conn.setNoticeHandler([&notices](const QString& text) { notices << text; });
        const auto changeBoth = [&] {
            for (db::TableObject* t : {others.get(), staff.get()}) {
                t->First();
                t->Edit();
                t->FieldByName(u"Nom"_s)->setAsString(u"Changed"_s);
                t->Post();
            }
            failReads = true;
        };
        const QString told = giventexts::given(u"reloadFailed"_s, u"Staff"_s, u"disk I/O error"_s);

        QString escaped;
        try {
            db::Transaction tx(base->conn);
            changeBoth();
            throw db::Error(u"refused"_s);
        } catch (const db::Error& e) {
            escaped = e.message();
        }
        QCOMPARE(escaped, u"refused"_s); // the error that was unwinding, not a crash
        QCOMPARE(notices, QStringList{told});
        failReads = false;
        QVERIFY(!base->conn.inTransaction());
        QCOMPARE(base->count(u"Employé"_s), qint64(3));
        QCOMPARE(fixture::column(*others, u"Nom"_s).join(u','), u"Ali,Badr,Chaker"_s);

        notices.clear();
        escaped.clear();
        try {
            db::Transaction tx(base->conn);
            changeBoth();
            tx.rollback();
        } catch (const text::Error& e) {
            escaped = e.message();
        }
        failReads = false;
        QCOMPARE(escaped, told);
        QVERIFY(notices.isEmpty());
        QVERIFY(!base->conn.inTransaction());
        QCOMPARE(fixture::column(*others, u"Nom"_s).join(u','), u"Ali,Badr,Chaker"_s);
        base->conn.setNoticeHandler({});
    }

    // Only a regular file is a database: a fifo under the database's name would hold the first
    // read for ever; it is refused at once, as a folder is.
    void onlyRegularFilesOpen()
    {
        const QString fifo = base->dir.filePath(u"pipe.mdb"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString& path : {fifo, base->dir.path()})
            for (const auto mode : {db::Connection::Mode::ReadWrite, db::Connection::Mode::ReadOnly}) {
                db::Connection c;
                QString told;
                try {
                    c.open(path, u"k3y-test"_s, mode);
                } catch (const db::Error& e) {
                    told = e.message();
                }
                QCOMPARE(told, giventexts::given(u"failureNotAFile"_s) + u'\n' + path);
                QVERIFY(!c.isOpen());
            }
    }

    // An archive is read as it stands: nothing is made beside it, not even for a file in
    // write-ahead-log mode; one whose journal still holds changes is refused, not read half.
    void archivesReadAsTheyStand()
    {
        fillStaff();
        base->conn.exec(u"PRAGMA journal_mode=WAL"_s);
        base->conn.close();
        const auto beside = [this] {
            return QDir(base->dir.path()).entryList(QDir::Files | QDir::Hidden);
        };
        const QStringList files = beside();
        {
            db::Connection archive;
            archive.open(base->path, u"k3y-test"_s, db::Connection::Mode::ReadOnly);
            QCOMPARE(db::countRows(archive, u"Employé"_s), qint64(3));
            QCOMPARE(beside(), files);
        }
        QCOMPARE(beside(), files);

        for (const QString& suffix : {u"-journal"_s, u"-wal"_s}) {
            const QString journal = base->path + suffix;
            QFile f(journal);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(512, 'j'));
            f.close();
            db::Connection archive;
            QString told;
            try {
                archive.open(base->path, u"k3y-test"_s, db::Connection::Mode::ReadOnly);
            } catch (const db::Error& e) {
                told = e.message();
            }
            QCOMPARE(told, giventexts::given(u"unfinishedCopy"_s, base->path, QFileInfo(journal).fileName()));
            QVERIFY(QFile::remove(journal));
        }
    }

    void commitAndNesting()
    {
        fillStaff();
        auto staff = base->open(fixture::staff());
        const auto add = [&](const QString& name) {
            staff->Append();
            staff->FieldByName(u"Nom"_s)->setAsString(name);
            staff->Post();
        };
        {
            db::Transaction outer(base->conn);
            add(u"Kept"_s);
            {
                db::Transaction inner(base->conn);
                add(u"Dropped"_s);
            }
            QCOMPARE(base->count(u"Employé"_s), 4);
            outer.commit();
        }
        QCOMPARE(base->count(u"Employé"_s), 4);
        QCOMPARE(fixture::column(*staff, u"Nom"_s).join(u','), u"Ali,Badr,Chaker,Kept"_s);
    }

    void setWise()
    {
        fillStaff();
        QCOMPARE(db::maxPlusOne(base->conn, u"Employé"_s, u"N°"_s), 4);
        base->create(fixture::chapter());
        QCOMPARE(db::maxPlusOne(base->conn, u"Chapitre"_s, u"N°"_s), 1);   // empty table
        const auto tenth = QVariant::fromValue(text::Currency::fromDouble(0.1));
        base->insert(u"Chapitre"_s, {u"Branche"_s, u"Montant"_s, u"check"_s},
                     {{u"B1"_s, tenth, true}, {u"B1"_s, tenth, true}, {u"B2"_s, tenth, false}});
        QCOMPARE(db::sumCurrency(base->conn, u"Chapitre"_s, u"Montant"_s).raw(), 3000);
        QCOMPARE(db::sumCurrency(base->conn, u"Chapitre"_s, u"Montant"_s, {{u"check"_s, true}}).raw(),
                 2000);
        QCOMPARE(db::countRows(base->conn, u"Chapitre"_s, {{u"Branche"_s, u"B2"_s}}), 1);
        QCOMPARE(db::sumDouble(base->conn, u"Employé"_s, u"Categ"_s, {{u"check1"_s, true}}), 20.0);

        // Reader with a predicate sees the whole table whatever an object shows.
        auto staff = base->open(fixture::staff());
        staff->setFilter(u"N° = 2"_s);
        staff->setFiltered(true);
        db::TableReader ten(base->conn, u"Employé"_s,
                            [](const db::TableReader& r) { return db::toInteger(r.value(u"Categ"_s)) == 10; });
        QStringList names;
        while (ten.next())
            names << ten.value(u"Nom"_s).toString();
        QCOMPARE(names.join(u','), u"Ali,Chaker"_s);
        db::TableReader filtered(base->conn, u"Employé"_s, u"check1 = false"_s);
        QVERIFY(filtered.next());
        QCOMPARE(filtered.value(u"Nom"_s).toString(), u"Badr"_s);
        QVERIFY(!filtered.next());
        QCOMPARE(staff->RecordCount(), 1);   // readers never touch the object

        // Wipes ignore the filter.
        QCOMPARE(staff->DeleteAll(), 3);
        QCOMPARE(base->count(u"Employé"_s), 0);
        QVERIFY(staff->IsEmpty());
        QCOMPARE(db::deleteRows(base->conn, u"Chapitre"_s, {{u"Branche"_s, u"B1"_s}}), 2);
    }

    // A reopen without any write to the file takes back the rows it closed on; any change made
    // since (through the connection, by another connection, to the schema) reads them again.
    void reopenSeesEveryChange()
    {
        fillStaff();
        auto staff = base->open(fixture::staff());
        int stamp = 1;
        staff->setOnCalcFields([&stamp](db::TableObject& t) { t.FieldByName(u"Num"_s)->setAsInteger(stamp); });
        const auto reopen = [&] {
            staff->Close();
            staff->Open();
            return fixture::column(*staff, u"Nom"_s);
        };
        QCOMPARE(reopen(), (QStringList{u"Ali"_s, u"Badr"_s, u"Chaker"_s}));
        stamp = 2; // calculated values compute again at each open
        reopen();
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), 2);

        base->conn.exec(u"UPDATE \"Employé\" SET \"Nom\"='Amel' WHERE \"N°\"=1"_s);
        QCOMPARE(reopen(), (QStringList{u"Amel"_s, u"Badr"_s, u"Chaker"_s}));
        {
            db::Connection other;
            other.open(base->path, u"k3y-test"_s);
            other.exec(u"UPDATE \"Employé\" SET \"Nom\"='Bilal' WHERE \"N°\"=2"_s);
        }
        QCOMPARE(reopen(), (QStringList{u"Amel"_s, u"Bilal"_s, u"Chaker"_s}));
        // A change left pending when the object closed is dropped, also from the kept rows.
        staff->First();
        staff->Edit();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Pending"_s);
        QCOMPARE(reopen(), (QStringList{u"Amel"_s, u"Bilal"_s, u"Chaker"_s}));
        staff->Append();
        staff->FieldByName(u"Nom"_s)->setAsString(u"New"_s);
        QCOMPARE(reopen(), (QStringList{u"Amel"_s, u"Bilal"_s, u"Chaker"_s}));
        // A rolled-back write.
        {
            db::Transaction tx(base->conn);
            base->conn.exec(u"DELETE FROM \"Employé\""_s);
            QCOMPARE(reopen(), QStringList());
        }
        QCOMPARE(reopen(), (QStringList{u"Amel"_s, u"Bilal"_s, u"Chaker"_s}));

        db::TableObject columns;
        columns.setConnection(&base->conn);
        columns.setTableName(u"Employé"_s);
        columns.Open();
        const int fields = columns.FieldCount();
        columns.Close();
        base->conn.exec(u"ALTER TABLE \"Employé\" ADD COLUMN \"Extra\" TEXT"_s);
        columns.Open();
        QCOMPARE(columns.FieldCount(), fields + 1);
    }
};

static const bool registered = registerDbTest<TstStorage>();

#include "tst_storage.moc"
