#pragma once
// The canteen stock of the year tests: seven articles of the four canteen categories with their
// suppliers and the quantities carried over at the last 31 December, and what the file says of
// them, read in SQL and counted in ten-thousandths, independently of the program's own reckoning.
#include "VoucherFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace db {
class Connection;
}

namespace yx {

struct Article
{
    QString name;
    QString categ;
    QString supplier; // whose trade is the article's category
    QString price;    // as typed
    double opening;   // carried over at the last 31 December
};
const std::vector<Article>& articles();

extern const QString kReceiver; // an employee of the fixture program
extern const QDate kToday;      // the end of the school year

// The running program of the voucher tests (fx::start) with the suppliers, the articles in Stock
// and Stock 31-12 (each holding its opening quantity) and the ten tariffs, and the stock search
// window made over it; stop() drops both, with the canteen day window when one was made.
fx::Program& start();
void stop();

// "2.35" -> 23500: a quantity in ten-thousandths, the four decimals the stock keeps.
qint64 tenThousandths(const QString& typed);
// A printed amount ("1,234.56") in centimes.
qint64 cents(const QString& printed);

// The stock of each article as Stock holds it, in ten-thousandths.
std::map<QString, qint64> stockHeld(db::Connection& c);

// An article's figures on a day, from the quantities carried over and the voucher lines.
struct DayFigures
{
    qint64 before = 0; // carried over, plus the entries before the day, less the exits before it
    qint64 in = 0;     // entered on the day
    qint64 out = 0;    // issued on the day
    qint64 rest() const { return before + in - out; }
};
std::map<QString, DayFigures> movedStock(db::Connection& c, const QDate& day);

// "" when every quantity column of the tables named (all without a name) holds its decimals
// exactly (each value compared in SQL with its rounding to four decimals, and to two for the
// voucher lines, typed with two); else the first value that does not.
QString storedBeyondItsDecimals(db::Connection& c, const QStringList& tables = {});
// "" when Stock 31-12 holds, row for row, the designation, price and quantity of Stock.
QString carriedEqualsStock(db::Connection& c);

} // namespace yx
