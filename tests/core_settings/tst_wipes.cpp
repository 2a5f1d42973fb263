// Wiping data: each wipe empties its whole group whatever filters other windows left on the
// table objects, keeps family and line rows that belong to no header, touches nothing else,
// and is all or nothing.
#include "Fixture.h"

#include "core/WipeJobs.h"

#include "platform/db/TableObject.h"

#include <QTest>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using core::WipeGroup;

Q_DECLARE_METATYPE(core::WipeGroup)

namespace {

// Every table a wipe may touch, plus neighbours that no wipe may touch.
const QStringList kTables{u"Employé"_s, u"conjoin"_s, u"S_famil"_s, u"Stock"_s, u"Stock 31-12"_s,
                          u"Bon_L"_s, u"Bon_Ligne"_s, u"Bon_Sort"_s, u"Bon_Sort_Ligne"_s, u"Recette"_s,
                          u"Dépense"_s, u"Mondat"_s, u"table_com1"_s, u"Efective"_s, u"Fourn"_s,
                          u"Fiche_stock"_s, u"table_com"_s, u"Etat_Rap_31_12"_s};

// Two rows in every table; the family and line tables also get one row of a header that does
// not exist (number 99).
void fill(db::Connection& c)
{
    using fixture::insert;
    for (int n : {1, 2}) {
        insert(c, u"Employé"_s, {{u"N°"_s, n}, {u"Nom"_s, u"موظف"_s}});
        insert(c, u"conjoin"_s, {{u"N°"_s, n}});
        insert(c, u"S_famil"_s, {{u"N°"_s, n}});
        insert(c, u"Stock"_s, {{u"N°"_s, n}, {u"Ref"_s, u"A%1"_s.arg(n)}});
        insert(c, u"Stock 31-12"_s, {{u"N°"_s, n}});
        insert(c, u"Bon_L"_s, {{u"N°_BL"_s, n}});
        insert(c, u"Bon_Ligne"_s, {{u"N°_BL"_s, n}});
        insert(c, u"Bon_Sort"_s, {{u"N°_BS"_s, n}});
        insert(c, u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, n}});
        for (const QString& t : {u"Recette"_s, u"Dépense"_s, u"Mondat"_s, u"table_com1"_s, u"Efective"_s,
                                 u"Fourn"_s, u"Fiche_stock"_s, u"table_com"_s, u"Etat_Rap_31_12"_s})
            insert(c, t, {});
    }
    insert(c, u"conjoin"_s, {{u"N°"_s, 99}});
    insert(c, u"S_famil"_s, {{u"N°"_s, 99}});
    insert(c, u"Bon_Ligne"_s, {{u"N°_BL"_s, 99}});
    insert(c, u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, 99}});
}

std::map<QString, qint64> counts(db::Connection& c)
{
    std::map<QString, qint64> out;
    for (const QString& t : kTables)
        out[t] = fixture::count(c, t);
    return out;
}

// What another window may leave behind: a filter that shows no row at all.
void hideEveryRow(TDataModule1& data)
{
    for (db::TableObject* t : data.tableObjects()) {
        if (t->connection() != data.ADOconnection1)
            continue;
        t->setOnFilterRecord([](db::TableObject&, bool& accept) { accept = false; });
        t->setFiltered(true);
    }
    data.ADOTable1->setFilter(u"Nom LIKE 'X*'"_s);
}

} // namespace

class TstWipes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeGroupEmptied_data();
    void wholeGroupEmptied();
    void failureLeavesEverything();
    void voucherLinesRelinked();
};

void TstWipes::wholeGroupEmptied_data()
{
    QTest::addColumn<WipeGroup>("group");
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QStringList>("orphansLeft");   // one row of a missing header stays
    QTest::addColumn<int>("deleted");

    QTest::newRow("employees") << WipeGroup::Employees << QStringList{u"Employé"_s}
                               << QStringList{u"conjoin"_s, u"S_famil"_s} << 2;
    QTest::newRow("stock") << WipeGroup::Stock << QStringList{u"Stock"_s, u"Stock 31-12"_s} << QStringList{} << 2;
    QTest::newRow("entry vouchers") << WipeGroup::EntryVouchers << QStringList{u"Bon_L"_s}
                                    << QStringList{u"Bon_Ligne"_s} << 2;
    QTest::newRow("exit vouchers") << WipeGroup::ExitVouchers << QStringList{u"Bon_Sort"_s}
                                   << QStringList{u"Bon_Sort_Ligne"_s} << 2;
    QTest::newRow("revenues") << WipeGroup::Revenues << QStringList{u"Recette"_s} << QStringList{} << 2;
    QTest::newRow("expenses") << WipeGroup::Expenses << QStringList{u"Dépense"_s} << QStringList{} << 2;
    QTest::newRow("payment orders") << WipeGroup::PaymentOrders << QStringList{u"Mondat"_s} << QStringList{} << 2;
    QTest::newRow("shared table") << WipeGroup::SharedTable << QStringList{u"table_com1"_s} << QStringList{} << 2;
    QTest::newRow("monthly sheet") << WipeGroup::MonthlySheet << QStringList{u"Efective"_s} << QStringList{} << 2;
    QTest::newRow("suppliers") << WipeGroup::Suppliers << QStringList{u"Fourn"_s} << QStringList{} << 2;
}

void TstWipes::wholeGroupEmptied()
{
    QFETCH(WipeGroup, group);
    QFETCH(QStringList, emptied);
    QFETCH(QStringList, orphansLeft);
    QFETCH(int, deleted);

    fixture::Program p;
    fill(p.main());
    TDataModule1& data = p.data();
    for (db::TableObject* t : data.tableObjects())
        if (t->connection() == data.ADOconnection1)
            t->Requery();
    hideEveryRow(data);
    const auto before = counts(p.main());

    QCOMPARE(core::wipe(data, group), deleted);

    const auto after = counts(p.main());
    for (const QString& t : kTables) {
        const qint64 expected = emptied.contains(t) ? 0 : orphansLeft.contains(t) ? 1 : before.at(t);
        QVERIFY2(after.at(t) == expected, qPrintable(t + u": "_s + QString::number(after.at(t))));
    }
    QCOMPARE(data.ADOTable1->Filter(), u"Nom LIKE 'X*'"_s);
    // The table objects were read again, with the other window's filter still on.
    for (const QString& t : emptied) {
        db::TableObject* object = nullptr;
        for (db::TableObject* o : data.tableObjects())
            if (o->TableName() == t && o->connection() == data.ADOconnection1)
                object = o;
        QVERIFY(object->Active());
        QVERIFY(object->Filtered());
        object->setOnFilterRecord({});
        object->setFilter(QString());
        QCOMPARE(object->RecordCount(), 0);
    }
}

void TstWipes::failureLeavesEverything()
{
    fixture::Program p;
    fill(p.main());
    // The employees cannot be deleted, after their families already were.
    p.main().exec(u"CREATE TRIGGER keep BEFORE DELETE ON \"Employé\" BEGIN SELECT RAISE(ABORT, 'verrouillé'); END"_s);
    const auto before = counts(p.main());

    QVERIFY_THROWS_EXCEPTION(text::Error, core::wipe(p.data(), WipeGroup::Employees));

    QVERIFY(!p.main().inTransaction());
    QCOMPARE(counts(p.main()), before);
}

void TstWipes::voucherLinesRelinked()
{
    // The stock search window detaches the lines from their vouchers and filters them.
    fixture::Program p;
    fill(p.main());
    TDataModule1& data = p.data();
    data.Bon_ligne->setMasterSource(nullptr);
    data.Bon_ligne->setMasterFields(QString());
    data.Bon_ligne->setFilter(u"[N°_BL]=1"_s);
    data.Bon_ligne->setFiltered(true);

    core::wipe(data, WipeGroup::EntryVouchers);

    QCOMPARE(data.Bon_ligne->MasterSource(), data.DataSource14);
    QCOMPARE(data.Bon_ligne->MasterFields(), u"N°_BL"_s);
    QCOMPARE(data.Bon_ligne->IndexFieldNames(), u"N°_BL"_s);
    QVERIFY(data.Bon_ligne->Filter().isEmpty());
}

std::unique_ptr<QObject> makeTstWipes()
{
    return std::make_unique<TstWipes>();
}

#include "tst_wipes.moc"
