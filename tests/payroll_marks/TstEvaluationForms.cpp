// The evaluation forms beside the marks window: typed cells, the save into the employee the
// form shows, and the return to the marks window while a form stays open.
#include "MarksFixture.h"
#include "TstMarks.h"

#include "payroll/PayrollInputs.h"
#include "payroll/PerformanceMarks.h"
#include "payroll/Unit10.h"
#include "payroll/Unit7.h"
#include "payroll/Unit8.h"
#include "payroll/Unit9.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DataControls.h"
#include "platform/report/Capture.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Pasting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
namespace marks = payroll::marks;

namespace {

std::unique_ptr<fx::Program> program;

std::vector<std::pair<QString, QString>> assignments(const QStringList& list)
{
    std::vector<std::pair<QString, QString>> out;
    for (const QString& s : list) {
        const qsizetype eq = s.indexOf(u'=');
        out.emplace_back(s.left(eq), s.mid(eq + 1));
    }
    return out;
}

// Opens the evaluation form of an employee from the marks window.
EvaluationForm* openForm(fx::Program& p, int number)
{
    fx::clickRowOf(p, number);
    fx::click(p.form->BitBtn4);
    if (p.form9->isVisible())
        return p.form9;
    if (p.form10->isVisible())
        return p.form10;
    return nullptr;
}

int storedEmployees(fx::Program& p)
{
    int n = 0;
    for (db::TableReader r(*p.dm().ADOconnection1, u"Employé"_s); r.next();)
        ++n;
    return n;
}

} // namespace

void TstEvaluationForms::init()
{
    program = std::make_unique<fx::Program>();
}

void TstEvaluationForms::cleanup()
{
    program.reset();
}

void TstEvaluationForms::typedCellsComputeTheMark_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("errorBoxes");
    QTest::newRow("five criteria, the first at 8, 6 and 7")
        << 5 << QStringList{u"Edit7=8"_s, u"Edit8=6"_s, u"Edit9=7"_s}
        << QStringList{u"Edit10=7.00"_s, u"Edit26=8.00"_s, u"Edit27=6.00"_s, u"Edit28=7.00"_s,
                       u"Edit29=7.00"_s}
        << 0;
    QTest::newRow("four criteria, the first at 8, 6 and 7")
        << 2 << QStringList{u"Edit7=8"_s, u"Edit8=6"_s, u"Edit9=7"_s}
        << QStringList{u"Edit10=7.00"_s, u"Edit26=8.00"_s, u"Edit27=6.00"_s, u"Edit28=7.00"_s,
                       u"Edit29=7.00"_s}
        << 0;
    QTest::newRow("a cleared cell goes back to 0")
        << 2 << QStringList{u"Edit22=6"_s, u"Edit23=5.5"_s, u"Edit22="_s}
        << QStringList{u"Edit22=0"_s, u"Edit25=1.83"_s, u"Edit26=0.00"_s, u"Edit27=5.50"_s, u"Edit29=1.83"_s}
        << 0;
    QTest::newRow("a cell that is not a number")
        << 5 << QStringList{u"Edit21=4"_s, u"Edit20=x"_s}
        << QStringList{u"Edit20=x"_s, u"Edit18=1.33"_s, u"Edit26=4.00"_s, u"Edit27=0"_s, u"Edit29=1.33"_s}
        << 1;
}

void TstEvaluationForms::typedCellsComputeTheMark()
{
    QFETCH(int, number);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    QFETCH(int, errorBoxes);
    fx::Program& p = *program;
    EvaluationForm* form = openForm(p, number);
    QVERIFY(form);
    fx::typeCells(form, assignments(typed));
    for (const auto& [name, text] : assignments(expected))
        QCOMPARE(form->cell(name)->text(), text);
    int errors = 0;
    for (const ui::ShownBox& b : p.boxes.shown())
        errors += b.kind == ui::BoxKind::Error;
    QCOMPARE(errors, errorBoxes);
}

void TstEvaluationForms::returnToTheMarksWindowKeepsTheEmployee()
{
    fx::Program& p = *program;
    db::TableObject& e = p.employe();
    fx::click(p.form->RadioButton2);
    fx::pickItem(p.form->ComboBox1, 2); // "إدارة": 2, 3 and 5
    const QString filter = e.Filter();
    EvaluationForm* form = openForm(p, 5);
    QCOMPARE(form, p.form9);
    fx::typeInto(form->Edit7, u"8"_s);

    // Back to the marks window while the form stays open: nothing runs there.
    const int sounds = p.openSounds();
    QTest::mouseClick(p.form, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(p.openSounds(), sounds);
    QCOMPARE(p.currentNumber(), 5);
    QCOMPARE(e.Filter(), filter);
    QVERIFY(e.Filtered());
    QCOMPARE(e.IndexFieldNames(), u"N°"_s);
    QCOMPARE(p.shownNumbers(), (QList<int>{2, 3, 5}));

    // Back in the form: the rest of the evaluation, saved on the employee it shows.
    fx::typeInto(form->Edit8, u"6"_s);
    fx::typeInto(form->Edit9, u"7"_s);
    QCOMPARE(p.openSounds(), sounds + 1); // the form's own activation
    fx::typeInto(form->Edit30, u"3"_s);
    QCOMPARE(form->DBEdit1->text(), u"زروقي"_s);
    fx::click(form->BitBtn3);
    QCOMPARE(p.messages(), QStringList());
    QCOMPARE(p.marksOf(5), (fx::Marks{QString(), 7.0, 3.0, QString()}));
    for (int n : {1, 2, 3, 4, 6})
        QCOMPARE(p.marksOf(n), p.earlierMarks());
    QCOMPARE(p.currentNumber(), 5);
    QCOMPARE(p.shownNumbers(), (QList<int>{2, 3, 5}));
    // The grid shows the saved mark.
    QCOMPARE(e.FieldByName(u"Prime_Rend"_s)->AsFloat(), 7.0);
}

void TstEvaluationForms::save_data()
{
    QTest::addColumn<int>("number"); // the employee evaluated; negative: the view is
                                     // emptied by a search once the form is open
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("days");
    QTest::addColumn<int>("reason");         // item of the reason list, -1: none chosen
    QTest::addColumn<QString>("markByCode"); // a mark only code can put into the disabled cell
    QTest::addColumn<QString>("message");    // empty: saved
    QTest::addColumn<double>("mark");
    const QString digits = given(u"digitsOnly"_s);
    const QString range = given(u"absenceDaysRange"_s);
    const QStringList some{u"Edit7=8"_s, u"Edit8=6"_s, u"Edit9=7"_s};
    QTest::newRow("five criteria, with a reason")
        << 5 << some << u"3"_s << 2 << QString() << QString() << 7.0;
    QTest::newRow("four criteria, without a reason")
        << 2 << QStringList{u"Edit22=5.5"_s} << u"0"_s << -1 << QString() << QString() << 1.83;
    QTest::newRow("the whole quarter absent")
        << 2 << QStringList{u"Edit7=10"_s} << u"90"_s << 1 << QString() << QString() << 3.33;
    // A month's mark is read as every mark is: no exponent, no letter, no comma, two decimals.
    QTest::newRow("a cell that is not a number")
        << 5 << QStringList{u"Edit7=8"_s, u"Edit24=1o"_s} << u"0"_s << 0 << QString() << given(u"notAMark"_s, u"1o"_s)
        << 0.0;
    QTest::newRow("a mark with an exponent")
        << 5 << QStringList{u"Edit7=1e1"_s} << u"0"_s << 0 << QString() << given(u"notAMark"_s, u"1e1"_s) << 0.0;
    QTest::newRow("a mark with an exponent and a point")
        << 2 << QStringList{u"Edit22=0.5e1"_s} << u"0"_s << 0 << QString() << given(u"notAMark"_s, u"0.5e1"_s)
        << 0.0;
    QTest::newRow("a mark with a comma")
        << 5 << QStringList{u"Edit8=5,5"_s} << u"0"_s << 0 << QString() << given(u"notAMark"_s, u"5,5"_s) << 0.0;
    QTest::newRow("a mark with five decimals")
        << 5 << QStringList{u"Edit8=5.12345"_s} << u"0"_s << 0 << QString() << given(u"markDecimals"_s, u"5.12345"_s)
        << 0.0;
    QTest::newRow("a mark that is not a number") << 5 << some << u"0"_s << 0 << u"x"_s << given(u"notAMark"_s, u"x"_s)
                                                 << 0.0;
    QTest::newRow("days that are not a whole number")
        << 5 << some << u"2.5"_s << 0 << QString() << digits << 0.0;
    QTest::newRow("empty days") << 5 << some << QString() << 0 << QString() << digits << 0.0;
    QTest::newRow("more days than the quarter") << 5 << some << u"91"_s << 0 << QString() << range << 0.0;
    QTest::newRow("negative days") << 2 << some << u"-1"_s << 0 << QString() << range << 0.0;
    QTest::newRow("no employee") << -5 << some << u"0"_s << 0 << QString() << given(u"noEmployeeChosen"_s)
                                 << 0.0;
}

void TstEvaluationForms::save()
{
    QFETCH(int, number);
    QFETCH(QStringList, typed);
    QFETCH(QString, days);
    QFETCH(int, reason);
    QFETCH(QString, markByCode);
    QFETCH(QString, message);
    QFETCH(double, mark);
    fx::Program& p = *program;
    EvaluationForm* form = openForm(p, std::abs(number));
    QVERIFY(form);
    fx::typeCells(form, assignments(typed));
    fx::typeInto(form->Edit30, days);
    if (reason >= 0)
        fx::pickItem(form->ComboBox6, reason);
    if (!markByCode.isEmpty())
        form->Edit29->setText(markByCode);
    if (number < 0) {
        fx::click(p.form->RadioButton1);
        fx::typeInto(p.form->Edit1, u"لا أحد"_s);
        QVERIFY(p.employe().IsEmpty());
    }
    p.boxes.clear();
    fx::click(form->BitBtn3);

    QCOMPARE(p.employe().State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(storedEmployees(p), 6);
    if (!message.isEmpty()) {
        QCOMPARE(p.messages(), QStringList{message});
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(p.marksOf(n), p.earlierMarks());
        return;
    }
    QCOMPARE(p.messages(), QStringList());
    const QString remark = reason >= 0 ? form->ComboBox6->itemText(reason) : QString();
    QCOMPARE(p.marksOf(number), (fx::Marks{QString(), mark, days.toDouble(), remark}));
    for (int n = 1; n <= 6; ++n)
        if (n != number)
            QCOMPARE(p.marksOf(n), p.earlierMarks());
    QCOMPARE(p.employe().FieldByName(u"Prime_Rend"_s)->AsFloat(), mark);
}

void TstEvaluationForms::saveAfterAnUnreadableCellSavesTheCellsMark()
{
    fx::Program& p = *program;
    EvaluationForm* form = openForm(p, 5);
    // A mistyped cell stops the changes that read it, and the month-1 total is left behind.
    fx::typeInto(form->Edit8, u"x"_s);
    fx::typeInto(form->Edit7, u"4"_s);
    fx::typeInto(form->Edit8, u"6"_s);
    QCOMPARE(form->Edit26->text(), u"0"_s);
    QCOMPARE(form->Edit29->text(), u"2.00"_s);
    fx::click(form->BitBtn3);
    // The save reads the sheet its cells give, and shows it.
    QCOMPARE(p.marksOf(5), (fx::Marks{QString(), 3.33, 0.0, QString()}));
    QCOMPARE(form->Edit26->text(), u"4.00"_s);
    QCOMPARE(form->Edit10->text(), u"3.33"_s);
    QCOMPARE(form->Edit29->text(), u"3.33"_s);
}

void TstEvaluationForms::markBeyondItsCriterionRefused_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("pasted"); // "cell=text" put in by Ctrl+V after the typing
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("most");
    QTest::addColumn<bool>("bonus"); // the bonus statement printed after the refusal
    QTest::addColumn<QString>("waitsIn"); // the cell left with the focus, its text selected
    QTest::newRow("99 typed in the three months of a criterion of 0 to 8")
        << 5 << QStringList{u"Edit7=99"_s, u"Edit8=99"_s, u"Edit9=99"_s} << QString() << u"الغياب و التأخر"_s
        << u"8"_s << true << u"Edit7"_s;
    QTest::newRow("99 pasted into one month of a criterion of 0 to 8")
        << 5 << QStringList{u"Edit7=8"_s, u"Edit8=6"_s} << u"Edit9=99"_s << u"الغياب و التأخر"_s << u"8"_s
        << false << u"Edit9"_s;
    QTest::newRow("99 pasted on the form of four criteria")
        << 2 << QStringList{u"Edit7=10"_s} << u"Edit8=99"_s << u"المواظبة"_s << u"10"_s << false << u"Edit8"_s;
    QTest::newRow("one above the highest mark, typed")
        << 5 << QStringList{u"Edit14=7"_s} << QString() << u"الندوات"_s << u"6"_s << false << u"Edit14"_s;
    QTest::newRow("below zero, typed") << 5 << QStringList{u"Edit6=-1"_s} << QString()
                                       << u"التسيير وعقد المجالس"_s << u"8"_s << false << u"Edit6"_s;
}

// A month cell beyond its criterion's range, typed or pasted: "تسجيل" refuses it naming the
// criterion and its range; the refused mark waits in its cell, selected, with the focus (whatever
// cell was typed in last); nothing is stored, the grid keeps the mark it had, and the bonus
// statement is paid on that mark, never on the refused one.
void TstEvaluationForms::markBeyondItsCriterionRefused()
{
    QFETCH(int, number);
    QFETCH(QStringList, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, criterion);
    QFETCH(QString, most);
    QFETCH(bool, bonus);
    QFETCH(QString, waitsIn);
    if (bonus) {
        program.reset();
        program = std::make_unique<fx::Program>(true); // the shipped grids, for the bonus
    }
    fx::Program& p = *program;
    if (bonus) {
        // Everyone at the maximum of the first trimester (employee 5: 40).
        fx::click(p.form->RadioButton4);
        p.boxes.yes();
        fx::click(p.form->BitBtn1);
    }
    const fx::Marks before = p.marksOf(number);
    EvaluationForm* form = openForm(p, number);
    QVERIFY(form);
    fx::typeCells(form, assignments(typed));
    QString shown = typed.last().section(u'=', 1);
    if (!pasted.isEmpty()) {
        const auto [cell, text] = assignments({pasted}).front();
        QLineEdit* box = form->cell(cell);
        box->setFocus();
        box->selectAll();
        QVERIFY(testui::pasteInto(box, text, u"Ctrl+V"_s));
        QCOMPARE(box->text(), text);
        shown = text;
    }
    p.boxes.clear();
    fx::click(form->BitBtn3);

    QCOMPARE(p.messages(), QStringList{given(u"criterionRange"_s, criterion, most, shown)});
    QCOMPARE(form->focusWidget(), form->cell(waitsIn));
    QCOMPARE(form->cell(waitsIn)->selectedText(), form->cell(waitsIn)->text());
    QCOMPARE(p.employe().State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(p.marksOf(number), before);
    QCOMPARE(p.employe().FieldByName(u"Prime_Rend"_s)->AsFloat(), before.primeRend.toDouble());
    if (!bonus)
        return;

    // The bonus statement of everyone: employee 5 is paid on the stored 40.
    fx::click(p.form->BitBtn2);
    p.boxes.clear();
    TForm7 form7;
    Form7 = &form7;
    form7.openBonusStatements();
    fx::click(form7.CheckBox4);
    fx::click(form7.BitBtn1);
    Form7 = nullptr;
    QCOMPARE(p.messages(), QStringList());
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const report::Sheet& sheet = report::Capture::documents().front().document.sheets[size_t(number - 1)];
    QStringList printedMark;
    for (const report::Item& it : sheet.items)
        if (it.name == u"Memo21"_s)
            printedMark << it.text;
    QCOMPARE(printedMark, QStringList{u"40"_s});
}
