// A refusal of the credit check inside any step of the transfer windows, met as a user meets
// it: the step's own message in the window's notice box, the file and the window as before it.
#include "TransferSteps.h"
#include "TstTransfers.h"

#include "budget/Unit31.h"
#include "budget/Unit32.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/db/WriteHook.h"
#include "platform/report/Capture.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/GivenTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace transferfx;

namespace {

const qint64 kSpendingOrder = 9999;

bool spendingOrderOnFile(db::Connection& c)
{
    db::Statement st(c, u"SELECT count(*) FROM \"Mondat\" WHERE \"N°\" = ?"_s);
    st.bind(1, kSpendingOrder);
    st.step();
    return st.int64(0) > 0;
}

// While it lives, the transaction of every step meets, at its first write, a payment order that
// spends 1,000.00 more than article 40's whole credit: the credit check refuses the step at its
// commit, naming the credit article 40 had free, and the order goes with the step's rollback.
class RefusedAtCommit
{
public:
    explicit RefusedAtCommit(TransferWindows& w) : c(w.p.main())
    {
        const db::Value code = w.p.stored(u"Article"_s, u"N°"_s, 40, u"Code"_s);
        const db::Value number = w.p.stored(u"Article"_s, u"N°"_s, 40, u"N°_art"_s);
        const Currency amount = stored(w, 40, "Total_G") + money("1000");
        db::setWriteHook([this, code, number, amount](db::WriteKind kind, int, const QString&) {
            if (kind != db::WriteKind::Statement || busy || spendingOrderOnFile(c))
                return;
            busy = true;
            db::Statement(c, u"INSERT INTO \"Mondat\" (\"N°\", \"Chap\", \"Art\", \"Montant\") VALUES (?, ?, ?, ?)"_s)
                .bindAll({kSpendingOrder, code, number, db::currencyValue(amount)})
                .exec();
            busy = false;
        });
    }
    ~RefusedAtCommit() { db::setWriteHook({}); }
    RefusedAtCommit(const RefusedAtCommit&) = delete;
    RefusedAtCommit& operator=(const RefusedAtCommit&) = delete;

private:
    db::Connection& c;
    bool busy = false;
};

} // namespace

void TstTransferWindows::everyStepShowsItsRefusal_data()
{
    QTest::addColumn<bool>("chapters");
    QTest::addColumn<QString>("step");
    for (const char* step : {"source tick", "recorded reduction cancelled and ticked", "source cancel",
                             "destination tick", "destination untick", "destination amount", "destination cancel",
                             "increase cancel", "print, its rows made ready", "print, its decision closed", "close"})
        for (const bool chapters : {true, false})
            QTest::addRow("%s: %s", chapters ? "chapters" : "articles", step) << chapters << QString::fromLatin1(step);
    QTest::newRow("articles: destination start") << false << u"destination start"_s;
}

// Each step that writes, refused by the credit check at its commit (a payment order spending
// article 40 beyond its credit meets the step's transaction): the window shows the refusal's own
// text naming the credit free, in its notice box, and the file, the pending amount and the window
// stay as before the step.
void TstTransferWindows::everyStepShowsItsRefusal()
{
    QFETCH(bool, chapters);
    QFETCH(QString, step);
    TransferWindows w;
    db::Connection& c = w.p.main();
    TTransferForm& f = chapters ? static_cast<TTransferForm&>(*Form32) : *Form31;
    Steps s{w, f};
    const QString refusal = given(u"transferSpentIncrease"_s, text::formatCurrency(u"#,##0.00"_s, stored(w, 40, "Total_G")));
    // Increases go to chapter 3 (its articles 1 and 2: N° 9 and 10), or within chapter 2 to its
    // articles 2 and 3 (N° 4 and 5).
    const QString to = u"3"_s, first = chapters ? u"1"_s : u"2"_s, other = chapters ? u"2"_s : u"3"_s;
    const qint64 increased = chapters ? 9 : 4;
    if (step == u"recorded reduction cancelled and ticked"_s) {
        // An earlier version's reduction of article 15, no increase for it: left at the opening.
        db::Statement(c, u"UPDATE \"Article\" SET \"Montant_supr\" = ?1, \"Total_G\" = \"Total\" - ?1 WHERE \"N°\" = 15"_s)
            .bindAll({db::currencyValue(money("700"))})
            .exec();
        w.boxes.no();
    }
    open(f);
    const auto row = [&](const QString& art) { return viewRow(*s.dm().article_sup, u"N°_art"_s, art); };
    // Up to the step.
    std::function<void()> gesture;
    if (step == u"source tick"_s) {
        f.ToolButton13->click();
        s.sourceChapter(2);
        gesture = [&] { s.tick(3); };
    } else if (step == u"recorded reduction cancelled and ticked"_s) {
        f.ToolButton13->click();
        s.sourceChapter(4);
        gesture = [&] {
            w.boxes.yes();
            s.tick(15);
        };
    } else if (step == u"source cancel"_s) {
        s.give(2, 3, u"500"_s);
        gesture = [&] { f.ToolButton15->click(); };
    } else if (step == u"destination start"_s) {
        s.give(2, 3, u"500"_s);
        gesture = [&] { s.destinationStart()->click(); };
    } else if (step == u"close"_s) {
        f.ToolButton13->click();
        s.sourceChapter(2);
        s.tick(3);
        typeOnly(f.DBGrid1, u"700"_s);
        gesture = [&] { s.exit(); };
    } else if (step == u"increase cancel"_s) {
        s.transfer(2, 3, u"500"_s, to, {{first, u"500"_s}});
        f.ToolButton13->click();
        gesture = [&] {
            s.sourceChapter(chapters ? 3 : 2);
            doubleClickCell(f.DBGrid1, viewRow(*s.dm().article, u"N°"_s, increased), u"Montant_sup"_s);
        };
    } else {
        s.give(2, 3, u"500"_s);
        s.destinationStart()->click();
        s.destinationChapter(to);
        if (step == u"destination tick"_s) {
            gesture = [&] { clickCell(f.DBGrid4, row(first), u"check"_s); };
        } else if (step == u"destination amount"_s) {
            clickCell(f.DBGrid4, row(first), u"check"_s);
            gesture = [&] { typeIntoEditor(f.DBGrid4, u"300"_s); };
        } else {
            s.place(first, step.startsWith(u"print"_s) ? u"500"_s : u"300"_s);
            if (step == u"destination untick"_s)
                gesture = [&] { clickCell(f.DBGrid4, row(first), u"check"_s); };
            else if (step == u"destination cancel"_s)
                gesture = [&] { s.destinationCancel()->click(); };
            else if (step == u"print, its rows made ready"_s)
                clickCell(f.DBGrid4, row(other), u"check"_s); // ticked, nothing typed
            if (step.startsWith(u"print"_s))
                gesture = [&] { s.print(); };
        }
    }
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(gesture != nullptr);
    const QStringList before = budgetAsStored(w);
    const QString pending = f.Panel4->text();
    const bool editorOpen = f.DBGrid1->editorOpen() || f.DBGrid4->editorOpen();
    const size_t documents = report::Capture::documents().size();
    w.boxes.clear();
    {
        RefusedAtCommit refused(w);
        gesture();
    }
    QCOMPARE(w.boxes.texts().value(w.boxes.texts().size() - 1), refusal);
    QCOMPARE(w.boxes.shown().last().kind, ui::BoxKind::Notice);
    QCOMPARE(w.boxes.pending(), 0);
    QCOMPARE(budgetAsStored(w), before);
    QVERIFY(!spendingOrderOnFile(c));
    QCOMPARE(f.Panel4->text(), pending);
    QVERIFY(f.isVisible());
    // An amount refused waits in its editor for another; a step refused before the preview prints
    // nothing.
    QCOMPARE(f.DBGrid1->editorOpen() || f.DBGrid4->editorOpen(), editorOpen || step == u"destination amount"_s);
    QCOMPARE(report::Capture::documents().size(), documents + (step == u"print, its decision closed"_s));
}
