/*
 * Rewrites the execution columns of the article and chapter tables from the payment orders, and
 * computes the commitment register's cells. recompute first reopens the article table unfiltered
 * and reads every article together with the orders Mondat shows. It charges the orders with
 * chargeOrders, then writes row by row in the same order, in one transaction.
 * RecomputeChapterExecution sums the stored Depence and Reste of the articles under each chapter
 * key and writes them to each chapter. AvailableCredit keeps a running sum across registerLine
 * calls, so lines must be computed in register order, with restart before each new article.
 */
#include "budget/Execution.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Numbers.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace budget {

namespace {

QString orderKey(const QString& code, const QString& number)
{
    // The separator character keeps pairs such as "1"+"23" and "12"+"3" apart, as long as neither
    // text contains it.
    return code + u'\x1f' + number;
}

void openIfClosed(db::TableObject& t)
{
    if (!t.Active())
        t.Open();
}

void postPending(db::TableObject& t)
{
    // An edit or insert still in progress is posted first, so the reads that follow include it.
    if (t.Active() && (t.State() == db::TableObject::DataSetState::Edit ||
                       t.State() == db::TableObject::DataSetState::Insert))
        t.Post();
}

// The orders as the Mondat table object shows them (its filter, if any, kept).
std::vector<PaymentOrder> ordersShown(db::TableObject& orders)
{
    // Reading through the view gives the orders in the order and filter shown.
    openIfClosed(orders);
    std::vector<PaymentOrder> out;
    out.reserve(size_t(orders.viewCount()));
    db::ViewReader r(orders);
    const int chap = r.fieldIndex(u"Chap"_s), art = r.fieldIndex(u"Art"_s), montant = r.fieldIndex(u"Montant"_s);
    while (r.next())
        out.push_back({db::toText(r.value(chap)), db::toText(r.value(art)), db::toCurrency(r.value(montant))});
    return out;
}

void recompute(coredata::TDataModule1& dm, bool rates)
{
    db::TableObject& a = *dm.article;
    openIfClosed(a);
    postPending(a);
    // Every article, in N° order, and read again from the file.
    a.setFiltered(false);
    a.setIndexFieldNames(QString());
    a.setMasterFields(QString());
    // The write loop walks the same rows with First/Next, so spent[i] matches row i only because
    // this reopened view is not changed between the read and the writes.
    a.Close();
    a.Open();

    const std::vector<PaymentOrder> orders = ordersShown(*dm.Mondat);
    const int code = a.FieldByName(u"Code"_s)->Index();
    const int number = a.FieldByName(u"N°_art"_s)->Index();
    const int totalG = a.FieldByName(u"Total_G"_s)->Index();
    std::vector<ExecutionArticle> articles;
    articles.reserve(size_t(a.viewCount()));
    for (int row = 0; row < a.viewCount(); ++row)
        articles.push_back({db::toText(a.valueAt(row, code)), db::toText(a.valueAt(row, number)),
                            db::toCurrency(a.valueAt(row, totalG))});
    const std::vector<ArticleSpending> spent = chargeOrders(articles, orders);

    db::Field* depence = a.FieldByName(u"Depence"_s);
    db::Field* reste = a.FieldByName(u"Reste"_s);
    db::Field* pourc = a.FieldByName(u"Pourc"_s);
    db::Field* check = a.FieldByName(u"check"_s);
    db::Transaction tx(*a.connection());
    a.DisableControls();
    // Controls are re-enabled on every exit from this function, including an exception.
    const auto enable = qScopeGuard([&a] { a.EnableControls(); });
    size_t i = 0;
    // The loop stops at whichever ends first, the rows or the results.
    for (a.First(); !a.Eof() && i < spent.size(); a.Next(), ++i) {
        const ArticleSpending& s = spent[i];
        a.Edit();
        depence->setAsCurrency(s.depence);
        reste->setAsCurrency(s.reste);
        // The rate uses the same Total_G that was read before charging.
        pourc->setAsString(rates ? executionRate(s.depence, articles[i].totalG) : u"0"_s);
        if (s.charged)
            check->setAsBoolean(true);
        a.Post();
    }
    tx.commit();
    a.First();
}

} // namespace

std::vector<ArticleSpending> chargeOrders(const std::vector<ExecutionArticle>& articles,
                                          const std::vector<PaymentOrder>& orders)
{
    // Each article starts with Depence 0 and Reste equal to its Total_G, and an article that no
    // order reaches keeps these values.
    std::vector<ArticleSpending> out(articles.size());
    QHash<QString, size_t> first;
    first.reserve(qsizetype(articles.size()));
    for (size_t i = 0; i < articles.size(); ++i) {
        out[i].reste = articles[i].totalG;
        const QString key = orderKey(articles[i].code, articles[i].number);
        // Only the first article with a given key is entered. Example: articles 3 and 7 both have
        // Code "61" and N°_art "2". An order (61, 2) of 500 gives article 3 Depence 500 and Reste
        // Total_G−500, and article 7 is left unchanged.
        if (!first.contains(key))
            first.insert(key, i);
    }
    for (const PaymentOrder& o : orders) {
        const auto it = first.constFind(orderKey(o.chap, o.art));
        if (it == first.constEnd())
            continue;
        ArticleSpending& s = out[*it];
        s.depence += o.montant;
        // Reste can go below zero when the orders exceed the credit.
        s.reste -= o.montant;
        s.charged = true;
    }
    return out;
}

std::vector<PaymentOrder> storedPaymentOrders(db::Connection& connection)
{
    std::vector<PaymentOrder> out;
    for (db::TableReader r(connection, u"Mondat"_s); r.next();)
        out.push_back({db::toText(r.value(u"Chap"_s)), db::toText(r.value(u"Art"_s)),
                       db::toCurrency(r.value(u"Montant"_s)), r.key()});
    return out;
}

QString executionRate(Currency depence, Currency totalG)
{
    // A zero or negative credit returns before the division. Example: 2500 spent of 10000 passes
    // 25 to the "#0.00%" format.
    if (totalG <= Currency())
        return u"0.00%"_s;
    return text::formatFloat(u"#0.00%"_s, depence.toDouble() * 100.0 / totalG.toDouble());
}

void RecomputeArticleSpending(coredata::TDataModule1& dm)
{
    recompute(dm, false);
}

void RecomputeArticleExecution(coredata::TDataModule1& dm)
{
    recompute(dm, true);
}

QString chapterKey(const QString& branche, const QString& chapter)
{
    return branche + u'\x1f' + chapter;
}

QHash<QString, ChapterSpending> RecomputeChapterExecution(coredata::TDataModule1& dm)
{
    db::TableObject& chapters = *dm.chapitre;
    openIfClosed(chapters);
    postPending(chapters);
    postPending(*dm.article);
    QHash<QString, ChapterSpending> sums;
    // The stored rows are read through the connection, so the article table object's filter plays
    // no part. A key that matches no chapter stays in the returned hash but is written nowhere.
    for (db::TableReader r(*chapters.connection(), dm.article->TableName()); r.next();) {
        ChapterSpending& s = sums[chapterKey(db::toText(r.value(u"Branche"_s)), db::toText(r.value(u"N°_chap"_s)))];
        s.depense += db::toCurrency(r.value(u"Depence"_s));
        s.reste += db::toCurrency(r.value(u"Reste"_s));
    }

    chapters.setFiltered(false);
    db::Field* branche = chapters.FieldByName(u"Branche"_s);
    db::Field* chapter = chapters.FieldByName(u"N°_chap"_s);
    db::Field* depense = chapters.FieldByName(u"Depense"_s);
    db::Field* reste = chapters.FieldByName(u"Reste"_s);
    db::Transaction tx(*chapters.connection());
    chapters.DisableControls();
    const auto enable = qScopeGuard([&chapters] { chapters.EnableControls(); });
    for (chapters.First(); !chapters.Eof(); chapters.Next()) {
        // QHash::value gives zero sums for a chapter that has no articles.
        const ChapterSpending s = sums.value(chapterKey(branche->AsString(), chapter->AsString()));
        chapters.Edit();
        depense->setAsCurrency(s.depense);
        reste->setAsCurrency(s.reste);
        chapters.Post();
    }
    tx.commit();
    return sums;
}

Currency AvailableCredit::after(Currency net)
{
    // Example: Total_G 1000 with nets of 300 and then 200 gives 700 and then 500.
    spent += net;
    return credit - spent;
}

RegisterLine registerLine(int lineNumber, Currency net, qint64 paidOrder, Currency paidAmount, AvailableCredit& credit)
{
    RegisterLine line;
    // Every line's net counts toward the running sum, whether or not an order pays it.
    const Currency available = credit.after(net);
    line.available = text::formatCurrency(u"#,##0.00"_s, available);
    line.negative = available < Currency();
    line.paymentLine = paidOrder == 0 ? u"/"_s : QString::number(lineNumber);
    line.paymentOrder = paidOrder > 0 ? QString::number(paidOrder) : u"/"_s;
    line.paymentAmount = paidAmount > Currency() ? text::formatCurrency(u"#,##0.00"_s, paidAmount) : u"/"_s;
    return line;
}

RegisterArticle findRegisterArticle(coredata::TDataModule1& dm, const QString& code, const QString& article)
{
    RegisterArticle found;
    db::TableReader r(*dm.ADOconnection1, dm.article->TableName(), [&](const db::TableReader& row) {
        return db::toText(row.value(u"Code"_s)) == code && db::toText(row.value(u"N°_art"_s)) == article;
    });
    while (r.next()) {
        const qint64 number = db::toInteger(r.value(u"N°"_s));
        // The lowest N° among the matches is kept whatever the read order. On equal N° the first
        // row read stays.
        if (found.found && number >= found.number)
            continue;
        found.found = true;
        found.number = number;
        found.branche = db::toText(r.value(u"Branche"_s));
        found.chapter = db::toText(r.value(u"N°_chap"_s));
        found.name = db::toText(r.value(u"Nom_art"_s));
        found.totalG = db::toCurrency(r.value(u"Total_G"_s));
    }
    return found;
}

} // namespace budget
