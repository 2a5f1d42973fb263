#pragma once
// The two year-end accounts computed from the annual accounts window, as a test sees them: the
// office fixture, a year typed in, the handover, the computation through the window's buttons and
// the captured document read by object name.
#include "../annual/Office.h"

#include "platform/report/Capture.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

namespace accounts {

extern std::unique_ptr<office::Office> o;

// A currency value for the books.
QVariant money(double x);
// Estimate, rights and collected of the revenue article of that number.
void revenue(int number, double estimate, double rights, double collected);
// A year entered as a new user would: budget amounts, revenue and expense operations, payment
// orders, amounts remaining to collect.
void fixtureYear();
// The account's handover on 30-06-2024 to a departing name typed in the window.
void handover(bool management);
// Clicks the account's button and returns the captured document.
const report::CapturedDocument& compute(bool management);
// The first text the object printed, "<missing>" if it printed none.
QString textOf(const report::CapturedDocument& doc, const QString& name);
void expectTexts(const report::CapturedDocument& doc, const QList<QPair<QString, QString>>& expected);
// No text cut, nothing within 10 mm of the paper's edge.
void noClippedText(const report::CapturedDocument& doc);
// The first item the object printed, null if it printed none.
const report::Item* itemOf(const report::CapturedDocument& doc, const QString& name);
// A copy of the document's PDF under that file name in $QASREL_SCREENSHOTS, when it is set.
void keepPicture(const report::CapturedDocument& doc, const QString& file);
// A data function's column "management" with a row for each account.
void bothAccounts();

// A test class whose every function runs in a fresh office, the annual accounts window hidden
// after it.
class AccountTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
};

} // namespace accounts
