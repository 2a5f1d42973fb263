#pragma once
// Payment orders: the rules of the orders window without its widgets. Numbering and the
// duplicate check over the whole table, the check of an order's amount against the credit it
// draws on (the budget's one credit check), reading and storing an order's fields, deleting the
// marked orders, and the values sent into the situation window's expense entry.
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
// An order's gross amount that is not above zero.
QString orderAmountMessage();
// An order whose withheld amount is larger than its gross amount (a net below zero).
QString withheldAboveGrossMessage();
// A text of the order (the field as the window names it) longer than its column holds.
QString textTooLongMessage(const QString& field, int most, int length);
// An order saved with nothing chosen in a list that holds its choices (the list's label).
QString emptyChoiceMessage(const QString& label);
// The orders would leave the article N°_art `article` of chapter `code` spending `spent`
// against its credit `credit`.
QString ordersAboveCreditMessage(const QString& article, const QString& code, text::Currency spent,
                                 text::Currency credit);

// --- lists of the window -------------------------------------------------------------------------
// The chapter list is names::expenseChapters().
QStringList articleNumbers(); // "/", "1" … "10"

// --- numbering -----------------------------------------------------------------------------------
// The highest N° of the whole table + 1 (1 on an empty table), whatever any table object shows.
qint64 proposedNumber(db::Connection& connection);
bool numberUsed(db::Connection& connection, qint64 number);

// --- credit ---------------------------------------------------------------------------------------
struct CreditCheck
{
    text::Currency committed; // the article's orders, the changed one included, before the change
    QString refusal;          // empty when accepted: else the remaining-credit notice
};
// An amount typed for an order of that chapter and article (changing the stored order of key
// `changedKey`, N°_id, when given), judged before anything is written by the budget's credit
// check (budget::CreditCover) against every article and order as stored: refused when it leaves
// the article, or the chapter and article that no article has (no credit), less credit than its
// orders charge. The off-budget chapters 511 to 513 draw on no credit.
CreditCheck checkCredit(db::Connection& connection, const QString& chapter, const QString& articleNumber,
                        text::Currency amount, std::optional<qint64> changedKey);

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

// The lists an order is saved from whose choice may not be empty, as labelled beside them: the
// chapter "الباب", the article "المادة" and the payment mode "نوع العملية".
enum class OrderList { None, Chapter, Article, Mode };
// The first of those lists with nothing chosen, or None.
OrderList emptyChoice(const OrderTexts& texts);
QString labelOf(OrderList list);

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
// Each of them alone, as parseOrder reads it: the order's number and its documents' count, an amount.
qint64 readOrderWhole(const QString& text);
text::Currency readOrderAmount(const QString& text);

// The first text of the order longer than its column holds (a supplier's name stored by an
// earlier version, a subject or a cheque number typed at length): its column, the most it holds,
// its length.
struct TooLong
{
    QString column;
    int most = 0;
    int length = 0;
};
std::optional<TooLong> tooLongText(const OrderTexts& texts);
// The order's field as the window names it, by its column ("الممون" for Fourn).
QString fieldLabel(const QString& column);

struct SaveResult
{
    QString refusal;         // empty when stored
    qint64 key = 0;          // the stored order's key
    bool withheld = false;   // the refusal is the withheld amount's, not the gross amount's
    QString tooLong = {};    // the refusal is this column's text, longer than the column holds
};
// Stores an order from the fields, a new row or the row of `changedKey` (N°_id), in one
// transaction: every column written (Montant_F is Montant − Montant_R, check false), then the
// credit check on the file as written. Refused with nothing stored when a list is left without
// its choice (emptyChoiceMessage()), when the gross amount is not above zero (orderAmountMessage()),
// when more is withheld than the gross amount (withheldAboveGrossMessage()), when a text is longer
// than its column holds (textTooLongMessage()), when a figure lies outside its column's domain (the data
// layer's refusal, thrown), or when the credit check finds an article left with less
// credit than its orders charge (the remaining-credit notice for the order's own article).
SaveResult saveOrder(db::Connection& connection, db::TableObject& mondat, const OrderTexts& texts,
                     const OrderValues& values, std::optional<qint64> changedKey);

// --- the send into the situation window's expense entry ----------------------------------------
// Gross minus withheld as the shortest decimal text; payee "أمين الخزينة". Throws as
// parseOrder does when an amount cannot be read.
ExpenseEntry expenseOf(const OrderTexts& order);

// --- marked orders -------------------------------------------------------------------------------
// An order the table object shows is marked (its check ticked).
bool anyMarked(db::TableObject& mondat);
struct DeleteResult
{
    int deleted = 0;
    QString refusal; // empty when they went
};
// Deletes every marked order that the table object shows, all in one transaction: an error, or
// the program cut off at any point, leaves every order as it was. Refused whole, nothing
// deleted, when the credit check finds an article whose spending the deletion raised (a
// negative order of an earlier version) above its credit (ordersAboveCreditMessage()).
DeleteResult deleteMarkedOrders(db::Connection& connection, db::TableObject& mondat);

} // namespace accounting::orders
