// Engine failures reach the user in the program's own words, naming the cause and what to do,
// with the database file named on a detail line (never the engine's own English); a busy
// database is not a damaged one.
#include "Fixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

const QString kDiskFull = u"القرص ممتلئ: لم يتم الحفظ. حرر مساحة على القرص ثم أعد المحاولة."_s;
const QString kReadOnly =
    u"مجلد البرنامج أو الملف للقراءة فقط: لم يتم الحفظ. اجعل المجلد قابلا للكتابة ثم أعد تشغيل البرنامج."_s;
const QString kCannotOpen =
    u"تعذر فتح ملف قاعدة البيانات: تأكد من وجوده في مجلد البرنامج ومن أن المجلد قابل للقراءة والكتابة."_s;
const QString kWrongKey = u"ملف settings.ini لا يفتح قاعدة البيانات هذه (أو أن الملف ليس قاعدة بيانات البرنامج). "
                          u"ضع في مجلد البرنامج ملف settings.ini الخاص بهذه القاعدة، أو استرجع نسخة من الأرشيف."_s;
const QString kBusy = u"قاعدة البيانات مشغولة: برنامج آخر يكتب فيها الآن. انتظر لحظة ثم أعد المحاولة."_s;

const QString kKey = u"k3y"_s;

// The first line of the failure and the rest.
struct Told
{
    QString cause;
    QString detail;
};

template <class F> Told told(F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return {e.message().section(u'\n', 0, 0), e.message().section(u'\n', 1)};
    }
    return {};
}

void makeStaff(const QString& path)
{
    db::Connection c;
    c.open(path, kKey, db::Connection::Mode::Create);
    c.exec(u"CREATE TABLE \"Employé\" (\"Nom\" TEXT, \"Photo\" BLOB)"_s);
    c.exec(u"INSERT INTO \"Employé\" (\"Nom\") VALUES ('Ali')"_s);
}

void insertPhoto(db::Connection& c, int bytes)
{
    db::Statement st(c, u"INSERT INTO \"Employé\" (\"Nom\", \"Photo\") VALUES ('Kamel', ?)"_s);
    st.bind(1, QByteArray(bytes, 'p')).exec();
}

qint64 staffCount(db::Connection& c)
{
    db::Statement st(c, u"SELECT count(*) FROM \"Employé\""_s);
    st.step();
    return st.int64(0);
}

} // namespace

class TstEngineFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void diskFull();
    void readOnlyFolder();
    void missingFile();
    void wrongKey();
    void busyIsNotDamage();
    void diskErrorsAndDamage_data();
    void diskErrorsAndDamage();
    void otherFailuresKeepTheEngineText();
    void oneStatementPerCall_data();
    void oneStatementPerCall();
};

void TstEngineFailures::diskFull()
{
    smalldisk::SmallDisk disk(512 * 1024);
    if (!disk.ready())
        QSKIP("a small disk needs root here");
    const QString path = disk.filePath(u"Ledgora.mdb"_s);
    makeStaff(path);
    db::Connection c;
    c.open(path, kKey);
    disk.leaveFree(16 * 1024);
    const Told t = told([&] {
        db::Transaction tx(c);
        insertPhoto(c, 200 * 1024);
        tx.commit();
    });
    QCOMPARE(t.cause, kDiskFull);
    QCOMPARE(t.detail, path);
    disk.release();
    QCOMPARE(staffCount(c), 1); // nothing of the write was kept
}

void TstEngineFailures::readOnlyFolder()
{
    smalldisk::SmallDisk disk(512 * 1024);
    if (!disk.ready())
        QSKIP("a small disk needs root here");
    const QString path = disk.filePath(u"Ledgora.mdb"_s);
    makeStaff(path);
    QVERIFY(disk.setReadOnly(true));
    db::Connection c;
    c.open(path, kKey);
    const Told t = told([&] { insertPhoto(c, 10); });
    QCOMPARE(t.cause, kReadOnly);
    QVERIFY2(t.detail.startsWith(path), qPrintable(t.detail));
    QCOMPARE(staffCount(c), 1);
    c.close();
    disk.setReadOnly(false);
}

void TstEngineFailures::missingFile()
{
    fixture::Db d;
    const QString path = d.dir.filePath(u"absent.mdb"_s);
    db::Connection c;
    const Told t = told([&] { c.open(path, kKey); });
    QCOMPARE(t.cause, kCannotOpen);
    QVERIFY2(t.detail.contains(path), qPrintable(t.detail));
    QVERIFY(!QFile::exists(path));
}

void TstEngineFailures::wrongKey()
{
    fixture::Db d;
    const QString path = d.dir.filePath(u"keyed.mdb"_s);
    makeStaff(path);
    db::Connection c;
    const Told t = told([&] { c.open(path, u"another key"_s); });
    QCOMPARE(t.cause, kWrongKey);
    QCOMPARE(t.detail, path);
    QVERIFY(!c.isOpen());
}

// Another program inside a write holds the file: the reader is told to wait, not that the file
// is damaged or on another key; once the writer is done the same connection goes on.
void TstEngineFailures::busyIsNotDamage()
{
    fixture::Db d;
    const QString path = d.dir.filePath(u"shared.mdb"_s);
    makeStaff(path);
    db::Connection writer;
    writer.open(path, kKey);
    db::Connection other;
    other.open(path, kKey);
    sqlite3_busy_timeout(other.raw(), 0); // no wait in the test: the writer will not finish
    writer.exec(u"BEGIN EXCLUSIVE"_s);
    insertPhoto(writer, 10);

    db::Error failure(QString{});
    try {
        insertPhoto(other, 10);
    } catch (const db::Error& e) {
        failure = e;
    }
    QCOMPARE(failure.message().section(u'\n', 0, 0), kBusy);
    QCOMPARE(failure.message().section(u'\n', 1), path);
    QVERIFY(failure.isBusy());

    writer.exec(u"COMMIT"_s);
    insertPhoto(other, 10);
    QCOMPARE(staffCount(other), 3);
}

// A read or write the disk fails (here: a folder stands where the engine writes the journal),
// or a file damaged in its middle: the program's words and the file, no English of the engine.
void TstEngineFailures::diskErrorsAndDamage_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a folder where the journal is written")
        << u"journal folder"_s
        << u"تعذرت قراءة ملف قاعدة البيانات أو الكتابة فيه (خطأ في القرص، أو ما بجانب الملف تحت اسم ملف يكتبه محرك "
           u"قاعدة البيانات ليس ملفا عاديا): لم يتم العمل. تأكد من سلامة القرص ومما بجانب قاعدة البيانات في مجلد "
           u"البرنامج، ثم أعد المحاولة."_s;
    QTest::newRow("a page damaged") << u"damaged"_s
                                    << u"ملف قاعدة البيانات تالف: لا يقرأ منه البرنامج ولا يكتب فيه. استرجع نسخة سليمة "
                                       u"منه من الأرشيف، ثم أعد المحاولة."_s;
}

void TstEngineFailures::diskErrorsAndDamage()
{
    QFETCH(QString, what);
    QFETCH(QString, cause);
    fixture::Db d;
    const QString path = d.dir.filePath(u"Ledgora.mdb"_s);
    {
        db::Connection c;
        c.open(path, kKey, db::Connection::Mode::Create);
        c.exec(u"CREATE TABLE \"Employé\" (\"Nom\" TEXT, \"Photo\" BLOB)"_s);
        for (int i = 0; i < 40; ++i)
            insertPhoto(c, 3000);
    }
    if (what == u"journal folder"_s) {
        QVERIFY(QDir().mkpath(path + u"-journal"_s));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size() / 2));
        QVERIFY(f.write(QByteArray(8192, '\x5a')) == 8192);
    }
    const Told t = told([&] {
        db::Connection c;
        c.open(path, kKey);
        insertPhoto(c, 10);
        db::Statement all(c, u"SELECT sum(length(hex(\"Photo\"))) FROM \"Employé\""_s); // every page read
        all.step();
    });
    QCOMPARE(t.cause, cause);
    QCOMPARE(t.detail.section(u" : "_s, 0, 0), path);
}

void TstEngineFailures::otherFailuresKeepTheEngineText()
{
    fixture::Db d;
    const QString path = d.dir.filePath(u"keyed.mdb"_s);
    makeStaff(path);
    db::Connection c;
    c.open(path, kKey);
    const Told t = told([&] { c.exec(u"SELECT * FROM \"Absent\""_s); });
    QCOMPARE(t.cause, u"no such table: Absent"_s);
    QVERIFY(t.detail.isEmpty());
}

// A text of more than one statement (a name or a type read from a file pasted into it, say) is
// refused on both roads into the engine before anything of it runs; blanks, comments and a
// closing semicolon after the one statement are no second one.
void TstEngineFailures::oneStatementPerCall_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("runs");
    QTest::newRow("one") << u"INSERT INTO \"Employé\" (\"Nom\") VALUES ('Kamel')"_s << true;
    QTest::newRow("one, a semicolon, blanks and a comment after it")
        << u"INSERT INTO \"Employé\" (\"Nom\") VALUES ('Kamel');  \n-- done\n;"_s << true;
    QTest::newRow("a second one after it")
        << u"INSERT INTO \"Employé\" (\"Nom\") VALUES ('Kamel'); DELETE FROM \"Employé\""_s << false;
    QTest::newRow("a type closed early, statements of its own")
        << u"CREATE TABLE \"t\" (\"x\" INTEGER); INSERT INTO \"Employé\" (\"Nom\") VALUES ('Kamel'); "
           u"CREATE TABLE \"u\" (\"y\" TEXT)"_s
        << false;
    QTest::newRow("a second one that does not prepare")
        << u"INSERT INTO \"Employé\" (\"Nom\") VALUES ('Kamel'); DROP TABLE \"Absent\""_s << false;
}

void TstEngineFailures::oneStatementPerCall()
{
    QFETCH(QString, sql);
    QFETCH(bool, runs);
    fixture::Db d;
    const QString path = d.dir.filePath(u"keyed.mdb"_s);
    makeStaff(path);
    db::Connection c;
    c.open(path, kKey);
    const qint64 before = staffCount(c);
    for (const bool statement : {false, true}) {
        const Told t = told([&] {
            if (statement)
                db::Statement(c, sql).exec();
            else
                c.exec(sql);
        });
        QCOMPARE(t.cause, runs ? QString() : u"Une seule instruction SQL par appel"_s);
        QCOMPARE(staffCount(c), before + (runs ? 1 : 0));
        QVERIFY(!c.tableExists(u"t"_s) && !c.tableExists(u"u"_s));
        if (runs)
            c.exec(u"DELETE FROM \"Employé\" WHERE \"Nom\" = 'Kamel'"_s);
    }
}

static const bool registered = registerDbTest<TstEngineFailures>();

#include "tst_enginefailures.moc"
