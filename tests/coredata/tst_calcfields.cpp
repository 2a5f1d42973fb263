// Calculated fields and insertion defaults of the data module's table objects.
#include "Fixture.h"

#include "core/data/ModeFlags.h"

#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/text/Dates.h"

#include "tests/common/GivenTexts.h"

#include <QTest>

using namespace coredata;

namespace {

// Runs each statement in order on one connection from the fixture. Tests call it after build() and
// before start(), so the seeded rows are already in the tables when the data module opens them.
void exec(fixture::Program& p, const QStringList& statements)
{
    auto c = p.connect();
    for (const QString& sql : statements)
        c->exec(sql);
}

// Reads a field as a double, so QCOMPARE checks the calculated amounts as floating-point values.
double num(db::TableObject* t, const QString& field)
{
    return t->FieldByName(field)->AsFloat();
}

} // namespace

class TstCalcFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Modes is global state. Without this reset, PaymentListMode set by one test would change the
    // calculated fields seen by the tests after it.
    void cleanup() { Modes.reset(); }

    // Ord is the row's place in the view as ordered and filtered, computed for any row a grid
    // reads, without moving the cursor.
    void rowNumbersFollowTheView()
    {
        fixture::Program p;
        p.build();
        exec(
            p,
            {u"INSERT INTO \"Stock\" (\"Désignation\", \"Categ\") VALUES ('b', 'X'), ('a', 'Y'), ('c', 'X')"_qs});
        TDataModule1& m = p.start();
        db::TableObject* s = m.Stock;
        const int ord = s->FieldByName(u"Ord"_qs)->Index();
        QCOMPARE(s->FieldByName(u"Ord"_qs)->AsInteger(), 1);
        // valueAt reads the zero-based row 2, the third row, without moving to it. Ord is 3 there,
        // and RecNo staying 1 shows the cursor did not move.
        QCOMPARE(s->valueAt(2, ord).toInt(), 3);
        QCOMPARE(s->RecNo(), 1);

        // The filter keeps b and c, which are in category X, and drops a. The descending sort puts
        // c first, so Ord gives c1 and b2 in view order, not their insertion order.
        s->setFilter(u"Categ = 'X'"_qs);
        s->setFiltered(true);
        s->setIndexFieldNames(u"Désignation DESC"_qs);
        QStringList seen;
        for (s->First(); !s->Eof(); s->Next())
            seen << s->FieldByName(u"Désignation"_qs)->AsString() + s->FieldByName(u"Ord"_qs)->AsString();
        QCOMPARE(seen, (QStringList{u"c1"_qs, u"b2"_qs}));

        // A row being inserted has no place yet: 1.
        s->Append();
        QCOMPARE(s->FieldByName(u"Ord"_qs)->AsInteger(), 1);
        s->Cancel();
    }

    void supplierTotalsOnlyForThePaymentList()
    {
        fixture::Program p;
        p.build();
        exec(
            p,
            {u"INSERT INTO \"Fourn\" (\"Fourn\") VALUES ('SARL A'), ('SARL B')"_qs,
             u"INSERT INTO \"Mondat\" (\"N°\", \"Fourn\", \"Montant\", \"Montant_R\", \"check\", \"Doc\") "
             u"VALUES "
             "(1, 'SARL A', 100.5, 0.5, 1, 'F-1'), (2, 'SARL A', 60, 10, 1, 'F-2'), "
             "(3, 'SARL A', 999, 0, 0, 'F-3'), (4, 'SARL A ', 5, 0, 1, 'F-4'), (5, 'SARL B', 7, 0, 1, 'F-5')"_qs});
        TDataModule1& m = p.start();
        // Before PaymentListMode is set, the supplier total is left null rather than computed.
        QVERIFY(m.Fourn->FieldByName(u"Montant_G"_qs)->IsNull());

        // The orders' cursor is placed on row 3 so the check further down can show that summing
        // leaves it there.
        m.Mondat->setRecNo(3);
        Modes.PaymentListMode = true;
        // Reopening Fourn makes it compute its calculated fields again, now under payment-list
        // mode.
        m.Fourn->Close();
        m.Fourn->Open();
        // (100.5 − 0.5) + (60 − 10) = 150. Order 3 is unticked, and order 4's trailing space makes
        // its name a different supplier, so neither is counted.
        QCOMPARE(num(m.Fourn, u"Montant_G"_qs), 150.0); // exact name, ticked orders only
        m.Fourn->Next();
        QCOMPARE(num(m.Fourn, u"Montant_G"_qs), 7.0);
        QCOMPARE(m.Mondat->RecNo(), 3); // the orders' cursor stays put
        // The document text concatenates each counted order's Doc with a leading space. It holds
        // F-1 and F-2 only, for the same reasons as the total.
        QCOMPARE(m.supplierOrders(u"SARL A"_qs).documents, u" F-1 F-2"_qs);

        // Through the orders' current filter.
        m.Mondat->setFilter(u"Montant < 100"_qs);
        m.Mondat->setFiltered(true);
        // Fourn is moved back to SARL A before reopening. With the filter Montant < 100, only
        // order 2 remains: 60 − 10 = 50.
        m.Fourn->First();
        m.Fourn->Close();
        m.Fourn->Open();
        QCOMPARE(num(m.Fourn, u"Montant_G"_qs), 50.0);
    }

    // When at least one Dépense row points at the order, Montant_D is Montant_F rounded to a whole
    // number, half to even: 1234.5 gives 1234 and 1235.5 gives 1236. The expense amounts
    // themselves do not enter it. Order 14 has no expense (the row with N°_Mond 0 is not linked to
    // it), so it reads N°_Mond 0 and paid 0.
    void paymentOrderPaidState_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("number");
        QTest::addColumn<double>("paid");
        QTest::newRow("two expenses, half to even down") << 12 << 12 << 1234.0;
        QTest::newRow("half to even up") << 13 << 13 << 1236.0;
        QTest::newRow("no expense") << 14 << 0 << 0.0;
    }
    void paymentOrderPaidState()
    {
        QFETCH(int, order);
        QFETCH(int, number);
        QFETCH(double, paid);
        fixture::Program p;
        p.build();
        exec(
            p,
            {u"INSERT INTO \"Mondat\" (\"N°\", \"Montant_F\") VALUES (12, 1234.5), (13, 1235.5), (14, 99.5)"_qs,
             u"INSERT INTO \"Dépense\" (\"N°_Mond\", \"Montant\") VALUES (0, 1), (12, 2), (13, 3), (12, 4)"_qs});
        TDataModule1& m = p.start();
        // The expense cursor is parked on row 2, and the last check shows the lookup leaves it
        // there.
        m.Depense->setRecNo(2);
        // Reopening Mondat makes it compute its calculated fields again, against the expenses
        // inserted above.
        m.Mondat->Close();
        m.Mondat->Open();
        QVERIFY(m.Mondat->Locate(u"N°"_qs, order));
        QCOMPARE(m.Mondat->FieldByName(u"N°_Mond"_qs)->AsInteger(), number);
        QCOMPARE(num(m.Mondat, u"Montant_D"_qs), paid);
        QCOMPARE(m.Depense->RecNo(), 2);
    }

    void offBudgetSumsByExactChapter()
    {
        fixture::Program p;
        p.build();
        // Chapter 511 sums to 100 + 50 = 150. The row whose chapter has a trailing space and the
        // 5111 row are not equal to the chapter text, so they add nothing. A chapter with no rows
        // gives 0, not null.
        exec(
            p,
            {u"INSERT INTO \"Recette\" (\"Chapit\", \"Montant\", \"Date_Quit\") VALUES "
             "('الباب 511', 100, '2025-01-10 00:00:00'), ('الباب 511', 50, '2025-02-10 00:00:00'), "
             "('الباب 512', 7.25, '2025-02-11 00:00:00'), ('الباب 511 ', 1000, '2025-02-12 00:00:00'), "
             "('الباب 5111', 1000, '2025-02-12 00:00:00')"_qs,
             u"INSERT INTO \"Dépense\" (\"Chapit\", \"Montant\") VALUES ('الباب 513', 30), ('الباب 512', 2)"_qs});
        TDataModule1& m = p.start();
        QCOMPARE(num(m.Solde_31_12, u"Recette_511"_qs), 150.0);
        QCOMPARE(num(m.Solde_31_12, u"Recette_512"_qs), 7.25);
        QCOMPARE(num(m.Solde_31_12, u"Recette_513"_qs), 0.0);
        QCOMPARE(num(m.Solde_31_12, u"Depence_512"_qs), 2.0);
        QCOMPARE(num(m.Solde_31_12, u"Depence_513"_qs), 30.0);

        // Through Recette's filter, one month; Recette keeps its row.
        m.Recette->setFilter(u"[Date_Quit]>='01-02-2025'and [Date_Quit]<='28-02-2025'"_qs);
        m.Recette->setFiltered(true);
        m.Recette->setRecNo(2);
        m.Solde_31_12->Close();
        m.Solde_31_12->Open();
        QCOMPARE(num(m.Solde_31_12, u"Recette_511"_qs), 50.0);
        QCOMPARE(m.Recette->RecNo(), 2);
    }

    // Balances by account type and budget sums, with or without a row in Facture.
    void accountTotals()
    {
        fixture::Program p;
        p.build();
        const QString treasury = u"حساب خزينة"_qs, cash = u"نـــــقــــــــدا"_qs;
        // The stored balances 10000000 and 2000000 are read as 1000 and 200 in the totals below.
        // CCT adds the treasury receipts 100 and 10 and takes away the treasury expense 25. ESP
        // does the same with the cash rows: 200 + 40 − 5.
        exec(p, {u"UPDATE \"Solde_31_12\" SET \"CCT_31_12\" = 10000000, \"ESP_31_12\" = 2000000"_qs,
                 u"INSERT INTO \"Recette\" (\"Type_Op\", \"Chapit\", \"Montant\") VALUES ('%1', 'الباب 511', "
                 u"100), "
                 "('%2', 'ف1', 40), ('%1', 'تحويل', 10), ('عملية داخلية', 'ف2', 3)"_qs.arg(treasury, cash),
                 u"INSERT INTO \"Dépense\" (\"Type_Op\", \"Chapit\", \"Montant\") VALUES ('%1', 'ف2', 25), "
                 "('%2', 'تحويل', 5)"_qs.arg(treasury, cash)});
        TDataModule1& m = p.start();
        // Compt_F is empty, so accountTotals is computed with no Facture row, and Sold_31_12 comes
        // back as 0.
        QVERIFY(m.Compt_F->IsEmpty());
        const AccountTotals t = m.accountTotals();
        QCOMPARE(t.CCT, 1000.0 + 100 + 10 - 25);
        QCOMPARE(t.ESP, 200.0 + 40 - 5);
        // Recette is 40 + 3 from the two ف-chapter receipts, leaving out the 100 and 10 receipts.
        // Depence leaves out the 5 expense. Recett_CCt instead takes both treasury receipts, 100 +
        // 10, whatever their chapter.
        QCOMPARE(t.Recette, 43.0);
        QCOMPARE(t.Depence, 25.0);
        QCOMPARE(t.Recett_CCt, 110.0);
        QCOMPARE(t.Depence_CCT, 25.0);
        QCOMPARE(t.Sold_31_12, 0.0);

        // A posted Compt_F row, once reopened, shows the same figures in its calculated fields as
        // the struct built with no row. Its balance field is named with a dash, Sold_31-12.
        m.Compt_F->Append();
        m.Compt_F->FieldByName(u"N°_Fac"_qs)->setAsString(u"1"_qs);
        m.Compt_F->Post();
        m.Compt_F->Close();
        m.Compt_F->Open();
        QCOMPARE(num(m.Compt_F, u"CCT"_qs), t.CCT);
        QCOMPARE(num(m.Compt_F, u"ESP"_qs), t.ESP);
        QCOMPARE(num(m.Compt_F, u"Recette"_qs), t.Recette);
        QCOMPARE(num(m.Compt_F, u"Depence_CCT"_qs), t.Depence_CCT);
        QVERIFY(!m.Compt_F->FieldByName(u"Sold_31-12"_qs)->IsNull());
    }

    void insertionDefaults()
    {
        fixture::Program p;
        p.build();
        exec(p, {u"INSERT INTO \"Employé\" (\"N°\", \"Nom\") VALUES (4, 'A'), (5, 'B')"_qs});
        TDataModule1& m = p.start();

        m.Recette->Append();
        QVERIFY(!m.Recette->FieldByName(u"Date_Quit"_qs)->IsNull());
        QVERIFY(text::isZeroDate(m.Recette->FieldByName(u"Date_Quit"_qs)->AsDateTime()));
        QVERIFY(!m.Recette->FieldByName(u"Type_Op"_qs)->IsNull());
        QCOMPARE(m.Recette->FieldByName(u"Type_Op"_qs)->AsString(), QString());
        QVERIFY(!m.Recette->FieldByName(u"Montant"_qs)->IsNull());
        QVERIFY(!m.Recette->FieldByName(u"Notif"_qs)->IsNull());
        QVERIFY(m.Recette->FieldByName(u"N°id"_qs)->IsNull()); // left to the database
        m.Recette->FieldByName(u"Montant"_qs)->setAsFloat(100); // an operation is above zero
        m.Recette->Post();
        {
            // The zero date is stored as such, distinct from an empty date.
            auto c = p.connect();
            c->exec(u"INSERT INTO \"Recette\" (\"Montant\") VALUES (1)"_qs);
            // Ordering by N°id puts first the row posted through the table, whose zero date comes
            // back as its stored text. Second is the row inserted by SQL with no date, which reads
            // NULL.
            db::Statement st(*c, u"SELECT \"Date_Quit\" FROM \"Recette\" ORDER BY \"N°id\""_qs);
            QVERIFY(st.step());
            QCOMPARE(st.textValue(0), u"1899-12-30 00:00:00"_qs);
            QVERIFY(st.step());
            QVERIFY(st.isNull(0));
        }

        // A detail's link comes from the current employee and is kept.
        QVERIFY(m.ADOTable1->Locate(u"N°"_qs, 5));
        // The employee located above, N° 5, is the current master row. Appending a child row
        // copies its N° into the link, while other fields also get start values.
        m.ADOTable4->Append();
        QCOMPARE(m.ADOTable4->FieldByName(u"N°"_qs)->AsInteger(), 5);
        QCOMPARE(m.ADOTable4->FieldByName(u"Nombre_enf"_qs)->IsNull(), false);
        QCOMPARE(m.ADOTable4->FieldByName(u"Ecole"_qs)->IsNull(), false);
        m.ADOTable4->Cancel();
        // The spouse row gets nothing but its link.
        m.ADOTable3->Append();
        QCOMPARE(m.ADOTable3->FieldByName(u"N°"_qs)->AsInteger(), 5);
        QVERIFY(m.ADOTable3->FieldByName(u"Nom_Prénom"_qs)->IsNull());
        m.ADOTable3->Cancel();

        // A new employee: N° 0, zero recruitment date, empty photo, Num = employees + 1.
        m.ADOTable1->Append();
        // Two employees are seeded, so Num = 2 + 1 = 3.
        QCOMPARE(m.ADOTable1->FieldByName(u"Num"_qs)->AsInteger(), 3);
        QVERIFY(!m.ADOTable1->FieldByName(u"N°"_qs)->IsNull());
        QCOMPARE(m.ADOTable1->FieldByName(u"N°"_qs)->AsInteger(), 0);
        QVERIFY(text::isZeroDate(m.ADOTable1->FieldByName(u"Date_rec"_qs)->AsDateTime()));
        QVERIFY(m.ADOTable1->FieldByName(u"Photo"_qs)->AsBytes().isEmpty());
        QCOMPARE(m.ADOTable1->FieldByName(u"check"_qs)->AsBoolean(), false);
        // Once a stored column changes, the row-number rule: no position yet, 1.
        m.ADOTable1->FieldByName(u"Nom"_qs)->setAsString(u"C"_qs);
        // Editing a stored column recomputes Num with the same rule Ord uses for a row being
        // inserted, giving 1.
        QCOMPARE(m.ADOTable1->FieldByName(u"Num"_qs)->AsInteger(), 1);
        m.ADOTable1->Cancel();
    }

    // The common defaults know no picture type: only the employees' handler fills Photo.
    void commonDefaultsRefuseBinary()
    {
        fixture::Program p;
        p.build();
        TDataModule1& m = p.start();
        // Clearing the AfterInsert handler stops Append from running the employees' own defaults.
        // The direct call to CommonAfterInsert then meets Photo with nothing filled yet, and must
        // throw the given fieldTypeUnknown text naming that column.
        m.ADOTable1->setAfterInsert({});
        m.ADOTable1->Append();
        try {
            TDataModule1::CommonAfterInsert(*m.ADOTable1);
            QFAIL("expected the type assertion");
        } catch (const text::Error& e) {
            QCOMPARE(e.message(), giventexts::given(u"fieldTypeUnknown"_qs, u"Photo"_qs));
        }
        // Cancel discards the appended row the failed defaults left in insert state.
        m.ADOTable1->Cancel();
    }
};

// Returns a new test object that the caller owns through the unique_ptr.
std::unique_ptr<QObject> makeTstCalcFields()
{
    return std::make_unique<TstCalcFields>();
}

#include "tst_calcfields.moc"
