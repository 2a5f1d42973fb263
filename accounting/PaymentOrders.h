#pragma once
// Payment orders: the rules of the orders window without its widgets. Numbering and the
// duplicate check over the whole table, the credit an order draws on and the check of its
// amount, reading and writing an order's fields, the values sent into the situation window's
// expense entry, and the charges each budget article carries (the annual accounts recompute
// the spent amounts from them).
#include "accounting/Situation.h"

#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace accounting::orders {

// --- messages ----------------------------------------------------------------------------------
QString duplicateNumberMessage(); // "رقم الحوالة موجود سابقا !"
QString selectOrderMessage();     // "قم بتحديد الحقل الذي تريد تغييرة"
QString noOrderMarkedMessage();   // "يجب عليك تحديد الحوالة !"
QString deleteQuestion();         // "أتريد حذف الحوالة؟"
QString chooseListFirstMessage(); // model 1 chosen while a marking box is ticked
// " لا يمكنك تسديد هذه النفقة ، لأن الإعتماد المتبقي هو " + remaining "#,##0.00" + " دج"
QString creditNotice(text::Currency remaining);

// --- lists of the window -------------------------------------------------------------------------
// The chapter list is names::expenseChapters().
QStringList articleNumbers(); // "/", "1" … "10"

// --- numbering -----------------------------------------------------------------------------------
// The highest N° of the whole table + 1 (1 on an empty table), whatever any table object shows.
qint64 proposedNumber(db::Connection& connection);
bool numberUsed(db::Connection& connection, qint64 number);

// --- credit ---------------------------------------------------------------------------------------
// One order's charge on a budget article.
struct ArticleCharge
{
    QString chapter;       // Chap, the article's Code
    QString article;       // Art, the article's N°_art
    text::Currency amount; // Montant, the gross amount
};
// Every order of the table, in stored order, whatever the orders' table object shows.
std::vector<ArticleCharge> articleCharges(db::Connection& connection);

// The off-budget chapters 511 to 513 draw on no credit.
bool isCreditExempt(const QString& chapter);
// Sum of Montant over every order of the table with that chapter and article (exact texts), in
// dinars and centimes.
text::Currency committedAmount(db::Connection& connection, const QString& chapter, const QString& article);
// Total_G of the article whose Code and N°_art are these texts; 0 when there is none. The
// article table object is unlinked and filtered meanwhile, and given back its filter, link and
// order on every exit path.
text::Currency articleCredit(db::TableObject& article, const QString& chapter, const QString& article_);

struct CreditCheck
{
    text::Currency credit;
    text::Currency committed; // the article's orders, the changed one included
    text::Currency ownAmount; // the changed order's stored amount, when it is on the same article
    text::Currency remaining; // credit − committed + ownAmount
    bool accepted = true;
};
// Accepted when credit >= committed − ownAmount + amount (equality accepted), exactly.
CreditCheck judgeCredit(text::Currency credit, text::Currency committed, text::Currency ownAmount,
                        text::Currency amount);
// The whole check of an amount typed for an order of that chapter and article: the credit, the
// committed amount taken now, and when an order is being changed (its key N°_id) its stored
// amount if its stored chapter and article are these. An exempt chapter is always accepted.
CreditCheck checkCredit(db::Connection& connection, db::TableObject& article, const QString& chapter,
                        const QString& articleNumber, text::Currency amount, std::optional<qint64> changedKey);

// --- an order's fields --------------------------------------------------------------------------
// The texts of the window's order fields.
struct OrderTexts
{
    QString number;    // Edit1
    QString chapter;   // ComboBox1
    QString article;   // ComboBox2
    QString object;    // Edit5
    QString amount;    // Edit6
    QString withheld;  // Edit7
    QString documents; // Memo1
    QString count;     // Edit8
    QString cheque;    // Edit9
    QDate date;        // DateTimePicker3
    QString mode;      // ComboBox3
    QString supplier;  // ComboBox4
};
// The current row of the orders' table object as the fields show it.
OrderTexts currentOrder(db::TableObject& mondat);

struct OrderValues
{
    qint64 number = 0;
    text::Currency amount;
    text::Currency withheld;
    qint64 count = 0;
};
// Reads the four numbers (regional settings), the two amounts in dinars and centimes: a text
// that is not a number throws text::ConversionError, an amount with a third decimal the money
// boxes' refusal (text::strToMoney).
OrderValues parseOrder(const OrderTexts& texts);
// Writes every column of the current row (in Edit or Insert) from the fields: Montant_F is
// Montant − Montant_R, check false. Post is the caller's.
void writeOrder(db::TableObject& mondat, const OrderTexts& texts, const OrderValues& values);

// --- the send into the situation window's expense entry ----------------------------------------
// Gross minus withheld as the shortest decimal text; payee "أمين الخزينة". Throws as
// parseOrder does when an amount cannot be read.
ExpenseEntry expenseOf(const OrderTexts& order);

// --- marked orders -------------------------------------------------------------------------------
// An order the table object shows is marked (its check ticked).
bool anyMarked(db::TableObject& mondat);
// Deletes every marked order that the table object shows, all in one transaction: an error, or
// the program cut off at any point, leaves every order as it was. Returns how many went.
int deleteMarkedOrders(db::Connection& connection, db::TableObject& mondat);

} // namespace accounting::orders
