// The pay-slip window driven as the bursar drives it, against a database built with the
// shipped tables: the documents are captured (page dump and PDF) and their figures compared
// with the payroll engine's own results.
#include "SlipsFixture.h"
#include "TstSlips.h"

#include "core/data/ModeFlags.h"
#include "payroll/PayrollData.h"
#include "payroll/PayrollEngine.h"
#include "payroll/PayrollInputs.h"
#include "payroll/PayrollNames.h"
#include "payroll/SlipRules.h"
#include "payroll/Unit7.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Pasting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using coredata::Modes;
using report::Capture;

namespace {

std::unique_ptr<fx::Program> program;
TForm7* form = nullptr;

payroll::Employee employeeNumber(int number)
{
    db::TableObject& e = program->employe();
    const QString filter = e.Filter();
    const bool filtered = e.Filtered();
    e.setFiltered(false);
    e.Locate(u"N°"_s, number);
    const payroll::Employee out = payroll::readEmployee(e, program->engine->data().spouseJobs);
    e.setFilter(filter);
    e.setFiltered(filtered);
    return out;
}

// A click in the tick column of the grid: the row moves, `check` toggles, then the window's
// cell-click handler runs.
void clickTick(int number)
{
    QVERIFY(program->clickTick(number));
    form->DBGrid1CellClick(u"check"_s);
}

bool deductionOpen()
{
    return form->ComboBox2->isEnabled() && form->ComboBox3->isEnabled();
}

// The kind of deduction chosen in its list as a person chooses it: the list opened, the item
// reached and Enter.
void chooseDeduction(int index)
{
    QComboBox* combo = form->ComboBox3;
    QVERIFY(combo->isEnabled());
    combo->setFocus();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    combo->hidePopup();
}

// Answers the input box that comes up next by the keys: the text typed, or pasted with Ctrl+V,
// over what it proposes, then Enter.
void answerInputBox(const QString& text, bool paste, int tries = 1000)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) {
            if (tries > 0)
                answerInputBox(text, paste, tries - 1);
            return;
        }
        auto* line = box->findChild<QLineEdit*>();
        line->setFocus();
        line->selectAll();
        if (paste)
            testui::pasteInto(line, text, u"Ctrl+V"_s);
        else
            QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    });
}

std::vector<fx::SheetTexts> printedSheets()
{
    if (Capture::documents().size() != 1)
        return {};
    return fx::sheetsOf(Capture::documents().front());
}

QStringList textsNamed(const fx::SheetTexts& sheet, const QString& name)
{
    QStringList out;
    for (const auto& [n, t] : sheet)
        if (n == name)
            out << t;
    return out;
}

} // namespace

void TstForm7::init()
{
    program = std::make_unique<fx::Program>();
    form = new TForm7;
    Form7 = form;
    form->setEngine(program->engine.get());
}

void TstForm7::cleanup()
{
    delete form;
    form = nullptr;
    Form7 = nullptr;
    program.reset();
    // Every document printed whole: no letter cut, no line lost, nothing in the printer's margins.
    for (const report::CapturedDocument& d : Capture::documents()) {
        QCOMPARE(d.clippedTexts(), QStringList());
        QCOMPARE(d.outsideMargins(10), QStringList());
    }
}

void TstForm7::paySlipsOfTheTickedEmployees()
{
    form->configurePaySlips();
    QCOMPARE(form->Panel36->text(), u"كشــــــــــوف الرواتـــــــب"_s);
    form->runActivation();
    QVERIFY(Modes.PaySlipMode);
    form->DateTimePicker1->setDate(QDate(2025, 3, 31));
    clickTick(1);
    clickTick(3);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList());

    const auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 2); // one employee per page, the unticked one left out
    const QString issue = text::issueLine(u"تلمسان"_s, text::today());
    const int numbers[] = {1, 3};
    for (size_t i = 0; i < sheets.size(); ++i) {
        const fx::SheetTexts& s = sheets[i];
        const payroll::Employee e = employeeNumber(numbers[i]);
        const payroll::PayResult& r = program->engine->resultFor(e);
        QVERIFY(r.admitted);
        QCOMPARE(fx::textOf(s, u"Memo12"_s), u"كشف الراتب لشهر مارس / 2025"_s);
        QCOMPARE(fx::textOf(s, u"Memo34"_s), issue);
        QCOMPARE(fx::textOf(s, u"Memo7"_s), u"  المؤسسة : متوسطة الأمير عبد القادر-تلمسان"_s);
        QCOMPARE(fx::textOf(s, u"Memo44"_s), u"30"_s);
        QCOMPARE(fx::textOf(s, u"Memo32"_s), QString());
        QCOMPARE(fx::textOf(s, u"Memo35"_s), QString());
        QCOMPARE(fx::textOf(s, u"Memo8"_s), r.slip.gross);
        QCOMPARE(fx::textOf(s, u"Memo26"_s), r.slip.deductions);
        QCOMPARE(fx::textOf(s, u"Memo31"_s), r.slip.net);
        QCOMPARE(fx::textOf(s, u"Memo46"_s),
                 QString::number(payroll::slips::gradeIndex(program->engine->data().tables,
                                                            QDate(2025, 3, 31), e.categ, e.echel)));
        QVERIFY(!r.slip.net.isEmpty());
    }
    QCOMPARE(fx::textOf(sheets[0], u"Memo9"_s), u"بن علي  أحمد"_s);
    QCOMPARE(fx::textOf(sheets[1], u"Memo9"_s), u"حمدي  ليلى"_s);

    // The first teacher's slip carries the figures of the engine's golden slip: the element
    // amounts in stored order, the hidden elements printed without a name, the totals.
    QStringList amounts = textsNamed(sheets[0], u"Memo22"_s);
    amounts.removeAll(QString());
    QCOMPARE(amounts, (QStringList{u"33,165.00"_s, u"8,280.00"_s, u"6,633.00"_s, u"3,000.00"_s,
                                   u"10,361.25"_s, u"18,650.25"_s, u"1,500.00"_s}));
    QCOMPARE(textsNamed(sheets[0], u"Memo21"_s).count(QString()), 4);
    QCOMPARE(fx::textOf(sheets[0], u"Memo28B"_s), u"81,589.50"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo29D"_s), u"12,344.80"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo25A"_s), u"800.00"_s);

    const QString pdf = fx::pdfText(Capture::documents().front().pdfPath);
    QVERIFY2(pdf.contains(u"81,589.50"_s), qPrintable(pdf.left(400)));
    QVERIFY(pdf.contains(program->engine->resultFor(employeeNumber(3)).slip.net));

    // The window keeps its selection and filter after the preview.
    QCOMPARE(program->ticked(), (QStringList{u"بن علي"_s, u"حمدي"_s}));
    QVERIFY(!program->employe().Filtered());
}

void TstForm7::deductionForOneTickedEmployee()
{
    form->configurePaySlips();
    form->runActivation();
    form->DateTimePicker1->setDate(QDate(2025, 3, 31));
    clickTick(1);
    QVERIFY(deductionOpen());
    form->ComboBox2->setEditText(u"4"_s);
    program->boxes.input(u"1500.5"_s);
    form->ComboBox3->setCurrentIndex(5);
    form->ComboBox3CloseUp(5);
    QCOMPARE(program->boxes.shown().size(), 1);
    const ui::ShownBox box = program->boxes.shown().front();
    QCOMPARE(box.title, u"إقتطاعات"_s);
    QCOMPARE(box.text, u"أدخل مبلغ الإقتطاع:"_s);
    QCOMPARE(box.defaultValue, u"0.00"_s);
    program->boxes.clear();
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList());

    const auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 1);
    const fx::SheetTexts& s = sheets[0];
    QCOMPARE(fx::textOf(s, u"Memo32"_s), u"4غ"_s);
    QCOMPARE(fx::textOf(s, u"Memo44"_s), u"26"_s);
    QCOMPARE(fx::textOf(s, u"Memo35"_s), u"1,500.50"_s);

    // The engine, called on its own with the same inputs, gives the printed net.
    const payroll::Employee e = employeeNumber(1);
    payroll::Context c;
    c.flags.PaySlipMode = true;
    c.today = text::today();
    c.slipDate = QDate(2025, 3, 31);
    c.absenceDays = 4;
    c.otherDeduction = 1500.5;
    const payroll::PayrollEngine engine(program->engine->data().tables);
    const auto& elements = program->engine->data().elementsOf(e.code);
    const payroll::PayResult withDeductions = engine.compute(e, elements, c);
    c.absenceDays = 0;
    c.otherDeduction = 0;
    const payroll::PayResult plain = engine.compute(e, elements, c);
    QCOMPARE(fx::textOf(s, u"Memo31"_s), withDeductions.slip.net);
    QCOMPARE(fx::textOf(s, u"Memo26"_s), withDeductions.slip.deductions);
    QVERIFY(withDeductions.slip.net != plain.slip.net);

    // The input box and the preview left the window as it was.
    QCOMPARE(form->ComboBox2->currentText(), u"4"_s);
    QCOMPARE(form->Edit3->text(), u"1500.5"_s);
    QCOMPARE(program->ticked(), QStringList{u"بن علي"_s});
}

void TstForm7::deductionWithinWhatTheSlipPays_data()
{
    QTest::addColumn<QString>("amount"); // "pays": all the slip pays; "beyond": a centime more
    QTest::addColumn<QString>("road");   // "box", "typed", "pasted": the input box; "field": the amount held
    QTest::addColumn<bool>("printed");
    QTest::newRow("-5000 given to the box") << u"-5000"_s << u"box"_s << true;
    QTest::newRow("-5000 typed in the box") << u"-5000"_s << u"typed"_s << true;
    QTest::newRow("-5000 pasted in the box") << u"-5000"_s << u"pasted"_s << true;
    QTest::newRow("-0.01 typed in the box") << u"-0.01"_s << u"typed"_s << true;
    QTest::newRow("-5000 held when printing") << u"-5000"_s << u"field"_s << false;
    QTest::newRow("a centime beyond the pay, typed") << u"beyond"_s << u"typed"_s << false;
    QTest::newRow("a centime beyond the pay, pasted") << u"beyond"_s << u"pasted"_s << false;
    QTest::newRow("all the slip pays, typed") << u"pays"_s << u"typed"_s << true;
}

// The other deduction never raises a slip's net nor takes it below zero: below zero it is
// refused where it is given (the deduction stays as it was, the slip prints with none) and when
// the slip is printed; above what the slip pays before it, the slip is not printed. All the slip
// pays leaves a net of 0.00.
void TstForm7::deductionWithinWhatTheSlipPays()
{
    QFETCH(QString, amount);
    QFETCH(QString, road);
    QFETCH(bool, printed);
    form->configurePaySlips();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->runActivation();
    form->DateTimePicker1->setDate(QDate(2025, 3, 31));
    clickTick(1);

    // What the slip pays before the other deduction, from the engine on its own.
    const payroll::Employee e = employeeNumber(1);
    payroll::Context c;
    c.flags.PaySlipMode = true;
    c.today = text::today();
    c.slipDate = QDate(2025, 3, 31);
    const payroll::PayrollEngine engine(program->engine->data().tables);
    const payroll::PayResult plain = engine.compute(e, program->engine->data().elementsOf(e.code), c);
    const text::Currency pays = plain.amounts.GrossPay - plain.amounts.DeductionTotal;
    QVERIFY(pays > text::Currency());
    const QString deduction = amount == u"pays"_s     ? text::currToStr(pays)
                              : amount == u"beyond"_s ? text::currToStr(pays + text::Currency::fromDouble(0.01))
                                                      : amount;
    const bool belowZero = amount.startsWith(u'-');
    const QString prompt = u"أدخل مبلغ الإقتطاع:"_s;
    const QString refusedBelowZero = given(u"deductionBelowZero"_s, deduction);
    QStringList said;
    if (road == u"field"_s) {
        form->Edit3->setText(deduction);
    } else {
        if (road == u"box"_s)
            program->boxes.input(deduction);
        else {
            program->boxes.showInput();
            answerInputBox(deduction, road == u"pasted"_s);
        }
        chooseDeduction(6); // "إقتطاع أخر"
        QCOMPARE(program->boxes.shown().value(0).result, deduction);
        said << prompt;
        if (belowZero)
            said << refusedBelowZero;
        QCOMPARE(program->boxes.texts(), said);
        // Refused: the deduction stays what it was.
        QCOMPARE(form->Edit3->text(), belowZero ? u"0"_s : deduction);
    }
    form->BitBtn1->click();
    if (road == u"field"_s)
        said << refusedBelowZero;
    else if (!belowZero && !printed)
        said << given(u"deductionBeyondPay"_s, text::formatCurrency(u"#,##0.00"_s, pays + text::Currency::fromDouble(0.01)),
                      u"بن علي  أحمد"_s, text::formatCurrency(u"#,##0.00"_s, pays));
    QCOMPARE(program->boxes.texts(), said);
    if (!printed) {
        QVERIFY(Capture::documents().empty());
        QCOMPARE(program->ticked(), QStringList{u"بن علي"_s});
        return;
    }
    const auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 1);
    if (belowZero) {
        QCOMPARE(fx::textOf(sheets[0], u"Memo35"_s), QString());
        QCOMPARE(fx::textOf(sheets[0], u"Memo31"_s), plain.slip.net);
        QCOMPARE(fx::textOf(sheets[0], u"Memo26"_s), plain.slip.deductions);
    } else {
        QCOMPARE(fx::textOf(sheets[0], u"Memo35"_s), text::formatCurrency(u"#,##0.00"_s, pays));
        QCOMPARE(fx::textOf(sheets[0], u"Memo31"_s), u"0.00"_s);
        QCOMPARE(fx::textOf(sheets[0], u"Memo26"_s), fx::textOf(sheets[0], u"Memo8"_s));
    }
}

void TstForm7::tickRules()
{
    form->configurePaySlips();
    form->runActivation();
    form->CheckBox2->setChecked(true); // selective ticking
    QVERIFY(form->DBGrid1->column(0).visible);
    QVERIFY(!deductionOpen());
    clickTick(1);
    QVERIFY(deductionOpen());
    form->ComboBox2->setEditText(u"4"_s);
    form->Edit3->setText(u"250"_s);
    clickTick(2);
    QVERIFY(!deductionOpen());
    QCOMPARE(form->ComboBox2->currentText(), u"0"_s);
    QCOMPARE(form->Edit3->text(), u"0"_s);
    clickTick(2);
    QVERIFY(deductionOpen());

    // Tick all, then untick rows: the lists open only when one employee is left.
    form->CheckBox4->setChecked(true);
    QVERIFY(!form->CheckBox2->isChecked());
    QCOMPARE(program->ticked().size(), 3);
    QVERIFY(!deductionOpen());
    clickTick(3);
    QVERIFY(!deductionOpen());
    clickTick(2);
    QVERIFY(deductionOpen());

    // Never with the yearly statement.
    form->CheckBox3->setChecked(true);
    QVERIFY(Modes.AnnualStatementMode);
    QVERIFY(!deductionOpen());
    form->CheckBox3->setChecked(false);
    QVERIFY(deductionOpen());

    // Selective ticking switched off clears the ticks it made.
    form->CheckBox2->setChecked(true);
    QCOMPARE(program->ticked(), QStringList());
    clickTick(3);
    form->ToolButton15->click(); // cancel
    QCOMPARE(program->ticked(), QStringList());
    QVERIFY(!form->CheckBox2->isChecked());
}

void TstForm7::bonusStatementAfterTickAllThenUntick()
{
    form->configureBonusStatements();
    QVERIFY(Modes.BonusStatementMode);
    QCOMPARE(form->Panel36->text(), u"كشــــــــف المردوديـــــــــة"_s);
    form->runActivation();
    QVERIFY(form->CheckBox1->isHidden() && form->CheckBox3->isHidden());
    form->CheckBox4->setChecked(true);
    clickTick(3);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList());

    const auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 2); // the unticked employee is not printed
    const QString title = payroll::slips::bonusTitle(u"الثلاثي الأول"_s, text::yearOf(text::today()));
    const int numbers[] = {1, 2};
    const QString daysWorked[] = {u"90"_s, u"85"_s}; // each employee's own absences
    for (size_t i = 0; i < sheets.size(); ++i) {
        const fx::SheetTexts& s = sheets[i];
        const payroll::PayResult& r = program->engine->resultFor(employeeNumber(numbers[i]));
        QVERIFY(r.admitted);
        QVERIFY(!r.bonus.net.isEmpty());
        QCOMPARE(fx::textOf(s, u"Memo12"_s), title);
        QCOMPARE(fx::textOf(s, u"Memo7"_s), u"  المؤسسة : متوسطة الأمير عبد القادر"_s);
        QCOMPARE(fx::textOf(s, u"Memo44"_s), daysWorked[i]);
        QCOMPARE(fx::textOf(s, u"Memo29"_s), r.bonus.bonus);
        QCOMPARE(fx::textOf(s, u"Memo8"_s), r.bonus.gross);
        QCOMPARE(fx::textOf(s, u"Memo26"_s), r.bonus.deductions);
        QCOMPARE(fx::textOf(s, u"Memo31"_s), r.bonus.net);
        QCOMPARE(fx::textOf(s, u"Memo34"_s), text::issueLine(u"تلمسان"_s, text::today()));
    }
    QCOMPARE(fx::textOf(sheets[1], u"Memo32"_s), u"5"_s);
    QCOMPARE(fx::textOf(sheets[1], u"Memo21"_s), u"35.5"_s);
    QVERIFY(!program->employe().Filtered());
}

void TstForm7::bonusTotalsAreTheSumOfTheirPrintedLines()
{
    // Marks and absences of a quarter for the three employees, three at a time: the lines of
    // the statements fall on every side of the cent.
    const std::pair<double, int> marks[] = {{20, 10}, {30, 7}, {35.5, 3}, {37, 10}, {40, 9}, {25.5, 2},
                                            {20, 2}, {38, 6}, {33.25, 13}, {40, 0}, {15, 21}, {28, 17}};
    form->configureBonusStatements();
    form->runActivation();
    db::TableObject& e = program->employe();
    // "#,##0.00" as cents.
    auto cents = [](const QString& printed) -> qint64 {
        static const QRegularExpression amount(u"^\\d{1,3}(,\\d{3})*\\.\\d\\d$"_s);
        return amount.match(printed).hasMatch() ? QString(printed).remove(u',').remove(u'.').toLongLong() : -1;
    };
    for (size_t round = 0; round < std::size(marks) / 3; ++round) {
        for (int number = 1; number <= 3; ++number) {
            QVERIFY(e.Locate(u"N°"_s, number));
            e.Edit();
            e.FieldByName(u"Prime_Rend"_s)->setValue(marks[round * 3 + size_t(number) - 1].first);
            e.FieldByName(u"Abs_Rend"_s)->setValue(marks[round * 3 + size_t(number) - 1].second);
            e.Post();
        }
        Capture::clear();
        form->CheckBox4->setChecked(false);
        form->CheckBox4->setChecked(true);
        form->BitBtn1->click();
        const auto sheets = printedSheets();
        QCOMPARE(int(sheets.size()), 3);
        for (const fx::SheetTexts& s : sheets) {
            const QString name = fx::textOf(s, u"Memo9"_s);
            const qint64 contribution = cents(fx::textOf(s, u"Memo28D"_s));
            const qint64 tax = cents(fx::textOf(s, u"Memo30D"_s));
            const qint64 absence = cents(fx::textOf(s, u"Memo33D"_s));
            const qint64 deductions = cents(fx::textOf(s, u"Memo26"_s));
            const qint64 gross = cents(fx::textOf(s, u"Memo8"_s));
            const qint64 net = cents(fx::textOf(s, u"Memo31"_s));
            QVERIFY2(contribution > 0 && tax > 0 && absence >= 0 && gross > 0, qPrintable(name));
            QVERIFY2(contribution + tax + absence == deductions,
                     qPrintable(u"%1: %2 + %3 + %4 printed as %5"_s.arg(name, fx::textOf(s, u"Memo28D"_s),
                                                                      fx::textOf(s, u"Memo30D"_s),
                                                                      fx::textOf(s, u"Memo33D"_s),
                                                                      fx::textOf(s, u"Memo26"_s))));
            QVERIFY2(gross - deductions == net, qPrintable(name));
            QCOMPARE(fx::textOf(s, u"Memo29"_s), fx::textOf(s, u"Memo8"_s));
        }
    }
}

void TstForm7::printRefusals()
{
    form->configurePaySlips();
    form->runActivation();
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList{given(u"noEmployeeChosen"_s)});
    program->boxes.clear();

    // A day count that is not a number stops the print before the engine or the report runs.
    clickTick(2);
    form->ComboBox2->setEditText(u"x"_s);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList{given(u"digitsOnly"_s)});
    QVERIFY(Capture::documents().empty());
    QVERIFY(!program->employe().Filtered());

    // Ticked employees outside the name search are not printed.
    program->boxes.clear();
    form->ComboBox2->setEditText(u"0"_s);
    form->ToolButton4->click();
    form->Edit1->setText(u"حم"_s);
    QCOMPARE(program->employe().RecordCount(), 1);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList{given(u"noEmployeeChosen"_s)});
}

void TstForm7::employeeWithoutPayElements()
{
    // A job code with no pay element: the slip still prints, with its heading and no figure.
    db::TableObject& e = program->employe();
    QVERIFY(e.Locate(u"N°"_s, 2));
    e.Edit();
    e.FieldByName(u"Code"_s)->setAsInteger(99);
    e.Post();
    form->configurePaySlips();
    form->runActivation();
    form->DateTimePicker1->setDate(QDate(2025, 3, 31));
    clickTick(2);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList());
    const auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 1);
    QCOMPARE(fx::textOf(sheets[0], u"Memo9"_s), u"سعيدي  مراد"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo12"_s), u"كشف الراتب لشهر مارس / 2025"_s);
    QCOMPARE(textsNamed(sheets[0], u"Memo22"_s), QStringList());
    QCOMPARE(fx::textOf(sheets[0], u"Memo31"_s), QString());
    QCOMPARE(fx::textOf(sheets[0], u"Memo34"_s), text::issueLine(u"تلمسان"_s, text::today()));
}

void TstForm7::employeesOutsideTheGrid_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("pay slip") << u"slip"_s;
    QTest::newRow("yearly statement") << u"yearly"_s;
    QTest::newRow("bonus statement") << u"bonus"_s;
}

// A category the salary grids do not have (the file takes 1 to 99, the grids 1 to 17) would
// print every amount as 0.00: the bursar is told which employees, and the others print.
void TstForm7::employeesOutsideTheGrid()
{
    QFETCH(QString, document);
    db::TableObject& e = program->employe();
    QVERIFY(e.Locate(u"N°"_s, 2));
    e.Edit();
    e.FieldByName(u"Categ"_s)->setAsInteger(18);
    e.Post();
    if (document == u"bonus"_s)
        form->configureBonusStatements();
    else
        form->configurePaySlips();
    form->runActivation();
    form->DateTimePicker1->setDate(QDate(2025, 3, 31));
    if (document == u"yearly"_s)
        form->CheckBox3->setChecked(true);
    for (int n : {1, 2, 3})
        clickTick(n);
    form->BitBtn1->click();
    const QString warning = u"صنف الموظفين التالية أسماؤهم غير موجود في شبكة الأجور، فلا يطبع كشفهم :\n"
                            u"سعيدي  مراد (الصنف 18)"_s;
    QCOMPARE(program->boxes.texts(), QStringList{warning});
    QCOMPARE(program->boxes.shown().first().kind, ui::BoxKind::Warning);
    const auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 2);
    QCOMPARE(fx::textOf(sheets[0], u"Memo9"_s), u"بن علي  أحمد"_s);
    QCOMPARE(fx::textOf(sheets[1], u"Memo9"_s), u"حمدي  ليلى"_s);
    for (const auto& sheet : sheets)
        QVERIFY(fx::textOf(sheet, u"Memo31"_s) != u"0.00"_s && !fx::textOf(sheet, u"Memo31"_s).isEmpty());
    // The ticks stay as the bursar made them.
    QCOMPARE(program->ticked(), (QStringList{u"بن علي"_s, u"سعيدي"_s, u"حمدي"_s}));

    // Only that employee chosen: the warning, and no document at all.
    Capture::clear();
    program->boxes.clear();
    for (int n : {1, 3})
        clickTick(n);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList{warning});
    QVERIFY(Capture::documents().empty());
}

void TstForm7::yearlyStatementAndClosing()
{
    form->configurePaySlips();
    form->show();
    QVERIFY(Modes.PaySlipMode);
    form->DateTimePicker1->setDate(QDate(2025, 3, 31));
    form->CheckBox3->setChecked(true);
    form->CheckBox1->setChecked(true);
    QVERIFY(Modes.SlipWithBonus);
    clickTick(1);
    form->BitBtn1->click();
    const auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 1);
    QCOMPARE(fx::textOf(sheets[0], u"Memo12"_s), u"كشف الراتب السنوي 2025"_s);
    const payroll::PayResult& r = program->engine->resultFor(employeeNumber(1));
    QCOMPARE(fx::textOf(sheets[0], u"Memo31"_s), r.slip.net);

    form->close();
    QCOMPARE(program->ticked(), QStringList());
    QVERIFY(!Modes.PaySlipMode && !Modes.BonusStatementMode && !Modes.SlipWithBonus &&
            !Modes.AnnualStatementMode);
}

// The amount printed on the south allowance's row of a slip ("<none>" without such a row).
static QString southRowAmount(const fx::SheetTexts& sheet)
{
    bool inRow = false;
    for (const auto& [name, text] : sheet) {
        if (name == u"Memo21"_s)
            inRow = text == payroll::names::south();
        else if (inRow && name == u"Memo22"_s)
            return text;
    }
    return u"<none>"_s;
}

void TstForm7::southAllowanceWithoutAmount()
{
    // A school with the south allowance at 90 % and a teacher of category 5: no allowance for
    // that category, so the row prints without an amount on the monthly slip.
    db::TableObject& inst = *program->dm().ADOTable5;
    inst.Edit();
    inst.FieldByName(u"Prime_Sud"_s)->setAsInteger(90);
    inst.Post();
    db::TableObject& e = program->employe();
    QVERIFY(e.Locate(u"N°"_s, 1));
    e.Edit();
    e.FieldByName(u"Categ"_s)->setAsInteger(5);
    e.Post();

    form->configurePaySlips();
    form->runActivation();
    form->DateTimePicker1->setDate(QDate(2025, 3, 31));
    clickTick(1);
    form->BitBtn1->click();
    auto sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 1);
    QCOMPARE(southRowAmount(sheets[0]), QString());
    const payroll::PayResult monthly = program->engine->resultFor(employeeNumber(1));
    QCOMPARE(monthly.amounts.SouthAmount.toDouble(), 0.0);
    QCOMPARE(fx::textOf(sheets[0], u"Memo31"_s), monthly.slip.net);
    QVERIFY(!monthly.slip.net.isEmpty());

    // The yearly statement shows twelve times the running amount of 0.00.
    Capture::clear();
    form->CheckBox3->setChecked(true);
    form->BitBtn1->click();
    sheets = printedSheets();
    QCOMPARE(int(sheets.size()), 1);
    QCOMPARE(southRowAmount(sheets[0]), u"0.00"_s);
    const payroll::PayResult yearly = program->engine->resultFor(employeeNumber(1));
    QCOMPARE(yearly.totals.Total, std::optional<double>(*monthly.totals.Total * 12));
}
