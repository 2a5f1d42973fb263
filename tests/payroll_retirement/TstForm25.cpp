// The retirement statement window driven as the bursar drives it, against a database built
// with the shipped tables: years computed through the payroll engine, the employee's record
// left as it was, refusals, the name search, and the four-page statement captured (page model
// and PDF) and compared with the month grids.
#include "TstRetirement.h"

#include "tests/payroll_slips/SlipsFixture.h"

#include "core/data/ModeFlags.h"
#include "payroll/PayrollData.h"
#include "payroll/PayrollEngine.h"
#include "payroll/PayrollInputs.h"
#include "payroll/SlipRules.h"
#include "payroll/Unit25.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/report/Render.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UpDown.h"
#include "tests/common/GivenTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using payroll::retirement::amountColumn;
using payroll::retirement::labelColumn;
using payroll::retirement::monthLabel;
using report::Capture;

namespace {

std::unique_ptr<fx::Program> program;
TForm25* form = nullptr;

const QString kEconome = u"مقتصد"_s;

// Every employee's stored grade and job, by number.
QStringList storedRecords()
{
    QStringList out;
    for (db::TableReader r(*program->dm().ADOconnection1, u"Employé"_s); r.next();)
        out << db::toText(r.value(u"N°"_s)) + u":"_s + db::toText(r.value(u"Code"_s)) + u":"_s +
                   db::toText(r.value(u"Fonction"_s)) + u":"_s + db::toText(r.value(u"Categ"_s)) + u":"_s +
                   db::toText(r.value(u"Echel"_s));
    return out;
}

// Typing as the user does, one character at a time (Arabic included).
void typeText(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

// Moves a list to an item with the arrow keys, each step a pick as the user makes it.
void arrowTo(QComboBox* combo, int index)
{
    for (int keys = 0; keys < combo->count() && combo->currentIndex() != index; ++keys)
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), index);
}

// Types the first letters of an item into a grade list (it turns pick-only and picks), then
// leaves it.
void typeInto(QComboBox* combo, const QString& keys)
{
    QTest::keyClicks(combo, keys);
    leave(combo);
}

const TForm25::YearControls& year(int k)
{
    return form->yearControls(k);
}

void chooseGrade(int k, const QString& title, const QString& category, const QString& step)
{
    const int index = form->statement.jobTitles.indexOf(title);
    QVERIFY(index >= 0);
    arrowTo(year(k).jobTitle, index);
    leave(year(k).jobTitle);
    typeInto(year(k).category, category);
    typeInto(year(k).step, step);
    QCOMPARE(year(k).category->currentText(), category);
    QCOMPARE(year(k).step->currentText(), step);
    QCOMPARE(year(k).jobTitle->currentText(), title);
}

void selectEmployee(int number)
{
    db::TableObject& e = program->employe();
    e.First();
    while (!e.Eof() && e.FieldByName(u"N°"_s)->AsInteger() != number)
        form->ToolButton7->click();
    QCOMPARE(e.FieldByName(u"N°"_s)->AsInteger(), number);
}

// What the engine gives for the current employee in that grade.
payroll::RetirementTotals engineTotals(const QString& title, int categ, int echel)
{
    const payroll::PayrollData data = payroll::loadPayrollData(*program->dm().ADOconnection1);
    const payroll::JobTitle* job = data.tables.jobTitle(title);
    payroll::Context c;
    c.today = text::today();
    c.retirement = {categ, echel, title, job->code};
    return payroll::PayrollEngine(data.tables)
        .retirement(payroll::readEmployee(program->employe(), data.spouseJobs), data.elementsOf(job->code),
                    c);
}

QString money(double x)
{
    return text::formatFloat(u"0.00"_s, x);
}

// The (name -> text) of every text of each captured sheet.
std::vector<QHash<QString, QString>> sheetTexts(const report::CapturedDocument& doc)
{
    std::vector<QHash<QString, QString>> out;
    for (const report::Sheet& s : doc.document.sheets) {
        QHash<QString, QString> texts;
        for (const report::Item& it : s.items)
            if (it.kind == report::Item::Text)
                texts.insert(it.name, it.text);
        out.push_back(texts);
    }
    return out;
}

} // namespace

void TstForm25::init()
{
    program = std::make_unique<fx::Program>();
    // A job title without pay elements.
    db::TableObject& titles = *program->dm().ADOTable2;
    titles.Append();
    titles.FieldByName(u"Fonction"_s)->setAsString(u"حارس ليلي مؤقت"_s);
    titles.FieldByName(u"Group"_s)->setAsString(u"عمال"_s);
    titles.FieldByName(u"Code"_s)->setAsInteger(42);
    titles.Post();
    form = new TForm25;
    Form25 = form;
    form->show();
    // The statement's years from 2020 to 2025, typed over the proposed first year.
    year(1).year->selectAll();
    QTest::keyClicks(year(1).year, u"2020"_s);
    QCOMPARE(year(6).year->text(), u"2025"_s);
    program->boxes.clear();
}

void TstForm25::cleanup()
{
    delete form;
    form = nullptr;
    Form25 = nullptr;
    program.reset();
}

void TstForm25::opening()
{
    // The proposed first year is five years back; the others follow it.
    form->close();
    form->show();
    QCOMPARE(year(1).year->text(), QString::number(text::today().year() - 5));
    QCOMPARE(year(6).year->text(), QString::number(text::today().year()));
    // Every title once, from Z to A, in all six lists, however often the window opens.
    QStringList expected;
    for (db::TableReader r(*program->dm().ADOconnection1, u"Fonction"_s); r.next();)
        expected << db::toText(r.value(u"Fonction"_s));
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a > b; });
    form->close();
    form->show();
    for (int k = 1; k <= 6; ++k) {
        QStringList items;
        for (int i = 0; i < year(k).jobTitle->count(); ++i)
            items << year(k).jobTitle->itemText(i);
        QCOMPARE(items, expected);
        QCOMPARE(year(k).jobTitle->currentText(), u"الوظيفة"_s);
        QCOMPARE(year(k).step->currentText(), u"الدرجة"_s);
        QCOMPARE(year(k).endMonth->currentIndex(), 11);
    }
    QCOMPARE(expected.size(), 77);
    // The table object's own order is left alone.
    QCOMPARE(program->dm().ADOTable2->IndexFieldNames(), QString());

    // The up-down control steps the first year; the others follow.
    form->UpDown1->upButton()->click();
    QCOMPARE(year(1).year->text(), QString::number(text::today().year() - 4));
    QCOMPARE(year(6).year->text(), QString::number(text::today().year() + 1));
    // A first year that is no number: the error box, the later years kept.
    year(1).year->selectAll();
    QTest::keyClicks(year(1).year, u"x"_s);
    QCOMPARE(program->boxes.shown().size(), 1);
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(year(2).year->text(), QString::number(text::today().year() - 3));
}

void TstForm25::yearsThroughTheEngine()
{
    const QStringList records = storedRecords();
    selectEmployee(2);

    // Year 1 (2020): an econome, category 10, step 2, the whole year.
    year(1).tick->click();
    chooseGrade(1, kEconome, u"10"_s, u"2"_s);
    // The grade was carried to every later year.
    QCOMPARE(year(5).category->currentText(), u"10"_s);
    QCOMPARE(year(5).jobTitle->currentText(), kEconome);
    year(1).ok->click();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(storedRecords(), records);
    const payroll::RetirementTotals first = engineTotals(kEconome, 10, 2);
    QVERIFY(first.feb2022 > 0);
    const payroll::retirement::MonthGrid& salaries = form->statement.StringGrid1;
    for (int row = 1; row <= 12; ++row)
        QCOMPARE(salaries.cell(2, row), money(first.feb2022));
    QCOMPARE(year(1).salary->text(), money(first.feb2022));

    // Year 3 (2022), step 3: the promotion of March shows in the pass totals of the year.
    year(3).tick->click();
    chooseGrade(3, kEconome, u"10"_s, u"3"_s);
    year(3).ok->click();
    const payroll::RetirementTotals third = engineTotals(kEconome, 10, 3);
    QCOMPARE(salaries.cell(6, 2), money(third.feb2022));
    QCOMPARE(salaries.cell(6, 3), money(third.dec2022));
    QVERIFY(third.dec2022 > third.feb2022);

    // Year 6 (2025): the total at today, like every year from 2025.
    year(6).tick->click();
    chooseGrade(6, kEconome, u"11"_s, u"3"_s);
    year(6).ok->click();
    const payroll::RetirementTotals sixth = engineTotals(kEconome, 11, 3);
    QCOMPARE(salaries.cell(12, 1), money(sixth.today));
    QCOMPARE(form->statement.Edit3, money(sixth.today));
    QCOMPARE(form->statement.Edit29, money(sixth.dec2024));
    QCOMPARE(form->statement.Edit19,
             QString::number(program->engine->data().tables.jobTitle(kEconome)->code));
    QCOMPARE(storedRecords(), records);
    // No job mode is left on.
    QVERIFY(!coredata::Modes.RetirementMode && !coredata::Modes.RetRefDate2022 &&
            !coredata::Modes.RetRefDate2024);

    // A computation that fails half-way writes nothing, in the grids or the record.
    const payroll::retirement::MonthGrid before = salaries;
    int passes = 0;
    form->computeTotals = [&](const payroll::Employee& e, const std::vector<payroll::PayElement>& elements,
                              const payroll::Context& c) -> payroll::RetirementTotals {
        const payroll::PayrollEngine engine(program->engine->data().tables);
        payroll::Context pass = c;
        pass.flags.RetirementMode = true;
        pass.flags.RetRefDate2022 = true;
        engine.compute(e, elements, pass);
        ++passes;
        throw text::Error(u"انقطع الاتصال بقاعدة البيانات"_s);
    };
    year(3).ok->click();
    QCOMPARE(passes, 1);
    QCOMPARE(program->boxes.texts(), QStringList{u"انقطع الاتصال بقاعدة البيانات"_s});
    QCOMPARE(salaries, before);
    QCOMPARE(storedRecords(), records);
}

void TstForm25::splitYearAndMonthChoices()
{
    selectEmployee(1);
    // Year 2 (2021): the periods list opens with the variable-salary box.
    year(2).tick->click();
    QVERIFY(!year(2).periods->isEnabled());
    chooseGrade(2, kEconome, u"10"_s, u"2"_s);
    // An end month before the start month: the message, back to December.
    arrowTo(year(2).startMonth, 2);
    arrowTo(year(2).endMonth, 2);
    QCOMPARE(program->boxes.texts(), QStringList());
    QTest::keyClick(year(2).endMonth, Qt::Key_Up);
    QCOMPARE(program->boxes.texts(), QStringList{given(u"wrongMonth"_s)});
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Warning);
    QCOMPARE(year(2).endMonth->currentIndex(), 11);
    program->boxes.clear();
    arrowTo(year(2).startMonth, 0);

    year(2).variableSalary->click();
    QVERIFY(year(2).periods->isEnabled());
    typeInto(year(2).periods, u"2"_s);
    QCOMPARE(year(2).endMonth->currentIndex(), 10); // November: December left for the promotion
    QVERIFY(!year(2).periods->isEnabled());
    arrowTo(year(2).endMonth, 5); // January to June
    year(2).ok->click();
    QCOMPARE(year(2).periods->currentText(), u"1"_s);
    QVERIFY(!year(2).startMonth->isEnabled());
    QCOMPARE(year(2).startMonth->currentIndex(), 6);
    QCOMPARE(year(2).endMonth->currentIndex(), 11);

    // Promoted in July: step 4 from then on.
    typeInto(year(2).step, u"4"_s);
    year(2).ok->click();
    QCOMPARE(year(2).periods->currentText(), u"0"_s);
    QVERIFY(!year(2).endMonth->isEnabled());
    const payroll::RetirementTotals before = engineTotals(kEconome, 10, 2);
    const payroll::RetirementTotals after = engineTotals(kEconome, 10, 4);
    const payroll::retirement::MonthGrid& salaries = form->statement.StringGrid1;
    QCOMPARE(salaries.cell(4, 6), money(before.feb2022));
    QCOMPARE(salaries.cell(4, 7), money(after.feb2022));
    QCOMPARE(salaries.cell(3, 12), monthLabel(11, u"2021"_s));
    QVERIFY(after.feb2022 > before.feb2022);

    // The variable-salary box empties the year's salaries, not its contributions.
    year(2).variableSalary->click();
    QCOMPARE(salaries.cell(3, 1), QString());
    QCOMPARE(form->statement.StringGrid2.cell(3, 1), monthLabel(0, u"2021"_s));
    QCOMPARE(program->boxes.texts(), QStringList());
}

void TstForm25::yearOutsideTheGrid()
{
    // Category 10 taken out of the grid before 01-03-2022 (Baréme3); the employee's own
    // category now one that no grid holds: only the grade chosen for a year counts.
    program->dm().ADOconnection1->exec(u"DELETE FROM \"Baréme3\" WHERE \"Categ\" = 10"_s);
    program->dm().ADOconnection1->exec(u"UPDATE \"Employé\" SET \"Categ\" = 25 WHERE \"N°\" = 1"_s);
    program->employe().Close();
    program->employe().Open();
    form->close();
    form->show(); // the pay tables are read again
    year(1).year->selectAll();
    QTest::keyClicks(year(1).year, u"2020"_s);
    selectEmployee(1);
    program->boxes.clear();
    const QStringList records = storedRecords();

    // 2020 and January 2022 are paid at 28-02-2022: refused with the pay slip's warning.
    const QString warning = given(u"outsideGrid"_s, u"بن علي  أحمد"_s, u"10"_s);
    for (int k : {1, 3}) {
        year(k).tick->click();
        chooseGrade(k, kEconome, u"10"_s, u"2"_s);
        program->boxes.clear();
        const payroll::retirement::MonthGrid salaries = form->statement.StringGrid1;
        const payroll::retirement::MonthGrid contributions = form->statement.StringGrid2;
        year(k).ok->click();
        QCOMPARE(program->boxes.texts(), QStringList{warning});
        QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Warning);
        QCOMPARE(form->statement.StringGrid1, salaries);
        QCOMPARE(form->statement.StringGrid2, contributions);
        QCOMPARE(year(k).salary->text(), QString());
    }
    // From March 2022 on, and in 2023, the grids hold the category.
    arrowTo(year(3).startMonth, 2);
    program->boxes.clear();
    year(3).ok->click();
    year(4).tick->click();
    chooseGrade(4, kEconome, u"10"_s, u"2"_s);
    year(4).ok->click();
    QCOMPARE(program->boxes.texts(), QStringList());
    const payroll::RetirementTotals totals = engineTotals(kEconome, 10, 2);
    QVERIFY(totals.dec2022 > 0 && totals.dec2023 > 0);
    QCOMPARE(form->statement.StringGrid1.cell(6, 1), money(totals.dec2022));
    QCOMPARE(form->statement.StringGrid1.cell(8, 12), money(totals.dec2023));
    QCOMPARE(storedRecords(), records);
}

void TstForm25::refusals()
{
    year(1).tick->click();
    // Without a grade, only the sound.
    media::SoundHook sounds(true);
    year(1).ok->click();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(sounds.played, QStringList{media::deleteSoundFile()});

    chooseGrade(1, kEconome, u"10"_s, u"2"_s);
    auto refusedWith = [&](const QString& message) {
        program->boxes.clear();
        const payroll::retirement::MonthGrid before = form->statement.StringGrid1;
        year(1).ok->click();
        QCOMPARE(program->boxes.texts(), QStringList{message});
        QCOMPARE(form->statement.StringGrid1, before);
        QCOMPARE(form->statement.Edit16, QString());
    };

    // A category pasted over the list's text.
    QGuiApplication::clipboard()->setText(u"1O"_s);
    year(1).category->lineEdit()->selectAll();
    year(1).category->lineEdit()->paste();
    refusedWith(given(u"digitsOnly"_s));
    typeInto(year(1).category, u"10"_s);

    // A job title that names no row of Fonction, and one whose job has no pay element.
    year(1).jobTitle->lineEdit()->selectAll();
    QGuiApplication::clipboard()->setText(kEconome + u" أول"_s);
    year(1).jobTitle->lineEdit()->paste();
    refusedWith(u"الوظيفة غير موجودة في قائمة الوظائف..!"_s);
    arrowTo(year(1).jobTitle, form->statement.jobTitles.indexOf(u"حارس ليلي مؤقت"_s));
    refusedWith(u"لا توجد عناصر أجر لهذه الوظيفة..!"_s);
    arrowTo(year(1).jobTitle, form->statement.jobTitles.indexOf(kEconome));

    // A first year that is no number.
    year(1).year->selectAll();
    QTest::keyClicks(year(1).year, u"20x"_s);
    refusedWith(given(u"digitsOnly"_s));
    year(1).year->selectAll();
    QTest::keyClicks(year(1).year, u"2020"_s);

    // No current employee: the OK buttons and the print say so.
    form->ToolButton4->click();
    typeText(form->Edit1, u"لا أحد"_s);
    QVERIFY(program->employe().IsEmpty());
    refusedWith(u"لم تقم بتحديد الموظف..!"_s);
    program->boxes.clear();
    form->BitBtn7->click();
    QCOMPARE(program->boxes.texts(), QStringList{u"لم تقم بتحديد الموظف..!"_s});
    form->ToolButton15->click();
    QVERIFY(!program->employe().IsEmpty());

    // Months computed for one employee are not printed under another's name.
    selectEmployee(1);
    program->boxes.clear();
    year(1).ok->click();
    QCOMPARE(program->boxes.texts(), QStringList());
    selectEmployee(3);
    form->BitBtn7->click();
    QCOMPARE(program->boxes.texts(),
             QStringList{u"أشهر هذا الكشف محسوبة لموظف آخر، أعد حسابها للموظف الحالي..!"_s});
    QVERIFY(Capture::documents().empty());
    selectEmployee(1);
    form->BitBtn7->click();
    QCOMPARE(int(Capture::documents().size()), 1);
}

void TstForm25::nameSearch()
{
    program->addStaff({7, u"بن'علي*"_s, u"كريم"_s, 10, 1, u"أعزب"_s, 0, 0, 0, 0, u"إداريون"_s, u"متوسط"_s});
    program->addStaff({8, u"بن'عليان"_s, u"سمير"_s, 10, 1, u"أعزب"_s, 0, 0, 0, 0, u"إداريون"_s, u"متوسط"_s});
    program->addStaff({9, u"بن_علي"_s, u"نبيل"_s, 10, 1, u"أعزب"_s, 0, 0, 0, 0, u"إداريون"_s, u"متوسط"_s});
    QVERIFY(!form->Edit1->isEnabled());
    form->ToolButton4->click();
    QVERIFY(form->Edit1->isEnabled());
    auto shown = [] {
        QStringList names;
        db::TableObject& e = program->employe();
        for (e.First(); !e.Eof(); e.Next())
            names << e.FieldByName(u"Nom"_s)->AsString();
        e.First();
        return names;
    };
    typeText(form->Edit1, u"بن'"_s);
    QCOMPARE(shown(), (QStringList{u"بن'علي*"_s, u"بن'عليان"_s}));
    typeText(form->Edit1, u"علي*"_s);
    QCOMPARE(shown(), QStringList{u"بن'علي*"_s});
    form->Edit1->setText(u"بن_"_s);
    QCOMPARE(shown(), QStringList{u"بن_علي"_s});
    form->Edit1->clear();
    QCOMPARE(shown().size(), 6);
    form->ToolButton15->click();
    QVERIFY(!form->Edit1->isEnabled());
    QVERIFY(!program->employe().Filtered());
}

void TstForm25::statementOfThreeYears()
{
    selectEmployee(2);
    const QString grades[][3] = {
        {kEconome, u"10"_s, u"2"_s}, {kEconome, u"11"_s, u"3"_s}, {kEconome, u"12"_s, u"4"_s}};
    for (int k = 1; k <= 3; ++k) {
        year(k).tick->click();
        chooseGrade(k, grades[k - 1][0], grades[k - 1][1], grades[k - 1][2]);
        year(k).ok->click();
    }
    QCOMPARE(program->boxes.texts(), QStringList());
    const payroll::retirement::MonthGrid salaries = form->statement.StringGrid1;
    const payroll::retirement::MonthGrid contributions = form->statement.StringGrid2;

    form->BitBtn7->click();
    form->BitBtn7->click();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(int(Capture::documents().size()), 2);
    const report::CapturedDocument& doc = Capture::documents().front();
    QCOMPARE(doc.dump, Capture::documents().back().dump); // printing wrote nothing back
    QCOMPARE(form->statement.StringGrid1, salaries);
    QCOMPARE(doc.sheets, 4);
    const auto pages = sheetTexts(doc);

    // Pages 1 and 2: rows 1 and 12 and every total as the grids hold them.
    const char16_t* rows1[] = {u"Memo20", u"Memo21", u"Memo22", u"Memo23", u"Memo24", u"Memo25"};
    const char16_t* rows12[] = {u"Memo92", u"Memo93", u"Memo94", u"Memo95", u"Memo96", u"Memo97"};
    for (int col = 1; col <= 6; ++col) {
        QCOMPARE(pages[0][QString::fromUtf16(rows1[col - 1])], salaries.cell(col, 1));
        QCOMPARE(pages[0][QString::fromUtf16(rows12[col - 1])], salaries.cell(col, 12));
        QCOMPARE(pages[1][u"Memo"_s + QString::number(241 + col)], contributions.cell(col, 1));
        QCOMPARE(pages[1][u"Memo"_s + QString::number(307 + col)], contributions.cell(col, 12));
    }
    QCOMPARE(pages[0][u"Memo20"_s], monthLabel(0, u"2020"_s));
    QVERIFY(!pages[0][u"Memo97"_s].isEmpty());
    text::Currency general, generalContribution;
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(pages[0][u"Memo"_s + QString::number(107 + k)], salaries.cell(amountColumn(k), 13));
        QCOMPARE(pages[1][u"Memo"_s + QString::number(323 + k)], contributions.cell(amountColumn(k), 13));
        general += text::strToCurr(salaries.cell(amountColumn(k), 13));
        generalContribution += text::strToCurr(contributions.cell(amountColumn(k), 13));
    }
    QCOMPARE(pages[0][u"Memo111"_s], text::formatCurrency(u"0.00"_s, general));
    QCOMPARE(pages[1][u"Memo327"_s], text::formatCurrency(u"0.00"_s, generalContribution));
    // The period line.
    QCOMPARE(pages[0][u"Memo112"_s], u" 01  جانفي  2020"_s);
    QCOMPARE(pages[0][u"Memo114"_s], u" 31  ديسمبر  2022"_s);
    QCOMPARE(pages[2][u"Memo220"_s], pages[0][u"Memo112"_s]);
    QCOMPARE(pages[2][u"Memo222"_s], pages[0][u"Memo114"_s]);

    // Pages 3 and 4: empty tables and year totals, general totals of 0.00.
    for (int r = 0; r < 72; ++r) {
        QCOMPARE(pages[2][u"Memo"_s + QString::number(134 + r)], QString());
        QCOMPARE(pages[3][u"Memo"_s + QString::number(335 + r)], QString());
    }
    for (const char16_t* total : {u"Memo216", u"Memo217", u"Memo218"})
        QCOMPARE(pages[2][QString::fromUtf16(total)], QString());
    QCOMPARE(pages[2][u"Memo219"_s], u"0.00"_s);
    QCOMPARE(pages[3][u"Memo417"_s], u"0.00"_s);

    // The employee and the institution of the current rows; the institution's own province.
    QCOMPARE(pages[0][u"Memo14"_s], u"Atteste que M :  سعيدي    مراد"_s);
    QCOMPARE(pages[0][u"Memo13"_s], u"تلمسان"_s);
    QCOMPARE(pages[2][u"Memo120"_s], u"تلمسان"_s);
    QCOMPARE(pages[0][u"Memo4"_s], u" مديرية التربية لولاية تلمسان"_s);
    QCOMPARE(pages[0][u"Memo40"_s], u"En qualité de :   أستاذ التعليم المتوسط"_s);
    QCOMPARE(pages[2][u"Memo131"_s], u"4ère année"_s);
    QCOMPARE(pages[1][u"frxDBDataset5Nom_qasrel"_s], u"بلقاسم يوسف"_s);
    const QStringList clipped = doc.clippedTexts();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u"\n"_s)));

    const QString pdf = fx::pdfText(doc.pdfPath);
    QVERIFY2(pdf.contains(u"RELEVE DE SALAIRE"_s), qPrintable(pdf.left(300)));
    QVERIFY(pdf.contains(salaries.cell(amountColumn(2), 13)));
    QVERIFY(pdf.contains(contributions.cell(amountColumn(3), 13)));

    // A picture of the pages.
    if (!qEnvironmentVariableIsEmpty("QASREL_PICTURES")) {
        const QString out = QDir(qEnvironmentVariable("QASREL_PICTURES")).filePath(u"retirement"_s);
        QProcess::execute(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, doc.pdfPath, out});
    }

    // The preview closed: the window is not prepared again, the year fields stay.
    QCOMPARE(year(1).year->text(), u"2020"_s);
    year(4).tick->click();
    arrowTo(year(4).endMonth, 5);
    form->BitBtn7->click();
    QCOMPARE(year(4).endMonth->currentIndex(), 5);
    QCOMPARE(year(1).year->text(), u"2020"_s);

    // Year 4 computed too: page 3 shows it.
    chooseGrade(4, kEconome, u"12"_s, u"5"_s);
    year(4).ok->click();
    Capture::clear();
    form->BitBtn7->click();
    const auto withYear4 = sheetTexts(Capture::documents().front());
    QCOMPARE(withYear4[2][u"Memo134"_s], monthLabel(0, u"2023"_s));
    QCOMPARE(withYear4[2][u"Memo135"_s], form->statement.StringGrid1.cell(8, 1));
    QCOMPARE(withYear4[2][u"Memo216"_s], form->statement.StringGrid1.cell(8, 13));
    QCOMPARE(withYear4[2][u"Memo219"_s], form->statement.StringGrid1.cell(8, 13));
    QCOMPARE(withYear4[0][u"Memo114"_s], u" 30  جوان  2023"_s);
}

void TstForm25::onlyYearTwoFromMarch()
{
    selectEmployee(3);
    year(2).tick->click();
    chooseGrade(2, kEconome, u"10"_s, u"2"_s);
    arrowTo(year(2).startMonth, 2);
    year(2).ok->click();
    form->BitBtn7->click();
    const auto pages = sheetTexts(Capture::documents().front());
    QCOMPARE(pages[0][u"Memo112"_s], u" 01  مارس  2021"_s);
    QCOMPARE(pages[0][u"Memo114"_s], u" 31  ديسمبر  2021"_s);
    QCOMPARE(pages[0][u"Memo22"_s], u" مارس  2021"_s);
    QCOMPARE(pages[0][u"Memo20"_s], QString());
    QCOMPARE(pages[0][u"Memo108"_s], QString());
    QCOMPARE(pages[0][u"Memo109"_s], form->statement.StringGrid1.cell(4, 13));
    QCOMPARE(pages[0][u"Memo111"_s], form->statement.StringGrid1.cell(4, 13));
    QCOMPARE(pages[1][u"Memo311"_s], QString()); // row 12 of year 2: no month, no contribution
    QCOMPARE(pages[0][u"Memo95"_s], u"0"_s);

    // Unticked, the year leaves the period line empty.
    year(2).tick->click();
    Capture::clear();
    form->BitBtn7->click();
    const auto empty = sheetTexts(Capture::documents().front());
    for (const char16_t* day : {u"Memo112", u"Memo114"})
        QCOMPARE(empty[0][QString::fromUtf16(day)], QString());
    for (const char16_t* day : {u"Memo220", u"Memo222"})
        QCOMPARE(empty[2][QString::fromUtf16(day)], QString());
}

void TstForm25::closingAndOpeningAgain()
{
    year(3).tick->click();
    chooseGrade(3, kEconome, u"10"_s, u"2"_s);
    year(3).ok->click();
    form->close();
    QVERIFY(!coredata::Modes.RetirementMode);
    form->show();
    // The tick stays, the block is closed until it is ticked again.
    QVERIFY(year(3).tick->isChecked());
    QVERIFY(!year(3).ok->isEnabled());
    QVERIFY(!form->statement.holdsMonths(3));
    QCOMPARE(year(3).category->currentText(), u"الصنف"_s);
    year(3).tick->click();
    year(3).tick->click();
    QVERIFY(year(3).ok->isEnabled());
    QVERIFY(year(3).category->isEnabled());
}

void TstForm25::windowPicture()
{
    year(1).tick->click();
    chooseGrade(1, kEconome, u"10"_s, u"2"_s);
    form->resize(form->sizeHint().expandedTo(form->size()));
    QVERIFY2(form->width() <= 1366 && form->height() <= 768,
             qPrintable(QString::number(form->width()) + u"x"_s + QString::number(form->height())));
    if (!qEnvironmentVariableIsEmpty("QASREL_PICTURES"))
        form->grab().save(QDir(qEnvironmentVariable("QASREL_PICTURES")).filePath(u"form25.png"_s));
}
