/*
 * Reads the budget tables back as plain structs and checks the transfer rules against them after
 * each step of a transfer test. The row readers scan a whole table on each call, and the lookups,
 * sums and spentByArticle are built on them. Nothing is cached, so every read sees the database as
 * it stands. Invariants snapshots the total credit plus the engine's pending amount, and each
 * article's Total_G, when it is constructed. check compares the live state with those snapshots
 * and moves them forward once the credit rules pass, so it must be called after every step, in
 * order.
 */
#include "TransferFixture.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/text/Numbers.h"

#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace transferfx {

// Goes through the program's own text-to-currency conversion, so fixtures write amounts as that
// conversion reads them.
Currency money(const char* amount)
{
    return text::strToCurr(QString::fromLatin1(amount));
}

// One full scan of Article per call, in the reader's order, with N° taken as the key.
std::vector<Article> articles(db::Connection& c)
{
    std::vector<Article> out;
    for (db::TableReader r(c, u"Article"_s); r.next();) {
        Article a;
        a.key = db::toInteger(r.value(u"N°"_s));
        a.branche = db::toText(r.value(u"Branche"_s));
        a.chapter = db::toText(r.value(u"N°_chap"_s));
        a.article = db::toText(r.value(u"N°_art"_s));
        a.total = db::toCurrency(r.value(u"Total"_s));
        a.sup = db::toCurrency(r.value(u"Montant_sup"_s));
        a.supr = db::toCurrency(r.value(u"Montant_supr"_s));
        a.totalG = db::toCurrency(r.value(u"Total_G"_s));
        a.budjetRest = db::toCurrency(r.value(u"Budjet_Rest"_s));
        a.check = db::toBoolean(r.value(u"check"_s));
        out.push_back(a);
    }
    return out;
}

std::vector<Tie> ties(db::Connection& c)
{
    std::vector<Tie> out;
    for (db::TableReader r(c, u"Transfert"_s); r.next();)
        out.push_back({db::toInteger(r.value(u"Decision"_s)), db::toInteger(r.value(u"Article"_s)),
                       db::toCurrency(r.value(u"Montant_sup"_s)), db::toCurrency(r.value(u"Montant_supr"_s))});
    return out;
}

// Orders are matched on the text pair (chapter code, N°_art). When several articles share a pair,
// the sort on N° makes the lowest N° win. An order whose pair matches no article is counted
// nowhere.
QHash<qint64, Currency> spentByArticle(db::Connection& c)
{
    QHash<qint64, Currency> out;
    const std::vector<Article> rows = articles(c);
    // An order is charged to the first article, in N° order, with its chapter code and N°_art.
    std::vector<std::pair<qint64, std::pair<QString, QString>>> keys;
    for (db::TableReader r(c, u"Article"_s); r.next();)
        keys.push_back({db::toInteger(r.value(u"N°"_s)), {db::toText(r.value(u"Code"_s)), db::toText(r.value(u"N°_art"_s))}});
    std::sort(keys.begin(), keys.end());
    for (db::TableReader r(c, u"Mondat"_s); r.next();) {
        const std::pair<QString, QString> to{db::toText(r.value(u"Chap"_s)), db::toText(r.value(u"Art"_s))};
        for (const auto& [key, code] : keys)
            if (code == to) {
                // Montant is read as a double and turned into exact ten-thousandths before it is
                // summed, so the totals carry no binary drift.
                out[key] += Currency::fromDouble(db::toDouble(r.value(u"Montant"_s)));
                break;
            }
    }
    return out;
}

std::vector<Working> working(db::Connection& c)
{
    std::vector<Working> out;
    for (db::TableReader r(c, u"Article1"_s); r.next();) {
        Working w;
        // Working rows are keyed by the reader's own row key, not by a N° column.
        w.key = r.key();
        w.branche = db::toText(r.value(u"Branche"_s));
        w.chapter = db::toText(r.value(u"N°_chap"_s));
        w.article = db::toText(r.value(u"N°_art"_s));
        w.montant = db::toCurrency(r.value(u"Montant"_s));
        w.sup = db::toCurrency(r.value(u"Montant_sup"_s));
        w.check = db::toBoolean(r.value(u"check"_s));
        out.push_back(w);
    }
    return out;
}

// Returns a default Article, with key 0, when no row matches.
Article article(db::Connection& c, qint64 key)
{
    for (const Article& a : articles(c))
        if (a.key == key)
            return a;
    return {};
}

// 0 means that no working row matched all three texts.
qint64 workingRowOf(db::Connection& c, const QString& branche, const QString& chapter, const QString& art)
{
    for (const Working& w : working(c))
        if (w.branche == branche && w.chapter == chapter && w.article == art)
            return w.key;
    return 0;
}

Currency sumTotalG(db::Connection& c)
{
    Currency s;
    for (const Article& a : articles(c))
        s += a.totalG;
    return s;
}

Currency sumTotal(db::Connection& c)
{
    Currency s;
    for (const Article& a : articles(c))
        s += a.total;
    return s;
}

// The order is charged through the article's Code and N°_art, the same pair spentByArticle matches
// on. Its N° is one above the table's current maximum, and the amount is bound as a double parsed
// from the text.
void chargeOrder(db::Connection& c, qint64 key, const char* amount)
{
    db::TableReader r(c, u"Article"_s, [key](const db::TableReader& row) { return db::toInteger(row.value(u"N°"_s)) == key; });
    // QVERIFY returns from this function when the article is missing, so no order is inserted.
    QVERIFY(r.next());
    db::Statement(c, u"INSERT INTO \"Mondat\" (\"N°\", \"Chap\", \"Art\", \"Montant\") VALUES (?, ?, ?, ?)"_s)
        .bindAll({int(db::maxPlusOne(c, u"Mondat"_s, u"N°"_s)), db::toText(r.value(u"Code"_s)),
                  db::toText(r.value(u"N°_art"_s)), QString::fromLatin1(amount).toDouble()})
        .exec();
}

// budget is the credit plus what is pending, and lastCredit starts at each article's Total_G.
Invariants::Invariants(db::Connection& connection, const TransferEngine& engine) : c(connection), e(engine)
{
    budget = sumTotalG(c) + e.pending();
    for (const Article& a : articles(c))
        lastCredit[a.key] = a.totalG;
}

// Rules are checked in a fixed order and only the first broken one is returned, so a message names
// a single fault.
QString Invariants::check(bool exempt)
{
    const std::vector<Article> rows = articles(c);
    // Row rule, for example: Total 1000 + sup 50 − supr 20 must give Total_G 1030.
    for (const Article& a : rows)
        if (a.totalG != a.total + a.sup - a.supr)
            return u"row rule broken on article %1"_s.arg(a.key);
    Currency placed;
    // placed is the increases on ticked working rows, which is the part of the current decision
    // not yet stored as ties.
    for (const Working& w : working(c))
        if (w.check)
            placed += w.sup;
    // While a decision is under way, its source reduction less what is placed must equal the
    // pending amount: reduce 100 and place 60, and pending must be 40.
    if (e.decisionUnderWay()) {
        const Article s = article(c, *e.sourceArticle());
        if (e.pending() != s.supr - placed)
            return u"pending %1 is not the reduction %2 less the increases %3"_s.arg(
                e.pendingText(), text::formatCurrency(u"#0.00"_s, s.supr), text::formatCurrency(u"#0.00"_s, placed));
        if (!s.check)
            return u"the source under way is not ticked"_s;
    } else if (e.pending() != Currency() || placed != Currency()) {
        return u"no decision under way, yet pending %1 and increases %2"_s.arg(
            e.pendingText(), text::formatCurrency(u"#0.00"_s, placed));
    }
    if (e.pending() < Currency())
        return u"negative pending amount"_s;
    // Each decision: its reduction is what it placed and what is still pending.
    QHash<qint64, Currency> reduction, placedBy;
    QHash<qint64, Currency> tiedSup, tiedSupr;
    // Ties are summed per decision and per article in one pass.
    for (const Tie& t : ties(c)) {
        reduction[t.decision] += t.supr;
        placedBy[t.decision] += t.sup;
        tiedSup[t.article] += t.sup;
        tiedSupr[t.article] += t.supr;
    }
    for (auto it = reduction.cbegin(); it != reduction.cend(); ++it) {
        // Only the decision under way may still owe its pending amount; every other decision must
        // have placed its whole reduction.
        const Currency owed = placedBy.value(it.key()) + (it.key() == e.decisionNumber() ? e.pending() : Currency());
        if (it.value() != owed)
            return u"decision %1 reduced %2 and placed %3 with %4 pending"_s.arg(it.key()).arg(
                text::formatCurrency(u"#0.00"_s, it.value()), text::formatCurrency(u"#0.00"_s, placedBy.value(it.key())),
                e.pendingText());
    }
    const QHash<qint64, Currency> used = spentByArticle(c);
    for (const Article& a : rows) {
        // An article's own sup and supr must cover at least what its ties record.
        if (tiedSup.value(a.key) > a.sup || tiedSupr.value(a.key) > a.supr)
            return u"article %1 carries less than its decisions gave it"_s.arg(a.key);
        const auto was = lastCredit.constFind(a.key);
        // Credit below spending is flagged only when the credit went down since the last check. An
        // article that was already below its spending and stayed the same, or rose, passes.
        if (a.totalG < used.value(a.key) && was != lastCredit.cend() && a.totalG < *was)
            return u"article %1: credit %2 below the %3 spent"_s.arg(a.key).arg(
                text::formatCurrency(u"#0.00"_s, a.totalG), text::formatCurrency(u"#0.00"_s, used.value(a.key)));
    }
    const Currency now = sumTotalG(c) + e.pending();
    // Credit is never made: the credit after transfers, with what is pending, stays within the
    // credit voted.
    Currency voted;
    for (const Article& a : rows)
        voted += a.total;
    // now is the summed Total_G plus pending, and it may never pass the credit voted.
    if (now > voted)
        return u"credit made: %1 above the %2 voted"_s.arg(text::formatCurrency(u"#0.00"_s, now),
                                                           text::formatCurrency(u"#0.00"_s, voted));
    // Exempt steps skip only the equality with the last snapshot; they still get the above-voted
    // check.
    if (!exempt && now != budget)
        return u"credit created or lost: %1 became %2"_s.arg(text::formatCurrency(u"#0.00"_s, budget),
                                                             text::formatCurrency(u"#0.00"_s, now));
    // The snapshots move forward only after the credit rules pass; a failure returns first and
    // leaves the earlier ones.
    budget = now;
    for (const Article& a : rows)
        lastCredit[a.key] = a.totalG;
    // When the engine gives no reason to refuse printing, the decision's source reduction must
    // equal its increases.
    if (e.printRefusal().isEmpty()) {
        const budget::Decision d = e.decision();
        if (d.sourceReduction != d.increases())
            return u"a printable decision with unequal totals"_s;
    }
    return {};
}

} // namespace transferfx
