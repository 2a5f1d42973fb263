#include "TransferFixture.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/text/Numbers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace transferfx {

Currency money(const char* amount)
{
    return text::strToCurr(QString::fromLatin1(amount));
}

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

std::vector<Working> working(db::Connection& c)
{
    std::vector<Working> out;
    for (db::TableReader r(c, u"Article1"_s); r.next();) {
        Working w;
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

Article article(db::Connection& c, qint64 key)
{
    for (const Article& a : articles(c))
        if (a.key == key)
            return a;
    return {};
}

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

void chargeOrder(db::Connection& c, qint64 key, const char* amount)
{
    db::TableReader r(c, u"Article"_s, [key](const db::TableReader& row) { return db::toInteger(row.value(u"N°"_s)) == key; });
    QVERIFY(r.next());
    db::Statement(c, u"INSERT INTO \"Mondat\" (\"N°\", \"Chap\", \"Art\", \"Montant\") VALUES (?, ?, ?, ?)"_s)
        .bindAll({int(db::maxPlusOne(c, u"Mondat"_s, u"N°"_s)), db::toText(r.value(u"Code"_s)),
                  db::toText(r.value(u"N°_art"_s)), QString::fromLatin1(amount).toDouble()})
        .exec();
}

Invariants::Invariants(db::Connection& connection, const TransferEngine& engine) : c(connection), e(engine)
{
    budget = sumTotalG(c) + e.pending();
}

QString Invariants::check(bool exempt)
{
    const std::vector<Article> rows = articles(c);
    for (const Article& a : rows)
        if (a.totalG != a.total + a.sup - a.supr)
            return u"row rule broken on article %1"_s.arg(a.key);
    Currency placed;
    for (const Working& w : working(c))
        if (w.check)
            placed += w.sup;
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
    const Currency now = sumTotalG(c) + e.pending();
    // Credit is never made: the credit after transfers, with what is pending, stays within the
    // credit voted.
    Currency voted;
    for (const Article& a : rows)
        voted += a.total;
    if (now > voted)
        return u"credit made: %1 above the %2 voted"_s.arg(text::formatCurrency(u"#0.00"_s, now),
                                                           text::formatCurrency(u"#0.00"_s, voted));
    if (!exempt && now != budget)
        return u"credit created or lost: %1 became %2"_s.arg(text::formatCurrency(u"#0.00"_s, budget),
                                                             text::formatCurrency(u"#0.00"_s, now));
    budget = now;
    if (e.printRefusal().isEmpty()) {
        const budget::Decision d = e.decision();
        if (d.sourceReduction != d.increases())
            return u"a printable decision with unequal totals"_s;
    }
    return {};
}

} // namespace transferfx
