// The correction mode of the certificate window, driven through the correction grid.
#include "CertificateFixture.h"
#include "TstCertificate.h"

#include "core/data/ModeFlags.h"
#include "payroll/CertificateRules.h"
#include "payroll/PayrollInputs.h"
#include "payroll/Unit11.h"

#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/GivenTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using coredata::Modes;
using report::Capture;
namespace rules = payroll::certificates;

namespace {

std::unique_ptr<fx::Program> program;

const int kJours = 1;
const int kTotal = 3;

const QStringList kMonths{u"جانفي / 2024"_s, u"فيفري / 2024"_s, u"مارس / 2024"_s, u"أفريل / 2024"_s,
                          u"ماي / 2024"_s};

// Builds the stored-line text expected for a row of the correction grid. It joins the row's month
// label, the day-count text, a literal "/", the formatted total and the formatted contribution of
// that total with '|'. For example, line(2, " يوم 30", 45000) gives the third month's label, then
// the day text, "/", fmt(45000) and fmt(contribution(45000)).
QString line(int row, const QString& jours, double total)
{
    return kMonths[row] + u'|' + jours + u"|/|"_s + fx::fmt(total) + u'|' +
           fx::fmt(rules::contribution(total));
}

// Types an amount into a cell of the correction grid, then Enter or a click on another row.
void typeInCell(ui::DBGrid* grid, int row, int column, const QString& text, int leaveTo = -1)
{
    // QVERIFY returns from this void helper on failure, so the caller keeps running; a missing
    // editor then shows up as a mismatch in later comparisons.
    fx::clickRow(grid, row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    // Ctrl+A selects the cell's current text, so the typed text replaces it instead of being
    // appended.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    // How the edit is committed matters. In the data rows, Enter carries the new Total from this
    // row to every later line, while leaving by a click on another row changes only this row.
    if (leaveTo < 0)
        QTest::keyClick(editor, Qt::Key_Return);
    else
        fx::clickRow(grid, leaveTo, column);
}

// A's certificate for January to May 2024, then the correction mode.
double printAndCorrect(fx::Program& p)
{
    // chooseEmployee(p, 1), then the period 2024 from month index 0 to 4, which gives the five
    // rows labelled in kMonths.
    fx::chooseEmployee(p, 1);
    fx::choosePeriod(p, 2024, 0, 4);
    fx::print(p);
    // SpeedButton1 is enabled only after a print in the current showing, so print must come before
    // this click.
    QTest::mouseClick(p.form->SpeedButton1, Qt::LeftButton);
    // The wage of employee 1 at the end of 2024 is the Total every uncorrected line carries.
    return p.wageAt(1, QDate(2024, 12, 31));
}

QStringList firstRows(int count)
{
    return program->storedLines().mid(0, count);
}

} // namespace

void TstForm11Corrections::init()
{
    program = std::make_unique<fx::Program>();
}

void TstForm11Corrections::cleanup()
{
    program.reset();
}

void TstForm11Corrections::corrections_data()
{
    QTest::addColumn<QString>("action"); // enter, leave, days
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");   // typed amount, or the day box's answer ("cancel")
    QTest::addColumn<QStringList>("rows"); // the first six rows after; W = the wage, T = 30,000
    QTest::addColumn<QString>("message");
    const QString w30 = u" يوم 30|W"_s;
    // Row index 2 is the third line. Enter fills it and the two lines after it with 45000. The
    // sixth stored line stays empty because only five months were chosen.
    QTest::newRow("Enter on a Total typed in row 3")
        << u"enter"_s << 2 << u"45000"_s
        << QStringList{w30, w30, u" يوم 30|45000"_s, u" يوم 30|45000"_s, u" يوم 30|45000"_s, u"empty"_s}
        << QString();
    QTest::newRow("a Total typed, then another row")
        << u"leave"_s << 2 << u"45000"_s << QStringList{w30, w30, u" يوم 30|45000"_s, w30, w30, u"empty"_s}
        << QString();
    // The Total is money: a third decimal is refused with its message, no line changes.
    QTest::newRow("a Total with a third decimal")
        << u"enter"_s << 2 << u"45000.125"_s << QStringList{w30, w30, w30, w30, w30, u"empty"_s}
        << u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : 45000.125"_s;
    // In the "days" rows, Enter on row 0 first sets every line to 30,000.00.
    const QString t30 = u" يوم 30|30000"_s;
    // The day count rescales the Total as days × 30,000 / 30, so 15 days gives 15000.
    QTest::newRow("15 days of 30,000.00")
        << u"days"_s << 2 << u"15"_s << QStringList{t30, t30, u" يوم 15|15000"_s, t30, t30, u"empty"_s}
        << QString();
    // Day counts of 31 and −1 leave the line unchanged and raise no message.
    QTest::newRow("31 days") << u"days"_s << 2 << u"31"_s << QStringList{t30, t30, t30, t30, t30, u"empty"_s}
                             << QString();
    QTest::newRow("-1 days") << u"days"_s << 2 << u"-1"_s << QStringList{t30, t30, t30, t30, t30, u"empty"_s}
                             << QString();
    QTest::newRow("00 days") << u"days"_s << 2 << u"00"_s
                             << QStringList{t30, t30, u" يوم 00|0"_s, t30, t30, u"empty"_s} << QString();
    // Cancelling the box gives the same result as "00", the box's default value.
    QTest::newRow("box cancelled") << u"days"_s << 2 << u"cancel"_s
                                   << QStringList{t30, t30, u" يوم 00|0"_s, t30, t30, u"empty"_s}
                                   << QString();
    QTest::newRow("days not a number")
        << u"days"_s << 2 << u"خمسة"_s << QStringList{t30, t30, t30, t30, t30, u"empty"_s}
        << given(u"digitsOnly"_s);
    // Row index 5 is the empty sixth line. It has no usable day count, so a message is shown
    // instead of the box, and the queued answer stays pending.
    QTest::newRow("a line without a day count")
        << u"days"_s << 5 << u"15"_s << QStringList{t30, t30, t30, t30, t30, u"empty"_s}
        << given(u"unreadableWorkedDays"_s);
}

void TstForm11Corrections::corrections()
{
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    fx::Program& p = *program;
    const double wage = printAndCorrect(p);
    QVERIFY(p.form->DBGrid2->isVisible());
    ui::DBGrid* grid = p.form->DBGrid2;
    if (action == u"days"_s) {
        // Box answers are queued before the box opens. Checking that no box texts exist here
        // proves the Total edit itself asked nothing.
        typeInCell(grid, 0, kTotal, u"30000"_s); // every line at 30,000.00 first
        QCOMPARE(p.boxes.texts(), QStringList());
        if (answer == u"cancel"_s)
            p.boxes.cancel();
        else
            p.boxes.input(answer);
        // A double click on the day-count cell is what opens the day box.
        fx::doubleClickCell(grid, row, kJours);
    } else {
        typeInCell(grid, row, kTotal, answer, action == u"leave"_s ? 4 : -1);
    }
    QCOMPARE(p.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // The day count is asked unless the line's own count cannot be used.
    const bool asked = action == u"days"_s && message != given(u"unreadableWorkedDays"_s);
    // The scripted answer is consumed only when the box is actually shown. In the
    // unreadable-day-count case it is left over, so one answer is still pending.
    QCOMPARE(p.boxes.pending(), action == u"days"_s && !asked ? 1 : 0);
    if (asked) {
        const ui::ShownBox& box = p.boxes.shown().front();
        QCOMPARE(box.kind, ui::BoxKind::Input);
        QCOMPARE(box.title, u"عدد أيام العمل"_s);
        QCOMPARE(box.text, u"أدخل عدد الأيام المعمول بها"_s);
        QCOMPARE(box.defaultValue, u"00"_s);
    }
    // Every edit must have been posted, with the table back in Browse and not left in an edit
    // state.
    QVERIFY(p.ats().State() == db::TableObject::DataSetState::Browse);

    QStringList want;
    for (int i = 0; i < rows.size(); ++i) {
        // "empty" stands for a stored line with all five fields blank, which gives four
        // separators.
        if (rows[i] == u"empty"_s) {
            want << u"||||"_s;
            continue;
        }
        const QStringList cells = rows[i].split(u'|');
        // "W" in the table is replaced by the employee's computed wage. Any other text is read as
        // the Total amount.
        want << line(i, cells[0], cells[1] == u"W"_s ? wage : cells[1].toDouble());
    }
    QCOMPARE(firstRows(6), want);
    QVERIFY(Modes.AtsCorrectionMode);
    // The boxes left the period as it was, without a new activation.
    QCOMPARE(p.form->Edit2->text(), u"2024"_s);
    QCOMPARE(p.form->ComboBox6->currentIndex(), 0);
    QCOMPARE(p.form->ComboBox2->currentIndex(), 4);
    // Across the whole sequence the open sound plays exactly once.
    QCOMPARE(p.sounds.played.count(media::openSoundFile()), 1);
}

void TstForm11Corrections::correctionModeLifecycle()
{
    fx::Program& p = *program;
    TForm11& f = *p.form;
    // The button starts disabled because nothing has been printed yet in this showing.
    QVERIFY(!f.SpeedButton1->isEnabled()); // nothing printed in this showing yet

    const double wage = printAndCorrect(p);
    QVERIFY(f.SpeedButton1->isChecked());
    QVERIFY(Modes.AtsCorrectionMode);
    QCOMPARE(f.DBGrid2->selectedField(), u"Total"_s);
    // RecNo is 1-based, so this is the first line.
    QCOMPARE(p.ats().RecNo(), 1);
    // Enter on row 1 carries 45000 to rows 1 to 4. Row 0 keeps the wage.
    typeInCell(f.DBGrid2, 1, kTotal, u"45000"_s);
    const QStringList corrected{line(0, u" يوم 30"_s, wage), line(1, u" يوم 30"_s, 45000),
                                line(2, u" يوم 30"_s, 45000), line(3, u" يوم 30"_s, 45000),
                                line(4, u" يوم 30"_s, 45000)};
    QCOMPARE(firstRows(5), corrected);

    // Printed again: the corrected lines are kept and printed.
    fx::print(p);
    QCOMPARE(firstRows(5), corrected);
    QCOMPARE(Capture::documents().back().texts(u"Memo60"_s).mid(0, 3),
             (QStringList{fx::fmt(wage), u"45000.00"_s, u"45000.00"_s}));
    QVERIFY(Modes.AtsCorrectionMode);

    // Another employee chosen: the mode ends and B's certificate is the engine's.
    fx::chooseEmployee(p, 2);
    QVERIFY(!Modes.AtsCorrectionMode);
    QVERIFY(!f.DBGrid2->isVisible());
    QVERIFY(!f.SpeedButton1->isChecked());
    QVERIFY(!f.SpeedButton1->isEnabled());
    fx::print(p);
    const double wageB = p.wageAt(2, QDate(2024, 12, 31));
    QCOMPARE(firstRows(1), QStringList{line(0, u" يوم 30"_s, wageB)});
    QVERIFY(f.SpeedButton1->isEnabled());

    // Closing ends it too; the next showing starts without lines to correct.
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    QVERIFY(Modes.AtsCorrectionMode);
    // Closing with BitBtn2 clears both the correction flag and AtsMode.
    QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(!Modes.AtsCorrectionMode);
    QVERIFY(!Modes.AtsMode);
    QVERIFY(!f.SpeedButton1->isChecked());
    // Reopening sets AtsMode again, but correction stays unavailable until the next print.
    p.reopen();
    QVERIFY(Modes.AtsMode);
    QVERIFY(!f.DBGrid2->isVisible());
    QVERIFY(!f.SpeedButton1->isEnabled());

    // The cancel button: the next print writes the engine's lines again.
    printAndCorrect(p);
    typeInCell(f.DBGrid2, 0, kTotal, u"1000"_s);
    QCOMPARE(firstRows(1), QStringList{line(0, u" يوم 30"_s, 1000)});
    p.sounds.played.clear();
    // SpeedButton2 plays the delete sound and ends the mode. The following print restores the
    // engine's wage in the lines.
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    QCOMPARE(p.sounds.played, QStringList{media::deleteSoundFile()});
    QVERIFY(!Modes.AtsCorrectionMode);
    QVERIFY(!f.DBGrid2->isVisible());
    fx::print(p);
    QCOMPARE(firstRows(1), QStringList{line(0, u" يوم 30"_s, wage)});
}
