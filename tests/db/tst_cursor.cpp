// Cursor rules of table objects: navigation, walk-and-edit over a snapshot, deletes, the
// pending row, editing states, sizes, MaxRecords, ordering, Locate/Lookup and calc fields.
#include "Fixture.h"

#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/text/Dates.h"

#include "tests/common/GivenTexts.h"

#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using State = db::TableObject::DataSetState;
using TableStep = std::function<void(db::TableObject&)>;
Q_DECLARE_METATYPE(TableStep)

class TstCursor : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::Db> base;
    // The table object under test. init replaces it before every test function, so each test
    // starts on a freshly opened table with the cursor on the first row. viewChangeCancels also
    // reopens it on each of its passes.
    std::unique_ptr<db::TableObject> staff;

    // Reads the named field of the current row as text. On an empty view it returns an empty
    // string, as navigation checks.
    QString field(const QString& name) { return staff->FieldByName(name)->AsString(); }
    // Gathers the Nom column of the current view, joined with commas. Filter, order and MaxRecords
    // all apply, so right after init it reads "Ali,Badr,Chaker,Dib".
    QString names() { return fixture::column(*staff, u"Nom"_s).join(u','); }

    // The data module's common insertion defaults: empty texts, zeros, false.
    static void defaults(db::TableObject& t)
    {
        // Used as the AfterInsert handler in pendingRow. Each field still null gets a value by
        // type: texts become empty strings, booleans false, and every other type setAsInteger(0).
        // That includes Date_rec, which pendingRow later reads back as text::zeroDateTime().
        for (int i = 0; i < t.FieldCount(); ++i) {
            db::Field* f = t.Fields(i);
            // Calculated fields such as Num are skipped so the defaults never write into them.
            // Fields that already hold a value are skipped so that value is kept.
            if (!f->IsNull() || f->Calculated())
                continue;
            if (f->DataType() == db::FieldType::Text)
                f->setAsString(QString());
            else if (f->DataType() == db::FieldType::Boolean)
                f->setAsBoolean(false);
            else
                f->setAsInteger(0);
        }
    }

private Q_SLOTS:
    // Runs before every test function. It builds a fresh database with four staff rows, so no test
    // sees another's posts or deletes.
    void init()
    {
        base = std::make_unique<fixture::Db>();
        base->create(fixture::staff());
        // The null QVariant leaves Chaker's Fonction and Dib's Date_rec null. The ordering rows
        // rely on this: nulls sort first ascending and last descending.
        const QVariant null;
        const auto pay = [](int units) {
            return QVariant::fromValue(text::Currency::fromUnits(units));
        };
        // Stored order is Ali, Badr, Chaker, Dib, with N° 1 to 4. Categ is 10, 13, 10, 7; check1
        // is true, false, true, false; Salaire is 1000, 2000, 1500, 500 units. Every expected list
        // below is worked from these values.
        base->insert(u"Employé"_s,
                     {u"N°"_s, u"Nom"_s, u"Prénom"_s, u"Fonction"_s, u"Categ"_s, u"check1"_s,
                      u"Salaire"_s, u"Date_rec"_s},
                     {{1, u"Ali"_s, u"Amine"_s, u"10"_s, 10, true, pay(1000),
                       QDateTime(QDate(2020, 9, 1), QTime(0, 0))},
                      {2, u"Badr"_s, u"Bilal"_s, u"2"_s, 13, false, pay(2000),
                       QDateTime(QDate(2019, 9, 1), QTime(0, 0))},
                      {3, u"Chaker"_s, u"Chems"_s, null, 10, true, pay(1500),
                       QDateTime(QDate(2021, 1, 3), QTime(0, 0))},
                      {4, u"Dib"_s, u"Driss"_s, u"1"_s, 7, false, pay(500), null}});
        staff = base->open(fixture::staff(), u"ADOTable1"_s);
    }

    void navigation()
    {
        QVERIFY(staff->Bof());
        QVERIFY(!staff->Eof());
        QCOMPARE(staff->RecNo(), 1);
        staff->Next();
        staff->Next();
        staff->Next();
        QCOMPARE(field(u"Nom"_s), u"Dib"_s);
        staff->Next();   // past the last row: Eof, and the cursor stays on it
        QVERIFY(staff->Eof());
        QCOMPARE(staff->RecNo(), 4);
        QCOMPARE(field(u"Nom"_s), u"Dib"_s);
        staff->Prior();
        QVERIFY(!staff->Eof());
        QCOMPARE(staff->RecNo(), 3);
        staff->First();
        staff->Prior();
        QVERIFY(staff->Bof());
        QCOMPARE(staff->RecNo(), 1);
        // MoveBy returns how many rows it actually moved. From row 1, MoveBy(2) moves 2 and lands
        // on Chaker. From row 3, MoveBy(10) can move only 1 before reaching Dib, and it sets Eof.
        QCOMPARE(staff->MoveBy(2), 2);
        QCOMPARE(field(u"Nom"_s), u"Chaker"_s);
        QCOMPARE(staff->MoveBy(10), 1);
        QVERIFY(staff->Eof());
        staff->setRecNo(2);
        QCOMPARE(field(u"Nom"_s), u"Badr"_s);

        // A filter that matches no row gives an empty view. It is Bof and Eof at once, RecNo reads
        // 0, and fields read as empty text or zero instead of throwing.
        staff->setFilter(u"Categ = 99"_s);
        staff->setFiltered(true);
        QVERIFY(staff->Eof() && staff->Bof() && staff->IsEmpty());
        QCOMPARE(staff->RecNo(), 0);
        QCOMPARE(field(u"Nom"_s), QString());   // no row reads as empty and zero
        QCOMPARE(staff->FieldByName(u"Salaire"_s)->AsCurrency(), text::Currency());
    }

    // Walk-and-edit loops: every row is visited once even when the edit makes it leave the
    // filter or changes its sort key; the view is re-evaluated only on the next reopen.
    void walkAndEdit_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("visits");
        // The filter keeps Ali and Chaker. Setting check1 false makes each leave the filter, yet
        // both are still visited, and the stored count of "false" rises by 2.
        QTest::newRow("row leaves the filter") << u"check1 = true"_s << QString() << u"check1"_s
                                               << u"false"_s << 2;
        // Setting all four salaries to 9999 would move each edited row in a live Salaire order.
        // The walk still visits each row exactly once.
        QTest::newRow("sort key changes") << QString() << u"Salaire"_s << u"Salaire"_s
                                          << u"9999"_s << 4;
        // Ali and Chaker match Categ = 10. Setting Categ to 1 both drops them from the filter and
        // would sort them first under Categ;Nom, yet exactly 2 visits are expected.
        QTest::newRow("link-like key changes") << u"Categ = 10"_s << u"Categ;Nom"_s << u"Categ"_s
                                               << u"1"_s << 2;
    }

    void walkAndEdit()
    {
        QFETCH(QString, filter);
        QFETCH(QString, order);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, visits);
        staff->setFilter(filter);
        staff->setFiltered(!filter.isEmpty());
        staff->setIndexFieldNames(order);
        // Counts stored rows whose column text equals value, ignoring case. It reads straight from
        // the database through TableReader, not through the object. None of the visited rows holds
        // value beforehand, so the after-minus-before difference proves each visited row's post
        // reached storage.
        const auto matching = [&] {
            db::TableReader all(base->conn, u"Employé"_s);
            int n = 0;
            while (all.next())
                n += db::toText(all.value(field)).compare(value, Qt::CaseInsensitive) == 0;
            return n;
        };
        const int before = matching();
        QStringList seen;
        staff->First();
        while (!staff->Eof()) {
            seen << this->field(u"N°"_s);
            staff->Edit();
            staff->FieldByName(field)->setAsString(value);
            staff->Post();
            staff->Next();
        }
        QCOMPARE(seen.size(), visits);
        // A set of the visited N° values must be as large as the list of visits, so no row was
        // visited twice.
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), visits);
        // RecordCount is unchanged because the view is only re-evaluated on reopen, even for rows
        // the edit pushed out of the filter.
        QCOMPARE(staff->RecordCount(), visits);
        QCOMPARE(matching() - before, visits);
    }

    void deletes()
    {
        // Deleting Badr, the second row, leaves the cursor on Chaker. RecordCount drops to 3, and
        // the database table loses the row too.
        staff->setRecNo(2);
        staff->Delete();   // the cursor goes to the following row
        QCOMPARE(field(u"Nom"_s), u"Chaker"_s);
        QCOMPARE(staff->RecordCount(), 3);
        staff->Last();
        staff->Delete();   // the last row: the cursor goes to the new last row
        QCOMPARE(field(u"Nom"_s), u"Chaker"_s);
        QVERIFY(staff->Eof());
        QCOMPARE(base->count(u"Employé"_s), 2);
        // Delete on the last remaining row and on middle rows alike keeps the loop going until the
        // view is empty. Deleting once more then throws db::Error.
        while (!staff->IsEmpty())
            staff->Delete();
        QCOMPARE(base->count(u"Employé"_s), 0);
        QVERIFY_THROWS_EXCEPTION(db::Error, staff->Delete());
    }

    // The mark-and-delete walk: delete the marked row, else go on; no Next after a delete.
    void deleteMarkedRows()
    {
        staff->First();
        // Delete already moves the cursor to the following row. Calling Next after a delete would
        // skip the row that followed. Traced: Ali is deleted and the cursor lands on Badr; Next
        // reaches Chaker; Chaker is deleted and the cursor lands on Dib; Next sets Eof.
        while (!staff->Eof()) {
            if (staff->FieldByName(u"check1"_s)->AsBoolean())
                staff->Delete();
            else
                staff->Next();
        }
        QCOMPARE(names(), u"Badr,Dib"_s);
        // Reads the table directly to show the deletes reached storage, not just the view.
        db::TableReader left(base->conn, u"Employé"_s);
        QStringList stored;
        while (left.next())
            stored << left.value(u"Nom"_s).toString();
        QCOMPARE(stored.join(u','), u"Badr,Dib"_s);
    }

    void editOnEmptyAppends()
    {
        staff->setFilter(u"Categ = 99"_s);
        staff->setFiltered(true);
        // Edit on an empty view switches to Insert rather than refusing, so the following Post
        // adds a fifth stored row.
        staff->Edit();
        QCOMPARE(staff->State(), State::Insert);
        staff->FieldByName(u"Nom"_s)->setAsString(u"Nouveau"_s);
        staff->Post();
        QCOMPARE(base->count(u"Employé"_s), 5);
        QCOMPARE(staff->RecordCount(), 1);   // a new row stays in the view until reopened
    }

    void pendingRow()
    {
        // The AfterInsert handler runs when Append starts a new row. That is why Categ reads "0"
        // before anything is typed.
        staff->setAfterInsert(&TstCursor::defaults);
        staff->Append();
        // A pending new row has RecNo -1 and is not counted in RecordCount until it is posted.
        QCOMPARE(staff->RecNo(), -1);
        QCOMPARE(staff->RecordCount(), 4);   // the pending row is not counted
        QCOMPARE(field(u"Categ"_s), u"0"_s);
        staff->First();                      // untouched (defaults only): dropped
        QCOMPARE(staff->State(), State::Browse);
        QCOMPARE(staff->RecordCount(), 4);
        QCOMPARE(base->count(u"Employé"_s), 4);

        staff->Append();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Emir"_s);
        staff->Insert();                     // a new insert posts the pending row first
        QCOMPARE(base->count(u"Employé"_s), 5);
        staff->FieldByName(u"Nom"_s)->setAsString(u"Farid"_s);
        staff->Next();                       // a move posts a row that holds changes
        QCOMPARE(base->count(u"Employé"_s), 6);
        // Emir was appended and posted at the end. Insert then placed Farid before Emir, the row
        // the cursor was on. Next posted Farid and moved to Emir, whose Date_rec was set by the
        // defaults.
        QCOMPARE(names(), u"Ali,Badr,Chaker,Dib,Farid,Emir"_s);
        QCOMPARE(staff->FieldByName(u"Date_rec"_s)->AsDateTime(), text::zeroDateTime());
    }

    void editingStates()
    {
        // given looks up the program's own text for the key notEditing. Post while browsing must
        // throw exactly that message.
        const QString notEditing = giventexts::given(u"notEditing"_s);
        try {
            staff->Post();
            QFAIL("Post accepted while browsing");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), notEditing);
        }
        // Writing a field while browsing throws instead of starting an edit implicitly.
        QVERIFY_THROWS_EXCEPTION(db::Error, staff->FieldByName(u"Nom"_s)->setAsString(u"X"_s));
        staff->Cancel();   // nothing to cancel
        QVERIFY(!staff->Editing());
        staff->Edit();
        QVERIFY(staff->Editing());
        staff->FieldByName(u"Nom"_s)->setAsString(u"Zorro"_s);
        QVERIFY(staff->Modified());
        staff->Cancel();
        QVERIFY(!staff->Editing());
        // Cancel restores the stored value Ali and clears Modified.
        QCOMPARE(field(u"Nom"_s), u"Ali"_s);
        QVERIFY(!staff->Modified());
        staff->Edit();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Alia"_s);
        staff->Post();
        staff->Cancel();   // after Post: nothing
        QCOMPARE(field(u"Nom"_s), u"Alia"_s);
        // Close and Open re-read storage, so Alia surviving proves the earlier Post wrote it and
        // the later Cancel undid nothing.
        staff->Close();
        staff->Open();
        QCOMPARE(field(u"Nom"_s), u"Alia"_s);
        staff->Append();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Drop"_s);
        staff->Cancel();
        QCOMPARE(staff->RecordCount(), 4);
        staff->Append();
        QVERIFY(staff->Editing());
        staff->FieldByName(u"Nom"_s)->setAsString(u"Closed"_s);
        staff->Close();    // Close discards a pending new row
        QCOMPARE(base->count(u"Employé"_s), 4);
        QVERIFY(!staff->Editing());
        staff->Cancel();   // a closed table: nothing to cancel, and it stays closed
        // Cancel on a closed table does not reopen it; the state stays Inactive.
        QCOMPARE(staff->State(), State::Inactive);
    }

    void viewChangeCancels_data()
    {
        // before shapes the view before the edit, and change is the view change under test. Both
        // are TableStep callables carried through QFETCH.
        QTest::addColumn<TableStep>("before");
        QTest::addColumn<TableStep>("change");
        const TableStep nothing = [](db::TableObject&) {};
        const TableStep categ10 = [](db::TableObject& t) { t.setFilter(u"Categ = 10"_s); };
        const TableStep filteredOn = [](db::TableObject& t) {
            t.setFilter(u"Categ = 10"_s);
            t.setFiltered(true);
        };
        // The filter text is set first with filtering off, so only switching Filtered on changes
        // the view.
        QTest::newRow("filter switched on") << categ10 << TableStep([](db::TableObject& t) { t.setFiltered(true); });
        QTest::newRow("filter switched off") << filteredOn << TableStep([](db::TableObject& t) { t.setFiltered(false); });
        QTest::newRow("filter text") << filteredOn << TableStep([](db::TableObject& t) { t.setFilter(u"Categ = 7"_s); });
        // Installing an OnFilterRecord handler counts as a view change even though it accepts
        // every row.
        QTest::newRow("record filter") << filteredOn << TableStep([](db::TableObject& t) {
            t.setOnFilterRecord([](db::TableObject&, bool& accept) { accept = true; });
        });
        QTest::newRow("order") << nothing << TableStep([](db::TableObject& t) { t.setIndexFieldNames(u"Nom DESC"_s); });
        QTest::newRow("max records") << nothing << TableStep([](db::TableObject& t) { t.setMaxRecords(2); });
    }

    // A view change never stores a pending row: an edit or a new row is cancelled, as Close
    // does, and no later move stores it either. (A move stores: pendingRow.)
    void viewChangeCancels()
    {
        QFETCH(TableStep, before);
        QFETCH(TableStep, change);
        // Snapshot of every stored row as Nom:Categ. Comparing it before and after proves that
        // nothing was written on either pass.
        const auto stored = [&] {
            QStringList out;
            for (db::TableReader r(base->conn, u"Employé"_s); r.next();)
                out << r.value(u"Nom"_s).toString() + u':' + r.value(u"Categ"_s).toString();
            return out.join(u',');
        };
        const QString was = stored();
        // The first pass edits the first row in place; the second appends a new row. Both must end
        // cancelled.
        for (const bool appending : {false, true}) {
            // Reopening gives each pass a fresh object, so the first pass's view settings do not
            // carry into the second.
            staff = base->open(fixture::staff(), u"ADOTable1"_s);
            before(*staff);
            staff->First();
            const QString current = field(u"Nom"_s);
            if (appending)
                staff->Append();
            else
                staff->Edit();
            staff->FieldByName(u"Nom"_s)->setAsString(u"Zorro"_s);
            // Categ 99 would take the row out of the Categ = 10 filter, in case the change tried
            // to keep the row anyway.
            staff->FieldByName(u"Categ"_s)->setAsInteger(99);
            change(*staff);
            QCOMPARE(staff->State(), State::Browse);
            QVERIFY(!staff->Modified());
            // Removes the filter and sets MaxRecords to 0, which means no limit (see maxRecords).
            // names() then covers every row, so a leftover Zorro would show up.
            staff->setFiltered(false);
            staff->setMaxRecords(0);
            QVERIFY(!names().contains(u"Zorro"_s));
            if (!appending)
                QVERIFY(names().contains(current));
            // First and Last would post a pending row holding changes, as pendingRow shows.
            // Unchanged stored rows afterwards prove nothing was left pending.
            staff->First();
            staff->Last();
            QCOMPARE(stored(), was);
        }
    }

    // BeforePost forms derived columns on every post; when it refuses, nothing is written.
    void beforePost()
    {
        // Refuses an empty Nom by throwing. Otherwise it writes Fonction as "Prénom Nom", so for
        // Ali edited to Alia, Fonction becomes "Amine Alia".
        staff->setBeforePost([](db::TableObject& t) {
            if (t.FieldByName(u"Nom"_s)->AsString().isEmpty())
                throw db::Error(u"name required"_s);
            t.FieldByName(u"Fonction"_s)->setAsString(t.FieldByName(u"Prénom"_s)->AsString() + u' '
                                                      + t.FieldByName(u"Nom"_s)->AsString());
        });
        staff->Edit();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Alia"_s);
        staff->Post();
        staff->Append();
        // The appended row has no Nom, so BeforePost throws. Post fails, the row stays in Insert
        // state, and Cancel leaves 4 stored rows.
        QVERIFY_THROWS_EXCEPTION(db::Error, staff->Post());
        QCOMPARE(staff->State(), State::Insert);
        staff->Cancel();
        QCOMPARE(base->count(u"Employé"_s), 4);
        db::TableReader stored(base->conn, u"Employé"_s);
        QVERIFY(stored.next());
        QCOMPARE(stored.value(u"Fonction"_s).toString(), u"Amine Alia"_s);
    }

    // AfterPost writes another table together with the row: both are stored, or, when it
    // fails after its own write, neither is and the row reads as stored again.
    void afterPostJoinsTheWrite()
    {
        base->create(fixture::spouse());
        const auto spouses = base->open(fixture::spouse(), u"Conjoin"_s);
        bool fail = false;
        // AfterPost appends and posts a spouse row keyed by the staff N°, then throws when fail is
        // set. This checks whether both writes share one transaction.
        staff->setAfterPost([&](db::TableObject& t) {
            spouses->Append();
            spouses->FieldByName(u"N°"_s)->setAsInteger(t.FieldByName(u"N°"_s)->AsInteger());
            spouses->FieldByName(u"Nom_conj"_s)->setAsString(t.FieldByName(u"Nom"_s)->AsString());
            spouses->Post();
            if (fail)
                throw db::Error(u"failed after the second write"_s);
        });
        staff->Edit();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Alia"_s);
        staff->Post();
        QCOMPARE(base->count(u"conjoin"_s), 1);

        fail = true;
        staff->Edit();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Aziza"_s);
        // The throw comes after the spouse row was posted, yet both writes are undone. No
        // transaction stays open, Conjoin still holds one row, and the staff row reads its stored
        // Nom, Alia, in Browse state.
        QVERIFY_THROWS_EXCEPTION(db::Error, staff->Post());
        QVERIFY(!base->conn.inTransaction());
        QCOMPARE(base->count(u"conjoin"_s), 1);
        QCOMPARE(staff->State(), State::Browse);
        QCOMPARE(field(u"Nom"_s), u"Alia"_s);
        // The spouse object's own view also drops the row that was rolled back.
        QCOMPARE(spouses->RecordCount(), 1);
        db::TableReader stored(base->conn, u"Employé"_s);
        QVERIFY(stored.next());
        QCOMPARE(stored.value(u"Nom"_s).toString(), u"Alia"_s);
    }

    void textSize_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        // The two rows straddle Nom's field size: 20 characters are accepted and 21 refused.
        QTest::newRow("at the size") << 20 << true;
        QTest::newRow("one over") << 21 << false;
    }

    // Over-long text is refused on Post: nothing is written and the row stays in Edit.
    void textSize()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        staff->Edit();
        // A non-Latin letter repeated length times. The 20-letter row must pass even though UTF-8
        // uses two bytes per letter here.
        staff->FieldByName(u"Nom"_s)->setAsString(QString(length, u'ب'));
        try {
            staff->Post();
            QVERIFY(accepted);
        } catch (const db::Error& e) {
            QVERIFY(!accepted);
            QCOMPARE(e.kind(), text::Error::Kind::Data);
            // In the program's words, naming the length the column takes and the length typed.
            QVERIFY2(e.message().contains(QString::number(staff->FieldByName(u"Nom"_s)->Size())) &&
                         e.message().contains(QString::number(length)),
                     qPrintable(e.message()));
            QCOMPARE(staff->State(), State::Edit);
            staff->Cancel();
        }
        db::TableReader stored(base->conn, u"Employé"_s);
        QVERIFY(stored.next());
        // An accepted text is stored at its full length. A refused one leaves the stored Nom as
        // "Ali", 3 characters long.
        QCOMPARE(stored.value(u"Nom"_s).toString().size(), accepted ? length : 3);
    }

    // A text stored longer than its field (written outside the program) does not stop a post
    // that leaves it as it is; a post that writes an over-long text is refused, that column or
    // another.
    void unchangedLongTextPosts()
    {
        // A 30-letter Nom is written with plain SQL, past the object's size check, so the row
        // starts out over-long.
        const QString planted(30, u'ن');
        db::Statement(base->conn, u"UPDATE \"Employé\" SET \"Nom\" = ? WHERE \"N°\" = 1"_s)
            .bind(1, planted)
            .exec();
        staff->Close();
        staff->Open();
        staff->Edit();
        staff->FieldByName(u"Categ"_s)->setAsInteger(11);
        // Only Categ changes, so the over-long Nom is not checked and is stored as it was.
        staff->Post();
        db::TableReader stored(base->conn, u"Employé"_s);
        QVERIFY(stored.next());
        QCOMPARE(stored.value(u"Categ"_s).toInt(), 11);
        QCOMPARE(stored.value(u"Nom"_s).toString(), planted);

        // Writing 21 letters is refused both for Nom, whose stored value is already over-long, and
        // for Prénom. Each refused edit is cancelled before the next.
        for (const QString& name : {u"Nom"_s, u"Prénom"_s}) {
            staff->Edit();
            staff->FieldByName(name)->setAsString(QString(21, u'س'));
            QVERIFY_THROWS_EXCEPTION(db::Error, staff->Post());
            staff->Cancel();
        }
        staff->Edit();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Ali"_s);
        staff->Post();
        QCOMPARE(base->count(u"Employé"_s), qint64(4));
    }

    void maxRecords()
    {
        staff->setMaxRecords(2);
        QCOMPARE(names(), u"Ali,Badr"_s);
        // The limit applies after ordering. Salaire DESC ranks Badr (2000) and Chaker (1500)
        // first, so those two remain.
        staff->setIndexFieldNames(u"Salaire DESC"_s);
        QCOMPARE(names(), u"Badr,Chaker"_s);
        // MaxRecords 0 removes the limit and all four rows return.
        staff->setMaxRecords(0);
        QCOMPARE(staff->RecordCount(), 4);
    }

    // Each object is a snapshot: it sees its own posts at once, another's after reopening.
    void snapshots()
    {
        // A second object on the same table keeps its own snapshot, taken when it opened.
        auto other = base->open(fixture::staff(), u"Employ_Arch"_s);
        staff->Append();
        staff->FieldByName(u"Nom"_s)->setAsString(u"Emir"_s);
        staff->Post();
        QCOMPARE(staff->RecordCount(), 5);
        QCOMPARE(other->RecordCount(), 4);
        other->setRecNo(3);
        // Requery re-reads storage and keeps the cursor on the same row. Row 3 is still Chaker,
        // and the count rises to 5.
        other->Requery();   // re-read, staying on the same row
        QCOMPARE(other->RecordCount(), 5);
        QCOMPARE(other->FieldByName(u"Nom"_s)->AsString(), u"Chaker"_s);
        other->Close();
        other->Open();      // reopen goes to the first row
        QCOMPARE(other->RecNo(), 1);
    }

    void ordering_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("names");
        QTest::newRow("stored") << QString() << u"Ali,Badr,Chaker,Dib"_s;
        // Fonction is text: null, "1", "10", "2" sort as Chaker, Dib, Ali, Badr. Text order puts
        // "10" before "2".
        QTest::newRow("digits as text, null first") << u"Fonction"_s << u"Chaker,Dib,Ali,Badr"_s;
        QTest::newRow("descending, null last") << u"Fonction DESC"_s << u"Badr,Ali,Dib,Chaker"_s;
        // Categ 7 is Dib, then 13 is Badr. The tie at 10 keeps stored order, Ali before Chaker.
        QTest::newRow("ties keep stored order") << u"Categ"_s << u"Dib,Ali,Chaker,Badr"_s;
        // Categ DESC gives Badr (13), then the 10s, which Nom DESC orders Chaker before Ali, then
        // Dib (7).
        QTest::newRow("two fields") << u"Categ DESC;Nom DESC"_s << u"Badr,Chaker,Ali,Dib"_s;
        QTest::newRow("currency") << u"Salaire"_s << u"Dib,Ali,Chaker,Badr"_s;
        // Dib's null date comes first, then 2019 Badr, 2020 Ali, 2021 Chaker.
        QTest::newRow("dates") << u"Date_rec"_s << u"Dib,Badr,Ali,Chaker"_s;
        // The field name is matched regardless of case: "nom" orders by Nom.
        QTest::newRow("name case") << u"nom"_s << u"Ali,Badr,Chaker,Dib"_s;
    }

    void ordering()
    {
        QFETCH(QString, order);
        QFETCH(QString, names);
        staff->setIndexFieldNames(order);
        QCOMPARE(this->names(), names);
        // Setting an order moves the cursor to the first row of the new view.
        QCOMPARE(staff->RecNo(), 1);
    }

    // Equal keys keep the stored order, also beyond what a small-array sort would show.
    void tiesKeepStoredOrder()
    {
        QList<QVariantList> more;
        // Adds N° 5 to 64 with Categ (i*7)%3. For example, i=5 gives 35%3 = 2. That makes 64 rows
        // in all, with long runs of equal keys inserted in ascending N°.
        for (int i = 5; i <= 64; ++i)
            more.append({i, u"E%1"_s.arg(i), (i * 7) % 3});
        base->insert(u"Employé"_s, {u"N°"_s, u"Nom"_s, u"Categ"_s}, more);
        // Requery picks up rows inserted outside the object.
        staff->Requery();
        staff->setIndexFieldNames(u"Categ DESC"_s);
        // INT_MAX lets the first row pass the descending check. Within equal Categ, N° must
        // strictly rise, which is stored order.
        int lastCateg = INT_MAX, lastNumber = 0;
        for (int i = 0; i < staff->viewCount(); ++i) {
            const int categ = db::toInteger(staff->valueAt(i, staff->FieldByName(u"Categ"_s)->Index()));
            const int number = db::toInteger(staff->valueAt(i, staff->FieldByName(u"N°"_s)->Index()));
            QVERIFY(categ <= lastCateg);
            if (categ == lastCateg)
                QVERIFY2(number > lastNumber, qPrintable(u"row %1 out of stored order"_s.arg(number)));
            lastCateg = categ;
            lastNumber = number;
        }
    }

    void orderByUnknownField()
    {
        staff->setIndexFieldNames(u"Nom"_s);
        // "Nom; DROP" names a field DROP that the table does not have. setIndexFieldNames throws
        // db::Error and keeps the previous order, Nom.
        QVERIFY_THROWS_EXCEPTION(db::Error, staff->setIndexFieldNames(u"Nom; DROP"_s));
        QCOMPARE(staff->IndexFieldNames(), u"Nom"_s);
    }

    void locateAndLookup()
    {
        QVERIFY(staff->Locate(u"Nom"_s, u"Chaker"_s));
        QCOMPARE(staff->RecNo(), 3);
        QVERIFY(!staff->Locate(u"Nom"_s, u"chaker"_s));   // exact, case counts
        QCOMPARE(staff->RecNo(), 3);                       // not found: cursor unchanged
        // Semicolon-separated fields take a list of values. Ali and Chaker both match Categ 10 and
        // check1 true, and Locate lands on Ali.
        QVERIFY(staff->Locate(u"Categ;check1"_s, QVariantList{10, true}));
        QCOMPARE(field(u"Nom"_s), u"Ali"_s);
        QVERIFY(staff->Locate(u"N°"_s, u"4"_s));           // text converts to the column type
        QCOMPARE(field(u"Nom"_s), u"Dib"_s);
        // A text that cannot convert to the integer column throws text::Error rather than just
        // finding nothing.
        QVERIFY_THROWS_EXCEPTION(text::Error, staff->Locate(u"N°"_s, u"abc"_s));
        QCOMPARE(staff->Lookup(u"Nom"_s, u"Badr"_s, u"Prénom"_s).toString(), u"Bilal"_s);
        // With no match, Lookup returns a null value. The cursor stays on Dib, where the Locate at
        // 553 left it.
        QVERIFY(db::isNull(staff->Lookup(u"Nom"_s, u"Nobody"_s, u"Prénom"_s)));
        QCOMPARE(staff->RecNo(), 4);                       // Lookup never moves
    }

    // Row numbers: the position in the current view, recomputed with the filter and order.
    void rowNumbers()
    {
        // Num is a calculated field filled from RecNo, so its value depends on where the row sits
        // in the view.
        staff->setOnCalcFields([](db::TableObject& t) {
            t.FieldByName(u"Num"_s)->setAsInteger(t.RecNo());
        });
        // Reopening makes every row's calculated fields come from the new handler.
        staff->Close();
        staff->Open();
        QCOMPARE(fixture::column(*staff, u"Num"_s).join(u','), u"1,2,3,4"_s);
        staff->setIndexFieldNames(u"Nom DESC"_s);
        staff->setFilter(u"Categ = 10"_s);
        staff->setFiltered(true);
        // The filter keeps Ali and Chaker, and Nom DESC puts Chaker first. Num restarts at 1,2 for
        // the new view.
        QCOMPARE(names(), u"Chaker,Ali"_s);
        QCOMPARE(fixture::column(*staff, u"Num"_s).join(u','), u"1,2"_s);
        staff->Last();
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), 2);
    }

    // Values that depend on something outside the row compute again on request, without a move.
    void refreshCalcFields()
    {
        int bonus = 1;
        // bonus is captured by reference, so changing it changes later results without touching
        // the row.
        staff->setOnCalcFields([&bonus](db::TableObject& t) {
            t.FieldByName(u"Num"_s)->setAsInteger(t.FieldByName(u"Categ"_s)->AsInteger() + bonus);
        });
        staff->setRecNo(2);
        // Categ plus 1 gives 11, 14, 11, 8. The column walk does not disturb the expectation that
        // the cursor is still on row 2 afterwards.
        QCOMPARE(fixture::column(*staff, u"Num"_s).join(u','), u"11,14,11,8"_s);
        bonus = 100;
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), 14);   // cached until asked
        staff->RefreshCalcFields();
        // RefreshCalcFields recomputes the current row with bonus 100: Badr's 13 plus 100 gives
        // 113.
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), 113);
        QCOMPARE(staff->RecNo(), 2);
        // Every row now uses the new bonus: 110, 113, 110, 107.
        QCOMPARE(fixture::column(*staff, u"Num"_s).join(u','), u"110,113,110,107"_s);
    }

    void autoCalcFields_data()
    {
        QTest::addColumn<bool>("autoCalc");
        QTest::addColumn<int>("whileEditing");
        // With AutoCalcFields on, Num follows the edit at once (2 × 20 = 40). With it off, Num
        // keeps 20 until Post.
        QTest::newRow("on") << true << 40;
        QTest::newRow("off") << false << 20;
    }

    void autoCalcFields()
    {
        QFETCH(bool, autoCalc);
        QFETCH(int, whileEditing);
        staff->setAutoCalcFields(autoCalc);
        staff->setOnCalcFields([](db::TableObject& t) {
            t.FieldByName(u"Num"_s)->setAsInteger(2 * t.FieldByName(u"Categ"_s)->AsInteger());
        });
        staff->First();
        // Ali's Categ 10 gives Num 20 on arrival.
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), 20);
        staff->Edit();
        staff->FieldByName(u"Categ"_s)->setAsInteger(20);
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), whileEditing);
        staff->Post();
        QCOMPARE(staff->FieldByName(u"Num"_s)->AsInteger(), 40);
        // Guards against an empty column list, which would let the next loop pass without checking
        // anything.
        QVERIFY(!base->conn.columns(u"Employé"_s).empty());
        for (const db::ColumnInfo& c : base->conn.columns(u"Employé"_s))
            QVERIFY(c.name != u"Num"_s);   // calculated fields are never stored
    }
};

// registerDbTest runs during static initialization, before main walks dbTestClasses(). The flag
// only forces that call.
static const bool registered = registerDbTest<TstCursor>();

#include "tst_cursor.moc"
