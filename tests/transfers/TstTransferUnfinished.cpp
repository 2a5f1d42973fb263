// A transfer between articles left unfinished by a crash, as a user meets it afterwards: what it
// placed spent by a payment order, the window reopened with either answer, a second crash while
// it is finished, unfinished transfers of an earlier version on file; and the deletion of the
// expenditure estimates, whose question says what stays and what goes.
#include "TransferSteps.h"
#include "TstTransfers.h"
#include "WindowFixture.h"

#include "budget/Unit29.h"
#include "budget/Unit31.h"
#include "budget/Unit32.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"
#include "platform/report/Capture.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/KillAtWrite.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <csignal>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace transferfx;

namespace {

QString amountText(Currency v)
{
    return text::formatCurrency(u"#,##0.00"_s, v);
}

// Each decision's reduction and what it placed, from its ties.
struct Decisions
{
    QHash<qint64, Currency> reduction, placed;
    explicit Decisions(db::Connection& c)
    {
        for (const Tie& t : ties(c)) {
            reduction[t.decision] += t.supr;
            placed[t.decision] += t.sup;
        }
    }
    // The decisions whose reduction is above what they placed.
    QList<qint64> unfinished() const
    {
        QList<qint64> out;
        for (auto it = reduction.cbegin(); it != reduction.cend(); ++it)
            if (it.value() != placed.value(it.key()))
                out << it.key();
        std::sort(out.begin(), out.end());
        return out;
    }
    Currency rest(qint64 d) const { return reduction.value(d) - placed.value(d); }
};

// The budget's credit as the transfer window must keep it: every article on its row rule and
// covering what its payment orders spent; one transfer at most unfinished, and while the window
// is open with a decision under way, that one, what it holds back shown as pending; the credit
// after transfers, with what is pending or held back, the credit voted.
QString creditKept(TransferWindows& w, TTransferForm& f)
{
    db::Connection& c = w.p.main();
    const QHash<qint64, Currency> used = spentByArticle(c);
    for (const Article& a : articles(c)) {
        if (a.totalG != a.total + a.sup - a.supr)
            return u"row rule broken on article %1"_s.arg(a.key);
        if (a.totalG < used.value(a.key))
            return u"article %1 keeps %2, below the %3 it spent"_s.arg(a.key).arg(amountText(a.totalG),
                                                                             amountText(used.value(a.key)));
    }
    const Decisions d(c);
    const QList<qint64> unfinished = d.unfinished();
    if (unfinished.size() > 1)
        return u"%1 transfers unfinished"_s.arg(unfinished.size());
    const bool open = f.isVisible();
    const Currency pending = open ? shownPending(f.Panel4) : Currency();
    const qint64 underWay = open ? f.engine().decisionNumber() : 0;
    Currency held;
    for (const qint64 k : unfinished) {
        if (k == underWay && d.rest(k) != pending)
            return u"decision %1 holds %2 back, the window shows %3 pending"_s.arg(k).arg(amountText(d.rest(k)),
                                                                                     amountText(pending));
        if (k != underWay)
            held += d.rest(k);
    }
    if (open && pending != Currency() && !unfinished.contains(underWay))
        return u"%1 pending and no decision under way"_s.arg(amountText(pending));
    const Currency now = sumTotalG(c) + pending + held;
    if (now != sumTotal(c))
        return u"credit after transfers %1 against the %2 voted"_s.arg(amountText(now), amountText(sumTotal(c)));
    return {};
}

#define CREDIT_KEPT(w, f, when)                                                                                  \
    do {                                                                                                         \
        const QString broken = creditKept(w, f);                                                                 \
        QVERIFY2(broken.isEmpty(), qPrintable(QString(when) + u": "_s + broken));                                \
    } while (false)

// A payment order spending an article's whole credit after transfers.
void spendAll(TransferWindows& w, qint64 article)
{
    chargeOrder(w.p.main(), article, text::formatCurrency(u"#0.00"_s, stored(w, int(article), "Total_G")).toLatin1().constData());
}

// The question about an unfinished transfer of article 15 (article 1 of ف1-ب4).
QString unfinishedQuestion(TransferWindows& w, const QString& reduction, Currency rest, int article = 15)
{
    const QString name = db::toText(w.p.stored(u"Article"_s, u"N°"_s, article, u"Nom_art"_s));
    const QString number = db::toText(w.p.stored(u"Article"_s, u"N°"_s, article, u"N°_art"_s));
    const QString code = db::toText(w.p.stored(u"Article"_s, u"N°"_s, article, u"Code"_s));
    return given(u"transferStoppedGoOn"_s, reduction, given(u"transferArticle"_s, number, code, name), amountText(rest));
}

// From here on the process dies at its next write to the database.
void killAtNextWrite()
{
    db::setWriteHook([](db::WriteKind, int, const QString&) { ::kill(::getpid(), SIGKILL); });
}

} // namespace

// 11,339.00 taken from article 1 of ف1-ب4, 6,720.30 placed on its article 3 and 4,618.70 on its
// article 2, printed: the program killed at each write of it in turn. A payment order then spends
// whatever the cut transfer had placed. At the next opening the unfinished transfer comes first,
// whatever the answer: given back when nothing it placed is spent; otherwise Yes is refused with
// the credit still free (none) and the transfer goes on, as after No, its rest pending, placed and
// printed whole. After every step the credit is kept and no second transfer is left unfinished.
void TstTransferUnfinished::unfinishedTransferIsFinished_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("answered Yes") << true;
    QTest::newRow("answered No") << false;
}

void TstTransferUnfinished::unfinishedTransferIsFinished()
{
    QFETCH(bool, yes);
    TransferWindows w;
    db::Connection& c = w.p.main();
    Steps s{w, *Form31};
    const auto whole = [&] {
        open(*Form31);
        s.give(4, 15, u"11339"_s);
        s.destinationStart()->click();
        s.place(u"3"_s, u"6720.30"_s);
        s.place(u"2"_s, u"4618.70"_s);
        s.print();
        s.exit();
    };
    const auto prepare = [&] {
        resetTransfers(c);
        db::Statement(c, u"DELETE FROM \"Mondat\""_s).exec();
        w.boxes.clear();
        QCOMPARE(w.boxes.pending(), 0);
    };
    int unfinished = 0, spent = 0;
    const auto check = [&](int n, const killatwrite::Outcome&) {
        const QString at = u"killed at write %1"_s.arg(n);
        CREDIT_KEPT(w, *Form31, at);
        const Decisions before(c);
        const QList<qint64> cut = before.unfinished();
        const Currency rest = cut.isEmpty() ? Currency() : before.rest(cut.first());
        bool anySpent = false;
        for (const Tie& t : ties(c))
            if (!cut.isEmpty() && t.decision == cut.first() && t.sup > Currency()) {
                spendAll(w, t.article);
                anySpent = true;
            }
        CREDIT_KEPT(w, *Form31, at + u", what it placed spent"_s);
        if (!cut.isEmpty())
            yes ? w.boxes.yes() : w.boxes.no();
        open(*Form31);
        CREDIT_KEPT(w, *Form31, at + u", reopened"_s);
        if (cut.isEmpty()) {
            QCOMPARE(w.boxes.texts(), QStringList());
            QCOMPARE(Form31->Panel4->text(), u"0.00"_s);
            s.exit();
            QVERIFY(!Form31->isVisible());
            return;
        }
        ++unfinished;
        QVERIFY2(w.boxes.texts().value(0) == unfinishedQuestion(w, u"11,339.00"_s, rest), qPrintable(at));
        if (yes && !anySpent) {
            // Nothing of it spent: given back whole.
            QCOMPARE(w.boxes.texts().size(), qsizetype(1));
            QCOMPARE(ties(c).size(), size_t(0));
            QCOMPARE(sumTotalG(c), sumTotal(c));
            QCOMPARE(Form31->Panel4->text(), u"0.00"_s);
        } else {
            spent += anySpent;
            if (yes)
                QCOMPARE(w.boxes.texts().value(1), given(u"transferSpentIncrease"_s, u"0.00"_s) + u'\n'
                                                       + given(u"transferGoesOn"_s, amountText(rest)));
            QCOMPARE(w.boxes.texts().size(), qsizetype(yes ? 2 : 1));
            // Going on: its rest pending, the destinations to place, the same decision.
            QCOMPARE(shownPending(Form31->Panel4), rest);
            QCOMPARE(Form31->engine().decisionNumber(), cut.first());
            QCOMPARE(states(Form31, {u"ToolButton15"_s, u"ToolButton4"_s}),
                     (QStringList{u"ToolButton15=on"_s, u"ToolButton4=on"_s}));
            s.destinationStart()->click();
            s.place(u"2"_s, text::formatCurrency(u"#0.00"_s, rest));
            CREDIT_KEPT(w, *Form31, at + u", its rest placed"_s);
            s.print();
            const report::CapturedDocument& doc = report::Capture::documents().back();
            QCOMPARE(doc.texts(u"Memo95"_s), doc.texts(u"Memo97"_s));
            QCOMPARE(ties(c).size(), size_t(anySpent ? 3 : 2));
            QCOMPARE(Decisions(c).unfinished(), QList<qint64>());
        }
        CREDIT_KEPT(w, *Form31, at + u", finished"_s);
        closesLeavingNothing(w, s, *Form31);
        CREDIT_KEPT(w, *Form31, at + u", closed"_s);
    };
    QVERIFY(killatwrite::atEveryWrite(prepare, whole, check) > 0);
    QVERIFY(unfinished > 0 && spent > 0);
}

// Killed while its increases are placed, a transfer whose increase is then spent is taken up at
// the next opening (Yes refused); killed again while its rest is placed, it is still the one
// transfer unfinished: the next opening names it alone with what is left of it, and it is
// finished and printed whole.
void TstTransferUnfinished::secondCutLeavesOneUnfinished()
{
    TransferWindows w;
    db::Connection& c = w.p.main();
    Steps s{w, *Form31};
    QCOMPARE(killatwrite::run(1 << 30,
                              [&] {
                                  open(*Form31);
                                  s.give(4, 15, u"11339"_s);
                                  s.destinationStart()->click();
                                  s.place(u"3"_s, u"6720.30"_s);
                                  killAtNextWrite();
                                  s.place(u"2"_s, u"4618.70"_s);
                              })
                 .end,
             killatwrite::End::Killed);
    spendAll(w, 17);
    CREDIT_KEPT(w, *Form31, u"first cut"_s);
    QCOMPARE(killatwrite::run(1 << 30,
                              [&] {
                                  w.boxes.yes();
                                  open(*Form31);
                                  s.destinationStart()->click();
                                  s.place(u"2"_s, u"2000"_s);
                                  killAtNextWrite();
                                  s.place(u"4"_s, u"2618.70"_s);
                              })
                 .end,
             killatwrite::End::Killed);
    CREDIT_KEPT(w, *Form31, u"second cut"_s);
    QCOMPARE(Decisions(c).reduction.size(), qsizetype(1));

    w.boxes.clear();
    w.boxes.no();
    open(*Form31);
    QCOMPARE(w.boxes.texts(), QStringList{unfinishedQuestion(w, u"11,339.00"_s, money("2618.70"))});
    QCOMPARE(Form31->Panel4->text(), u"2618.70"_s);
    CREDIT_KEPT(w, *Form31, u"taken up"_s);
    s.destinationStart()->click();
    s.place(u"4"_s, u"2618.70"_s);
    s.print();
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"Memo95"_s), doc.texts(u"Memo97"_s));
    QCOMPARE(doc.texts(u"Memo92"_s).size(), qsizetype(3));
    CREDIT_KEPT(w, *Form31, u"printed"_s);
    closesLeavingNothing(w, s, *Form31);
}

// Two transfers left unfinished by an earlier version: 900.00 from article 15 with 400.00 placed
// on article 16, and 500.00 from article 3 with nothing placed. The opening takes the first up;
// once it is printed, a tick that would start a new transfer asks about the second instead, which
// goes on in its own chapter; no new transfer starts while one is unfinished.
void TstTransferUnfinished::unfinishedTransfersComeFirst()
{
    TransferWindows w;
    db::Connection& c = w.p.main();
    Steps s{w, *Form31};
    const auto set = [&](int article, const char* column, const char* amount, int decision, bool increase) {
        const db::Value v = db::currencyValue(money(amount));
        db::Statement(c, u"UPDATE \"Article\" SET \""_s + QString::fromLatin1(column) + u"\" = ?1, \"Total_G\" = \"Total\" "_s
                             + (increase ? u"+"_s : u"-"_s) + u" ?1 WHERE \"N°\" = ?2"_s)
            .bindAll({v, article})
            .exec();
        db::Statement(c, u"INSERT INTO \"Transfert\" (\"Decision\", \"Article\", \"Montant_sup\", \"Montant_supr\") "
                         u"VALUES (?, ?, ?, ?)"_s)
            .bindAll({decision, article, increase ? v : db::currencyValue({}), increase ? db::currencyValue({}) : v})
            .exec();
    };
    set(15, "Montant_supr", "900", 1, false);
    set(16, "Montant_sup", "400", 1, true);
    set(3, "Montant_supr", "500", 2, false);
    QCOMPARE(Decisions(c).unfinished(), (QList<qint64>{1, 2}));

    w.boxes.no();
    open(*Form31);
    QCOMPARE(w.boxes.texts(), QStringList{unfinishedQuestion(w, u"900.00"_s, money("500"))});
    QCOMPARE(Form31->Panel4->text(), u"500.00"_s);
    s.destinationStart()->click();
    s.place(u"3"_s, u"500"_s);
    s.print();
    QCOMPARE(Decisions(c).unfinished(), QList<qint64>{2});

    // A new transfer from article 18: the second unfinished one is asked about first.
    w.boxes.clear();
    w.boxes.no();
    Form31->ToolButton13->click();
    s.sourceChapter(4);
    s.tick(18);
    QCOMPARE(w.boxes.texts(), QStringList{unfinishedQuestion(w, u"500.00"_s, money("500"), 3)});
    QVERIFY(!ticked(w, 18));
    QCOMPARE(Form31->Panel4->text(), u"500.00"_s);
    QCOMPARE(Form31->engine().decisionNumber(), qint64(2));
    s.destinationStart()->click();
    s.place(u"2"_s, u"500"_s);
    s.print();
    QCOMPARE(Decisions(c).unfinished(), QList<qint64>());
    QCOMPARE(sumTotalG(c), sumTotal(c));
    CREDIT_KEPT(w, *Form31, u"both finished"_s);
    closesLeavingNothing(w, s, *Form31);
}

// Deleting the expenditure estimates while payment orders are charged to the articles and
// transfers stand: the question says that the orders stay, how many and for how much, above
// credits of 0, and that the transfers go. No keeps everything; Yes zeroes every credit and
// drops the transfers, the orders kept. With neither, the question is the plain one.
void TstTransferUnfinished::deletingTheEstimatesSaysWhatStays()
{
    TransferWindows w(Beside::Estimates);
    db::Connection& c = w.p.main();
    Steps s{w, *Form32};
    open(*Form32);
    s.transfer(2, 3, u"500"_s, u"3"_s, {{u"1"_s, u"500"_s}});
    s.exit();
    QVERIFY(!Form32->isVisible());
    chargeOrder(c, 3, "1200.50");
    chargeOrder(c, 9, "300");
    chargeOrder(c, 40, "1000000"); // above its credit: an earlier version's
    Form29->show();
    QVERIFY(QTest::qWaitForWindowActive(Form29));
    const QString question = given(u"deleteBudgetExpenses"_s);
    const QString said = question + u'\n' + given(u"deleteBudgetExpensesOrdersStay"_s, u"3"_s, u"1,001,500.50"_s)
                         + u'\n' + given(u"deleteBudgetExpensesTransfersGo"_s);
    const QStringList before = budgetAsStored(w);
    w.boxes.clear();
    w.boxes.no();
    Form29->BitBtn6->click();
    QCOMPARE(w.boxes.texts(), QStringList{said});
    QCOMPARE(budgetAsStored(w), before);

    w.boxes.clear();
    w.boxes.yes();
    Form29->BitBtn6->click();
    QCOMPARE(w.boxes.texts(), QStringList{said});
    QCOMPARE(sumTotalG(c), Currency());
    QCOMPARE(ties(c).size(), size_t(0));
    for (const Article& a : articles(c))
        QVERIFY(a.sup == Currency() && a.supr == Currency());
    QCOMPARE(db::countRows(c, u"Mondat"_s), qint64(3));

    // Nothing charged, nothing transferred: the plain question.
    db::Statement(c, u"DELETE FROM \"Mondat\""_s).exec();
    w.boxes.clear();
    w.boxes.yes();
    Form29->BitBtn6->click();
    QCOMPARE(w.boxes.texts(), QStringList{question});
    Form29->BitBtn4->click();
    QVERIFY(!Form29->isVisible());
}
