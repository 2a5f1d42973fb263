// The certificate window driven as the bursar drives it, against a database built with the
// shipped grids and pay elements: the month lines are read back from `ATS` and compared with
// the payroll engine's own wage at each month's reference date.
#include "CertificateFixture.h"
#include "TstCertificate.h"

#include "core/data/ModeFlags.h"
#include "payroll/CertificateRules.h"
#include "payroll/PayrollInputs.h"
#include "payroll/SlipRules.h"
#include "payroll/Unit11.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScrollingNotice.h"
#include "tests/common/GivenTexts.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using coredata::Modes;
using report::Capture;
namespace rules = payroll::certificates;

namespace {

// One Program per test function and data row: init builds it and cleanup destroys it, so every row
// starts from a fresh database, window and capture.
std::unique_ptr<fx::Program> program;

// The reference date whose wage a month of the certificate carries.
QDate referenceDateOf(int year, int month)
{
    // Mirrors the engine's reference date for a month. 2025 on uses today, set to 15-06-2025 by
    // fixedToday; 2024 and 2023 use their 31 December; March to December 2022 uses 31-12-2022;
    // January and February 2022 and any earlier year use 28-02-2022. month runs 1 to 12 here, so 3
    // is March.
    if (year >= 2025)
        return text::today();
    if (year == 2024)
        return QDate(2024, 12, 31);
    if (year == 2023)
        return QDate(2023, 12, 31);
    if (year == 2022 && month >= 3)
        return QDate(2022, 12, 31);
    return QDate(2022, 2, 28);
}

// Month (1 to 12) and year of a line "<month> / <year>".
std::pair<int, int> monthOfLine(const QString& mois)
{
    // The name's index in monthNames plus one gives the month, so the first name gives 1 and an
    // unknown name gives 0; the year is the text after " / ".
    const QStringList parts = mois.split(u" / "_s);
    return {int(rules::monthNames().indexOf(parts.value(0)) + 1), parts.value(1).toInt()};
}

QStringList written(const QStringList& lines)
{
    // Rows that read "||||" are dropped, leaving only the lines a print wrote.
    QStringList out;
    for (const QString& l : lines)
        if (l != u"||||"_s)
            out << l;
    return out;
}

QString line(const QString& mois, const QString& jours, const QString& abs, double total)
{
    // The contribution is derived from the total, so the expected R_ss always follows the expected
    // wage.
    return mois + u'|' + jours + u'|' + abs + u'|' + fx::fmt(total) + u'|' +
           fx::fmt(rules::contribution(total));
}

int openSounds()
{
    // Counts plays of the opening sound; the constructor's opening plays it once, so 1 means
    // nothing has opened the window again.
    return int(program->sounds.played.count(media::openSoundFile()));
}

} // namespace

void TstForm11::init()
{
    program = std::make_unique<fx::Program>();
}

void TstForm11::cleanup()
{
    program.reset();
}

// The second print must replace the first print's lines. March to December 2021 gives B 10 lines
// and November 2022 to February 2023 gives 4, both fewer than A's 12, so any line of A's left over
// would show.
void TstForm11::employeesPrintedOneAfterTheOther_data()
{
    QTest::addColumn<QList<int>>("a"); // year, first and last month of A's certificate
    QTest::addColumn<QList<int>>("b"); // the same for B's, printed right after
    QTest::addColumn<int>("lines");
    QTest::newRow("A in 2022, then B in 2021") << QList<int>{2022, 0, 11} << QList<int>{2021, 2, 11} << 10;
    QTest::newRow("A in 2023, then B from November 2022")
        << QList<int>{2023, 0, 11} << QList<int>{2022, 10, 1} << 4;
}

void TstForm11::employeesPrintedOneAfterTheOther()
{
    QFETCH(QList<int>, a);
    QFETCH(QList<int>, b);
    QFETCH(int, lines);
    fx::chooseEmployee(*program, 1);
    fx::choosePeriod(*program, a[0], a[1], a[2]);
    fx::print(*program);
    fx::chooseEmployee(*program, 2);
    fx::choosePeriod(*program, b[0], b[1], b[2]);
    fx::print(*program);
    // Neither print may show a box, and each captures one document.
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(int(Capture::documents().size()), 2);

    const QStringList stored = written(program->storedLines());
    QCOMPARE(stored.size(), lines);
    const QStringList printed = Capture::documents().back().texts(u"Memo60"_s);
    // Every stored line is checked against B's own wage at its month's reference date. That wage
    // is first shown to differ from A's, so a line carrying A's wage cannot pass.
    for (int i = 0; i < stored.size(); ++i) {
        const QStringList cells = stored[i].split(u'|');
        const auto [month, year] = monthOfLine(cells[0]);
        const QDate date = referenceDateOf(year, month);
        const double own = program->wageAt(2, date);
        QVERIFY2(own != program->wageAt(1, date), "the two employees earn the same");
        QCOMPARE(cells[3], fx::fmt(own));
        QCOMPARE(cells[4], fx::fmt(rules::contribution(own)));
        // The last document's Memo60 texts list the printed totals in the same order as the stored
        // lines.
        QCOMPARE(printed.value(i), fx::fmt(own));
    }
}

// The period is January to March 2024, so every whole month carries W, the wage at 31-12-2024. A
// number in the last cell means that many days of W over 30, and every month, February too, counts
// 30 days.
void TstForm11::monthLines_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QDate>("lastDay"); // invalid: the last working day is not given
    QTest::addColumn<QDate>("resumed");
    QTest::addColumn<QStringList>("expected"); // "W" stands for the wage of 2024
    const QString sick = rules::absenceReasons().first();
    QTest::newRow("model 1, whole months")
        << 1 << QDate() << QDate()
        << QStringList{u"جانفي / 2024| يوم 30|/|W"_s, u"فيفري / 2024| يوم 30|/|W"_s,
                       u"مارس / 2024| يوم 30|/|W"_s};
    // Last day 10 March, back 20 March: 10 days worked plus 11 days from the 20th to the 30th make
    // 21, with the absence from the 11th to the 19th.
    QTest::newRow("model 1, back in the same month")
        << 1 << QDate(2024, 3, 10) << QDate(2024, 3, 20)
        << QStringList{u"جانفي / 2024| يوم 30|/|W"_s, u"فيفري / 2024| يوم 30|/|W"_s,
                       u"مارس / 2024|21 يوم |"_s + sick + u" :  من 11-03 إلى 19-03 /2024|21"_s};
    // Back in April: all 25 days of March up to the last day are worked, and the absence runs into
    // April up to the day before resumption.
    QTest::newRow("model 1, back in the next month")
        << 1 << QDate(2024, 3, 25) << QDate(2024, 4, 5)
        << QStringList{u"جانفي / 2024| يوم 30|/|W"_s, u"فيفري / 2024| يوم 30|/|W"_s,
                       u"مارس / 2024|25 يوم |"_s + sick + u" :  من 26-03 إلى 04-04 /2024|25"_s};
    // Model 2 splits the month into the days before the absence, which carry the reason, and the
    // days after it: 1 to 10 gives 10 days and 20 to 30 gives 11.
    QTest::newRow("model 2, back in the same month")
        << 2 << QDate(2024, 3, 10) << QDate(2024, 3, 20)
        << QStringList{u"جانفي / 2024| يوم 30|/|W"_s, u"فيفري / 2024| يوم 30|/|W"_s,
                       u"من 01  إلى 10 مارس / 2024|10 يوم |"_s + sick + u"|10"_s,
                       u" من 20 إلى 30 مارس / 2024|11 يوم |/|11"_s};
}

void TstForm11::monthLines()
{
    QFETCH(int, model);
    QFETCH(QDate, lastDay);
    QFETCH(QDate, resumed);
    QFETCH(QStringList, expected);
    fx::Program& p = *program;
    fx::chooseEmployee(p, 1);
    fx::choosePeriod(p, 2024, 0, 2);
    // RadioButton3 selects model 2.
    if (model == 2)
        fx::clickCheck(p.form->RadioButton3);
    if (lastDay.isValid()) {
        fx::clickCheck(p.form->CheckBox1);
        fx::typeDate(p.form->DateTimePicker3, lastDay);
        fx::clickCheck(p.form->CheckBox2);
        fx::typeDate(p.form->DateTimePicker4, resumed);
        // Queued before the reason is picked, because picking the first reason opens the box that
        // asks for the start date.
        p.boxes.input(u"01-01-2024"_s);
        fx::pickItem(p.form->ComboBox3, 0);
        // The last working day gives the last month and its day.
        QCOMPARE(p.form->ComboBox2->currentIndex(), lastDay.month() - 1);
        QCOMPARE(p.form->ComboBox1->currentText(), QString::number(lastDay.day()));
    }
    fx::print(p);
    QCOMPARE(p.messages(), QStringList());

    const double w = p.wageAt(1, QDate(2024, 12, 31));
    QStringList want;
    for (const QString& e : expected) {
        QStringList cells = e.split(u'|');
        // A partial month is days × W / 30 rounded to four decimals; 21 days gives roundAmount(21
        // × W / 30).
        const double total = cells[3] == u"W"_s ? w : rules::roundAmount(cells[3].toInt() * w / 30);
        want << line(cells[0], cells[1], cells[2], total);
    }
    const QStringList stored = p.storedLines();
    QCOMPARE(written(stored), want);
    // The rows after the last one written are empty.
    QCOMPARE(stored.size(), 13);
    // There are 13 rows, and the ones after the written lines must all be empty.
    QCOMPARE(stored.mid(want.size()), QStringList(13 - int(want.size()), u"||||"_s));
}

void TstForm11::bonusFollowsTheButtonShown()
{
    fx::Program& p = *program;
    // Clicking the button sets AtsWithBonus and closing the window clears it; reopening sets
    // AtsMode again and, with the button still checked, the bonus as well.
    fx::clickCheck(p.form->RadioButton4);
    QVERIFY(Modes.AtsWithBonus);
    p.form->close();
    QVERIFY(!Modes.AtsWithBonus);
    p.reopen();
    QVERIFY(Modes.AtsMode);
    QVERIFY(p.form->RadioButton4->isChecked());
    QVERIFY(Modes.AtsWithBonus);

    fx::chooseEmployee(p, 1);
    // June 2024 alone (index 5) must carry the bonus wage, which is shown to exceed the plain one.
    fx::choosePeriod(p, 2024, 5, 5);
    fx::print(p);
    const double withBonus = p.wageAt(1, QDate(2024, 12, 31), true);
    QVERIFY(withBonus > p.wageAt(1, QDate(2024, 12, 31)));
    QCOMPARE(written(p.storedLines()), QStringList{line(u"جوان / 2024"_s, u" يوم 30"_s, u"/"_s, withBonus)});
}

// Each row spoils one input after a sound print: the year, the day typed over the list's 5th item,
// or the answer to the reason's box. message is the one box the print must show.
void TstForm11::badInputsChangeNothing_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("day");       // typed into the day list after choosing the 5th
    QTest::addColumn<QString>("startDate"); // with a reason chosen, the answer of its box
    QTest::addColumn<QString>("message");
    const QString digits = given(u"digitsOnly"_s);
    QTest::newRow("year with a letter") << u"20x4"_s << QString() << QString() << digits;
    QTest::newRow("empty year") << QString() << QString() << QString() << digits;
    QTest::newRow("day not a number") << u"2024"_s << u"1x"_s << QString() << digits;
    QTest::newRow("start date not a date")
        << u"2024"_s << QString() << u"غدا"_s << given(u"badUnbrokenServiceStart"_s, u"غدا"_s);
}

void TstForm11::badInputsChangeNothing()
{
    QFETCH(QString, year);
    QFETCH(QString, day);
    QFETCH(QString, startDate);
    QFETCH(QString, message);
    fx::Program& p = *program;
    fx::chooseEmployee(p, 1);
    fx::choosePeriod(p, 2023, 0, 2);
    // The baseline is employee 1's lines for January to March 2023, which the refused print must
    // leave as they are.
    fx::print(p);
    const QStringList lines = p.storedLines();

    fx::chooseEmployee(p, 2);
    fx::choosePeriod(p, 2024, 3, 6);
    fx::typeInto(p.form->Edit2, year);
    if (!day.isEmpty()) {
        fx::pickItem(p.form->ComboBox1, 4);
        fx::typeInto(p.form->ComboBox1, day);
    }
    if (!startDate.isEmpty()) {
        p.boxes.input(startDate);
        fx::pickItem(p.form->ComboBox3, 0);
        // The answer to the reason's box lands in Edit6.
        QCOMPARE(p.form->Edit6->text(), startDate);
    }
    // Boxes are cleared so that messages() below holds only what the refused print shows.
    p.boxes.clear();
    db::TableObject& e = p.employe();
    // The current record is noted, to check that the refused print puts it back.
    const int row = e.RecNo();
    fx::print(p);

    // A refused print adds no document, leaves ATS untouched, and leaves the employee table and
    // the Nomen master link as they were before the print.
    QCOMPARE(p.messages(), QStringList{message});
    QCOMPARE(int(Capture::documents().size()), 1);
    QCOMPARE(p.storedLines(), lines);
    QVERIFY(Modes.AtsMode);
    QVERIFY(!e.Filtered());
    QCOMPARE(e.IndexFieldNames(), u"N°"_s);
    QCOMPARE(e.RecNo(), row);
    db::TableObject& nomen = *p.dm().Nomen;
    QCOMPARE(nomen.MasterSource(), p.dm().DataSource1);
    QCOMPARE(nomen.MasterFields(), u"Code"_s);
    QVERIFY(!nomen.Filtered());
    // Mended, the same print goes through.
    fx::typeInto(p.form->Edit2, u"2024"_s);
    if (!day.isEmpty())
        fx::typeInto(p.form->ComboBox1, u"5"_s);
    // Edit6 is set directly to a start date that comes before the last working day typed below.
    p.form->Edit6->setText(u"01-04-2024"_s);
    if (!startDate.isEmpty()) {
        // The attestations' periods read forwards.
        fx::clickCheck(p.form->CheckBox1);
        // Unticked, both pickers hold today and the periods would end before they start, as
        // invertedPeriodsRefused shows; 15 and 20 May put the start of 01-04-2024 before the last
        // day.
        fx::typeDate(p.form->DateTimePicker3, QDate(2024, 5, 15));
        fx::clickCheck(p.form->CheckBox2);
        fx::typeDate(p.form->DateTimePicker4, QDate(2024, 5, 20));
    }
    p.boxes.clear();
    fx::print(p);
    QCOMPARE(p.boxes.texts(), QStringList());
    // The mended print shows no box and adds the second document.
    QCOMPARE(int(Capture::documents().size()), 2);
}

// Employee 3 is moved to categ after category 10 is deleted from Baréme3; refused marks a period
// whose grid lacks the category.
void TstForm11::categoryOutsideTheGrid_data()
{
    QTest::addColumn<int>("categ");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("refused");
    // Category 10 is taken out of the grid before 01-03-2022 (Baréme3).
    QTest::newRow("2023: its grid holds the category") << 10 << 2023 << 0 << 2 << false;
    QTest::newRow("March 2022 onwards") << 10 << 2022 << 2 << 5 << false;
    QTest::newRow("January 2022 reads 28-02-2022") << 10 << 2022 << 0 << 2 << true;
    QTest::newRow("category 25 is in no grid") << 25 << 2024 << 3 << 6 << true;
}

void TstForm11::categoryOutsideTheGrid()
{
    QFETCH(int, categ);
    QFETCH(int, year);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, refused);
    fx::Program& p = *program;
    // The grid row is deleted through the connection, outside any table object.
    p.dm().ADOconnection1->exec(u"DELETE FROM \"Baréme3\" WHERE \"Categ\" = 10"_s);
    db::TableObject& e = p.employe();
    QVERIFY(e.Locate(u"N°"_s, 3));
    e.Edit();
    e.FieldByName(u"Categ"_s)->setAsInteger(categ);
    e.Post();
    // reload makes the engine read the edited grid and the employee's new category.
    p.engine->reload();
    fx::chooseEmployee(p, 1);
    fx::choosePeriod(p, 2023, 0, 2);
    // Employee 1's print sets the lines and the document count that a refused print must keep.
    fx::print(p);
    const QStringList lines = p.storedLines();
    const size_t documents = Capture::documents().size();
    p.boxes.clear();

    fx::chooseEmployee(p, 3);
    fx::choosePeriod(p, year, from, to);
    fx::print(p);
    // Accepted: one more document, and lines that differ from employee 1's.
    if (!refused) {
        QCOMPARE(p.messages(), QStringList());
        QCOMPARE(Capture::documents().size(), documents + 1);
        QVERIFY(p.storedLines() != lines);
        return;
    }
    // The pay slip's own warning, naming the employee and the category; nothing written or
    // printed.
    QCOMPARE(p.messages(), QStringList{given(u"outsideGrid"_s, u"ش'ريف*  نادية"_s, QString::number(categ))});
    // The box is a warning, not an error or a plain message.
    QCOMPARE(p.boxes.shown().front().kind, ui::BoxKind::Warning);
    QCOMPARE(Capture::documents().size(), documents);
    QCOMPARE(p.storedLines(), lines);
    QVERIFY(!p.form->SpeedButton1->isEnabled()); // no lines of this employee to correct
}

void TstForm11::boxesKeepTheChoices()
{
    fx::Program& p = *program;
    // The constructor's opening played the sound once.
    QCOMPARE(openSounds(), 1);
    fx::chooseEmployee(p, 2);
    fx::choosePeriod(p, 2023, 3, 7);
    fx::clickCheck(p.form->CheckBox1);
    fx::typeDate(p.form->DateTimePicker3, QDate(2023, 8, 15));
    fx::clickCheck(p.form->CheckBox2);
    fx::typeDate(p.form->DateTimePicker4, QDate(2023, 8, 22));
    fx::clickCheck(p.form->RadioButton3);
    // Two answers are queued because pickItem goes from no choice to index 1 through index 0, and
    // each reason passed asks for its start date; Edit6 keeps the last answer.
    p.boxes.input(u"01-07-2023"_s);
    p.boxes.input(u"01-08-2023"_s);
    fx::pickItem(p.form->ComboBox3, 1);
    QCOMPARE(p.boxes.shown().size(), 2); // each reason passed on the way asks for the date
    const ui::ShownBox box = p.boxes.shown().front();
    QCOMPARE(box.kind, ui::BoxKind::Input);
    QCOMPARE(box.title, u"عدم الإنقطاع عن العمل"_s);
    QCOMPARE(box.text, u":إبتداءا من التاريخ"_s);
    // The date box offers today, formatted day first.
    QCOMPARE(box.defaultValue, text::formatDate(u"dd-mm-yyyy"_s, text::today()));
    QCOMPARE(p.form->Edit6->text(), u"01-08-2023"_s);

    // A snapshot of every choice on the window, compared before and after the print.
    auto state = [&] {
        const TForm11& f = *p.form;
        return QStringList{f.Edit2->text(),
                           QString::number(f.ComboBox6->currentIndex()),
                           QString::number(f.ComboBox2->currentIndex()),
                           f.ComboBox1->currentText(),
                           f.ComboBox3->currentText(),
                           f.DateTimePicker3->text(),
                           f.DateTimePicker4->text(),
                           QString::number(f.CheckBox1->isChecked()),
                           QString::number(f.CheckBox2->isChecked()),
                           QString::number(f.RadioButton3->isChecked())};
    };
    // The day list shows 15, taken from the last working day, and the reason is the second one.
    const QStringList chosen{u"2023"_s,       u"3"_s,          u"7"_s, u"15"_s, rules::absenceReasons()[1],
                             u"15-08-2023"_s, u"22-08-2023"_s, u"1"_s, u"1"_s,  u"1"_s};
    QCOMPARE(state(), chosen);
    fx::print(p);
    QCOMPARE(int(Capture::documents().size()), 1);
    // With a reason chosen the certificate has four sheets.
    QCOMPARE(int(Capture::documents().front().sheets), 4);
    QCOMPARE(state(), chosen);
    QCOMPARE(openSounds(), 1); // neither the boxes nor the preview ran the activation again
    QVERIFY(Modes.AtsMode);
}

void TstForm11::dateWarning()
{
    fx::Program& p = *program;
    // Resumption on 5 March, before the last working day of 10 March, is what the warning catches.
    fx::choosePeriod(p, 2025, 0, 5);
    fx::clickCheck(p.form->CheckBox1);
    fx::typeDate(p.form->DateTimePicker3, QDate(2025, 3, 10));
    fx::clickCheck(p.form->CheckBox2);
    fx::typeDate(p.form->DateTimePicker4, QDate(2025, 3, 5));
    p.boxes.clear();
    QTest::mouseClick(p.form->Edit2, Qt::LeftButton); // leaving the resumption date
    QCOMPARE(p.messages(), QStringList{given(u"certificateDateError"_s)});
    QCOMPARE(p.boxes.shown().front().kind, ui::BoxKind::Warning);
    // The picker is moved to the day after the last working day and keeps the focus, while every
    // other choice stays as it was.
    QCOMPARE(p.form->DateTimePicker4->date(), QDate(2025, 3, 11));
    QCOMPARE(QApplication::focusWidget(), p.form->DateTimePicker4);
    QCOMPARE(p.form->Edit2->text(), u"2025"_s);
    QCOMPARE(p.form->ComboBox6->currentIndex(), 0);
    QCOMPARE(p.form->ComboBox2->currentIndex(), 2);
    QCOMPARE(p.form->ComboBox1->currentText(), u"10"_s);
    QCOMPARE(p.form->DateTimePicker3->date(), QDate(2025, 3, 10));
    QCOMPARE(openSounds(), 1);

    // The calendar closing up checks the same, whether or not the last day is ticked.
    fx::clickCheck(p.form->CheckBox1);
    // With CheckBox1 unticked, DateTimePicker3 still holds 10 March, and resumption on that same
    // day is refused too.
    fx::typeDate(p.form->DateTimePicker4, QDate(2025, 3, 10));
    p.boxes.clear();
    ui::DatePicker* picker = p.form->DateTimePicker4;
    // A click six pixels in from the right edge, at the drop-down arrow, opens the calendar;
    // Escape then closes it, and closing runs the same check.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    // The key goes to the calendar's focus proxy when it has one, since that widget takes the
    // keyboard input.
    QTest::keyClick(calendar->focusProxy() ? calendar->focusProxy() : calendar, Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    QTRY_COMPARE(p.messages(), QStringList{given(u"certificateDateError"_s)});
    QCOMPARE(p.form->DateTimePicker4->date(), QDate(2025, 3, 11));
}

void TstForm11::invertedPeriodsRefused_data()
{
    QTest::addColumn<QDate>("lastDay");  // typed with its box ticked; invalid: the box left unticked
    QTest::addColumn<QDate>("resumed");  // likewise
    QTest::addColumn<QString>("start");  // the answer of the reason's box
    QTest::addColumn<QString>("message"); // empty: printed
    // Today is 15-06-2025: both pickers show it, the absence would end the day before it starts.
    QTest::newRow("reason chosen, dates not ticked")
        << QDate() << QDate() << u"01-09-2024"_s
        << u"لا يمكن طباعة الشهادة : فترة عدم تقاضي الأجر من 16 جوان 2025  إلى: 14 جوان 2025 تنتهي قبل أن تبدأ.\n"
           u"أدخل تاريخ آخر يوم عمل و تاريخ إستئناف العمل بعده بيومين على الأقل، ثم أعد الطباعة."_s;
    // Back the next day: the unpaid period would run from 11 March to 10 March.
    QTest::newRow("work resumed the next day")
        << QDate(2025, 3, 10) << QDate(2025, 3, 11) << u"01-09-2024"_s
        << u"لا يمكن طباعة الشهادة : فترة عدم تقاضي الأجر من 11 مارس 2025  إلى: 10 مارس 2025 تنتهي قبل أن تبدأ.\n"
           u"أدخل تاريخ آخر يوم عمل و تاريخ إستئناف العمل بعده بيومين على الأقل، ثم أعد الطباعة."_s;
    // A start of 15 March lies after the last working day, so the unbroken service period is the
    // one inverted.
    QTest::newRow("start after the last working day")
        << QDate(2025, 3, 10) << QDate(2025, 3, 20) << u"15-03-2025"_s
        << u"لا يمكن طباعة الشهادة : فترة عدم الإنقطاع عن العمل من 15 مارس 2025  إلى: 10 مارس 2025 تنتهي قبل أن تبدأ.\n"
           u"إختر سبب الغياب من جديد و أدخل تاريخ بداية لا يتجاوز آخر يوم عمل، ثم أعد الطباعة."_s;
    // Two days apart is accepted: one unpaid day, 11 March, and one day of service, 10 March.
    QTest::newRow("one day of absence") << QDate(2025, 3, 10) << QDate(2025, 3, 12) << u"10-03-2025"_s << QString();
}

void TstForm11::invertedPeriodsRefused()
{
    QFETCH(QDate, lastDay);
    QFETCH(QDate, resumed);
    QFETCH(QString, start);
    QFETCH(QString, message);
    fx::Program& p = *program;
    fx::chooseEmployee(p, 1);
    fx::choosePeriod(p, 2025, 0, 2);
    // A first print of employee 1 sets the stored lines that a refused print must keep.
    fx::print(p);
    const QStringList lines = p.storedLines();
    if (lastDay.isValid()) {
        fx::clickCheck(p.form->CheckBox1);
        fx::typeDate(p.form->DateTimePicker3, lastDay);
        fx::clickCheck(p.form->CheckBox2);
        fx::typeDate(p.form->DateTimePicker4, resumed);
    }
    p.boxes.input(start);
    // Picking the first reason opens its box, which is answered with start.
    fx::pickItem(p.form->ComboBox3, 0);
    p.boxes.clear();
    fx::print(p);

    if (message.isEmpty()) {
        QCOMPARE(p.messages(), QStringList());
        QCOMPARE(int(Capture::documents().size()), 2);
        const report::CapturedDocument& doc = Capture::documents().back();
        // Memo98 holds the unpaid period and Memo99 the unbroken service period.
        QCOMPARE(doc.texts(u"Memo98"_s), QStringList{u"11 مارس 2025  إلى: 11 مارس 2025"_s});
        QCOMPARE(doc.texts(u"Memo99"_s), QStringList{u"10 مارس 2025  إلى: 10 مارس 2025"_s});
        return;
    }
    // Refused before anything is computed or shown.
    QCOMPARE(p.messages(), QStringList{message});
    QCOMPARE(p.boxes.shown().front().kind, ui::BoxKind::Warning);
    QCOMPARE(int(Capture::documents().size()), 1);
    QCOMPARE(p.storedLines(), lines);
    QVERIFY(Modes.AtsMode);
    // The Nomen master link is still on Code after the refusal.
    QCOMPARE(p.dm().Nomen->MasterFields(), u"Code"_s);
}

void TstForm11::nameSearchTakesTypedCharactersLiterally()
{
    fx::Program& p = *program;
    db::TableObject& e = p.employe();
    auto shown = [&] {
        QStringList names;
        const int field = e.FieldByName(u"Nom"_s)->Index();
        for (int row = 0; row < e.viewCount(); ++row)
            names << e.displayTextAt(row, field);
        return names;
    };
    // RadioButton1 turns on the name search and puts the focus in its empty box.
    fx::clickCheck(p.form->RadioButton1);
    QVERIFY(p.form->Edit1->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p.form->Edit1);
    QCOMPARE(p.form->Edit1->text(), QString());
    // The quote and the star match only as themselves, while %, _, [, ? and a lone * find nothing,
    // so none of them acts as a wildcard. An empty search shows all three names in N° order.
    const std::pair<QString, QStringList> searches[] = {{u"ش'ر"_s, {u"ش'ريف*"_s}},
                                                        {u"ش'ريف*"_s, {u"ش'ريف*"_s}},
                                                        {u"*"_s, {}},
                                                        {u"%"_s, {}},
                                                        {u"ش_"_s, {}},
                                                        {u"["_s, {}},
                                                        {u"?"_s, {}},
                                                        {u"ب"_s, {u"بن علي"_s}},
                                                        {QString(), {u"بن علي"_s, u"سعيدي"_s, u"ش'ريف*"_s}}};
    for (const auto& [typed, names] : searches) {
        fx::typeInto(p.form->Edit1, typed);
        QCOMPARE(shown(), names);
    }
    fx::typeInto(p.form->Edit1, u"س"_s);
    // Tabbing out disables the box and checks RadioButton5, which clears the bonus, while the last
    // search keeps filtering.
    QTest::keyClick(p.form->Edit1, Qt::Key_Tab); // leaving the search box
    QVERIFY(!p.form->Edit1->isEnabled());
    QVERIFY(p.form->RadioButton5->isChecked());
    QVERIFY(!Modes.AtsWithBonus);
    QCOMPARE(shown(), QStringList{u"سعيدي"_s});
    // Cancelling clears the search.
    QTest::mouseClick(p.form->ToolButton15, Qt::LeftButton);
    QCOMPARE(shown().size(), 3);
    // Cancelling also puts the reason and day lists back to their default texts.
    QCOMPARE(p.form->ComboBox3->currentText(), TForm11::clearedReasonText());
    QCOMPARE(p.form->ComboBox1->currentText(), TForm11::dayListText());
}

void TstForm11::navigationDoesNotChangeThePrintedEmployee()
{
    fx::Program& p = *program;
    fx::chooseEmployee(p, 1);
    // ToolButton7 moves the table to employee 2, yet the print below is still employee 1's: the
    // window prints the employee chosen in the grid, whose name and number stay in Edit1 and
    // Edit5.
    QTest::mouseClick(p.form->ToolButton7, Qt::LeftButton);
    QCOMPARE(p.employe().FieldByName(u"N°"_s)->AsInteger(), 2);
    fx::choosePeriod(p, 2024, 0, 0);
    fx::print(p);
    QCOMPARE(Capture::documents().front().texts(u"Memo22"_s), QStringList{u"بن علي أحمد"_s});
    QCOMPARE(written(p.storedLines()),
             QStringList{line(u"جانفي / 2024"_s, u" يوم 30"_s, u"/"_s, p.wageAt(1, QDate(2024, 12, 31)))});
    QCOMPARE(p.form->Edit1->text(), u"بن علي أحمد"_s);
    QCOMPARE(p.form->Edit5->text(), u"1"_s);
}

void TstForm11::scrollingNote()
{
    TForm11& f = *program->form;
    QVERIFY(f.Timer1->isActive());
    QVERIFY(f.Label20->text().startsWith(u" ملاحظة : في حالة عدم استئناف العمل"_s));
    QVERIFY(f.Label20->text().endsWith(u"ثم قم بالطباعة"_s));
    // Each tick puts the label one pixel past the timer's position: position 0 gives x 1, and 508
    // gives 509.
    f.Timer1->setPosition(0);
    f.Timer1->tick();
    QCOMPARE(f.Label20->x(), 1);
    f.Timer1->setPosition(508);
    f.Timer1->tick();
    QCOMPARE(f.Label20->x(), 509);
    f.Timer1->tick(); // reaching 510 starts it again out of sight
    QCOMPARE(f.Label20->x(), -1930);
}
