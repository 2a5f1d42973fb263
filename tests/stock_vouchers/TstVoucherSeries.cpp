// Scripted series of voucher steps through both windows (VoucherSeries.h): the rules of the file
// checked after every step.
#include "TstVouchers.h"
#include "VoucherSeries.h"

#include "tests/common/Series.h"

#include <QTest>

using namespace Qt::StringLiterals;

void TstVoucherSeries::stockHolds_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    for (quint32 seed : {7u, 128u, 6800u})
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed << 400;
}

void TstVoucherSeries::stockHolds()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    fx::VoucherSeries series(seed);
    if (!testseries::run(
            steps, [&] { return series.voucherStep(); }, [&] { return series.broken(); }))
        return;
    // The series did write: lines on both sides.
    QVERIFY(series.program.rows(u"Bon_Ligne"_s) > 0);
    QVERIFY(series.program.rows(u"Bon_Sort_Ligne"_s) > 0);
}
