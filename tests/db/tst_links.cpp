// Master-detail links, data sources, control freezing, the state guard and calculated
// fields that read other objects without moving them.
#include "Fixture.h"

#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/db/StateGuard.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TstLinks : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::Db> base;
    std::unique_ptr<db::TableObject> staff, spouse, chapter, article;
    std::unique_ptr<db::DataSource> ds1, ds37;

    QString spouses() { return fixture::column(*spouse, u"Nom_conj"_s).join(u','); }
    QString articles() { return fixture::column(*article, u"Nom_art"_s).join(u','); }

    void link(db::TableObject& detail, db::DataSource* master, const QString& fields)
    {
        detail.setMasterSource(master);
        detail.setIndexFieldNames(fields);
        detail.setMasterFields(fields);
    }

private Q_SLOTS:
    void init()
    {
        base = std::make_unique<fixture::Db>();
        for (const auto& def : {fixture::staff(), fixture::spouse(), fixture::chapter(),
                                fixture::article()})
            base->create(def);
        base->insert(u"Employé"_s, {u"N°"_s, u"Nom"_s},
                     {{1, u"Ali"_s}, {2, u"Badr"_s}, {3, u"Chaker"_s}, {4, u"Dib"_s}});
        base->insert(u"conjoin"_s, {u"N°"_s, u"Nom_conj"_s},
                     {{1, u"Sara"_s}, {3, u"Lina"_s}, {1, u"Salma"_s}});
        base->insert(u"Chapitre"_s, {u"Branche"_s, u"N°_chap"_s},
                     {{u"B1"_s, u"1"_s}, {u"B1"_s, u"2"_s}, {u"B2"_s, u"1"_s}});
        base->insert(u"Article"_s, {u"Branche"_s, u"N°_chap"_s, u"Nom_art"_s},
                     {{u"B1"_s, u"1"_s, u"a1"_s},
                      {u"B1"_s, u"2"_s, u"a2"_s},
                      {u"B2"_s, u"1"_s, u"a3"_s},
                      {u"B1"_s, u"1"_s, u"a4"_s},
                      {u"B1"_s, u"10"_s, u"a5"_s}});
        staff = base->open(fixture::staff(), u"ADOTable1"_s);
        spouse = base->open(fixture::spouse(), u"ADOTable3"_s);
        chapter = base->open(fixture::chapter(), u"chapitre"_s);
        article = base->open(fixture::article(), u"article"_s);
        ds1 = std::make_unique<db::DataSource>();
        ds1->setDataSet(staff.get());
        ds37 = std::make_unique<db::DataSource>();
        ds37->setDataSet(chapter.get());
        link(*spouse, ds1.get(), u"N°"_s);
        link(*article, ds37.get(), u"Branche;N°_chap"_s);
    }

    void cleanup()
    {
        article.reset();
        spouse.reset();
        ds1.reset();
        ds37.reset();
    }

    // The detail follows every move of its master, deletes included.
    void followsMaster()
    {
        QCOMPARE(spouses(), u"Sara,Salma"_s);
        staff->Next();
        QCOMPARE(spouses(), QString());
        QVERIFY(spouse->Eof() && spouse->Bof());
        staff->Next();
        QCOMPARE(spouses(), u"Lina"_s);
        QVERIFY(staff->Locate(u"Nom"_s, u"Ali"_s));
        QCOMPARE(spouses(), u"Sara,Salma"_s);
        staff->setRecNo(3);
        QCOMPARE(spouses(), u"Lina"_s);
        staff->First();
        staff->Delete();   // the new current master row is Badr
        QCOMPARE(spouses(), QString());
    }

    // Objects open in component order: a detail may open before its master, and a closed
    // master shows no detail rows.
    void detailOpenedBeforeMaster()
    {
        staff->Close();
        QVERIFY(spouse->IsEmpty());
        spouse->Close();
        spouse->Open();
        QVERIFY(spouse->IsEmpty());
        staff->Open();
        QCOMPARE(spouses(), u"Sara,Salma"_s);
    }

    void twoFieldLink()
    {
        QCOMPARE(articles(), u"a1,a4"_s);   // "10" is not "1": link values compare exactly
        chapter->Next();
        QCOMPARE(articles(), u"a2"_s);
        chapter->Next();
        QCOMPARE(articles(), u"a3"_s);
    }

    // A master re-read (after rows were written beside it, a rollback) stays on its row in one
    // move: its detail keeps its own row. A master re-read whose row is gone goes to its first.
    void masterReadAgainKeepsTheDetailsRow()
    {
        chapter->Next();
        chapter->Next();   // B2/1
        QCOMPARE(articles(), u"a3"_s);
        chapter->Prior();
        chapter->Prior();  // B1/1
        article->Last();   // a4
        base->conn.exec(u"UPDATE \"Chapitre\" SET \"Branche\" = 'B1' WHERE \"Branche\" = 'B1'"_s);
        chapter->Requery();
        QCOMPARE(chapter->RecNo(), 1);
        QCOMPARE(article->FieldByName(u"Nom_art"_s)->AsString(), u"a4"_s);
        chapter->Next();
        base->conn.exec(u"DELETE FROM \"Chapitre\" WHERE \"N°_chap\" = '2'"_s);
        chapter->Requery();
        QCOMPARE(chapter->RecNo(), 1);
        QCOMPARE(articles(), u"a1,a4"_s);
    }

    void disabledMasterSource()
    {
        ds37->setEnabled(false);   // every row, still in the index order
        QCOMPARE(articles(), u"a1,a4,a5,a2,a3"_s);
        chapter->Next();   // follows nothing
        QCOMPARE(articles(), u"a1,a4,a5,a2,a3"_s);
        ds37->setEnabled(true);
        QCOMPARE(articles(), u"a2"_s);
    }

    void releaseAndReattach()
    {
        article->setIndexFieldNames(QString());
        article->setMasterFields(QString());
        QCOMPARE(articles(), u"a1,a2,a3,a4,a5"_s);   // stored order
        chapter->Next();
        QCOMPARE(articles(), u"a1,a2,a3,a4,a5"_s);
        article->setMasterSource(nullptr);
        QCOMPARE(article->RecordCount(), 5);
        article->setFilter(QString());
        article->setFiltered(false);
        link(*article, ds37.get(), u"Branche;N°_chap"_s);
        article->Close();
        article->Open();
        QCOMPARE(articles(), u"a2"_s);
    }

    // Close+Open re-reads and goes to the first row; filter, order and link survive it.
    void settingsSurviveReopen()
    {
        article->setFilter(u"Nom_art <> 'a1'"_s);
        article->setFiltered(true);
        chapter->First();
        article->Close();
        QCOMPARE(article->RecordCount(), 0);
        article->Open();
        QCOMPARE(articles(), u"a4"_s);
        QCOMPARE(article->IndexFieldNames(), u"Branche;N°_chap"_s);
        QCOMPARE(article->MasterSource(), ds37.get());
    }

    // A document walks the master (every row, or a filter holding it on one row that is lifted
    // afterwards): the detail stands again on the row it stood on, not on its first one, and the
    // last move its grids hear of is that one. Nested walks put it back at the end of the outer one.
    void walkPutsDetailsBack_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::newRow("every master row") << u"rows"_s;
        QTest::newRow("a filter set and lifted") << u"filter"_s;
        QTest::newRow("a walk inside another") << u"nested"_s;
    }
    void walkPutsDetailsBack()
    {
        QFETCH(QString, walk);
        spouse->Next();
        QCOMPARE(spouse->FieldByName(u"Nom_conj"_s)->AsString(), u"Salma"_s);
        const auto name = [this] { return spouse->FieldByName(u"Nom_conj"_s)->AsString(); };
        QStringList heard; // the detail's row at each move its grids hear of
        connect(spouse.get(), &db::TableObject::rowMoved, this, [&] { heard << (spouse->IsEmpty() ? QString() : name()); });
        staff->beginWalk();
        if (walk == u"filter"_s) {
            staff->setFilter(u"Nom = 'Chaker'"_s);
            staff->setFiltered(true);
            QCOMPARE(name(), u"Lina"_s);
            staff->setFiltered(false);
            QVERIFY(staff->Locate(u"Nom"_s, u"Ali"_s));
        } else {
            if (walk == u"nested"_s)
                staff->beginWalk();
            for (staff->First(); !staff->Eof(); staff->Next()) {
            }
            QVERIFY(spouse->IsEmpty()); // the last employee has no spouse
            if (walk == u"nested"_s) {
                staff->endWalk();
                QCOMPARE(staff->FieldByName(u"Nom"_s)->AsString(), u"Dib"_s);
            }
        }
        heard.clear();
        staff->endWalk();
        QCOMPARE(staff->FieldByName(u"Nom"_s)->AsString(), u"Ali"_s);
        QCOMPARE(name(), u"Salma"_s);
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last(), u"Salma"_s);
        disconnect(spouse.get(), &db::TableObject::rowMoved, this, nullptr);
        // The walk over, the detail follows its master as before.
        staff->Next();
        staff->Next();
        QCOMPARE(name(), u"Lina"_s);
    }

    // What data-aware controls hear: the field that changed, or nullptr for a row move; a
    // disabled source passes nothing on.
    void dataChangeSignals()
    {
        QSignalSpy changes(ds1.get(), &db::DataSource::dataChange);
        staff->Edit();
        db::Field* name = staff->FieldByName(u"Nom"_s);
        name->setAsString(u"Alia"_s);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<db::Field*>(), name);
        staff->Next();
        QVERIFY(changes.count() >= 2);
        QCOMPARE(changes.last().at(0).value<db::Field*>(), nullptr);
        ds1->setEnabled(false);
        changes.clear();
        staff->Next();
        QCOMPARE(changes.count(), 0);
        ds1->setEnabled(true);
        QCOMPARE(changes.count(), 1);   // re-enabled: controls show the current row again
    }

    // A new detail row carries the master's link values before AfterInsert runs, and the
    // defaults keep them; Edit on an empty detail creates that row.
    void newDetailTakesLink()
    {
        QString seen;
        article->setAfterInsert([&seen](db::TableObject& t) {
            seen = t.FieldByName(u"Branche"_s)->AsString() + u'/'
                   + t.FieldByName(u"N°_chap"_s)->AsString();
        });
        chapter->setRecNo(3);
        article->Append();
        QCOMPARE(seen, u"B2/1"_s);
        article->FieldByName(u"Nom_art"_s)->setAsString(u"a6"_s);
        article->Post();
        QCOMPARE(articles(), u"a3,a6"_s);

        staff->setRecNo(2);
        QVERIFY(spouse->IsEmpty());
        spouse->Edit();
        spouse->FieldByName(u"Nom_conj"_s)->setAsString(u"Nour"_s);
        spouse->Post();
        QCOMPARE(db::countRows(base->conn, u"conjoin"_s, {{u"N°"_s, 2}}), 1);
        staff->First();
        staff->Next();
        QCOMPARE(spouses(), u"Nour"_s);
    }

    void masterInserting()
    {
        chapter->Append();
        QVERIFY(article->IsEmpty());
        chapter->Cancel();
        QCOMPARE(articles(), u"a3"_s);   // back on the last chapter after the cancel
    }

    void detailFilterAndMaxRecords()
    {
        article->setFilter(u"Nom_art = 'a4'"_s);
        article->setFiltered(true);
        QCOMPARE(articles(), u"a4"_s);
        chapter->Next();
        QCOMPARE(articles(), QString());
        chapter->First();
        article->setFiltered(false);
        article->setMaxRecords(1);
        QCOMPARE(articles(), u"a1"_s);
    }

    // A bound control that still holds typed text writes it into its field before the row is
    // posted, by Post or by a move.
    // A detail's pending row: the master moving posts it, as a move does; the link changing
    // (its source or fields) cancels it, as any other view change.
    void detailPendingRow()
    {
        spouse->Edit();
        spouse->FieldByName(u"Nom_conj"_s)->setAsString(u"Sarah"_s);
        staff->Next();
        QCOMPARE(spouse->State(), db::TableObject::DataSetState::Browse);
        QCOMPARE(db::countRows(base->conn, u"conjoin"_s, {{u"Nom_conj"_s, u"Sarah"_s}}), qint64(1));
        staff->Prior();
        spouse->Edit();
        spouse->FieldByName(u"Nom_conj"_s)->setAsString(u"Typed"_s);
        spouse->setMasterFields(u"N°"_s);
        QCOMPARE(spouse->State(), db::TableObject::DataSetState::Browse);
        spouse->Append();
        spouse->FieldByName(u"Nom_conj"_s)->setAsString(u"New"_s);
        spouse->setMasterSource(nullptr);
        QCOMPARE(spouse->State(), db::TableObject::DataSetState::Browse);
        QCOMPARE(db::countRows(base->conn, u"conjoin"_s), qint64(3));
        QCOMPARE(db::countRows(base->conn, u"conjoin"_s, {{u"Nom_conj"_s, u"Typed"_s}}), qint64(0));
    }

    void controlsWriteBackBeforePost()
    {
        QString typed = u"Hidden"_s;
        connect(ds1.get(), &db::DataSource::updateData, this, [&] {
            if (staff->FieldByName(u"Nom"_s)->AsString() != typed)
                staff->FieldByName(u"Nom"_s)->setAsString(typed);
        });
        staff->Append();
        staff->First();
        QCOMPARE(db::countRows(base->conn, u"Employé"_s, {{u"Nom"_s, typed}}), 1);
        staff->Edit();
        typed = u"Typed"_s;
        staff->Post();
        QCOMPARE(staff->FieldByName(u"Nom"_s)->AsString(), typed);
        QCOMPARE(db::countRows(base->conn, u"Employé"_s, {{u"Nom"_s, typed}}), 1);
    }

    // Freezing: nothing repaints or follows until the last EnableControls, which resyncs.
    void disableControls()
    {
        QSignalSpy moved(ds1.get(), &db::DataSource::rowMoved);
        staff->DisableControls();
        staff->DisableControls();
        staff->Next();
        staff->Next();
        QCOMPARE(moved.count(), 0);
        QCOMPARE(spouses(), u"Sara,Salma"_s);
        staff->EnableControls();
        QCOMPARE(moved.count(), 0);
        staff->EnableControls();
        QVERIFY(moved.count() >= 1);
        QCOMPARE(spouses(), u"Lina"_s);
    }

    // Every property a job changes comes back when it fails half-way.
    void stateGuard()
    {
        bool bound = false;
        article->setFilter(u"Nom_art <> 'a4'"_s);
        article->setFiltered(true);
        article->setOnFilterRecord([&bound](db::TableObject&, bool&) { bound = true; });
        try {
            db::StateGuard guard(*article);
            db::StateGuard chapters(*chapter);
            article->setIndexFieldNames(QString());
            article->setMasterFields(QString());
            article->setMasterSource(nullptr);
            article->setFilter(u"Code = 'x'"_s);
            article->setFiltered(false);
            article->setOnFilterRecord({});
            ds37->setEnabled(false);
            throw db::Error(u"failed half-way"_s);
        } catch (const db::Error&) {
        }
        QCOMPARE(article->Filter(), u"Nom_art <> 'a4'"_s);
        QVERIFY(article->Filtered());
        QCOMPARE(article->IndexFieldNames(), u"Branche;N°_chap"_s);
        QCOMPARE(article->MasterFields(), u"Branche;N°_chap"_s);
        QCOMPARE(article->MasterSource(), ds37.get());
        QVERIFY(ds37->Enabled());
        QCOMPARE(articles(), u"a1"_s);
        bound = false;
        chapter->Next();   // linked again, the record filter still bound
        QVERIFY(bound);
        QCOMPARE(articles(), u"a2"_s);

        // A job that went through dismisses its guard and keeps the state it set.
        {
            db::StateGuard kept(*article);
            article->setIndexFieldNames(QString());
            article->setMasterFields(QString());
            ds37->setEnabled(false);
            kept.dismiss();
        }
        QVERIFY(article->MasterFields().isEmpty());
        QVERIFY(!ds37->Enabled());
        ds37->setEnabled(true);
    }

    // A calc handler that totals another object's rows reads through a ViewReader: it honours
    // that object's filter and never moves its cursor nor makes its controls repaint.
    void calcReadsWithoutMoving()
    {
        auto spouses2 = base->open(fixture::spouse(), u"Spouses"_s);
        spouses2->setFilter(u"Nom_conj LIKE 'S*'"_s);
        spouses2->setFiltered(true);
        spouses2->setRecNo(2);
        QSignalSpy moved(spouses2.get(), &db::TableObject::rowMoved);
        db::TableObject* other = spouses2.get();
        staff->setOnCalcFields([other](db::TableObject& t) {
            int n = 0;
            for (db::ViewReader r(*other); r.next();)
                n += db::toInteger(r.value(u"N°"_s)) == t.FieldByName(u"N°"_s)->AsInteger();
            t.FieldByName(u"Num"_s)->setAsInteger(n);
        });
        QCOMPARE(fixture::column(*staff, u"Num"_s).join(u','), u"2,0,0,0"_s);
        staff->Last();
        staff->First();
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), 2);
        QCOMPARE(spouses2->RecNo(), 2);
        QCOMPARE(moved.count(), 0);
    }
};

static const bool registered = registerDbTest<TstLinks>();

#include "tst_links.moc"
