// The transfer engine on the seeded budget with amounts, in both modes.
#include "TstTransfers.h"

#include "budget/Execution.h"

#include "platform/db/Statement.h"
#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QRandomGenerator>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace transferfx;
using budget::IncreaseClick;
using budget::SourceClick;
using budget::TransferMode;

Q_DECLARE_METATYPE(budget::TransferMode)
Q_DECLARE_METATYPE(budget::SourceClick)

namespace {

// A started program with amounts, the engine activated, the rules watched.
struct Run
{
    explicit Run(TransferMode mode) : e((p.seedTaggedBudget(), p.main()), mode)
    {
        e.activate();
        inv.emplace(p.main(), e);
    }
    db::Connection& c() { return p.main(); }
    Article art(qint64 key) { return article(c(), key); }
    // The working row of article `key`.
    qint64 row(qint64 key)
    {
        const Article a = art(key);
        return workingRowOf(c(), e.mode() == TransferMode::Chapters ? a.branche : QString(), a.chapter, a.article);
    }
    QString rules(bool exempt = false) { return inv->check(exempt); }

    // Ticks `key` as the source and confirms `amount`.
    budget::TransferResult give(qint64 key, Currency amount)
    {
        e.toggleSource(key);
        return e.confirmSource(amount);
    }
    // Ticks the working row of `key` and confirms `amount`.
    budget::TransferResult place(qint64 key, Currency amount)
    {
        e.toggleDestination(row(key));
        return e.confirmDestination(amount);
    }
    // Prints when the decision is printable; returns its rows.
    budget::Decision print()
    {
        e.prepareDecision();
        budget::Decision d = e.decision();
        e.finishPrint();
        return d;
    }

    budgetfx::Program p;
    budget::TransferEngine e;
    std::optional<Invariants> inv;
};

#define RULES(run, ...) QVERIFY2((run).rules(__VA_ARGS__).isEmpty(), qPrintable((run).rules(__VA_ARGS__)))

Currency cents(qint64 n)
{
    return Currency::fromRaw(n * (Currency::kScale / 100));
}

} // namespace

// Random operations, as a user may press them in any order, with the amounts that matter: 0,
// negative, the limit, one hundredth above it, and parts of it. Every rule after every step.
void TstTransferEngine::randomSequencesKeepTheRules_data()
{
    QTest::addColumn<TransferMode>("mode");
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {11u, 7u})
        for (TransferMode m : {TransferMode::Chapters, TransferMode::Articles})
            QTest::addRow("%s/%u", m == TransferMode::Chapters ? "chapters" : "articles", seed) << m << seed;
}

void TstTransferEngine::randomSequencesKeepTheRules()
{
    QFETCH(TransferMode, mode);
    QFETCH(quint32, seed);
    Run run(mode);
    QRandomGenerator rnd(seed);
    const bool chapters = mode == TransferMode::Chapters;
    // A few articles in three chapters keep the walk busy where transfers meet.
    const qint64 pool[] = {3, 4, 5, 6, 9, 10, 11, 15};
    auto pick = [&] { return pool[rnd.bounded(int(std::size(pool)))]; };
    auto amountNear = [&](Currency limit) {
        switch (rnd.bounded(6)) {
        case 0: return Currency();
        case 1: return -cents(rnd.bounded(1, 5000));
        case 2: return limit;
        case 3: return limit + cents(1);
        case 4: return cents(rnd.bounded(1, 200000));
        default: return Currency::fromRaw(limit.raw() / 3);
        }
    };
    int printed = 0;
    for (int step = 0; step < 160; ++step) {
        bool exempt = false;
        // An open entry is usually confirmed next, as a user does.
        int op = rnd.bounded(12);
        if (run.e.entry() == budget::TransferEngine::Entry::Source && rnd.bounded(5) > 0)
            op = 3;
        else if (run.e.entry() == budget::TransferEngine::Entry::Destination && rnd.bounded(5) > 0)
            op = 8;
        else if (run.e.decisionUnderWay() && run.e.printRefusal().isEmpty() && rnd.bounded(2) == 0)
            op = 11;
        if (op == 0 && rnd.bounded(4) == 0) {
            // A new opening, credit left unplaced given back or not.
            if (!run.e.decisionUnderWay()) {
                if (const auto u = run.e.findUnbalanced(); u && rnd.bounded(2) == 0) {
                    QVERIFY(run.e.restoreUnbalanced(*u).acted);
                    exempt = true;
                }
                run.e.activate();
            }
        } else if (op <= 2 && run.e.entry() == budget::TransferEngine::Entry::None) {
            const qint64 a = pick();
            switch (run.e.sourceClick(a)) {
            case SourceClick::Toggle: run.e.toggleSource(a); break;
            case SourceClick::AskCancelReduction:
                run.e.cancelReductionAndTick(a);
                exempt = true;
                break;
            case SourceClick::IncreasesFirst:
                QCOMPARE(run.e.cancelReductionAndTick(a).message, given(u"transferIncreasesFirst"_s));
                break;
            case SourceClick::AskCancelSource: run.e.cancelSource(); break;
            case SourceClick::Refuse: QCOMPARE(run.e.toggleSource(a).message, given(u"transferPending"_s)); break;
            case SourceClick::Nothing: break;
            case SourceClick::Unfinished: QFAIL("a decision left unfinished"); break;
            }
        } else if (op == 3 && run.e.entry() == budget::TransferEngine::Entry::Source) {
            const Article s = run.art(run.e.entryKey());
            run.e.confirmSource(amountNear(chapters ? s.totalG : s.budjetRest));
        } else if (op == 4 && rnd.bounded(4) == 0) {
            run.e.cancelSource();
        } else if (op == 5) {
            run.e.startDestination();
        } else if (op <= 7 && run.e.entry() != budget::TransferEngine::Entry::Source) {
            const qint64 a = pick();
            const qint64 row = run.row(a);
            const bool sameChapter = run.e.sourceArticle() && run.art(a).chapter == run.art(*run.e.sourceArticle()).chapter;
            if (row && (chapters ? !sameChapter : true) && run.e.entry() == budget::TransferEngine::Entry::None)
                run.e.toggleDestination(row);
        } else if (op == 8 && run.e.entry() == budget::TransferEngine::Entry::Destination) {
            run.e.confirmDestination(rnd.bounded(3) == 0 ? run.e.pending() : amountNear(run.e.pending()));
        } else if (op == 9 && rnd.bounded(3) == 0) {
            const Article a = run.art(pick());
            run.e.cancelDestinations(a.branche, a.chapter);
        } else if (op == 10) {
            const qint64 a = pick();
            if (run.e.increaseClick(a) == IncreaseClick::Ask) {
                run.e.cancelIncrease(a);
                exempt = true;
            }
        } else if (op == 11) {
            if (run.e.printRefusal().isEmpty() && run.e.decisionUnderWay()) {
                const budget::Decision d = run.print();
                QCOMPARE(d.sourceReduction, d.increases());
                ++printed;
            } else if (!run.e.printRefusal().isEmpty()) {
                QCOMPARE(run.e.close().message, given(u"transferPending"_s));
            }
        }
        const QString broken = run.rules(exempt);
        QVERIFY2(broken.isEmpty(), qPrintable(u"step %1 (op %2): %3"_s.arg(step).arg(op).arg(broken)));
    }
    QVERIFY2(printed > 0, "the walk printed no decision");
}

// The source amount: the limit is Total_G between chapters, Budjet_Rest within a chapter.
void TstTransferEngine::sourceAmounts_data()
{
    QTest::addColumn<TransferMode>("mode");
    QTest::addColumn<int>("above");      // the amount: the limit + above hundredths
    QTest::addColumn<QString>("typed");  // or this amount when not empty
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    const QString refused = given(u"transferAboveCredit"_s);
    for (TransferMode m : {TransferMode::Chapters, TransferMode::Articles}) {
        const char* n = m == TransferMode::Chapters ? "chapters" : "articles";
        QTest::addRow("%s: the whole credit", n) << m << 0 << QString() << true << QString();
        QTest::addRow("%s: a hundredth above", n) << m << 1 << QString() << false << refused;
        QTest::addRow("%s: a part", n) << m << 0 << u"1000.5"_s << true << QString();
        QTest::addRow("%s: zero", n) << m << 0 << u"0"_s << false << QString();
        QTest::addRow("%s: negative", n) << m << 0 << u"-250"_s << false << QString();
        QTest::addRow("%s: thousandths to the cent", n) << m << 0 << u"10.005"_s << true << QString();
    }
}

void TstTransferEngine::sourceAmounts()
{
    QFETCH(TransferMode, mode);
    QFETCH(int, above);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    Run run(mode);
    // Article 4 with a cancelled credit: Budjet_Rest below Total_G.
    run.p.set(u"Article"_s, u"N°"_s, 4, {{u"Budjet_Anul"_s, db::currencyValue(money("500"))},
                                         {u"Budjet_Rest"_s, db::currencyValue(run.art(4).total - money("500"))}});
    const Article before = run.art(4);
    const Currency limit = mode == TransferMode::Chapters ? before.totalG : before.budjetRest;
    const Currency x = typed.isEmpty() ? limit + cents(above) : text::strToCurr(typed);
    QVERIFY(run.e.toggleSource(4).reopenEditor);
    QCOMPARE(run.e.entry(), budget::TransferEngine::Entry::Source);
    const budget::TransferResult r = run.e.confirmSource(x);
    QCOMPARE(r.message, message);
    // A refusal leaves the article ticked and its entry open for another amount.
    const bool refused = !message.isEmpty();
    QCOMPARE(r.reopenEditor, refused);
    const Article after = run.art(4);
    QCOMPARE(run.e.decisionUnderWay(), accepted);
    QCOMPARE(after.check, accepted || refused);
    const Currency taken = typed == u"10.005"_s ? money("10.01") : x;
    QCOMPARE(after.supr, accepted ? taken : Currency());
    QCOMPARE(run.e.pending(), accepted ? taken : Currency());
    QCOMPARE(after.totalG, before.total - after.supr);
    if (accepted && typed.isEmpty() && mode == TransferMode::Chapters)
        QCOMPARE(after.totalG, Currency());
    QCOMPARE(run.e.entry(), refused ? budget::TransferEngine::Entry::Source : budget::TransferEngine::Entry::None);
    RULES(run);
    if (refused) {
        QVERIFY(run.e.confirmSource(limit).message.isEmpty());
        QCOMPARE(run.art(4).supr, limit);
        QCOMPARE(run.e.pending(), limit);
        RULES(run);
    }
}

// A destination amount against the pending amount.
void TstTransferEngine::destinationAmounts_data()
{
    QTest::addColumn<TransferMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pendingAfter");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("entryOpen");
    QTest::addColumn<QString>("message");
    const QString refused = given(u"transferAboveCredit"_s);
    for (TransferMode m : {TransferMode::Chapters, TransferMode::Articles}) {
        const char* n = m == TransferMode::Chapters ? "chapters" : "articles";
        QTest::addRow("%s: all of it", n) << m << u"600"_s << u"0.00"_s << true << false << QString();
        QTest::addRow("%s: a hundredth short", n) << m << u"599.99"_s << u"0.01"_s << true << false << QString();
        QTest::addRow("%s: a hundredth above", n) << m << u"600.01"_s << u"600.00"_s << true << true << refused;
        QTest::addRow("%s: zero", n) << m << u"0"_s << u"600.00"_s << false << false << QString();
        QTest::addRow("%s: negative", n) << m << u"-20"_s << u"600.00"_s << false << false << QString();
    }
}

void TstTransferEngine::destinationAmounts()
{
    QFETCH(TransferMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, pendingAfter);
    QFETCH(bool, ticked);
    QFETCH(bool, entryOpen);
    QFETCH(QString, message);
    Run run(mode);
    // Source article 3; destination article 9 (another chapter) or 5 (the same chapter).
    const qint64 dest = mode == TransferMode::Chapters ? 9 : 5;
    run.give(3, money("600"));
    run.e.startDestination();
    const Currency before = run.art(dest).totalG;
    QVERIFY(run.e.toggleDestination(run.row(dest)).reopenEditor);
    const budget::TransferResult r = run.e.confirmDestination(text::strToCurr(typed));
    QCOMPARE(r.message, message);
    QCOMPARE(r.reopenEditor, entryOpen);
    QCOMPARE(run.e.pendingText(), pendingAfter);
    const Working w = [&] {
        for (const Working& x : working(run.c()))
            if (x.key == run.row(dest))
                return x;
        return Working{};
    }();
    QCOMPARE(w.check, ticked);
    QCOMPARE(run.e.entry() == budget::TransferEngine::Entry::Destination, entryOpen);
    const Currency placed = ticked && !entryOpen ? text::strToCurr(typed) : Currency();
    QCOMPARE(w.sup, placed);
    QCOMPARE(w.montant, before + placed);
    QCOMPARE(run.art(dest).sup, placed);
    QCOMPARE(run.art(dest).totalG, before + placed);
    QCOMPARE(run.e.printRefusal().isEmpty(), pendingAfter == u"0.00"_s);
    if (pendingAfter == u"0.01"_s)
        QCOMPARE(run.e.printRefusal(), given(u"transferUnequal"_s));
    RULES(run);
}

// After a refusal the row keeps its tick and its entry: the amount typed again is placed on it
// and printed.
void TstTransferEngine::refusedDestinationAmountRetypedIsPrinted()
{
    for (TransferMode mode : {TransferMode::Chapters, TransferMode::Articles}) {
        Run run(mode);
        const qint64 dest = mode == TransferMode::Chapters ? 10 : 6;
        run.give(3, money("250"));
        run.e.startDestination();
        QCOMPARE(run.place(dest, money("300")).message, given(u"transferAboveCredit"_s));
        const budget::TransferResult again = run.e.confirmDestination(money("250"));
        QVERIFY(again.message.isEmpty());
        QCOMPARE(run.e.pendingText(), u"0.00"_s);
        RULES(run);
        const budget::Decision d = run.print();
        QCOMPARE(d.lines.size(), size_t(1));
        QCOMPARE(d.lines[0].article, run.art(dest).article);
        QCOMPARE(d.lines[0].increase, money("250"));
        QCOMPARE(d.sourceReduction, money("250"));
        RULES(run);
    }
}

// While a decision is under way the source side refuses all but the cancel of its source.
void TstTransferEngine::sourceSideWhileADecisionIsUnderWay()
{
    for (TransferMode mode : {TransferMode::Chapters, TransferMode::Articles}) {
        Run run(mode);
        // Article 4 carries a recorded reduction and `inc` an increase of earlier decisions.
        const qint64 inc = mode == TransferMode::Chapters ? 9 : 5;
        run.give(4, money("40"));
        run.e.startDestination();
        run.place(inc, money("40"));
        run.print();
        run.give(3, money("100"));
        RULES(run);
        const auto stored = articles(run.c());
        QCOMPARE(run.e.sourceClick(6), SourceClick::Refuse);
        QCOMPARE(run.e.sourceClick(4), SourceClick::Refuse);
        QCOMPARE(run.e.sourceClick(3), SourceClick::AskCancelSource);
        QCOMPARE(run.e.toggleSource(6).message, given(u"transferPending"_s));
        QCOMPARE(run.e.cancelReductionAndTick(4).message, given(u"transferPending"_s));
        QCOMPARE(run.e.increaseClick(inc), IncreaseClick::Refuse);
        QCOMPARE(run.e.cancelIncrease(inc).message, given(u"transferPending"_s));
        const auto now = articles(run.c());
        for (size_t i = 0; i < now.size(); ++i) {
            QCOMPARE(now[i].totalG, stored[i].totalG);
            QCOMPARE(now[i].check, stored[i].check);
        }
        QCOMPARE(run.e.pending(), money("100"));
        QCOMPARE(*run.e.sourceArticle(), qint64(3));
        RULES(run);
    }
}

// The source cancel gives the reduction back, wherever the chapter grid stands; it waits for
// the increases of its decision to be taken back first.
void TstTransferEngine::sourceCancel_data()
{
    QTest::addColumn<TransferMode>("mode");
    QTest::addColumn<bool>("placed");
    for (TransferMode m : {TransferMode::Chapters, TransferMode::Articles})
        for (bool placed : {false, true})
            QTest::addRow("%s, %s", m == TransferMode::Chapters ? "chapters" : "articles",
                          placed ? "increases placed" : "nothing placed")
                << m << placed;
}

void TstTransferEngine::sourceCancel()
{
    QFETCH(TransferMode, mode);
    QFETCH(bool, placed);
    Run run(mode);
    const qint64 dest = mode == TransferMode::Chapters ? 15 : 7;
    const Article source = run.art(3);
    run.give(3, money("900"));
    run.e.startDestination();
    if (placed) {
        run.place(dest, money("300"));
        QCOMPARE(run.e.cancelSource().message, given(u"transferIncreasesFirst"_s));
        QCOMPARE(run.art(3).supr, money("900"));
        QCOMPARE(run.e.pending(), money("600"));
        RULES(run);
        // The untick gives the increase back; then the source can go.
        run.e.toggleDestination(run.row(dest));
        QCOMPARE(run.e.pending(), money("900"));
        RULES(run);
    }
    QVERIFY(run.e.cancelSource().message.isEmpty());
    QCOMPARE(run.art(3).totalG, source.totalG);
    QCOMPARE(run.art(3).supr, Currency());
    QVERIFY(!run.art(3).check);
    QCOMPARE(run.art(dest).totalG, run.art(dest).total);
    QCOMPARE(run.e.pendingText(), u"0.00"_s);
    QVERIFY(!run.e.decisionUnderWay());
    RULES(run);
}

// A gave 150 to B (100) and C (50), D gave 150 to E; then increases are cancelled. Each
// cancel gives its credit back to the decision that placed it, so A's reduction follows its own
// increases and nothing else, and A can give anew once they are all cancelled. Transfers
// recorded before decisions were tied keep the budget-wide rule: A's reduction is cancelled,
// after the question, once the increases left do not exceed the reductions left.
void TstTransferEngine::cancellingARecordedReduction_data()
{
    QTest::addColumn<TransferMode>("mode");
    QTest::addColumn<bool>("untied");           // recorded before decisions were tied
    QTest::addColumn<QList<int>>("cancelled");  // the increases cancelled: 1 B, 2 C, 4 E
    QTest::addColumn<SourceClick>("click");     // a click on A's tick then
    QTest::addColumn<QString>("reductionOfA");  // A's reduction then
    for (TransferMode m : {TransferMode::Chapters, TransferMode::Articles}) {
        const char* n = m == TransferMode::Chapters ? "chapters" : "articles";
        QTest::addRow("%s: its increases in place", n) << m << false << QList<int>{} << SourceClick::IncreasesFirst << u"150.00"_s;
        QTest::addRow("%s: one of its two increases cancelled", n)
            << m << false << QList<int>{2} << SourceClick::IncreasesFirst << u"100.00"_s;
        QTest::addRow("%s: both its increases cancelled", n)
            << m << false << QList<int>{1, 2} << SourceClick::Toggle << u"0.00"_s;
        QTest::addRow("%s: another decision's increase cancelled", n)
            << m << false << QList<int>{4} << SourceClick::IncreasesFirst << u"150.00"_s;
        QTest::addRow("%s, untied: its increases in place", n)
            << m << true << QList<int>{} << SourceClick::IncreasesFirst << u"150.00"_s;
        QTest::addRow("%s, untied: one of its two increases cancelled", n)
            << m << true << QList<int>{2} << SourceClick::IncreasesFirst << u"150.00"_s;
        QTest::addRow("%s, untied: both its increases cancelled", n)
            << m << true << QList<int>{1, 2} << SourceClick::AskCancelReduction << u"150.00"_s;
        QTest::addRow("%s, untied: another decision's increase cancelled", n)
            << m << true << QList<int>{4} << SourceClick::AskCancelReduction << u"150.00"_s;
    }
}

void TstTransferEngine::cancellingARecordedReduction()
{
    QFETCH(TransferMode, mode);
    QFETCH(bool, untied);
    QFETCH(QList<int>, cancelled);
    QFETCH(SourceClick, click);
    QFETCH(QString, reductionOfA);
    Run run(mode);
    // A, B, C, D, E: between chapters in five chapters, within a chapter all in chapter 2.
    const std::vector<qint64> k = mode == TransferMode::Chapters ? std::vector<qint64>{3, 9, 15, 20, 24}
                                                                 : std::vector<qint64>{3, 5, 6, 4, 7};
    const Currency voted = sumTotal(run.c());
    run.give(k[0], money("150"));
    run.e.startDestination();
    run.place(k[1], money("100"));
    run.place(k[2], money("50"));
    run.print();
    run.give(k[3], money("150"));
    run.e.startDestination();
    run.place(k[4], money("150"));
    run.print();
    QCOMPARE(sumTotalG(run.c()), voted);
    if (untied)
        db::Statement(run.c(), u"DELETE FROM \"Transfert\""_s).exec();
    for (int i : cancelled) {
        QCOMPARE(run.e.increaseClick(k[size_t(i)]), IncreaseClick::Ask);
        QVERIFY(run.e.cancelIncrease(k[size_t(i)]).acted);
        RULES(run, untied);
    }
    QCOMPARE(text::formatCurrency(u"#0.00"_s, run.art(k[0]).supr), reductionOfA);
    if (!untied)
        QCOMPARE(sumTotalG(run.c()), voted);
    const auto before = articles(run.c());
    QCOMPARE(run.e.sourceClick(k[0]), click);
    if (click == SourceClick::IncreasesFirst) {
        const budget::TransferResult r = run.e.cancelReductionAndTick(k[0]);
        QCOMPARE(r.message, u"قم بإلغاء التحويلات بالزيادة أولا"_s);
        QVERIFY(!r.acted);
        const auto after = articles(run.c());
        for (size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].supr, before[i].supr);
            QCOMPARE(after[i].totalG, before[i].totalG);
        }
        QCOMPARE(run.e.entry(), budget::TransferEngine::Entry::None);
        RULES(run);
        return;
    }
    const budget::TransferResult r =
        click == SourceClick::Toggle ? run.e.toggleSource(k[0]) : run.e.cancelReductionAndTick(k[0]);
    RULES(run, untied);
    QVERIFY(r.reopenEditor);
    const Article a = run.art(k[0]);
    QCOMPARE(a.supr, Currency());
    QCOMPARE(a.totalG, a.total);
    QVERIFY(a.check);
    QCOMPARE(run.e.entry(), budget::TransferEngine::Entry::Source);
    // Every increase left is balanced by a reduction left: the credit voted, no more.
    QCOMPARE(sumTotalG(run.c()), voted);
    if (mode == TransferMode::Chapters)
        for (const Working& w : working(run.c()))
            if (w.key == run.row(k[0]))
                QCOMPARE(w.montant, a.totalG);
}

// A reduction takes only credit not yet spent: the article's credit after transfers less what
// the payment orders charged to it (the orders of another article with the same N°_art do not
// count), in both windows, whatever limit the window has besides.
void TstTransferEngine::sourceAmountsAgainstSpentCredit_data()
{
    QTest::addColumn<TransferMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("free"); // named in the refusal; empty when accepted
    for (TransferMode m : {TransferMode::Chapters, TransferMode::Articles}) {
        const char* n = m == TransferMode::Chapters ? "chapters" : "articles";
        // Article 3: Total_G 3002.73, orders 1000.50 + 500.
        QTest::addRow("%s: all that is free", n) << m << u"1502.23"_s << QString();
        QTest::addRow("%s: a hundredth above", n) << m << u"1502.24"_s << u"1,502.23"_s;
        QTest::addRow("%s: its whole credit", n) << m << u"3002.73"_s << u"1,502.23"_s;
    }
}

void TstTransferEngine::sourceAmountsAgainstSpentCredit()
{
    QFETCH(TransferMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, free);
    Run run(mode);
    const Article before = run.art(3);
    QCOMPARE(before.totalG, money("3002.73"));
    chargeOrder(run.c(), 3, "1000.5");
    chargeOrder(run.c(), 3, "500");
    chargeOrder(run.c(), 9, "2000"); // N°_art 1 of chapter 3
    run.e.toggleSource(3);
    const budget::TransferResult r = run.e.confirmSource(text::strToCurr(typed));
    QCOMPARE(r.message, free.isEmpty() ? QString() : given(u"transferSpentCredit"_s, free));
    if (!free.isEmpty())
        QVERIFY(r.message.endsWith(u"1,502.23"_s));
    QCOMPARE(run.e.decisionUnderWay(), free.isEmpty());
    QCOMPARE(run.art(3).supr, free.isEmpty() ? text::strToCurr(typed) : Currency());
    QVERIFY(run.art(3).check); // refused: still ticked, its entry open
    QCOMPARE(run.e.entry() == budget::TransferEngine::Entry::Source, !free.isEmpty());
    RULES(run);
}

// Spent beyond its credit (an order entered before a transfer took credit away): nothing is
// free; an increase already spent cannot be cancelled, one not spent can.
void TstTransferEngine::creditAlreadySpent()
{
    Run run(TransferMode::Chapters);
    chargeOrder(run.c(), 4, "5000");
    run.e.toggleSource(4);
    QCOMPARE(run.e.confirmSource(money("1")).message, given(u"transferSpentCredit"_s, u"0.00"_s));
    QVERIFY(!run.e.decisionUnderWay());

    run.give(3, money("800"));
    run.e.startDestination();
    run.place(9, money("500"));
    run.place(10, money("300"));
    run.print();
    // Article 9 spends 300 of its 500 more; its credit without the increase would not cover it.
    const Article nine = run.art(9);
    const QString spent = text::formatCurrency(u"#0.00"_s, nine.total + money("300"));
    chargeOrder(run.c(), 9, spent.toLatin1().constData());
    QCOMPARE(run.e.increaseClick(9), IncreaseClick::Spent);
    QCOMPARE(run.e.cancelIncrease(9).message, given(u"transferSpentIncrease"_s, u"200.00"_s));
    QCOMPARE(run.art(9).sup, money("500"));
    QCOMPARE(run.e.increaseClick(10), IncreaseClick::Ask);
    QVERIFY(run.e.cancelIncrease(10).acted);
    QCOMPARE(run.art(10).sup, Currency());
    RULES(run, true);
}

// Closing with an entry not confirmed leaves the row as before the entry: the source ticked
// for a reduction is unticked, a working row ticked after the last increase as well.
void TstTransferEngine::closeWithAnEntryOpen()
{
    for (TransferMode mode : {TransferMode::Chapters, TransferMode::Articles}) {
        Run run(mode);
        const Article before = run.art(3);
        QVERIFY(run.e.toggleSource(3).reopenEditor);
        QVERIFY(run.e.close().message.isEmpty());
        QCOMPARE(run.e.entry(), budget::TransferEngine::Entry::None);
        const Article after = run.art(3);
        QVERIFY(!after.check);
        QCOMPARE(after.supr, Currency());
        QCOMPARE(after.totalG, before.totalG);
        RULES(run);

        const qint64 dest = mode == TransferMode::Chapters ? 9 : 5, other = mode == TransferMode::Chapters ? 10 : 6;
        run.give(3, money("100"));
        run.e.startDestination();
        run.place(dest, money("100"));
        QVERIFY(run.e.toggleDestination(run.row(other)).reopenEditor);
        QVERIFY(run.e.close().message.isEmpty());
        for (const Working& w : working(run.c())) {
            if (w.key == run.row(other))
                QVERIFY(!w.check);
            if (w.key == run.row(dest))
                QVERIFY(w.check); // the decision's increase stays for its print
        }
        RULES(run);
    }
}

// Credit that no increase balances is found when a window opens: a decision stopped after its
// source was confirmed (with or without increases placed), or an increase cancelled while its
// reduction stayed. Given back, the credit voted is whole again; a stopped decision may go on
// instead, where it stopped. The file is planted as the stop left it; the engine is a new one,
// as after a start.
void TstTransferEngine::unbalancedCreditFound_data()
{
    QTest::addColumn<TransferMode>("stoppedIn");
    QTest::addColumn<TransferMode>("openedIn");
    QTest::addColumn<QString>("stop");   // "source", "one placed", "increase cancelled", "half cancelled"
    QTest::addColumn<bool>("stopped");   // found as a stopped decision
    QTest::addColumn<bool>("canGoOn");
    QTest::addColumn<QString>("unplaced");
    QTest::addColumn<bool>("untied");    // recorded before decisions were tied
    QTest::addColumn<bool>("charged");   // an order charged to the source, the execution recomputed
    const auto C = TransferMode::Chapters, A = TransferMode::Articles;
    for (bool untied : {false, true}) {
        const char* t = untied ? ", untied" : "";
        QTest::addRow("chapters%s: source confirmed", t)
            << C << C << u"source"_s << true << true << u"900.00"_s << untied << false;
        QTest::addRow("chapters%s: one increase placed", t)
            << C << C << u"one placed"_s << true << true << u"600.00"_s << untied << false;
        QTest::addRow("articles%s: one increase placed", t)
            << A << A << u"one placed"_s << true << true << u"600.00"_s << untied << false;
        QTest::addRow("articles%s, opened between chapters", t)
            << A << C << u"one placed"_s << true << true << u"600.00"_s << untied << false;
        QTest::addRow("chapters%s, opened within a chapter", t)
            << C << A << u"one placed"_s << true << false << u"600.00"_s << untied << false;
    }
    // Only before the ties does a cancelled increase leave its credit unplaced.
    QTest::newRow("untied: an increase cancelled") << C << C << u"increase cancelled"_s << false << false << u"900.00"_s
                                                   << true << false;
    QTest::newRow("untied: one of two increases cancelled")
        << C << C << u"half cancelled"_s << false << false << u"300.00"_s << true << false;
    // The execution's mark on a charged article is no source left ticked: the leftover
    // reduction is given back, never offered as a decision to go on with.
    QTest::newRow("untied: an increase cancelled, the source charged")
        << C << C << u"increase cancelled"_s << false << false << u"900.00"_s << true << true;
}

void TstTransferEngine::unbalancedCreditFound()
{
    QFETCH(TransferMode, stoppedIn);
    QFETCH(TransferMode, openedIn);
    QFETCH(QString, stop);
    QFETCH(bool, stopped);
    QFETCH(bool, canGoOn);
    QFETCH(QString, unplaced);
    QFETCH(bool, untied);
    QFETCH(bool, charged);
    const bool chapters = stoppedIn == TransferMode::Chapters;
    budgetfx::Program p;
    p.seedTaggedBudget();
    db::Connection& c = p.main();
    const Currency voted = sumTotal(c);
    // The first session: 900 from article 3, 300 placed on `d1` and 600 on `d2`, as far as it
    // went; "half cancelled" then takes back the 300 on `d1`.
    const qint64 d1 = chapters ? 9 : 5, d2 = chapters ? 10 : 6;
    {
        TransferEngine first(c, stoppedIn);
        first.activate();
        first.toggleSource(3);
        first.confirmSource(money("900"));
        first.startDestination();
        auto rowOf = [&](qint64 k) {
            const Article a = article(c, k);
            return workingRowOf(c, chapters ? a.branche : QString(), a.chapter, a.article);
        };
        if (stop != u"source"_s) {
            first.toggleDestination(rowOf(d1));
            first.confirmDestination(money("300"));
        }
        if (stop == u"increase cancelled"_s || stop == u"half cancelled"_s) {
            first.toggleDestination(rowOf(d2));
            first.confirmDestination(money("600"));
            first.prepareDecision();
            first.finishPrint();
            db::Statement(c, u"DELETE FROM \"Transfert\""_s).exec();
            first.cancelIncrease(d1);
            if (stop == u"increase cancelled"_s)
                first.cancelIncrease(d2);
        }
        // Stopped here: nothing more is written.
    }
    if (untied)
        db::Statement(c, u"DELETE FROM \"Transfert\""_s).exec();
    if (charged) {
        chargeOrder(c, 3, "10");
        p.dm().Mondat->Close();
        p.dm().Mondat->Open();
        budget::RecomputeArticleExecution(p.dm());
        QVERIFY(article(c, 3).check);
    }
    QVERIFY(sumTotalG(c) < voted);
    TransferEngine e(c, openedIn);
    const std::optional<budget::Unbalanced> u = e.findUnbalanced();
    QVERIFY(u);
    QCOMPARE(u->article, qint64(3));
    QCOMPARE(u->number, u"1"_s);
    QCOMPARE(u->code, u"ف1-ب2"_s);
    QCOMPARE(u->stoppedDecision, stopped);
    QCOMPARE(u->canGoOn, canGoOn);
    QCOMPARE(text::formatCurrency(u"#0.00"_s, u->unplaced), unplaced);
    QCOMPARE(sumTotalG(c) + u->unplaced, voted);
    const QString where = u"المادة 1 من الباب ف1-ب2 ("_s + u->name + u')';
    const QString left = text::formatCurrency(u"#,##0.00"_s, u->unplaced);
    const QString question =
        !stopped ? given(u"transferUnplacedCredit"_s, left, where)
                 : given(canGoOn ? u"transferStoppedGoOn"_s : u"transferStoppedGiveBack"_s,
                         text::formatCurrency(u"#,##0.00"_s, u->reduction), where, left);
    QCOMPARE(budget::unbalancedQuestion(*u), question);

    if (canGoOn) {
        // It goes on where it stopped: the source ticked, the increases placed on their ticked
        // working rows, the rest pending; then placed and printed.
        e.activate(&*u);
        QVERIFY(e.decisionUnderWay());
        QCOMPARE(*e.sourceArticle(), qint64(3));
        QCOMPARE(e.pendingText(), unplaced);
        QVERIFY(article(c, 3).check);
        Invariants inv(c, e);
        QVERIFY2(inv.check().isEmpty(), qPrintable(inv.check()));
        e.startDestination();
        const qint64 last = openedIn == TransferMode::Chapters ? 11 : 7;
        const Article a = article(c, last);
        e.toggleDestination(workingRowOf(c, openedIn == TransferMode::Chapters ? a.branche : QString(), a.chapter, a.article));
        e.confirmDestination(e.pending());
        QVERIFY(e.printRefusal().isEmpty());
        e.prepareDecision();
        const budget::Decision d = e.decision();
        QCOMPARE(d.sourceReduction, money("900"));
        QCOMPARE(d.increases(), money("900"));
        QCOMPARE(d.lines.size(), size_t(stop == u"source"_s ? 1 : 2));
        e.finishPrint();
        QCOMPARE(sumTotalG(c), voted);
        QVERIFY(!e.findUnbalanced());
        QCOMPARE(ties(c).size(), size_t(stop == u"source"_s ? 2 : 3)); // tied, whenever it was recorded
        return;
    }
    // Given back: the stopped decision cancelled whole, or the reduction lowered by what no
    // increase balances; the credit voted is whole and nothing more is found.
    QVERIFY(e.restoreUnbalanced(*u).acted);
    QCOMPARE(sumTotalG(c), voted);
    QVERIFY(!e.findUnbalanced());
    QCOMPARE(article(c, 3).supr, stop == u"half cancelled"_s ? money("600") : Currency());
    QCOMPARE(article(c, d1).sup, Currency());
    QCOMPARE(article(c, d2).sup, stop == u"half cancelled"_s ? money("600") : Currency());
    e.activate();
    for (const Article& a : articles(c))
        QCOMPARE(a.totalG, a.total + a.sup - a.supr);
}

void TstTransferEngine::articleWithAnIncreaseCannotGive()
{
    Run run(TransferMode::Chapters);
    run.give(3, money("10"));
    run.e.startDestination();
    run.place(9, money("10"));
    run.print();
    QCOMPARE(run.e.sourceClick(9), SourceClick::Nothing);
    QCOMPARE(run.e.toggleSource(9).acted, false);
    QVERIFY(!run.art(9).check);
    RULES(run);
}

// Ticking a second destination unticks the ticked rows without an increase; rows that received
// an increase in this decision stay ticked and print.
void TstTransferEngine::secondDestinationTick()
{
    for (TransferMode mode : {TransferMode::Chapters, TransferMode::Articles}) {
        Run run(mode);
        const qint64 a = mode == TransferMode::Chapters ? 9 : 4;
        const qint64 b = mode == TransferMode::Chapters ? 10 : 5;
        const qint64 c = mode == TransferMode::Chapters ? 11 : 6;
        run.give(3, money("300"));
        run.e.startDestination();
        run.place(a, money("100"));
        // A ticked row without an increase is unticked by the next tick.
        run.p.set(u"Article1"_s, db::hiddenKeyColumn(), int(run.row(b)), {{u"check"_s, true}});
        run.e.toggleDestination(run.row(c));
        for (const Working& w : working(run.c())) {
            if (w.key == run.row(a) || w.key == run.row(c))
                QVERIFY(w.check);
            if (w.key == run.row(b))
                QVERIFY(!w.check);
        }
        run.e.confirmDestination(money("80"));
        run.place(b, money("120"));
        RULES(run);
        const budget::Decision d = run.print();
        QCOMPARE(d.lines.size(), size_t(3));
        QCOMPARE(d.increases(), money("300"));
        RULES(run);
    }
}

// Two destination chapters, printed; a second decision before the window closes prints only
// its own rows, and afterwards no working row is ticked.
void TstTransferEngine::decisionOverTwoChaptersThenASecondDecision()
{
    Run run(TransferMode::Chapters);
    run.give(3, money("500"));
    run.e.startDestination();
    run.place(9, money("200"));
    run.place(15, money("300"));
    RULES(run);
    budget::Decision first = run.print();
    QCOMPARE(first.lines.size(), size_t(2));
    QCOMPARE(first.lines[0].chapter, u"3"_s);
    QCOMPARE(first.lines[1].chapter, u"4"_s);
    QCOMPARE(first.lines[0].before + first.lines[0].increase, first.lines[0].after);
    QCOMPARE(first.sourceReduction, first.increases());
    for (const Working& w : working(run.c())) {
        QVERIFY(!w.check);
        QCOMPARE(w.sup, Currency());
    }
    // Printing again without a transfer prints nothing.
    QCOMPARE(run.print().lines.size(), size_t(0));

    run.give(20, money("75"));
    run.e.startDestination();
    run.place(24, money("75"));
    const budget::Decision second = run.print();
    QCOMPARE(second.sourceChapter, u"5"_s);
    QCOMPARE(second.lines.size(), size_t(1));
    QCOMPARE(second.lines[0].chapter, u"7"_s);
    QCOMPARE(second.lines[0].before, run.art(24).total);
    RULES(run);
    QCOMPARE(run.art(9).sup, money("200"));
    QCOMPARE(run.art(15).sup, money("300"));
    QCOMPARE(run.art(3).supr, money("500"));
}

// A later transfer adds to an article's earlier increase; the untick and the destination cancel
// take back only this decision's increase.
void TstTransferEngine::laterTransferAddsToAnEarlierIncrease_data()
{
    QTest::addColumn<TransferMode>("mode");
    QTest::newRow("chapters") << TransferMode::Chapters;
    QTest::newRow("articles") << TransferMode::Articles;
}

void TstTransferEngine::laterTransferAddsToAnEarlierIncrease()
{
    QFETCH(TransferMode, mode);
    Run run(mode);
    const qint64 dest = mode == TransferMode::Chapters ? 9 : 5;
    run.give(3, money("100"));
    run.e.startDestination();
    run.place(dest, money("100"));
    run.print();
    run.give(4, money("50"));
    run.e.startDestination();
    run.place(dest, money("50"));
    QCOMPARE(run.art(dest).sup, money("150"));
    RULES(run);
    run.e.toggleDestination(run.row(dest)); // untick
    QCOMPARE(run.art(dest).sup, money("100"));
    QCOMPARE(run.art(dest).totalG, run.art(dest).total + money("100"));
    QCOMPARE(run.e.pending(), money("50"));
    RULES(run);
    run.place(dest, money("50"));
    const Article d = run.art(dest);
    QVERIFY(run.e.cancelDestinations(d.branche, d.chapter).acted);
    QCOMPARE(run.art(dest).sup, money("100"));
    QCOMPARE(run.e.pending(), money("50"));
    for (const Working& w : working(run.c()))
        if (w.key == run.row(dest)) {
            QVERIFY(!w.check);
            QCOMPARE(w.montant, run.art(dest).totalG);
        }
    RULES(run);
}

// Within a chapter the destination cancel brings the pending amount back to where the
// destination phase began and shows each article's Total_G.
void TstTransferEngine::destinationCancelWithinAChapter()
{
    Run run(TransferMode::Articles);
    run.give(3, money("400"));
    QVERIFY(run.e.startDestination().acted);
    QCOMPARE(working(run.c()).size(), size_t(5)); // articles 4 to 8
    for (const Working& w : working(run.c()))
        QVERIFY(w.article != u"1"_s); // the source, N°_art 1, is not a destination
    run.place(4, money("150"));
    run.place(8, money("250"));
    QCOMPARE(run.e.pendingText(), u"0.00"_s);
    // Nothing ticked: nothing happens.
    Run idle(TransferMode::Articles);
    QVERIFY(!idle.e.cancelDestinations({}, {}).acted);

    QVERIFY(run.e.cancelDestinations({}, {}).acted);
    QCOMPARE(run.e.pending(), money("400"));
    for (const Working& w : working(run.c())) {
        QVERIFY(!w.check);
        QCOMPARE(w.sup, Currency());
    }
    QCOMPARE(run.art(4).totalG, run.art(4).total);
    QCOMPARE(run.art(8).totalG, run.art(8).total);
    RULES(run);
}

// Cancelling an increase on an article that also gave credit keeps its reduction.
void TstTransferEngine::cancelIncreaseKeepsTheReduction()
{
    Run run(TransferMode::Chapters);
    run.give(9, money("30"));
    run.e.startDestination();
    run.place(15, money("30"));
    run.print();
    run.give(3, money("45"));
    run.e.startDestination();
    run.place(9, money("45"));
    run.print();
    QCOMPARE(run.e.increaseClick(9), IncreaseClick::Ask);
    QCOMPARE(run.e.increaseClick(10), IncreaseClick::Nothing);
    run.e.cancelIncrease(9);
    const Article a = run.art(9);
    QCOMPARE(a.sup, Currency());
    QCOMPARE(a.supr, money("30"));
    QCOMPARE(a.totalG, a.total - money("30"));
    for (const Working& w : working(run.c()))
        if (w.key == run.row(9))
            QCOMPARE(w.montant, a.totalG);
    RULES(run, true);
}

// Ticks left by the execution window: activation unticks them and keeps their increases.
void TstTransferEngine::activationUntickKeepsIncreases()
{
    for (TransferMode mode : {TransferMode::Chapters, TransferMode::Articles}) {
        Run run(mode);
        const Article a = run.art(12);
        run.p.set(u"Article"_s, u"N°"_s, 12,
                  {{u"check"_s, true}, {u"Montant_sup"_s, db::currencyValue(money("80"))},
                   {u"Total_G"_s, db::currencyValue(a.total + money("80"))}});
        run.p.set(u"Article"_s, u"N°"_s, 13, {{u"check"_s, true}});
        // The reduction that gave them.
        run.p.set(u"Article"_s, u"N°"_s, 20, {{u"Montant_supr"_s, db::currencyValue(money("80"))},
                                              {u"Total_G"_s, db::currencyValue(run.art(20).total - money("80"))}});
        run.e.activate();
        QVERIFY(!run.art(12).check);
        QVERIFY(!run.art(13).check);
        QCOMPARE(run.art(12).sup, money("80"));
        QCOMPARE(run.art(12).totalG, a.total + money("80"));
        if (mode == TransferMode::Chapters) {
            QCOMPARE(working(run.c()).size(), articles(run.c()).size());
            for (const Working& w : working(run.c()))
                if (w.key == run.row(12))
                    QCOMPARE(w.montant, a.total + money("80"));
        }
        RULES(run, true);
    }
}

void TstTransferEngine::closeRefusedWhilePendingThenChapterTotals()
{
    Run run(TransferMode::Chapters);
    run.give(3, money("120"));
    QCOMPARE(run.e.close().message, given(u"transferPending"_s));
    run.e.startDestination();
    run.place(9, money("120"));
    // Stale chapter totals are repaired from the articles; Montant_Autor is not touched.
    run.p.set(u"Chapitre"_s, u"N°"_s, 2, {{u"Montant_Autor"_s, db::currencyValue(money("7"))},
                                          {u"Total_G"_s, db::currencyValue(money("1"))}});
    QVERIFY(run.e.close().message.isEmpty());
    for (int n : {2, 3}) {
        Currency total, totalG, anul;
        const QString chapter = QString::number(n);
        for (const Article& a : articles(run.c()))
            if (a.branche == u"1"_s && a.chapter == chapter) {
                total += a.total;
                totalG += a.totalG;
            }
        QCOMPARE(run.p.amount(u"Chapitre"_s, u"N°"_s, n, u"Montant"_s), total);
        QCOMPARE(run.p.amount(u"Chapitre"_s, u"N°"_s, n, u"Total_G"_s), totalG);
        QCOMPARE(run.p.amount(u"Chapitre"_s, u"N°"_s, n, u"Montant_sup"_s), anul);
    }
    QCOMPARE(run.p.amount(u"Chapitre"_s, u"N°"_s, 2, u"Montant_Autor"_s), money("7"));
    QCOMPARE(run.p.amount(u"Chapitre"_s, u"N°"_s, 2, u"Total_G"_s) + money("120"),
             run.p.amount(u"Chapitre"_s, u"N°"_s, 2, u"Montant"_s));
}

// A step that fails (a working row whose article is gone) writes nothing and leaves the
// engine as it was: the error goes to the window's error box.
void TstTransferEngine::aFailedStepChangesNothing()
{
    Run run(TransferMode::Chapters);
    run.give(3, money("100"));
    run.e.startDestination();
    db::Statement(run.c(), u"INSERT INTO \"Article1\" (\"Branche\", \"N°_chap\", \"N°_art\", \"Montant\", "
                           u"\"Montant_sup\", \"check\") VALUES ('9', '99', '1', 0, 0, 0)"_s)
        .exec();
    const qint64 stray = run.c().lastInsertRowId();
    QVERIFY(run.e.toggleDestination(stray).reopenEditor);
    const auto before = articles(run.c());
    QVERIFY_THROWS_EXCEPTION(db::Error, run.e.confirmDestination(money("40")));
    QCOMPARE(run.e.pending(), money("100"));
    QCOMPARE(run.e.entry(), budget::TransferEngine::Entry::Destination);
    QCOMPARE(run.e.entryKey(), stray);
    const auto after = articles(run.c());
    for (size_t i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].totalG, before[i].totalG);
    QVERIFY(run.e.confirmDestination(Currency()).acted); // 0 ends the entry
    RULES(run);
}

// Every way of taking an increase back goes through the one check of what is spent: 900 from
// article 3, 600 of it on article 9, and a payment order on article 9 that spends 100 of the
// increase (or only its own credit). Taking the 600 back is refused, naming the 500 still free,
// and leaves every row as it was; without the spending it goes through.
void TstTransferEngine::increasesTakenBackAgainstSpentCredit_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("spentIntoTheIncrease");
    for (const char* way : {"untick", "destination cancel", "cancel of the recorded increase",
                            "give-back of a cut decision", "clearing of its source", "clearing of the article"})
        for (bool spent : {true, false})
            QTest::addRow("%s, %s", way, spent ? "spent" : "not spent") << QString::fromLatin1(way) << spent;
}

void TstTransferEngine::increasesTakenBackAgainstSpentCredit()
{
    QFETCH(QString, way);
    QFETCH(bool, spentIntoTheIncrease);
    Run run(TransferMode::Chapters);
    const Currency voted = sumTotal(run.c());
    const bool recorded = way.contains(u"recorded"_s) || way.startsWith(u"clearing"_s);
    run.give(3, money("900"));
    run.e.startDestination();
    run.place(9, money("600"));
    if (recorded) {
        run.place(10, money("300"));
        run.print();
    }
    const Currency total9 = run.art(9).total;
    const QString order = text::formatCurrency(u"#0.00"_s, total9 + (spentIntoTheIncrease ? money("100") : Currency()));
    chargeOrder(run.c(), 9, order.toLatin1().constData());
    const auto before = articles(run.c());
    const auto tiesBefore = ties(run.c()).size();

    // The cut decision is found by the next opening, in a new session.
    TransferEngine next(run.c(), TransferMode::Chapters);
    budget::TransferResult r;
    if (way == u"untick"_s) {
        r = run.e.toggleDestination(run.row(9));
    } else if (way == u"destination cancel"_s) {
        const Article nine = run.art(9);
        r = run.e.cancelDestinations(nine.branche, nine.chapter);
    } else if (way == u"cancel of the recorded increase"_s) {
        QCOMPARE(run.e.increaseClick(9), spentIntoTheIncrease ? IncreaseClick::Spent : IncreaseClick::Ask);
        r = run.e.cancelIncrease(9);
    } else if (way == u"give-back of a cut decision"_s) {
        const std::optional<budget::Unbalanced> u = next.findUnbalanced();
        QVERIFY(u && u->stoppedDecision);
        QCOMPARE(u->unplaced, money("300"));
        r = next.restoreUnbalanced(*u);
    } else {
        const qint64 k = way == u"clearing of its source"_s ? 3 : 9;
        r = budget::clearArticleTransfers(run.c(), k);
    }
    if (spentIntoTheIncrease) {
        QCOMPARE(r.message, u"لا يمكنك إلغاء التحويل : جزء من المبلغ المضاف مستهلك ، الإعتماد غير المستهلك : 500.00"_s);
        QVERIFY(!r.acted);
        const auto after = articles(run.c());
        for (size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].sup, before[i].sup);
            QCOMPARE(after[i].supr, before[i].supr);
            QCOMPARE(after[i].totalG, before[i].totalG);
        }
        QCOMPARE(ties(run.c()).size(), tiesBefore);
    } else {
        QVERIFY2(r.acted, qPrintable(r.message));
        QCOMPARE(run.art(9).sup, Currency());
    }
    if (way != u"give-back of a cut decision"_s)
        RULES(run);
    // Nothing made, nothing lost: what is not on an article is pending in the decision under way
    // or, cut, unplaced until it is given back.
    const Currency pending = way == u"give-back of a cut decision"_s ? (r.acted ? Currency() : money("300"))
                                                                     : run.e.pending();
    QCOMPARE(sumTotalG(run.c()) + pending, voted);
}

// The estimates window's clearing of one article removes every decision the article took part
// in, whole, on every article it touched; other decisions stay. Decisions: 1000 from article 3
// (600 to article 9, 400 to article 13), 700 from article 15 to article 22, 250 from article 16
// to article 3. Transfers recorded before decisions were tied keep the budget-wide rule.
void TstTransferEngine::clearingRemovesWholeDecisions_data()
{
    QTest::addColumn<bool>("untied");
    QTest::addColumn<qint64>("article");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left"); // article: increase / reduction
    QTest::newRow("the source of one, a destination of another") << false << qint64(3) << QString()
                                                                 << QStringList{u"15: 0/700"_s, u"22: 700/0"_s};
    QTest::newRow("a destination") << false << qint64(13) << QString()
                                   << QStringList{u"3: 250/0"_s, u"15: 0/700"_s, u"16: 0/250"_s, u"22: 700/0"_s};
    QTest::newRow("a source") << false << qint64(15) << QString()
                              << QStringList{u"3: 250/1000"_s, u"9: 600/0"_s, u"13: 400/0"_s, u"16: 0/250"_s};
    QTest::newRow("untied: an increase, its credit left unplaced")
        << true << qint64(9) << QString()
        << QStringList{u"3: 250/1000"_s, u"13: 400/0"_s, u"15: 0/700"_s, u"16: 0/250"_s, u"22: 700/0"_s};
    QTest::newRow("untied: a reduction whose increases stand")
        << true << qint64(15) << u"قم بإلغاء التحويلات بالزيادة أولا"_s
        << QStringList{u"3: 250/1000"_s, u"9: 600/0"_s, u"13: 400/0"_s, u"15: 0/700"_s, u"16: 0/250"_s, u"22: 700/0"_s};
}

void TstTransferEngine::clearingRemovesWholeDecisions()
{
    QFETCH(bool, untied);
    QFETCH(qint64, article);
    QFETCH(QString, message);
    QFETCH(QStringList, left);
    Run run(TransferMode::Chapters);
    const Currency voted = sumTotal(run.c());
    for (const auto& [from, to] : std::initializer_list<std::pair<qint64, std::vector<std::pair<qint64, const char*>>>>{
             {3, {{9, "600"}, {13, "400"}}}, {15, {{22, "700"}}}, {16, {{3, "250"}}}}) {
        Currency sum;
        for (const auto& [k, amount] : to)
            sum += money(amount);
        run.give(from, sum);
        run.e.startDestination();
        for (const auto& [k, amount] : to)
            run.place(k, money(amount));
        run.print();
    }
    RULES(run);
    if (untied)
        db::Statement(run.c(), u"DELETE FROM \"Transfert\""_s).exec();
    const budget::TransferResult r = budget::clearArticleTransfers(run.c(), article);
    QCOMPARE(r.message, message);
    QCOMPARE(r.acted, message.isEmpty());
    QStringList now;
    for (const Article& a : articles(run.c()))
        if (a.sup != Currency() || a.supr != Currency())
            now << u"%1: %2/%3"_s.arg(a.key).arg(text::formatCurrency(u"#0"_s, a.sup), text::formatCurrency(u"#0"_s, a.supr));
    QCOMPARE(now, left);
    for (const Article& a : articles(run.c()))
        QCOMPARE(a.totalG, a.total + a.sup - a.supr);
    if (!untied) {
        QCOMPARE(sumTotalG(run.c()), voted);
        RULES(run);
    } else if (message.isEmpty()) {
        QCOMPARE(sumTotalG(run.c()), voted - money("600"));
        QCOMPARE(run.e.findUnbalanced()->unplaced, money("600"));
    }
}
