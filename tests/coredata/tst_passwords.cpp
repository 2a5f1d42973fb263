// Salted hashes of the sign-in password and the access code.
#include "core/data/Passwords.h"

#include <QTest>
#include <memory>

using namespace coredata;

namespace {
// A low iteration count keeps the hashing in these tests quick. defaultStrength checks the real
// default separately.
constexpr int kFast = 1000;
}

class TstPasswords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The cases cover exact matches, letter case, a typed prefix, non-Latin text, and an empty
    // typed value. Only an identical string is accepted.
    void verifies_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same") << u"qasrel"_qs << u"qasrel"_qs << true;
        QTest::newRow("other") << u"qasrel"_qs << u"qasrel1"_qs << false;
        QTest::newRow("case counts") << u"Tov8425"_qs << u"tov8425"_qs << false;
        QTest::newRow("prefix") << u"12345678"_qs << u"1234567"_qs << false;
        QTest::newRow("arabic") << u"كلمة"_qs << u"كلمة"_qs << true;
        QTest::newRow("empty typed") << u"abc"_qs << QString() << false;
    }
    void verifies()
    {
        QFETCH(QString, secret);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // The stored form must pass isHash and must not contain the secret in clear.
        const QString stored = passwords::hash(secret, kFast);
        QVERIFY(passwords::isHash(stored));
        QVERIFY(!stored.contains(secret));
        QCOMPARE(passwords::verify(typed, stored), accepted);
    }

    // Hashing the same secret twice gives different strings because each hash carries its own
    // salt, yet each still verifies.
    void saltDiffersEachTime()
    {
        const QString a = passwords::hash(u"same"_qs, kFast);
        const QString b = passwords::hash(u"same"_qs, kFast);
        QVERIFY(a != b);
        QVERIFY(passwords::verify(u"same"_qs, a) && passwords::verify(u"same"_qs, b));
    }

    void defaultStrength()
    {
        const QString stored = passwords::hash(u"qasrel"_qs);
        // Without a count, hash uses 600000 iterations and writes the scheme and count at the
        // front.
        QVERIFY(stored.startsWith(u"pbkdf2-sha256$600000$"_qs));
        QVERIFY(passwords::verify(u"qasrel"_qs, stored));
        QVERIFY(stored.size() <= 255); // fits mot_passe's columns
    }

    // Values that are not a well-formed hash never sign anyone in, whatever is typed.
    void malformedNeverMatches_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = passwords::hash(u"x"_qs, kFast);
        // A good hash splits on '$' into four parts. Each row below breaks one part: the scheme,
        // the iteration count at index 1, the base64 salt at index 2, or the digest at index 3.
        QStringList parts = good.split(u'$');
        QTest::newRow("clear text") << u"x"_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("other scheme") << QString(good).replace(u"pbkdf2-sha256"_qs, u"md5"_qs);
        QTest::newRow("zero iterations") << QStringList{parts[0], u"0"_qs, parts[2], parts[3]}.join(u'$');
        QTest::newRow("short digest")
            << QStringList{parts[0], parts[1], parts[2], parts[3].left(10)}.join(u'$');
        QTest::newRow("bad base64") << QStringList{parts[0], parts[1], u"@@@"_qs, parts[3]}.join(u'$');
    }
    void malformedNeverMatches()
    {
        QFETCH(QString, stored);
        QVERIFY(!passwords::isHash(stored));
        QVERIFY(!passwords::verify(u"x"_qs, stored));
        // Typing the stored value itself must not sign in either.
        QVERIFY(!passwords::verify(stored, stored));
    }

    void tamperedDigestRefused()
    {
        QString stored = passwords::hash(u"qasrel"_qs, kFast);
        QStringList parts = stored.split(u'$');
        // Swapping the first digest character between A and B always changes it, whatever it was.
        parts[3][0] = parts[3][0] == u'A' ? u'B' : u'A';
        QVERIFY(!passwords::verify(u"qasrel"_qs, parts.join(u'$')));
    }

    void migratesClearValueOnce()
    {
        QString stored = u"old1234"_qs;
        // migrate replaces a clear value with its hash and returns true. A second call sees a
        // hash, returns false and leaves the value unchanged.
        QVERIFY(passwords::migrate(stored, kFast));
        QVERIFY(passwords::verify(u"old1234"_qs, stored));
        const QString hashed = stored;
        QVERIFY(!passwords::migrate(stored, kFast)); // a hash stays as it is
        QCOMPARE(stored, hashed);
    }
};

std::unique_ptr<QObject> makeTstPasswords()
{
    return std::make_unique<TstPasswords>();
}

#include "tst_passwords.moc"
