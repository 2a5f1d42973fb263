// Restore from an archive copy: the archive is a copy of a test database, read from a copy of its
// own with either key; reconciliation items are appended unticked, the year-end stock replaced, ticked
// employees appended with new numbers; each step all or nothing.
#include "Fixture.h"
#include "Windows.h"

#include "archive/ArchiveJobs.h"
#include "core/RestoreJobs.h"
#include "core/Unit45.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Currency.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using fixture::insert;

namespace {

QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Last year's database: two reconciliation items, two stock articles, three employees.
void fillLastYear(db::Connection& c)
{
    insert(c, u"Depense_T"_s,
           {{u"Date"_s, day(2025, 12, 3)}, {u"Nom"_s, u"مورد أ"_s}, {u"Montant_D"_s, 1250.75}, {u"Montant_R"_s, 0.0},
            {u"Check"_s, true}, {u"N°_Quit"_s, u"Q-7"_s}, {u"N°_Cheq"_s, u"114"_s}, {u"N°"_s, 7}});
    insert(c, u"Depense_T"_s,
           {{u"Date"_s, day(2025, 12, 20)}, {u"Nom"_s, u"مورد ب"_s}, {u"Montant_D"_s, 0.0}, {u"Montant_R"_s, 300.5},
            {u"Check"_s, false}, {u"N°_Quit"_s, u"Q-9"_s}, {u"N°_Cheq"_s, u""_s}, {u"N°"_s, 9}});
    insert(c, u"Stock"_s,
           {{u"N°"_s, 1}, {u"Ref"_s, u"A1"_s}, {u"Désignation"_s, u"سكر"_s}, {u"Categ"_s, u"مواد غذائية"_s},
            {u"Quantite"_s, 12.5}, {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(95.5))}});
    insert(c, u"Stock"_s,
           {{u"N°"_s, 2}, {u"Ref"_s, u"A2"_s}, {u"Désignation"_s, u"زيت"_s}, {u"Categ"_s, u"مواد غذائية"_s},
            {u"Quantite"_s, 3.0}, {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(250))}});
    for (int n : {1, 2, 3})
        insert(c, u"Employé"_s,
               {{u"N°"_s, n}, {u"Nom"_s, u"لقب%1"_s.arg(n)}, {u"Prénom"_s, u"اسم%1"_s.arg(n)},
                {u"Date_N"_s, u"01-02-1980"_s}, {u"Date_rec"_s, n == 2 ? db::Value() : db::Value(day(2010, 9, n))},
                {u"Code"_s, 40 + n}, {u"Categ"_s, 10 + n}, {u"Echel"_s, n}, {u"Nbr_Enf"_s, 3},
                {u"Nbr_Scol"_s, 2}, {u"Nbr+10"_s, 1}, {u"Prime_ds"_s, 1500.25}, {u"S_M"_s, u"متزوج"_s},
                {u"check"_s, true}});
}

QString makeArchive(fixture::Program& p, const QString& name)
{
    QDir(p.folder()).mkpath(u"Archive"_s);
    const QString archive = p.path(u"Archive/"_s + name);
    QFile::remove(archive);
    if (!QFile::copy(p.path(u"Ledgora.mdb"_s), archive))
        qFatal("archive copy failed");
    return archive;
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Ticks an archive employee the way the employee window's tick column does.
void tick(TDataModule1& data, int number)
{
    db::TableObject& employees = *data.Employ_Arch;
    QVERIFY(employees.Locate(u"N°"_s, number));
    employees.Edit();
    employees.FieldByName(u"check"_s)->setAsBoolean(!employees.FieldByName(u"check"_s)->AsBoolean());
    employees.Post();
}

// The first value of the first row a query of the program's database gives, as text; "?" for
// no row.
QString storedText(fixture::Program& p, const QString& sql)
{
    db::Statement st(p.main(), sql);
    return st.step() ? st.textValue(0) : u"?"_s;
}

// The notice among `notices` that tells the values of `table` read as empty.
QString noticeOf(const QStringList& notices, const QString& table)
{
    for (const QString& t : notices)
        if (t.startsWith(u"قيم غير مقروءة، قرئت فارغة: الجدول "_s + table))
            return t;
    return QString();
}

} // namespace

class TstRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoresFromCopy();
    void archiveKeys_data();
    void archiveKeys();
    void failedStepLeavesNothing();
    void emptyArchiveStock();
    void sameArchiveRestoredTwice();
    void earlierQuantitiesRestored();
    void valuesOfTheWrongKindOnBothRoads();
    void restoredEmployeesTakeNoKeptNumber();
    void valuesBeyondTheirColumnOnBothRoads();
};

void TstRestore::restoresFromCopy()
{
    fixture::Program p;
    fillLastYear(p.main());
    const QString archive = makeArchive(p, u"2025.mdb"_s);
    // The new year: employees 1 to 5 exist, one old reconciliation item, one stale stock row.
    p.main().exec(u"DELETE FROM \"Employé\""_s);
    p.main().exec(u"DELETE FROM \"Stock\""_s);
    for (int n : {1, 5})
        insert(p.main(), u"Employé"_s, {{u"N°"_s, n}, {u"Nom"_s, u"حالي"_s}});
    insert(p.main(), u"Etat_Rap_31_12"_s, {{u"Nom"_s, u"قديم"_s}, {u"Check"_s, true}});
    insert(p.main(), u"Stock 31-12"_s, {{u"N°"_s, 77}, {u"Ref"_s, u"Z9"_s}});
    TDataModule1& data = p.data();
    for (db::TableObject* t : {data.ADOTable1, data.Etat_Rap, data.Stock31_12})
        t->Requery();
    const QByteArray archiveBefore = digest(archive);

    QCOMPARE(core::openArchive(data, archive), core::ArchiveOpening::Opened);
    QVERIFY(data.ADOConnection3->path() != archive); // a copy of it is read

    QCOMPARE(core::restoreReconciliation(data), 2);
    QCOMPARE(fixture::count(p.main(), u"Etat_Rap_31_12"_s), 3);   // appended, nothing emptied
    {
        db::TableReader r(p.main(), u"Etat_Rap_31_12"_s, u"[N°]=7"_s);
        QVERIFY(r.next());
        QCOMPARE(db::toBoolean(r.value(u"Check"_s)), false);   // ticked in the archive
        QCOMPARE(db::toCurrency(r.value(u"Montant_D"_s)), text::Currency::fromDouble(1250.75));
        QCOMPARE(db::toText(r.value(u"N°_Quit"_s)), u"Q-7"_s);
        QCOMPARE(db::toText(r.value(u"N°_Cheq"_s)), u"114"_s);
        QCOMPARE(db::toText(r.value(u"Nom"_s)), u"مورد أ"_s);
        QCOMPARE(db::toDateTime(r.value(u"Date"_s)), day(2025, 12, 3));
    }
    QCOMPARE(data.Etat_Rap->RecordCount(), 3);

    QCOMPARE(core::restoreYearEndStock(data), 2);
    QCOMPARE(fixture::count(p.main(), u"Stock 31-12"_s), 2);       // the stale row went
    {
        db::TableReader r(p.main(), u"Stock 31-12"_s, u"Ref='A1'"_s);
        QVERIFY(r.next());
        QCOMPARE(db::toDouble(r.value(u"Quantite"_s)), 12.5);
        QCOMPARE(db::toCurrency(r.value(u"Prix"_s)), text::Currency::fromDouble(95.5));
        QCOMPARE(db::toText(r.value(u"Désignation"_s)), u"سكر"_s);
    }

    // Ticks marked in the archive file itself are not the window's ticks.
    core::prepareEmployeeTicks(data);
    QVERIFY(core::tickedEmployees(data).empty());
    tick(data, 3);
    tick(data, 1);
    tick(data, 2);
    tick(data, 1);   // ticked twice: unticked
    QCOMPARE(core::tickedEmployees(data).size(), size_t(2));
    QCOMPARE(core::restoreEmployees(data, core::tickedEmployees(data)), 2);
    QCOMPARE(fixture::count(p.main(), u"Employé"_s), 4);
    // In archive order, numbered after the highest number (5), one each.
    db::TableReader r(p.main(), u"Employé"_s, u"[N°]>5"_s);
    QVERIFY(r.next());
    QCOMPARE(db::toInteger(r.value(u"N°"_s)), 6);
    QCOMPARE(db::toText(r.value(u"Nom"_s)), u"لقب2"_s);
    QVERIFY(db::isNull(r.value(u"Date_rec"_s)));              // empty in the archive, empty here
    QCOMPARE(db::toInteger(r.value(u"Code"_s)), 42);
    QCOMPARE(db::toInteger(r.value(u"Nbr_Enf"_s)), 0);
    QCOMPARE(db::toInteger(r.value(u"Nbr_Scol"_s)), 0);
    QCOMPARE(db::toInteger(r.value(u"Nbr+10"_s)), 1);
    QCOMPARE(db::toDouble(r.value(u"Prime_ds"_s)), 1500.25);
    QCOMPARE(db::toText(r.value(u"S_M"_s)), u"متزوج"_s);
    QVERIFY(r.next());
    QCOMPARE(db::toInteger(r.value(u"N°"_s)), 7);
    QCOMPARE(db::toText(r.value(u"Prénom"_s)), u"اسم3"_s);
    QCOMPARE(db::toDateTime(r.value(u"Date_rec"_s)), day(2010, 9, 3));
    QCOMPARE(db::toInteger(r.value(u"Categ"_s)), 13);
    QVERIFY(!r.next());

    data.ADOConnection3->close();
    QCOMPARE(digest(archive), archiveBefore);
}

void TstRestore::archiveKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("current key") << u"current"_s << true;
    QTest::newRow("former key") << u"former"_s << true;
    QTest::newRow("other key") << u"other"_s << false;
    QTest::newRow("not a database") << u"text"_s << false;
    QTest::newRow("database of another program") << u"foreign"_s << false;
    QTest::newRow("unprotected database") << u"plain"_s << false;
}

void TstRestore::archiveKeys()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    fixture::Program p;
    const QString path = p.path(u"copy.mdb"_s);
    if (kind == u"text"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Ceci n'est pas une base de données.\n");
    } else if (kind == u"plain"_s) {
        // Even where settings.ini lacks the former key.
        QSettings settings(p.path(u"settings.ini"_s), QSettings::IniFormat);
        settings.setValue(u"Database/FormerPassword"_s, QString());
        settings.sync();
        db::Connection c;
        c.open(path, QString(), db::Connection::Mode::Create);
        for (const QString& t : {u"Depense_T"_s, u"Stock"_s, u"Employé"_s})
            c.exec(u"CREATE TABLE "_s + db::quoteIdentifier(t) + u" (x INTEGER)"_s);
    } else if (kind == u"foreign"_s) {
        db::Connection c;
        c.open(path, p.currentKey(), db::Connection::Mode::Create);
        c.exec(u"CREATE TABLE notes (texte TEXT)"_s);
    } else {
        QVERIFY(QFile::copy(p.path(u"Ledgora.mdb"_s), path));
        if (kind != u"current"_s) {
            db::Connection c;
            c.open(path, p.currentKey());
            c.rekey(kind == u"former"_s ? p.formerKey() : u"autre-clé"_s);
        }
    }
    QCOMPARE(core::openArchive(p.data(), path) == core::ArchiveOpening::Opened, opens);
    QCOMPARE(p.data().ADOConnection3->isOpen(), opens);
}

void TstRestore::failedStepLeavesNothing()
{
    // The second ticked employee's category is beyond what Employé takes: the first one, already
    // posted, goes too.
    fixture::Program p;
    insert(p.main(), u"Employé"_s, {{u"N°"_s, 1}, {u"Nom"_s, u"أ"_s}});
    insert(p.main(), u"Stock 31-12"_s, {{u"N°"_s, 5}});
    p.data().ADOTable1->Requery();
    const QString path = makeArchive(p, u"court.mdb"_s);
    {
        db::Connection c;
        c.open(path, p.currentKey());
        insert(c, u"Employé"_s, {{u"N°"_s, 2}, {u"Nom"_s, u"ب"_s}, {u"Categ"_s, 150}});
        insert(c, u"Stock"_s, {{u"N°"_s, 1}, {u"Désignation"_s, u"عدس"_s}, {u"Prix"_s, -5.0}});
    }
    TDataModule1& data = p.data();
    QCOMPARE(core::openArchive(data, path), core::ArchiveOpening::Opened);
    std::set<qint64> all;
    db::TableReader r(*data.ADOConnection3, u"Employé"_s);
    while (r.next())
        all.insert(r.key());

    QVERIFY_THROWS_EXCEPTION(text::Error, core::restoreEmployees(data, all));
    QCOMPARE(fixture::count(p.main(), u"Employé"_s), 1);
    QCOMPARE(data.ADOTable1->RecordCount(), 1);
    QCOMPARE(data.ADOTable1->State(), db::TableObject::DataSetState::Browse);

    // A price below zero, which the year-end stock does not take: the old year-end stock stays.
    QVERIFY_THROWS_EXCEPTION(text::Error, core::restoreYearEndStock(data));
    QCOMPARE(fixture::count(p.main(), u"Stock 31-12"_s), 1);
    QCOMPARE(data.Stock31_12->RecordCount(), 1);
    QVERIFY(!p.main().inTransaction());
}

void TstRestore::emptyArchiveStock()
{
    fixture::Program p;
    const QString path = makeArchive(p, u"vide.mdb"_s);
    insert(p.main(), u"Stock 31-12"_s, {{u"N°"_s, 5}});
    QCOMPARE(core::openArchive(p.data(), path), core::ArchiveOpening::Opened);
    QCOMPARE(core::restoreYearEndStock(p.data()), 0);
    QCOMPARE(fixture::count(p.main(), u"Stock 31-12"_s), 0);
    QCOMPARE(core::restoreReconciliation(p.data()), 0);
    QCOMPARE(core::restoreEmployees(p.data(), {}), 0);
}

void TstRestore::sameArchiveRestoredTwice()
{
    // Last year's state: 302,974.00 and 59,700.00 over four items, one of them twice (two
    // cheques of one amount, one day, one supplier).
    fixture::Windows w;
    db::Connection& c = w.program.main();
    const auto item = [&c](int day, const QString& name, double paid, double received, const QString& cheque) {
        insert(c, u"Depense_T"_s,
               {{u"Date"_s, QDateTime(QDate(2025, 12, day), QTime(0, 0))}, {u"Nom"_s, name}, {u"Montant_D"_s, paid},
                {u"Montant_R"_s, received}, {u"N°_Cheq"_s, cheque}, {u"N°"_s, day}});
    };
    item(3, u"مورد أ"_s, 250000, 0, u"114"_s);
    item(9, u"مورد ب"_s, 26487, 0, u"120"_s);
    item(9, u"مورد ب"_s, 26487, 0, u"120"_s);
    item(20, u"خزينة"_s, 0, 59700, QString());
    const QString archive = makeArchive(w.program, u"2025.mdb"_s);
    // This year's state: last year's first item already there, ticked since; one item of its own.
    c.exec(u"DELETE FROM \"Depense_T\""_s);
    insert(c, u"Etat_Rap_31_12"_s,
           {{u"Date"_s, QDateTime(QDate(2025, 12, 3), QTime(0, 0))}, {u"Nom"_s, u"مورد أ"_s},
            {u"Montant_D"_s, db::currencyValue(text::Currency::fromDouble(250000))},
            {u"Montant_R"_s, db::currencyValue(text::Currency())}, {u"N°_Cheq"_s, u"114"_s}, {u"N°"_s, 3},
            {u"Check"_s, true}});
    insert(c, u"Etat_Rap_31_12"_s,
           {{u"Nom"_s, u"حالي"_s}, {u"Montant_D"_s, db::currencyValue(text::Currency::fromDouble(10))}});
    w.program.data().Etat_Rap->Requery();
    const auto state = [&c] {
        return QStringList{QString::number(fixture::count(c, u"Etat_Rap_31_12"_s)),
                           text::formatCurrency(u"#0.00"_s, db::sumCurrency(c, u"Etat_Rap_31_12"_s, u"Montant_D"_s)),
                           text::formatCurrency(u"#0.00"_s, db::sumCurrency(c, u"Etat_Rap_31_12"_s, u"Montant_R"_s))};
    };

    // The restore window, the reconciliation ticked, the same archive chosen twice: what the
    // state lacks is added the first time, nothing the second.
    showArchiveRestore();
    QTest::mouseClick(Form45->CheckBox1, Qt::LeftButton);
    QVERIFY(Form45->CheckBox1->isChecked());
    const QStringList added{u"5"_s, u"302984.00"_s, u"59700.00"_s};
    for (int run = 0; run < 2; ++run) {
        w.boxes.clear();
        w.boxes.file(archive);
        QTest::mouseClick(Form45->BitBtn1, Qt::LeftButton);
        QCOMPARE(w.boxes.texts().mid(1), QStringList{giventexts::given(u"dataCopied"_s)});
        QCOMPARE(state(), added);
    }
    QCOMPARE(db::countRows(c, u"Etat_Rap_31_12"_s, {{u"N°_Cheq"_s, u"120"_s}}), qint64(2));
    QCOMPARE(db::countRows(c, u"Etat_Rap_31_12"_s, {{u"Check"_s, true}}), qint64(1));
    QCOMPARE(w.program.data().Etat_Rap->RecordCount(), 5);
    QTest::mouseClick(Form45->BitBtn3, Qt::LeftButton);
    w.program.data().ADOConnection3->close();
}

// An archive of an earlier version whose stock carries a binary hair (53.5 stored as
// 53.49999999999999, 20.01 as 20.00999999999999, a sum's 640.010000000002) or a fifth decimal
// (1.23456): the restore window carries each quantity to the year-end stock at its four
// decimals, without a hair, and refuses none.
void TstRestore::earlierQuantitiesRestored()
{
    fixture::Windows w;
    db::Connection& c = w.program.main();
    const double earlier[] = {53.49999999999999, 20.00999999999999, 640.010000000002, 1.23456, 0.30000000000000004};
    int n = 0;
    for (double quantity : earlier)
        insert(c, u"Stock"_s,
               {{u"N°"_s, ++n}, {u"Ref"_s, u"G%1"_s.arg(n)}, {u"Désignation"_s, u"مادة %1"_s.arg(n)},
                {u"Categ"_s, u"مــواد غـذائيـــة عامـــة"_s}, {u"Quantite"_s, quantity},
                {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(10))}});
    const QString archive = makeArchive(w.program, u"2025.mdb"_s);
    c.exec(u"DELETE FROM \"Stock\""_s);

    showArchiveRestore();
    QTest::mouseClick(Form45->CheckBox2, Qt::LeftButton);
    QVERIFY(Form45->CheckBox2->isChecked());
    w.boxes.file(archive);
    QTest::mouseClick(Form45->BitBtn1, Qt::LeftButton);
    QCOMPARE(w.boxes.texts().mid(1), QStringList{giventexts::given(u"dataCopied"_s)});
    QList<double> restored;
    db::Statement st(c, u"SELECT \"Quantite\" FROM \"Stock 31-12\" ORDER BY \"N°\""_s);
    while (st.step())
        restored << st.real(0);
    QCOMPARE(restored, (QList<double>{53.5, 20.01, 640.01, 1.2346, 0.3}));
    db::Statement hairs(c, u"SELECT COUNT(*) FROM \"Stock 31-12\" WHERE \"Quantite\" <> round(\"Quantite\", 4)"_s);
    QVERIFY(hairs.step());
    QCOMPARE(hairs.int64(0), 0);
    QTest::mouseClick(Form45->BitBtn3, Qt::LeftButton);
    w.program.data().ADOConnection3->close();
}

std::unique_ptr<QObject> makeTstRestore()
{
    return std::make_unique<TstRestore>();
}

#include "tst_restore.moc"

// An archive where a value is not of its column's kind, in a column of each kind (bytes in a
// text, an integer, a real, a currency, a date and a yes/no column; a text in the picture
// column; the employees' ticks are cleared on the copy before they are read): Qasrel's restore windows and Arshivo's restore treat it as the program reads such a
// value, as empty, and tell it once per table, the same words on both roads. The windows copy
// it as empty (never as a text made of the bytes); Arshivo keeps the file as it is, and Qasrel
// reads it as empty with the same notice.
void TstRestore::valuesOfTheWrongKindOnBothRoads()
{
    fixture::Program p;
    fillLastYear(p.main());
    const QStringList wrong{
        u"UPDATE \"Depense_T\" SET \"Nom\" = X'00FF00', \"Montant_D\" = X'01', \"Date\" = X'02', \"Check\" = X'04' WHERE \"N°\" = 7"_s,
        u"UPDATE \"Depense_T\" SET \"N°\" = X'03' WHERE \"N°\" = 9"_s,
        u"UPDATE \"Stock\" SET \"Désignation\" = X'00FF00', \"Quantite\" = X'05', \"Prix\" = X'06' WHERE \"N°\" = 1"_s,
        u"UPDATE \"Employé\" SET \"Nom\" = X'00FF00', \"Categ\" = X'07', \"Date_rec\" = X'08', \"check\" = X'09', "
        u"\"Prime_ds\" = X'0A', \"Photo\" = 'texte' WHERE \"N°\" = 1"_s};
    for (const QString& sql : wrong)
        p.main().exec(sql);
    const QString archive = makeArchive(p, u"2025.mdb"_s);
    p.main().exec(u"DELETE FROM \"Employé\""_s);
    TDataModule1& data = p.data();
    data.ADOTable1->Requery();
    QStringList told;
    data.notify = [&told](const QString& text) { told << text; };

    // Qasrel's restore windows.
    QCOMPARE(core::openArchive(data, archive), core::ArchiveOpening::Opened);
    QCOMPARE(core::restoreReconciliation(data), 2);
    QCOMPARE(core::restoreYearEndStock(data), 2);
    core::prepareEmployeeTicks(data);
    tick(data, 1);
    QCOMPARE(core::restoreEmployees(data, core::tickedEmployees(data)), 1);
    // Copied as empty: no text made of the bytes, no number, no date.
    QCOMPARE(storedText(p, u"SELECT quote(\"Nom\") || quote(\"Montant_D\") || quote(\"Date\") FROM \"Etat_Rap_31_12\" "
                    u"WHERE \"N°_Quit\" = 'Q-7'"_s),
             u"NULLNULLNULL"_s);
    QCOMPARE(storedText(p, u"SELECT quote(\"N°\") FROM \"Etat_Rap_31_12\" WHERE \"N°_Quit\" = 'Q-9'"_s), u"NULL"_s);
    QCOMPARE(storedText(p, u"SELECT quote(\"Désignation\") || quote(\"Quantite\") || quote(\"Prix\") FROM \"Stock 31-12\" "
                    u"WHERE \"Ref\" = 'A1'"_s),
             u"NULLNULLNULL"_s);
    QCOMPARE(storedText(p, u"SELECT quote(\"Nom\") || quote(\"Categ\") || quote(\"Date_rec\") || quote(\"Prime_ds\") "
                    u"FROM \"Employé\""_s),
             u"NULLNULLNULLNULL"_s);
    // Told once a table, naming each row and column.
    QCOMPARE(told.size(), 3);
    const QStringList columns[] = {{u"\"Depense_T\""_s, u"\"Nom\""_s, u"\"Montant_D\""_s, u"\"Date\""_s, u"\"Check\""_s, u"\"N°\""_s},
                                   {u"\"Stock\""_s, u"\"Désignation\""_s, u"\"Quantite\""_s, u"\"Prix\""_s},
                                   {u"\"Employé\""_s, u"\"Nom\""_s, u"\"Categ\""_s, u"\"Date_rec\""_s, u"\"Prime_ds\""_s,
                                    u"\"Photo\""_s}};
    for (const QStringList& named : columns)
        for (const QString& column : named.mid(1))
            QVERIFY2(noticeOf(told, named.first()).contains(u"العمود "_s + column), qPrintable(told.join(u'\n') + column));
    data.ADOConnection3->close();

    // Arshivo's restore: the same notices (Employé's ticks too, which no window clears there),
    // the file kept as it is.
    QString why, kept, notice;
    QCOMPARE(arshivo::restoreDatabase(p.folder(), archive, coredata::ProgramSettings(p.folder()).databaseKeys(), &why,
                                      &kept, &notice),
             arshivo::RestoreResult::Restored);
    const QStringList arshivoTold = notice.split(u'\n');
    QCOMPARE(arshivoTold.size(), 3);
    QCOMPARE(noticeOf(arshivoTold, u"\"Depense_T\""_s), noticeOf(told, u"\"Depense_T\""_s));
    QCOMPARE(noticeOf(arshivoTold, u"\"Stock\""_s), noticeOf(told, u"\"Stock\""_s));
    const QStringList employeeColumns = columns[2].mid(1) << u"\"check\""_s;
    for (const QString& column : employeeColumns)
        QVERIFY2(noticeOf(arshivoTold, u"\"Employé\""_s).contains(u"العمود "_s + column), qPrintable(notice + column));
    db::Connection restored;
    restored.open(p.path(u"Ledgora.mdb"_s), p.currentKey());
    db::Statement bytes(restored, u"SELECT hex(\"Nom\") FROM \"Employé\" WHERE \"Prénom\" = 'اسم1'"_s);
    QVERIFY(bytes.step());
    QCOMPARE(bytes.textValue(0), u"00FF00"_s);
    QStringList read;
    restored.setNoticeHandler([&read](const QString& text) { read << text; });
    db::TableReader employees(restored, u"Employé"_s);
    QCOMPARE(read, QStringList{noticeOf(arshivoTold, u"\"Employé\""_s)});
}

// Employees brought back from an archive take numbers under which this year keeps nothing: not
// the number of a deleted employee whose canteen meals and charges are kept.
void TstRestore::restoredEmployeesTakeNoKeptNumber()
{
    fixture::Program p;
    fillLastYear(p.main());
    const QString archive = makeArchive(p, u"2025.mdb"_s);
    p.main().exec(u"DELETE FROM \"Employé\" WHERE \"N°\" > 1"_s);
    insert(p.main(), u"table_com_jour"_s, {{u"Date"_s, day(2026, 1, 5)}, {u"Num"_s, 9}, {u"Nom_prénom"_s, u"لقب9"_s}});
    insert(p.main(), u"table_com1"_s, {{u"Date"_s, day(2026, 1, 5)}, {u"Num"_s, 12}, {u"Nom_Prénom"_s, u"لقب12"_s}});
    TDataModule1& data = p.data();
    data.ADOTable1->Requery();
    QCOMPARE(core::openArchive(data, archive), core::ArchiveOpening::Opened);
    core::prepareEmployeeTicks(data);
    tick(data, 2);
    tick(data, 3);
    QCOMPARE(core::restoreEmployees(data, core::tickedEmployees(data)), 2);
    QStringList numbered;
    db::Statement st(p.main(), u"SELECT \"N°\" || ' ' || \"Nom\" FROM \"Employé\" ORDER BY \"N°\""_s);
    while (st.step())
        numbered << st.textValue(0);
    QCOMPARE(numbered, (QStringList{u"1 لقب1"_s, u"13 لقب2"_s, u"14 لقب3"_s}));
    data.ADOConnection3->close();
}

// An archive holding figures its columns cannot hold: whole numbers wider than their column
// (2^32 + 2 in a 32-bit count, 2^32 + 1 in the job code), a real in a whole-number column (2.7
// in the category), reals in a price column (1e19, beyond every amount; 12.5, where the column
// holds a count of 1/10000 units). Both roads read each as a value of the wrong kind: empty,
// told once per table naming its row and column, never cut to its low bits (2, 1), rounded (3)
// or read as another figure (-922337203685478, 0.0013).
void TstRestore::valuesBeyondTheirColumnOnBothRoads()
{
    fixture::Program p;
    fillLastYear(p.main());
    const QStringList wide{
        u"UPDATE \"Employé\" SET \"Nbr+10\" = 4294967298, \"Nbr_Enf\" = 4294967298, \"Code\" = 4294967297, "
        u"\"Categ\" = 2.7 WHERE \"N°\" = 1"_s,
        u"UPDATE \"Stock\" SET \"Prix\" = 1e19 WHERE \"N°\" = 1"_s,
        u"UPDATE \"Stock\" SET \"Prix\" = 12.5 WHERE \"N°\" = 2"_s};
    for (const QString& sql : wide)
        p.main().exec(sql);
    const QString archive = makeArchive(p, u"2025.mdb"_s);
    p.main().exec(u"DELETE FROM \"Employé\""_s);
    TDataModule1& data = p.data();
    data.ADOTable1->Requery();
    QStringList told;
    data.notify = [&told](const QString& text) { told << text; };

    // Qasrel's restore windows.
    QCOMPARE(core::openArchive(data, archive), core::ArchiveOpening::Opened);
    QCOMPARE(core::restoreYearEndStock(data), 2);
    core::prepareEmployeeTicks(data);
    tick(data, 1);
    QCOMPARE(core::restoreEmployees(data, core::tickedEmployees(data)), 1);
    QCOMPARE(storedText(p, u"SELECT group_concat(quote(\"Prix\"), ' ') FROM \"Stock 31-12\""_s), u"NULL NULL"_s);
    QCOMPARE(storedText(p, u"SELECT quote(\"Nbr+10\") || ' ' || quote(\"Code\") || ' ' || quote(\"Categ\") FROM \"Employé\""_s),
             u"NULL NULL NULL"_s);
    QCOMPARE(told.size(), 2);
    QCOMPARE(noticeOf(told, u"\"Stock\""_s),
             u"قيم غير مقروءة، قرئت فارغة: الجدول \"Stock\"، السطر 1، العمود \"Prix\"؛ السطر 2، العمود \"Prix\"."_s);
    for (const QString& column : {u"\"Nbr+10\""_s, u"\"Nbr_Enf\""_s, u"\"Code\""_s, u"\"Categ\""_s})
        QVERIFY2(noticeOf(told, u"\"Employé\""_s).contains(u"العمود "_s + column), qPrintable(told.join(u'\n') + column));
    data.ADOConnection3->close();

    // Arshivo's restore: the same notices; the file kept as it is, read as empty.
    QString why, kept, notice;
    QCOMPARE(arshivo::restoreDatabase(p.folder(), archive, coredata::ProgramSettings(p.folder()).databaseKeys(), &why,
                                      &kept, &notice),
             arshivo::RestoreResult::Restored);
    const QStringList arshivoTold = notice.split(u'\n');
    QCOMPARE(arshivoTold.size(), 2);
    QCOMPARE(noticeOf(arshivoTold, u"\"Stock\""_s), noticeOf(told, u"\"Stock\""_s));
    QCOMPARE(noticeOf(arshivoTold, u"\"Employé\""_s), noticeOf(told, u"\"Employé\""_s));
    db::Connection restored;
    restored.open(p.path(u"Ledgora.mdb"_s), p.currentKey());
    QStringList read;
    restored.setNoticeHandler([&read](const QString& text) { read << text; });
    db::TableReader employees(restored, u"Employé"_s, [](const db::TableReader& row) {
        return db::toInteger(row.value(u"N°"_s)) == 1;
    });
    QVERIFY(employees.next());
    for (const QString& column : {u"Nbr+10"_s, u"Nbr_Enf"_s, u"Code"_s, u"Categ"_s})
        QVERIFY2(db::isNull(employees.value(column)), qPrintable(column + u' ' + db::toText(employees.value(column))));
    db::TableReader stock(restored, u"Stock"_s);
    while (stock.next())
        QVERIFY(db::isNull(stock.value(u"Prix"_s)));
    QCOMPARE(read, (QStringList{noticeOf(arshivoTold, u"\"Employé\""_s), noticeOf(arshivoTold, u"\"Stock\""_s)}));
}
