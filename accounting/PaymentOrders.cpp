/*
 * Holds the orders window's rules over the Mondat table: its messages, the empty-choice and length
 * checks, numbering from the table's highest N°, and the credit check through budget::CreditCover.
 * saveOrder and deleteMarkedOrders follow one order of steps. Each opens a transaction, builds a
 * CreditCover, changes rows through the table object, then asks cover.uncovered() and rolls back
 * or commits. currentOrder, parseOrder and writeOrder move an order between the window's texts and
 * the table's columns. expenseOf turns those texts into a situation expense entry.
 */
#include "accounting/PaymentOrders.h"

#include "accounting/OperationNames.h"

#include "budget/CreditCover.h"

#include "core/data/Schema.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace accounting::orders {

namespace {

// Schema lookups, numbering and counts go through this name, while rows are read and written
// through the table object passed in.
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

QString orderAmountMessage()
{
    return u"لا يمكن تسجيل الحوالة : يجب أن يكون المبلغ أكبر من الصفر"_s;
}

QString textTooLongMessage(const QString& field, int most, int length)
{
    return u"لا يمكن تسجيل الحوالة : لا يتسع حقل «%1» لأكثر من %2 حرف ، و عدد حروف ما فيه %3"_s.arg(field)
        .arg(most)
        .arg(length);
}

QString fieldLabel(const QString& column)
{
    static const QHash<QString, QString> labels{
        {u"Fourn"_s, u"الممون"_s}, {u"Obj"_s, u"موضوع المصاريف"_s}, {u"Num_Cheq"_s, u"رقم الصك"_s},
        {u"Chap"_s, u"الباب"_s},   {u"Art"_s, u"المادة"_s},         {u"Op"_s, u"نوع العملية"_s}};
    // A column without a label is shown by its own name.
    return labels.value(column, column);
}

std::optional<TooLong> tooLongText(const OrderTexts& t)
{
    const std::pair<QString, const QString*> texts[] = {
        {u"Fourn"_s, &t.supplier}, {u"Obj"_s, &t.object}, {u"Num_Cheq"_s, &t.cheque},
        {u"Chap"_s, &t.chapter},   {u"Art"_s, &t.article}, {u"Op"_s, &t.mode}};
    for (const auto& [column, text] : texts) {
        const int most = coredata::schema::field(kTable, column).size;
        // Texts are checked in the fixed order of `texts`, so the first too long wins; a schema
        // size of 0 or less counts as unlimited. With a size of 50, a 60-character supplier gives
        // {Fourn, 50, 60}.
        if (most > 0 && text->size() > most)
            return TooLong{column, most, int(text->size())};
    }
    return std::nullopt;
}

QString withheldAboveGrossMessage()
{
    return u"لا يمكن تسجيل الحوالة : المبلغ المحسوم أكبر من مبلغ الحوالة"_s;
}

QString emptyChoiceMessage(const QString& label)
{
    return u"لا يمكن تسجيل الحوالة : اختر «%1» من قائمته"_s.arg(label);
}

OrderList emptyChoice(const OrderTexts& texts)
{
    // Each choice is trimmed, so one of spaces only counts as empty; the chapter is reported
    // before the article, and the article before the mode.
    if (texts.chapter.trimmed().isEmpty())
        return OrderList::Chapter;
    if (texts.article.trimmed().isEmpty())
        return OrderList::Article;
    if (texts.mode.trimmed().isEmpty())
        return OrderList::Mode;
    return OrderList::None;
}

QString labelOf(OrderList list)
{
    switch (list) {
    case OrderList::Chapter:
        return u"الباب"_s;
    case OrderList::Article:
        return u"المادة"_s;
    case OrderList::Mode:
        return u"نوع العملية"_s;
    case OrderList::None:
        break;
    }
    // None has no label and gives an empty string.
    return {};
}

QString ordersAboveCreditMessage(const QString& article, const QString& code, text::Currency spent,
                                 text::Currency credit)
{
    return u"لا يمكن : تصبح نفقات المادة "_s + article + u" من الباب "_s + code + u" "_s +
           text::formatCurrency(u"#,##0.00"_s, spent) + u" دج ، أكبر من اعتمادها "_s +
           text::formatCurrency(u"#,##0.00"_s, credit) + u" دج"_s;
}

QStringList articleNumbers()
{
    // Eleven entries: "/" first, then 1 to 10.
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
    // The count leaves no key out, so the number an order already holds counts as used when that
    // order is changed.
    return db::countRows(connection, kTable, {{u"N°"_s, number}}) > 0;
}

// --- credit ---------------------------------------------------------------------------------------

namespace {

// The notice of a refused order: the remaining credit of its own article, or the article whose
// spending it raised otherwise (a negative order of an earlier version moved away).
QString refusalOf(const budget::Uncovered& u, const QString& chapter, const QString& articleNumber,
                  text::Currency amount)
{
    // For the order's own article the notice shows the margin with this order's amount added back;
    // any other article gets the spending-over-credit message.
    if (u.now.code == chapter && u.now.number == articleNumber)
        return creditNotice(u.now.margin() + amount);
    return ordersAboveCreditMessage(u.now.number, u.now.code, u.now.spent, u.now.credit);
}

} // namespace

CreditCheck checkCredit(db::Connection& connection, const QString& chapter, const QString& articleNumber,
                        text::Currency amount, std::optional<qint64> changedKey)
{
    const budget::CreditCover cover(connection);
    CreditCheck out;
    // The committed figure is read before the changed amount is judged; a new order passes key 0.
    out.committed = cover.spentOn(chapter, articleNumber);
    if (const auto u = cover.uncoveredWith({changedKey.value_or(0), chapter, articleNumber, amount}))
        out.refusal = refusalOf(*u, chapter, articleNumber, amount);
    return out;
}

// --- an order's fields ----------------------------------------------------------------------------

OrderTexts currentOrder(db::TableObject& mondat)
{
    OrderTexts t;
    if (!mondat.Active() || mondat.IsEmpty()) {
        // An inactive or empty table object gives "0" for the three numeric texts and leaves the
        // rest empty and the date null.
        t.amount = t.withheld = t.count = u"0"_s;
        return t;
    }
    const auto text = [&mondat](const char16_t* name) {
        return mondat.FieldByName(QString::fromUtf16(name))->AsString();
    };
    const auto amount = [&mondat](const char16_t* name) {
        // The format has no grouping, so 1234.5 shows as "1234.50".
        return text::formatCurrency(u"#0.00"_s, mondat.FieldByName(QString::fromUtf16(name))->AsCurrency());
    };
    const db::Value n = mondat.FieldByName(u"N°"_s)->value();
    // A null N° gives an empty text, not "0".
    t.number = db::isNull(n) ? QString() : QString::number(db::toInteger(n));
    t.chapter = text(u"Chap");
    t.article = text(u"Art");
    t.object = text(u"Obj");
    t.amount = amount(u"Montant");
    t.withheld = amount(u"Montant_R");
    t.documents = text(u"Doc");
    t.count = QString::number(mondat.FieldByName(u"Tot_doc"_s)->AsInteger());
    t.cheque = text(u"Num_Cheq");
    // Only the date part of the stored date and time is kept.
    t.date = db::toDateTime(mondat.FieldByName(u"Date_Cheq"_s)->value()).date();
    t.mode = text(u"Op");
    t.supplier = text(u"Fourn");
    return t;
}

qint64 readOrderWhole(const QString& text)
{
    return text::strToInt(text);
}

text::Currency readOrderAmount(const QString& text)
{
    return text::strToMoney(text);
}

OrderValues parseOrder(const OrderTexts& texts)
{
    OrderValues v;
    // Fields are read in this order, and the first text that fails throws before the rest are
    // read.
    v.number = readOrderWhole(texts.number);
    v.amount = readOrderAmount(texts.amount);
    v.withheld = readOrderAmount(texts.withheld);
    v.count = readOrderWhole(texts.count);
    return v;
}

namespace {

void writeOrder(db::TableObject& mondat, const OrderTexts& t, const OrderValues& v)
{
    const auto set = [&mondat](const char16_t* name, const QString& value) {
        mondat.FieldByName(QString::fromUtf16(name))->setAsString(value);
    };
    // Every column is written, so an edited row keeps nothing from its earlier values.
    mondat.FieldByName(u"N°"_s)->setAsInteger(v.number);
    set(u"Chap", t.chapter);
    set(u"Art", t.article);
    set(u"Obj", t.object);
    // Double columns: each amount stored as its dinars and centimes.
    mondat.FieldByName(u"Montant"_s)->setAsCurrency(v.amount);
    mondat.FieldByName(u"Montant_R"_s)->setAsCurrency(v.withheld);
    // The net is stored alongside: 1000 gross and 150 withheld store 850.
    mondat.FieldByName(u"Montant_F"_s)->setAsCurrency(v.amount - v.withheld);
    set(u"Doc", t.documents);
    mondat.FieldByName(u"Tot_doc"_s)->setAsInteger(v.count);
    set(u"Num_Cheq", t.cheque);
    // The date is stored at midnight.
    mondat.FieldByName(u"Date_Cheq"_s)->setAsDateTime(QDateTime(t.date, QTime(0, 0)));
    set(u"Op", t.mode);
    set(u"Fourn", t.supplier);
    // A stored order always comes out unmarked.
    mondat.FieldByName(u"check"_s)->setAsBoolean(false);
}

} // namespace

SaveResult saveOrder(db::Connection& connection, db::TableObject& mondat, const OrderTexts& texts,
                     const OrderValues& values, std::optional<qint64> changedKey)
{
    // These checks run before the transaction opens, so a refusal here writes nothing.
    if (const OrderList empty = emptyChoice(texts); empty != OrderList::None)
        return {emptyChoiceMessage(labelOf(empty)), 0};
    // The gross amount's bounds are its column's domain; what is withheld comes out of it.
    if (values.amount <= coredata::schema::field(kTable, u"Montant"_s).domain.least)
        return {orderAmountMessage(), 0};
    if (values.withheld > values.amount)
        return {withheldAboveGrossMessage(), 0, true};
    if (const std::optional<TooLong> t = tooLongText(texts))
        return {textTooLongMessage(fieldLabel(t->column), t->most, t->length), 0, false, t->column};
    // The transaction opens before the CreditCover is built and before Edit or Append, so a
    // rollback also undoes the row write.
    db::Transaction tx(connection);
    const budget::CreditCover cover(connection);
    if (changedKey) {
        if (!mondat.gotoKey(*changedKey))
            throw text::Error(selectOrderMessage());
        mondat.Edit();
    } else {
        mondat.Append();
    }
    try {
        writeOrder(mondat, texts, values);
        mondat.Post();
    } catch (...) {
        // Cancel drops the edit or insert in progress before rethrowing, so the table object is
        // not left mid-edit.
        mondat.Cancel();
        throw;
    }
    // The key is read right after Post; a credit refusal returns key 0 instead.
    const qint64 key = mondat.currentKey();
    // Any uncovered article refuses the save, not only the order's own; refusalOf chooses the
    // message.
    if (const auto u = cover.uncovered()) {
        tx.rollback();
        return {refusalOf(*u, texts.chapter, texts.article, values.amount), 0};
    }
    tx.commit();
    return {{}, key};
}

ExpenseEntry expenseOf(const OrderTexts& order)
{
    ExpenseEntry e;
    // The amounts are read again from the texts, so an unreadable amount throws here; the net is
    // written as the shortest decimal text.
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

DeleteResult deleteMarkedOrders(db::Connection& connection, db::TableObject& mondat)
{
    DeleteResult out;
    db::Transaction tx(connection);
    const budget::CreditCover cover(connection);
    // The loop advances only past unmarked rows, because Delete leaves the cursor on the row that
    // follows; IsEmpty ends the loop once every row is gone.
    mondat.First();
    while (!mondat.Eof() && !mondat.IsEmpty()) {
        if (mondat.FieldByName(u"check"_s)->AsBoolean()) {
            mondat.Delete();
            ++out.deleted;
        } else {
            mondat.Next();
        }
    }
    if (const auto u = cover.uncovered()) {
        tx.rollback();
        // A refusal reports zero deleted, as the rollback restores every row.
        return {0, ordersAboveCreditMessage(u->now.number, u->now.code, u->now.spent, u->now.credit)};
    }
    tx.commit();
    return out;
}

} // namespace accounting::orders
