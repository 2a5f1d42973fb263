/*
 * Judges whether a step left some expenditure article's credit after transfers below what the
 * payment orders charged to it, in a case where the step also lowered that margin. The constructor
 * takes a snapshot of every credit line. uncovered rebuilds the lines from the file and compares
 * them with the snapshot, and uncoveredWith does the same with one order replaced or appended in
 * memory. linesOf lists the articles with what chargeOrders charged them, then adds one line for
 * each chapter and article pair that credit-drawing orders name and no article has.
 */
#include "budget/CreditCover.h"

#include "budget/Execution.h"
#include "budget/Nomenclature.h"

#include "platform/db/Readers.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace budget {

namespace {

struct StoredArticle
{
    qint64 key = 0;
    QString code, number;
    Currency credit;
};

std::vector<StoredArticle> storedArticles(db::Connection& c)
{
    std::vector<StoredArticle> out;
    for (db::TableReader r(c, u"Article"_s); r.next();)
        out.push_back({db::toInteger(r.value(u"N°"_s)), db::toText(r.value(u"Code"_s)),
                       db::toText(r.value(u"N°_art"_s)), db::toCurrency(r.value(u"Total_G"_s))});
    return out;
}

QString orderKey(const QString& code, const QString& number)
{
    return code + u'\x1f' + number;
}

// Every article with what the orders charged to it, in N° order, then the chapters and articles
// that orders drawing on credit name and no article has.
std::vector<CreditLine> linesOf(const std::vector<StoredArticle>& articles, const std::vector<PaymentOrder>& orders)
{
    std::vector<ExecutionArticle> keys;
    keys.reserve(articles.size());
    QSet<QString> known;
    for (const StoredArticle& a : articles) {
        // chargeOrders' result is read by the same index as articles, so it must hold one entry
        // per key, in that order.
        keys.push_back({a.code, a.number, a.credit});
        known.insert(orderKey(a.code, a.number));
    }
    const std::vector<ArticleSpending> charged = chargeOrders(keys, orders);
    std::vector<CreditLine> lines;
    lines.reserve(articles.size());
    for (size_t i = 0; i < articles.size(); ++i)
        lines.push_back({articles[i].key, articles[i].code, articles[i].number, articles[i].credit, charged[i].depence});
    QHash<QString, size_t> orphans;
    for (const PaymentOrder& o : orders) {
        const QString k = orderKey(o.chap, o.art);
        // Off-budget orders draw on nothing, and orders on a known pair were already charged
        // above. The rest are summed per pair on a line with no article and zero credit; orders of
        // 100 and 50 on one such pair give spent 150.
        if (!drawsOnCredit(o.chap) || known.contains(k))
            continue;
        auto it = orphans.constFind(k);
        if (it == orphans.cend()) {
            it = orphans.insert(k, lines.size());
            lines.push_back({0, o.chap, o.art, {}, {}});
        }
        lines[*it].spent += o.montant;
    }
    return lines;
}

QString lineKey(const CreditLine& l)
{
    // Articles are matched by their N°, and other lines by a key that starts with \x1f, which the
    // text of a number never does.
    return l.article ? QString::number(l.article) : u'\x1f' + orderKey(l.code, l.number);
}

// The one judgement of every step: a line whose margin went down and whose credit no longer
// covers what it spent. A line the step brought in (orders on a chapter and article that no
// article has) started with nothing.
std::optional<Uncovered> firstUncovered(const std::vector<CreditLine>& before, const std::vector<CreditLine>& now)
{
    QHash<QString, const CreditLine*> was;
    for (const CreditLine& l : before)
        was.insert(lineKey(l), &l);
    for (const CreditLine& l : now) {
        const CreditLine* b = was.value(lineKey(l));
        const CreditLine start = b ? *b : CreditLine{l.article, l.code, l.number, {}, {}};
        // Both conditions are needed. With a line at credit 100 and spent 120 before the step,
        // spent 110 after passes, because margin -10 is not lower than -20, while spent 130 is
        // refused. A line that is new starts at margin 0.
        if (l.margin() < start.margin() && l.credit < l.spent)
            return Uncovered{start, l};
    }
    return std::nullopt;
}

} // namespace

bool drawsOnCredit(const QString& chapter)
{
    return !isOffBudgetChapter(chapter);
}

CreditCover::CreditCover(db::Connection& connection)
    : conn(connection), start(linesOf(storedArticles(connection), storedPaymentOrders(connection)))
{
}

std::optional<Uncovered> CreditCover::uncovered() const
{
    return firstUncovered(start, linesOf(storedArticles(conn), storedPaymentOrders(conn)));
}

std::optional<Uncovered> CreditCover::uncoveredWith(const OrderChange& change) const
{
    std::vector<PaymentOrder> orders = storedPaymentOrders(conn);
    const PaymentOrder changed{change.chapter, change.article, change.amount, change.key};
    // A key of 0 never matches, so a new order is appended instead of replacing a stored one.
    auto it = std::find_if(orders.begin(), orders.end(),
                           [&](const PaymentOrder& o) { return change.key && o.key == change.key; });
    if (it != orders.end())
        *it = changed;
    else
        orders.push_back(changed);
    return firstUncovered(start, linesOf(storedArticles(conn), orders));
}

Currency CreditCover::spentOn(const QString& code, const QString& number) const
{
    // This reads the snapshot, not the file, and returns 0 when no line has that pair.
    for (const CreditLine& l : start)
        if (l.code == code && l.number == number)
            return l.spent;
    return {};
}

} // namespace budget
