// Institution record rules: the allowance boxes match stored rates by number and keep an
// unknown stored value; rates with a half survive a save; the access code is checked against
// the hash in settings.ini.
#include "Fixture.h"

#include "core/InstitutionRecord.h"
#include "core/SignInPasswordChange.h"

#include "core/data/ProgramSettings.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The zone allowance items in the order the box lists them: zero is "00" and halves keep their
// ".5".
const QStringList kZone{u"00"_s, u"35"_s, u"31.5"_s, u"28"_s, u"24.5"_s, u"21"_s, u"17.5"_s, u"14"_s, u"10.5"_s};
const QStringList kHousing{u"2000"_s, u"1000"_s, u"00"_s};

} // namespace

class TstInstitution : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rateChoice_data();
    void rateChoice();
    void savedRatesRoundTrip_data();
    void savedRatesRoundTrip();
    void saveOnEmptyTable();
    void accessCode();
    void passwordChange();
};

// Each row gives the items, a stored value, the index expected and the text at that index. An
// unknown value is expected just after the list: index 9 for kZone, 3 for kHousing.
void TstInstitution::rateChoice_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");

    QTest::newRow("zero is 00") << kZone << 0.0 << 0 << u"00"_s;
    QTest::newRow("half rate") << kZone << 31.5 << 2 << u"31.5"_s;
    QTest::newRow("whole rate") << kZone << 14.0 << 7 << u"14"_s;
    QTest::newRow("unknown rate kept") << kZone << 7.0 << 9 << u"7"_s;
    QTest::newRow("unknown half kept") << kZone << 12.5 << 9 << u"12.5"_s;
    QTest::newRow("housing") << kHousing << 1000.0 << 1 << u"1000"_s;
    QTest::newRow("unknown housing") << kHousing << 1500.0 << 3 << u"1500"_s;
}

// Beyond the index, the listed items must stay the leading part of the choice, with at most one
// added; stored 7.0 gives index 9 and an added item "7".
void TstInstitution::rateChoice()
{
    QFETCH(QStringList, items);
    QFETCH(double, stored);
    QFETCH(int, index);
    QFETCH(QString, shown);
    const core::RateChoice choice = core::rateChoice(items, stored);
    QCOMPARE(choice.index, index);
    QCOMPARE(choice.items.at(choice.index), shown);
    QCOMPARE(choice.items.mid(0, items.size()), items);
    QVERIFY(choice.items.size() <= items.size() + 1);
}

// Texts as chosen in the boxes, and what the Etablissement row must then hold: zone and south as
// doubles, housing as an integer.
void TstInstitution::savedRatesRoundTrip_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("south");
    QTest::addColumn<QString>("housing");
    QTest::addColumn<double>("zoneStored");
    QTest::addColumn<double>("southStored");
    QTest::addColumn<qint64>("housingStored");
    QTest::newRow("whole") << u"35"_s << u"90"_s << u"2000"_s << 35.0 << 90.0 << qint64(2000);
    QTest::newRow("halves") << u"24.5"_s << u"15"_s << u"1000"_s << 24.5 << 15.0 << qint64(1000);
    QTest::newRow("nothing") << u"00"_s << u"00"_s << u"00"_s << 0.0 << 0.0 << qint64(0);
}

void TstInstitution::savedRatesRoundTrip()
{
    QFETCH(QString, zone);
    QFETCH(QString, south);
    QFETCH(QString, housing);
    QFETCH(double, zoneStored);
    QFETCH(double, southStored);
    QFETCH(qint64, housingStored);
    fixture::Program p;
    db::TableObject& etab = *p.data().ADOTable5;
    core::saveInstitution(etab, core::readRates(zone, south, housing));

    db::TableReader r(p.main(), u"Etablissement"_s);
    QVERIFY(r.next());
    QCOMPARE(db::toDouble(r.value(u"Prime_Zon"_s)), zoneStored);
    QCOMPARE(db::toDouble(r.value(u"Prime_Sud"_s)), southStored);
    QCOMPARE(db::toInteger(r.value(u"Prime_Log"_s)), housingStored);
    // The save leaves exactly one Etablissement row.
    QVERIFY(!r.next());
    // The next showing selects the same item again.
    etab.Close();
    // Closed and opened again so that storedRates works from a fresh opening of the table and not
    // from what the save left in it.
    etab.Open();
    const core::InstitutionRates back = core::storedRates(etab);
    // The stored value must lead back to the chosen text: 24.5 gives index 4, "24.5", and 0.0
    // gives "00".
    QCOMPARE(core::rateChoice(kZone, back.zone).items.at(core::rateChoice(kZone, back.zone).index), zone);
    // Housing is compared by index: 1000 stored gives 1, the place of "1000" in kHousing.
    QCOMPARE(core::rateChoice(kHousing, double(back.housing)).index, kHousing.indexOf(housing));
}

// With the Etablissement row deleted, storedRates gives zero and the save adds a row, where an
// existing row would otherwise have been updated.
void TstInstitution::saveOnEmptyTable()
{
    fixture::Program p;
    p.main().exec(u"DELETE FROM \"Etablissement\""_s);
    db::TableObject& etab = *p.data().ADOTable5;
    // Reopened so that the table object sees the emptied table.
    etab.Close();
    etab.Open();
    QCOMPARE(core::storedRates(etab).zone, 0.0);
    core::saveInstitution(etab, core::readRates(u"17.5"_s, u"00"_s, u"1000"_s));
    QCOMPARE(fixture::count(p.main(), u"Etablissement"_s), 1);
    // readRates throws text::ConversionError for an empty zone text and for a housing text with a
    // fraction.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, core::readRates(u""_s, u"00"_s, u"00"_s));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, core::readRates(u"00"_s, u"00"_s, u"10.5"_s));
}

void TstInstitution::accessCode()
{
    fixture::Program p;
    const QString stored = coredata::ProgramSettings(p.folder()).accessCodeHash();
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains(u"Tov8425"_s));   // never in clear
    QVERIFY(core::accessCodeMatches(u"Tov8425"_s, stored));
    // Each wrong code differs from the right one in one way only: case, a missing or an extra
    // character, emptiness, a leading space.
    for (const QString& wrong : {u"tov8425"_s, u"Tov842"_s, u"Tov84255"_s, u""_s, u" Tov8425"_s})
        QVERIFY2(!core::accessCodeMatches(wrong, stored), qPrintable(wrong));
    // An empty hash matches nothing, not even an empty code.
    QVERIFY(!core::accessCodeMatches(u""_s, u""_s));
    QVERIFY(!core::accessCodeMatches(u"Tov8425"_s, u"Tov8425"_s));   // a clear value is no hash
}

void TstInstitution::passwordChange()
{
    fixture::Program p;
    TDataModule1& data = p.data();
    using core::PasswordChange;
    // The fixture was built with "qasrel". An empty new password and a current one wrong only in
    // case are both refused, and the old password still matches.
    QCOMPARE(core::changeSignInPassword(data, u"qasrel"_s, u""_s), PasswordChange::EmptyNew);
    QCOMPARE(core::changeSignInPassword(data, u"Qasrel"_s, u"neuf"_s), PasswordChange::WrongCurrent);
    QVERIFY(data.SignInPasswordMatches(u"qasrel"_s));
    QCOMPARE(core::changeSignInPassword(data, u"qasrel"_s, u"neuf2026"_s), PasswordChange::Changed);
    QVERIFY(data.SignInPasswordMatches(u"neuf2026"_s));
    QVERIFY(!data.SignInPasswordMatches(u"qasrel"_s));
    // The mot_passe row must hold a non-empty new value that never contains the new password as
    // written, in either column.
    db::TableReader r(p.main(), u"mot_passe"_s);
    QVERIFY(r.next());
    QVERIFY(!db::toText(r.value(u"Encien_m_p"_s)).contains(u"neuf2026"_s));
    QVERIFY(!db::toText(r.value(u"Nouv_m_p"_s)).contains(u"neuf2026"_s));
    QVERIFY(!db::toText(r.value(u"Nouv_m_p"_s)).isEmpty());
}

// The factory that testmain::runClasses calls in main.cpp, once per run, to make this class.
std::unique_ptr<QObject> makeTstInstitution()
{
    return std::make_unique<TstInstitution>();
}

#include "tst_institution.moc"
