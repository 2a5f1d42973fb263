#pragma once
// The fixed labels that revenue and expense operations store, compared exactly as stored
// (elongation marks included): account types, chapter labels, the transfer label, and the
// pick lists of the situation window.
#include <QString>
#include <QStringList>
#include <array>

namespace accounting::names {

QString treasury(); // "حساب خزينة"
QString cash();     // "نـــــقــــــــدا"
QString internal(); // "عملية داخلية"
QString transfer(); // "تحويل"
// "الباب 511", "الباب 512", "الباب 513" for 0, 1, 2.
QString offBudget(int index);
// -1 when the label is none of the three off-budget accounts.
int offBudgetIndex(const QString& chapter);
// A budget chapter: any label but the transfer and the three off-budget accounts.
bool isBudgetChapter(const QString& chapter);

// The account types of both entries, in list order.
QStringList accountTypes();
// Revenue chapters, in list order: the sixteen budget labels then 511 to 513.
QStringList revenueChapters();
// The sixteen budget revenue labels, in the order of the revenue articles N° 1 to 16.
const std::array<QString, 16>& revenueArticleLabels();
// Expense chapters, in list order: the twenty budget codes then 511 to 513.
QStringList expenseChapters();
QStringList revenueDesignations();
QStringList payees();
QString treasurer(); // "أمين الخزينة", the payee of a payment order's expense

} // namespace accounting::names
