// A voucher printed from either window leaves the window as it was: the line grid on the line
// the bursar clicked, the line's boxes and "المخزون" showing that line, the voucher shown.
#include "TstVouchers.h"
#include "VoucherFixture.h"

#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/db/TableObject.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Each window is tried on the second and the last of voucher 24's three lines.
void TstVoucherPrintRow::gridKeepsItsLine_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<int>("row"); // the line clicked before printing
    QTest::newRow("entry voucher, second line") << true << 1;
    QTest::newRow("entry voucher, last line") << true << 2;
    QTest::newRow("exit voucher, second line") << false << 1;
    QTest::newRow("exit voucher, last line") << false << 2;
}

void TstVoucherPrintRow::gridKeepsItsLine()
{
    QFETCH(bool, entry);
    QFETCH(int, row);
    text::TodayOverride today(QDate(2025, 10, 15));
    fx::Program& p = fx::start();
    const QStringList articles{u"أرز"_s, u"عدس"_s, u"سكر"_s};
    // Rice, lentils and sugar are priced 120, 130 and 140.
    for (int i = 0; i < articles.size(); ++i)
        p.addArticle(articles[i], fx::food(), 100, 120 + 10 * i, i + 1);
    // Voucher 23 before it, voucher 24 of three lines shown (the latest).
    if (entry) {
        p.addEntryVoucher(23, QDate(2025, 10, 1), u"شركة الهضاب"_s);
        p.addEntryLine(23, u"أرز"_s, fx::food(), 5, 120, 1);
        p.addEntryVoucher(24, QDate(2025, 10, 5), u"شركة الهضاب"_s);
        // Voucher 24's lines carry quantities 10, 11 and 12 of the three articles, in grid rows 0
        // to 2.
        for (int i = 0; i < articles.size(); ++i)
            p.addEntryLine(24, articles[i], fx::food(), 10 + i, 120 + 10 * i, i + 1);
    } else {
        p.addExitVoucher(23, QDate(2025, 10, 1), u"سعيدي مراد"_s);
        p.addExitLine(23, u"أرز"_s, 5, u"المطعم"_s);
        p.addExitVoucher(24, QDate(2025, 10, 5), u"سعيدي مراد"_s);
        for (int i = 0; i < articles.size(); ++i)
            p.addExitLine(24, articles[i], 10 + i, u"المطعم"_s);
    }
    // Form13 is the entry window and Form14 the exit window; each has its own stock box and its
    // own line table.
    TVoucherForm& w = entry ? static_cast<TVoucherForm&>(fx::open(Form13)) : fx::open(Form14);
    QLineEdit* stockBox = entry ? Form13->Edit9 : Form14->Edit2;
    db::TableObject& lines = entry ? *p.dm().Bon_ligne : *p.dm().Bon_sort_ligne;
    // Opening shows the latest voucher, 24, with all three of its lines.
    QCOMPARE(w.Edit1->text(), u"24"_s);
    QCOMPARE(fx::gridRows(w.DBGrid1), 3);
    fx::clickRow(w.DBGrid1, row);
    const QString line = w.ComboBox2->currentText();
    // Clicking a grid row moves the line table's cursor, so its designation must match the combo
    // box.
    QCOMPARE(lines.FieldByName(u"Désignation"_s)->AsString(), line);
    QVERIFY(!line.isEmpty());
    // The stock shown before printing, kept to be compared after it.
    const QString stock = stockBox->text();

    if (entry)
        p.boxes.input(u"15/2025"_s); // the invoice's number
    // Only the entry window has an answer queued for its question box.
    fx::click(w.BitBtn5);
    // Exactly one document is captured by the print.
    QCOMPARE(report::Capture::documents().size(), size_t(1));

    // After printing, the voucher, its line count, the grid row, the table cursor, the combo box
    // and the stock box must all be as before.
    QCOMPARE(w.Edit1->text(), u"24"_s);
    QCOMPARE(fx::gridRows(w.DBGrid1), 3);
    QCOMPARE(w.DBGrid1->currentIndex().row(), row);
    QCOMPARE(lines.FieldByName(u"Désignation"_s)->AsString(), line);
    QCOMPARE(w.ComboBox2->currentText(), line);
    QCOMPARE(stockBox->text(), stock);
}
