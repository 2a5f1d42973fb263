#include "accounting/PaymentOrders.h"

#include "accounting/OperationNames.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/StateGuard.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace accounting::orders {

namespace {

const QString kTable = u"Mondat"_s;

} // namespace

QString duplicateNumberMessage()
{
    return u"رقم الحوالة موجود سابقا !"_s;
}

QString selectOrderMessage()
{
    return u"قم بتحديد الحقل الذي تريد تغييرة"_s;
}

QString noOrderMarkedMessage()
{
    return u"يجب عليك تحديد الحوالة !"_s;
}

QString deleteQuestion()
{
    return u"أتريد حذف الحوالة؟"_s;
}

QString chooseListFirstMessage()
{
    return u"قم بإختيار (كشف الدفع) أولا ثم باشر في تحديد الحوالات المراد تخليصها !"_s;
}

QString creditNotice(text::Currency remaining)
{
    return u" لا يمكنك تسديد هذه النفقة ، لأن الإعتماد المتبقي هو "_s +
           text::formatCurrency(u"#,##0.00"_s, remaining) + u" دج"_s;
}

QStringList articleNumbers()
{
    QStringList out{u"/"_s};
    for (int i = 1; i <= 10; ++i)
        out << QString::number(i);
    return out;
}

// --- numbering ------------------------------------------------------------------------------------

qint64 proposedNumber(db::Connection& connection)
{
    return db::maxPlusOne(connection, kTable, u"N°"_s);
}

bool numberUsed(db::Connection& connection, qint64 number)
{
    return db::countRows(connection, kTable, {{u"N°"_s, number}}) > 0;
}

// --- credit ---------------------------------------------------------------------------------------

std::vector<ArticleCharge> articleCharges(db::Connection& connection)
{
    std::vector<ArticleCharge> out;
    db::TableReader rows(connection, kTable);
    while (rows.next())
        out.push_back({db::toText(rows.value(u"Chap"_s)), db::toText(rows.value(u"Art"_s)),
                       db::toCurrency(rows.value(u"Montant"_s))});
    return out;
}

bool isCreditExempt(const QString& chapter)
{
    return names::offBudgetIndex(chapter) >= 0;
}

text::Currency committedAmount(db::Connection& connection, const QString& chapter, const QString& article)
{
    text::Currency sum;
    for (const ArticleCharge& c : articleCharges(connection))
        if (c.chapter == chapter && c.article == article)
            sum += c.amount;
    return sum;
}

text::Currency articleCredit(db::TableObject& article, const QString& chapter, const QString& articleNumber)
{
    db::StateGuard keep(article);
    article.setMasterSource(nullptr);
    article.setMasterFields(QString());
    article.setIndexFieldNames(QString());
    article.setFilter(db::FilterBuilder()
                          .where(u"Code"_s, u"="_s, chapter)
                          .where(u"N°_art"_s, u"="_s, articleNumber)
                          .text());
    article.setFiltered(true);
    if (article.IsEmpty())
        return {};
    article.First();
    return article.FieldByName(u"Total_G"_s)->AsCurrency();
}

CreditCheck judgeCredit(text::Currency credit, text::Currency committed, text::Currency ownAmount,
                        text::Currency amount)
{
    CreditCheck out;
    out.credit = credit;
    out.committed = committed;
    out.ownAmount = ownAmount;
    out.remaining = credit - committed + ownAmount;
    out.accepted = credit >= committed - ownAmount + amount;
    return out;
}

CreditCheck checkCredit(db::Connection& connection, db::TableObject& article, const QString& chapter,
                        const QString& articleNumber, text::Currency amount, std::optional<qint64> changedKey)
{
    if (isCreditExempt(chapter))
        return {};
    const text::Currency committed = committedAmount(connection, chapter, articleNumber);
    text::Currency own;
    if (changedKey) {
        db::TableReader stored(connection, kTable,
                               [key = *changedKey](const db::TableReader& r) { return r.key() == key; });
        if (stored.next() && db::toText(stored.value(u"Chap"_s)) == chapter &&
            db::toText(stored.value(u"Art"_s)) == articleNumber)
            own = db::toCurrency(stored.value(u"Montant"_s));
    }
    return judgeCredit(articleCredit(article, chapter, articleNumber), committed, own, amount);
}

// --- an order's fields ----------------------------------------------------------------------------

OrderTexts currentOrder(db::TableObject& mondat)
{
    OrderTexts t;
    if (!mondat.Active() || mondat.IsEmpty()) {
        t.amount = t.withheld = t.count = u"0"_s;
        return t;
    }
    const auto text = [&mondat](const char16_t* name) {
        return mondat.FieldByName(QString::fromUtf16(name))->AsString();
    };
    const auto amount = [&mondat](const char16_t* name) {
        return text::formatCurrency(u"#0.00"_s, mondat.FieldByName(QString::fromUtf16(name))->AsCurrency());
    };
    const db::Value n = mondat.FieldByName(u"N°"_s)->value();
    t.number = db::isNull(n) ? QString() : QString::number(db::toInteger(n));
    t.chapter = text(u"Chap");
    t.article = text(u"Art");
    t.object = text(u"Obj");
    t.amount = amount(u"Montant");
    t.withheld = amount(u"Montant_R");
    t.documents = text(u"Doc");
    t.count = QString::number(mondat.FieldByName(u"Tot_doc"_s)->AsInteger());
    t.cheque = text(u"Num_Cheq");
    t.date = db::toDateTime(mondat.FieldByName(u"Date_Cheq"_s)->value()).date();
    t.mode = text(u"Op");
    t.supplier = text(u"Fourn");
    return t;
}

OrderValues parseOrder(const OrderTexts& texts)
{
    OrderValues v;
    v.number = text::strToInt(texts.number);
    v.amount = text::strToMoney(texts.amount);
    v.withheld = text::strToMoney(texts.withheld);
    v.count = text::strToInt(texts.count);
    return v;
}

void writeOrder(db::TableObject& mondat, const OrderTexts& t, const OrderValues& v)
{
    const auto set = [&mondat](const char16_t* name, const QString& value) {
        mondat.FieldByName(QString::fromUtf16(name))->setAsString(value);
    };
    mondat.FieldByName(u"N°"_s)->setAsInteger(v.number);
    set(u"Chap", t.chapter);
    set(u"Art", t.article);
    set(u"Obj", t.object);
    // Double columns: each amount stored as its dinars and centimes.
    mondat.FieldByName(u"Montant"_s)->setAsCurrency(v.amount);
    mondat.FieldByName(u"Montant_R"_s)->setAsCurrency(v.withheld);
    mondat.FieldByName(u"Montant_F"_s)->setAsCurrency(v.amount - v.withheld);
    set(u"Doc", t.documents);
    mondat.FieldByName(u"Tot_doc"_s)->setAsInteger(v.count);
    set(u"Num_Cheq", t.cheque);
    mondat.FieldByName(u"Date_Cheq"_s)->setAsDateTime(QDateTime(t.date, QTime(0, 0)));
    set(u"Op", t.mode);
    set(u"Fourn", t.supplier);
    mondat.FieldByName(u"check"_s)->setAsBoolean(false);
}

ExpenseEntry expenseOf(const OrderTexts& order)
{
    ExpenseEntry e;
    e.amount = text::currToStr(text::strToMoney(order.amount) - text::strToMoney(order.withheld));
    e.cheque = order.cheque;
    e.date = order.date;
    e.type = order.mode;
    e.chapter = order.chapter;
    e.order = order.number;
    e.payee = names::treasurer();
    return e;
}

bool anyMarked(db::TableObject& mondat)
{
    db::ViewReader rows(mondat);
    while (rows.next())
        if (db::toBoolean(rows.value(u"check"_s)))
            return true;
    return false;
}

int deleteMarkedOrders(db::Connection& connection, db::TableObject& mondat)
{
    int deleted = 0;
    db::Transaction tx(connection);
    mondat.First();
    while (!mondat.Eof() && !mondat.IsEmpty()) {
        if (mondat.FieldByName(u"check"_s)->AsBoolean()) {
            mondat.Delete();
            ++deleted;
        } else {
            mondat.Next();
        }
    }
    tx.commit();
    return deleted;
}

} // namespace accounting::orders
