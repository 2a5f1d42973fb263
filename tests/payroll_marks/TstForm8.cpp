// The marks window driven as the bursar drives it, against a small employee file: marks are
// read back from the database file, the view from the table object the window shows.
#include "MarksFixture.h"
#include "TstMarks.h"

#include "payroll/PerformanceMarks.h"
#include "payroll/Unit10.h"
#include "payroll/Unit8.h"
#include "payroll/Unit9.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "platform/ui/DataControls.h"
#include "tests/common/GivenTexts.h"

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
using report::Capture;
namespace marks = payroll::marks;

namespace {

std::unique_ptr<fx::Program> program;

// Employee numbers of the whole test file in number order; a view compared against this shows
// everyone, unfiltered.
const QList<int> kEveryone{1, 2, 3, 4, 5, 6};
// Used both as the view a group search on item 2 must show and as the set of employees that
// automatic marking and emptying may change.
const QList<int> kAdministration{2, 3, 5}; // "إدارة": codes 8, 7 and 3

// The group button is clicked before the pick because the list chosen from decides which clause
// leads the filter: after a cycle pick, choosing here puts [Group] first.
void searchGroup(fx::Program& p, int item)
{
    fx::click(p.form->RadioButton2);
    fx::pickItem(p.form->ComboBox1, item);
}

// The marks of everyone, read from the file.
QList<fx::Marks> allMarks(fx::Program& p)
{
    // Reads in the order of kEveryone, so comparing two such lists compares each employee with
    // itself.
    QList<fx::Marks> out;
    for (int n : kEveryone)
        out << p.marksOf(n);
    return out;
}

} // namespace

// QtTest calls init before each test function and each data row, so every row starts with a new
// Program, and cleanup destroys it afterwards.
void TstForm8::init()
{
    program = std::make_unique<fx::Program>();
}

void TstForm8::cleanup()
{
    program.reset();
}

// The state right after opening is everyone shown, row 1 current, one open sound and no trimester;
// printing and closing then reopening must each leave the view as checked here.
void TstForm8::openingFromTheMainWindow()
{
    fx::Program& p = *program;
    QCOMPARE(p.shownNumbers(), kEveryone);
    QCOMPARE(p.currentNumber(), 1);
    QCOMPARE(p.openSounds(), 1);
    QCOMPARE(p.form->DBEdit1->text(), u"بن علي"_s);
    // No trimester is chosen on opening, so trimester() stays empty until a trimester button is
    // clicked.
    QCOMPARE(p.form->trimester(), QString());

    fx::click(p.form->RadioButton4);
    QCOMPARE(p.form->trimester(), u"الثلاثي الأول"_s);
    fx::clickRowOf(p, 3);
    // BitBtn3 prints the sheet, which is captured as one document rather than printed.
    fx::click(p.form->BitBtn3);
    QCOMPARE(int(Capture::documents().size()), 1);
    // The sheet orders the view by category, highest first, and the grid keeps that order.
    QCOMPARE(p.shownNumbers(), (QList<int>{1, 6, 3, 5, 2, 4}));

    fx::click(p.form->BitBtn2);
    QVERIFY(p.form->isHidden());
    QCOMPARE(int(p.sounds.played.count(media::closeSoundFile())), 1);
    // Reopening gives back the unsorted view of everyone on row 1, and the open sound is counted a
    // second time.
    p.reopen();
    QCOMPARE(p.shownNumbers(), kEveryone);
    QCOMPARE(p.currentNumber(), 1);
    QCOMPARE(p.openSounds(), 2);
    // The trimester stays chosen for the rest of the run, also after a search is chosen.
    fx::click(p.form->RadioButton1);
    // The trimester button loses its check, yet trimester() still returns the name it set.
    QVERIFY(!p.form->RadioButton4->isChecked());
    QCOMPARE(p.form->trimester(), u"الثلاثي الأول"_s);
    QCOMPARE(p.messages(), QStringList());
}

// Group and cycle lists combine into one filter whose clause order follows the list picked last;
// worked through: group "عمال" shows 4, cycle "ثانوي" picked second leads, then group "إدارة"
// picked last leads and only 3 remains.
void TstForm8::searches()
{
    fx::Program& p = *program;
    db::TableObject& e = p.employe();
    searchGroup(p, 3); // "عمال"
    QCOMPARE(p.shownNumbers(), QList<int>{4});
    fx::click(p.form->RadioButton3);
    // The cycle button enables only the cycle list, so each list is usable only under its own
    // button.
    QVERIFY(p.form->ComboBox2->isEnabled() && !p.form->ComboBox1->isEnabled());
    fx::pickItem(p.form->ComboBox2, 1); // "ثانوي", chosen with the cycle button: the cycle first
    QCOMPARE(e.Filter(), u"[Cycle] = 'ثانوي' and [Group] = 'عمال'"_s);
    QCOMPARE(p.shownNumbers(), QList<int>{4});
    searchGroup(p, 2); // "إدارة", chosen with the group button: the group first
    QCOMPARE(e.Filter(), u"[Group] = 'إدارة' and [Cycle] = 'ثانوي'"_s);
    QCOMPARE(p.shownNumbers(), QList<int>{3});

    // Both lists back on "all": the filter is off.
    fx::pickItem(p.form->ComboBox1, 0);
    // With the group list back on item 0 only the cycle clause remains, widening the view from 3
    // to 3, 4 and 6.
    QCOMPARE(e.Filter(), u"[Cycle] = 'ثانوي'"_s);
    QCOMPARE(p.shownNumbers(), (QList<int>{3, 4, 6}));
    // The cycle button is clicked again because the group button was clicked last and the cycle
    // list is disabled under it.
    fx::click(p.form->RadioButton3);
    fx::pickItem(p.form->ComboBox2, 0);
    QVERIFY(!e.Filtered());
    QCOMPARE(p.shownNumbers(), kEveryone);

    // A trimester closes the lists; the cancel button clears every search.
    searchGroup(p, 1);
    QCOMPARE(p.shownNumbers(), (QList<int>{1, 6}));
    // RadioButton5 is the second trimester; choosing it disables every search input but keeps the
    // filter already in force.
    fx::click(p.form->RadioButton5);
    QVERIFY(!p.form->ComboBox1->isEnabled() && !p.form->ComboBox2->isEnabled() &&
            !p.form->Edit1->isEnabled());
    QCOMPARE(p.shownNumbers(), (QList<int>{1, 6}));
    fx::click(p.form->RadioButton1);
    fx::typeInto(p.form->Edit1, u"س"_s);
    QCOMPARE(p.shownNumbers(), QList<int>{2});
    // ToolButton15 clears the filter, the typed name, both lists and the three search buttons, but
    // not the trimester.
    fx::click(p.form->ToolButton15);
    QVERIFY(!e.Filtered());
    QCOMPARE(p.shownNumbers(), kEveryone);
    QCOMPARE(p.form->Edit1->text(), QString());
    QCOMPARE(p.form->ComboBox1->currentIndex(), 0);
    QCOMPARE(p.form->ComboBox2->currentIndex(), 0);
    for (QRadioButton* b : {p.form->RadioButton1, p.form->RadioButton2, p.form->RadioButton3})
        QVERIFY(!b->isChecked());
    QVERIFY(!p.form->Edit1->isEnabled() && !p.form->ComboBox1->isEnabled());
    QCOMPARE(p.form->trimester(), u"الثلاثي الثاني"_s);
}

// Each text is paired with the numbers it must show; texts carrying quotes or the characters *, %
// and ? must show only names containing them, never widen the view.
void TstForm8::nameSearchTakesTypedCharactersLiterally()
{
    fx::Program& p = *program;
    fx::click(p.form->RadioButton1);
    QVERIFY(p.form->Edit1->isEnabled());
    const std::pair<QString, QList<int>> searches[] = {
        {u"ش'ر"_s, {3}}, {u"ش'ريف*"_s, {3}},       {u"*"_s, {}},   {u"%"_s, {}},
        {u"?"_s, {}},    {u"' or Nom <> '"_s, {}}, {u"بن"_s, {1}}, {QString(), kEveryone}};
    for (const auto& [typed, shown] : searches) {
        fx::typeInto(p.form->Edit1, typed);
        QCOMPARE(p.shownNumbers(), shown);
    }
    // The final empty text turns the filter off instead of leaving a filter that matches
    // everything.
    QVERIFY(!p.employe().Filtered());
}

void TstForm8::automaticMarkingOfOneGroup_data()
{
    // Indexes the four trimester buttons below, from RadioButton4 to RadioButton7.
    QTest::addColumn<int>("trimester"); // 0 to 3, or -1: none chosen yet
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("byEnter"); // the question answered by Enter: its default, No
    QTest::newRow("second trimester") << 1 << true << false;
    QTest::newRow("before a trimester is chosen") << -1 << true << false;
    QTest::newRow("answered No") << 1 << false << false;
    QTest::newRow("Enter answers No") << 1 << false << true;
}

// BitBtn1 asks the maximum-marks question with No as default and plays the delete sound; only on
// Yes does it write the group's maxima, under the chosen trimester's name or an empty name if none
// was chosen.
void TstForm8::automaticMarkingOfOneGroup()
{
    QFETCH(int, trimester);
    QFETCH(bool, yes);
    QFETCH(bool, byEnter);
    fx::Program& p = *program;
    QRadioButton* trimesters[] = {p.form->RadioButton4, p.form->RadioButton5, p.form->RadioButton6,
                                  p.form->RadioButton7};
    if (trimester >= 0)
        fx::click(trimesters[trimester]);
    searchGroup(p, 2);
    QCOMPARE(p.shownNumbers(), kAdministration);
    fx::clickRowOf(p, 5);
    // The answer is set up before the click because the question is shown during BitBtn1's
    // handling.
    byEnter ? p.boxes.enter() : yes ? p.boxes.yes() : p.boxes.no();
    fx::click(p.form->BitBtn1);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"maximumMarksQuestion"_s)});
    QCOMPARE(p.boxes.shown().back().defaultButton, u"&Non"_s);
    QCOMPARE(int(p.sounds.played.count(media::deleteSoundFile())), 1);

    // The stored trimester is the button's own text, or empty when the row runs with -1.
    const QString name = trimester >= 0 ? trimesters[trimester]->text() : QString();
    for (int n : kEveryone) {
        fx::Marks want = p.earlierMarks();
        if (yes && kAdministration.contains(n))
            want = {name, n == 2 ? 30.0 : 40.0, 0.0, QString()}; // code 8 gets 30, codes 7 and 3 get 40
        QCOMPARE(p.marksOf(n), want);
    }
    // The view, its row and the box are as they were.
    QCOMPARE(p.shownNumbers(), kAdministration);
    QCOMPARE(p.currentNumber(), 5);
    QVERIFY(!p.form->CheckBox1->isChecked());
    // The current row is employee 5, so the grid shows its new 40 on Yes and the earlier mark
    // otherwise.
    QCOMPARE(p.employe().FieldByName(u"Prime_Rend"_s)->AsFloat(), yes ? 40.0 : fx::kEarlierMark);
}

void TstForm8::emptying()
{
    fx::Program& p = *program;
    // RadioButton7 is the fourth trimester, whose name the emptied marks carry.
    fx::click(p.form->RadioButton7);
    searchGroup(p, 2);
    const QList<fx::Marks> before = allMarks(p);

    // Enter answers No: nothing changes and the box is unchecked again.
    p.boxes.enter();
    // Enter takes the default No: no marks change and the box is unchecked again.
    fx::click(p.form->CheckBox1);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"minimumMarksQuestion"_s)});
    QCOMPARE(p.boxes.shown().back().defaultButton, u"&Non"_s);
    QVERIFY(!p.form->CheckBox1->isChecked());
    QCOMPARE(allMarks(p), before);

    p.boxes.yes();
    fx::click(p.form->CheckBox1);
    QVERIFY(p.form->CheckBox1->isChecked());
    for (int n : kEveryone) {
        const fx::Marks want = kAdministration.contains(n) ? fx::Marks{u"الثلاثي الرابع"_s, {}, {}, QString()}
                                                           : p.earlierMarks();
        QCOMPARE(p.marksOf(n), want);
    }
    const QList<fx::Marks> emptied = allMarks(p);
    // Unchecking asks nothing and changes nothing.
    fx::click(p.form->CheckBox1);
    QVERIFY(!p.form->CheckBox1->isChecked());
    // Only the two questions above were shown, so unchecking showed no box.
    QCOMPARE(p.boxes.shown().size(), 2);
    QCOMPARE(allMarks(p), emptied);
    // Automatic marking unchecks the box.
    p.boxes.yes().yes();
    fx::click(p.form->CheckBox1);
    fx::click(p.form->BitBtn1);
    QVERIFY(!p.form->CheckBox1->isChecked());
    // Employee 2 gets its maximum of 30 under the fourth trimester, the name left by the earlier
    // emptying.
    QCOMPARE(p.marksOf(2), (fx::Marks{u"الثلاثي الرابع"_s, 30.0, 0.0, QString()}));
}

// Both the marking button and the emptying box are run with a post that fails midway, and
// afterwards no mark in the file may have changed, the table must be back in Browse, and the view
// and row must be as before.
void TstForm8::markingFailureWritesNothing()
{
    fx::Program& p = *program;
    fx::click(p.form->RadioButton4);
    searchGroup(p, 2);
    fx::clickRowOf(p, 3);
    const QList<fx::Marks> before = allMarks(p);
    db::TableObject& e = p.employe();
    for (QWidget* start :
         {static_cast<QWidget*>(p.form->BitBtn1), static_cast<QWidget*>(p.form->CheckBox1)}) {
        int posts = 0;
        // The first post passes and the second throws, so the error comes after one employee was
        // already posted; the check after it shows that post is not kept either.
        e.setBeforePost([&posts](db::TableObject&) {
            if (++posts == 2)
                throw text::Error(u"القرص ممتلئ"_s);
        });
        p.boxes.clear();
        p.boxes.yes();
        fx::click(start);
        // The hook is removed before the checks so that no later post throws.
        e.setBeforePost({});
        QCOMPARE(p.messages(), QStringList{u"القرص ممتلئ"_s});
        QCOMPARE(allMarks(p), before);
        QCOMPARE(e.State(), db::TableObject::DataSetState::Browse);
        QCOMPARE(p.shownNumbers(), kAdministration);
        QCOMPARE(p.currentNumber(), 3);
        QCOMPARE(e.FieldByName(u"Prime_Rend"_s)->AsFloat(), fx::kEarlierMark);
    }
}

void TstForm8::formOfEachCategory_data()
{
    QTest::addColumn<int>("number"); // 0: a search that shows nobody
    QTest::addColumn<QString>("window");
    QTest::newRow("category 8") << 2 << u"Form10"_s;
    QTest::newRow("category 9") << 5 << u"Form9"_s;
    QTest::newRow("category 12") << 1 << u"Form9"_s;
    QTest::newRow("category 6") << 4 << u"Form10"_s;
    QTest::newRow("no employee") << 0 << QString();
}

void TstForm8::formOfEachCategory()
{
    QFETCH(int, number);
    QFETCH(QString, window);
    fx::Program& p = *program;
    // The name "لا أحد" matches nobody, so BitBtn4 finds no employee and opens no form.
    if (number) {
        fx::clickRowOf(p, number);
    } else {
        fx::click(p.form->RadioButton1);
        fx::typeInto(p.form->Edit1, u"لا أحد"_s);
    }
    fx::click(p.form->BitBtn4);
    QCOMPARE(p.form9->isVisible(), window == u"Form9"_s);
    QCOMPARE(p.form10->isVisible(), window == u"Form10"_s);
    if (window.isEmpty()) {
        QCOMPARE(p.messages(), QStringList{given(u"noEmployeeChosen"_s)});
        return;
    }
    QCOMPARE(p.messages(), QStringList());
    // The category decides the form: 9 and 12 open Form9, 8 and 6 open Form10.
    EvaluationForm* shown = window == u"Form9"_s ? static_cast<EvaluationForm*>(p.form9) : p.form10;
    QCOMPARE(shown->objectName(), window);
    // Beside the modal marks window, the form takes input and follows the current employee.
    QCOMPARE(shown->parentWidget(), p.form);
    fx::typeInto(shown->Edit7, u"5"_s);
    // 5 in the first month with the other two months at 0 gives 5/3 = 1.666..., written with two
    // decimals as 1.67.
    QCOMPARE(shown->Edit10->text(), u"1.67"_s);
    QCOMPARE(shown->DBEdit1->text(), p.employe().FieldByName(u"Nom"_s)->AsString());
    fx::click(p.form->ToolButton7);
    // After ToolButton7 the form's name still matches whatever employee is current in the table.
    QCOMPARE(shown->DBEdit1->text(), p.employe().FieldByName(u"Nom"_s)->AsString());
    QCOMPARE(shown->windowTitle(), window == u"Form9"_s ? u"إستمارة التقييم"_s : u"Form10"_s);
}

// With both forms open, closing the marks window hides all three windows, plays one close sound
// for each, and asks once, since only Form9 holds a typed mark.
void TstForm8::formsCloseWithTheMarksWindow()
{
    fx::Program& p = *program;
    fx::clickRowOf(p, 5);
    fx::click(p.form->BitBtn4);
    fx::typeInto(p.form9->Edit7, u"8"_s);
    fx::clickRowOf(p, 2);
    fx::click(p.form->BitBtn4);
    QVERIFY(p.form9->isVisible() && p.form10->isVisible());
    // The mark typed and not saved is asked about as its form closes with this window; Yes
    // saves it.
    p.boxes.clear();
    p.boxes.yes();
    fx::click(p.form->BitBtn2);
    QCOMPARE(p.boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
    QVERIFY(p.form->isHidden() && p.form9->isHidden() && p.form10->isHidden());
    QCOMPARE(int(p.sounds.played.count(media::closeSoundFile())), 3);

    // The cells keep what was saved.
    p.reopen();
    fx::clickRowOf(p, 5);
    fx::click(p.form->BitBtn4);
    QVERIFY(p.form9->isVisible());
    QCOMPARE(p.form9->Edit7->text(), u"8"_s);
    // The saved 8 alone gives the sheet's mark (8 + 0 + 0) / 3 = 2.67, kept after reopening.
    QCOMPARE(p.form9->Edit29->text(), u"2.67"_s);
}
