// The write hook that crash tests stop a job at: which writes it counts, and a job killed at
// each of its writes in a child process, the file read back by this process.
#include "Fixture.h"

#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteHook.h"
#include "tests/common/KillAtWrite.h"

#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using Job = std::function<void(fixture::Db&)>;
Q_DECLARE_METATYPE(Job)

class TstWriteFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::Db> base;

    void insertStaff(db::Connection& c, int number)
    {
        db::Statement st(c, u"INSERT INTO \"Employé\" (\"N°\", \"Nom\") VALUES (?, ?)"_s);
        st.bind(1, number).bind(2, u"Nom %1"_s.arg(number)).exec();
    }

private Q_SLOTS:
    void init()
    {
        base = std::make_unique<fixture::Db>();
        base->create(fixture::staff());
        base->insert(u"Employé"_s, {u"N°"_s, u"Nom"_s}, {{1, u"Ali"_s}});
    }

    void cleanup()
    {
        db::setWriteHook({});
    }

    // S: a statement, C: the commit of a transaction.
    void writesCounted_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addColumn<QString>("writes");
        QTest::newRow("reads") << Job([](fixture::Db& d) {
            db::countRows(d.conn, u"Employé"_s);
            auto t = d.open(fixture::staff());
            d.conn.integrityCheck();
        }) << u""_s;
        QTest::newRow("statement on its own") << Job([this](fixture::Db& d) {
            insertStaff(d.conn, 2);
        }) << u"S"_s;
        QTest::newRow("exec") << Job([](fixture::Db& d) {
            d.conn.exec(u"UPDATE \"Employé\" SET \"Categ\" = 3"_s);
        }) << u"S"_s;
        QTest::newRow("transaction with a savepoint") << Job([this](fixture::Db& d) {
            db::Transaction outer(d.conn);
            insertStaff(d.conn, 2);
            {
                db::Transaction inner(d.conn);
                insertStaff(d.conn, 3);
                inner.commit();
            }
            outer.commit();
        }) << u"SSC"_s;
        QTest::newRow("rolled back") << Job([this](fixture::Db& d) {
            db::Transaction tx(d.conn);
            insertStaff(d.conn, 2);
        }) << u"S"_s;
        QTest::newRow("table object edit and append") << Job([](fixture::Db& d) {
            auto t = d.open(fixture::staff());
            t->Edit();
            t->FieldByName(u"Categ"_s)->setValue(12);
            t->Post();
            t->Append();
            t->FieldByName(u"Nom"_s)->setValue(u"Badr"_s);
            t->Post();
        }) << u"SS"_s;
    }

    void writesCounted()
    {
        QFETCH(Job, job);
        QFETCH(QString, writes);
        QString seen;
        int last = 0;
        bool numbered = true;
        db::setWriteHook([&](db::WriteKind kind, int number, const QString&) {
            seen += kind == db::WriteKind::Commit ? u'C' : u'S';
            numbered = numbered && number == ++last;
        });
        job(*base);
        QCOMPARE(seen, writes);
        QVERIFY(numbered);

        // Removed, it sees nothing more.
        db::setWriteHook({});
        insertStaff(base->conn, 9);
        QCOMPARE(seen, writes);
    }

    void failingHookFailsTheWrite()
    {
        db::setWriteHook([](db::WriteKind kind, int, const QString&) {
            if (kind == db::WriteKind::Commit)
                throw db::Error(u"disque plein"_s);
        });
        auto t = base->open(fixture::staff());
        QVERIFY_THROWS_EXCEPTION(db::Error, [&] {
            db::Transaction tx(base->conn);
            t->Edit();
            t->FieldByName(u"Nom"_s)->setValue(u"Amel"_s);
            t->Post();
            insertStaff(base->conn, 2);
            tx.commit();
        }());
        db::setWriteHook({});
        QCOMPARE(fixture::column(*t, u"Nom"_s), QStringList{u"Ali"_s});
        QCOMPARE(base->count(u"Employé"_s), qint64(1));
    }

    // A transaction of two rows, then a row on its own: killed at each write, the file holds
    // whole transactions only, and the next connection to open it finds it sound.
    void killedAtEachWrite()
    {
        const QList<qint64> rowsAfter = {1, 1, 1, 3, 4};   // killed at 1..4, then finished
        const int runs = killatwrite::atEveryWrite(
            [&] { init(); },
            [&] {
                {
                    db::Transaction tx(base->conn);
                    insertStaff(base->conn, 2);
                    insertStaff(base->conn, 3);
                    tx.commit();
                }
                insertStaff(base->conn, 4);
            },
            [&](int n, const killatwrite::Outcome& out) {
                const bool last = n == int(rowsAfter.size());
                QCOMPARE(out.end, last ? killatwrite::End::Finished : killatwrite::End::Killed);
                QCOMPARE(out.writes, last ? 4 : n - 1);
                QCOMPARE(base->count(u"Employé"_s), rowsAfter.at(n - 1));
                QCOMPARE(base->conn.integrityCheck(), u"ok"_s);
                db::Connection next;
                next.open(base->path, u"k3y-test"_s);
                QCOMPARE(db::countRows(next, u"Employé"_s), rowsAfter.at(n - 1));
            });
        QCOMPARE(runs, int(rowsAfter.size()));
    }

    void failedJobIsTold()
    {
        const auto out = killatwrite::run(5, [] { throw db::Error(u"refusé"_s); });
        QCOMPARE(out.end, killatwrite::End::Failed);

        // A child whose end cannot be waited for (the system reaps it itself when the test
        // ignores SIGCHLD, and waitpid says ECHILD) is told as failed, not waited for forever.
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        QCOMPARE(::sigaction(SIGCHLD, &ignore, &before), 0);
        const auto unwaited = killatwrite::run(5, [] {});
        ::sigaction(SIGCHLD, &before, nullptr);
        QCOMPARE(unwaited.end, killatwrite::End::Failed);
    }
};

static const bool registered = registerDbTest<TstWriteFaults>();

#include "tst_writefaults.moc"
