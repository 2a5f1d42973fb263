// The employee file on the display: the boxes always show the employee that is current, so a
// save writes only that employee's own values; the children grid takes a paste as it takes
// typing, loses no key after a click and stores no name without letters.
#include "Person.h"
#include "Suite.h"

#include "platform/ui/Form.h"

#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

const QString kEmployee = u"\"Nom\", \"Prénom\", \"Date_N\", \"Lieu_N\", \"Adresse\", \"Fonction\", \"N°_ccp\", \"N°_ss\""_s;

QString employee(Run& run, int number)
{
    return run.sql(u"SELECT "_s + kEmployee + u" FROM \"Employé\" WHERE \"N°\" = "_s + QString::number(number));
}

// The boxes of the employee file show what the program's own window shows for the same
// employee (the twin, moved to it by the same buttons).
void showsCurrentEmployee(Person& p, const QString& when)
{
    for (const QString& box : {u"Edit1"_s, u"Edit2"_s, u"MaskEdit1"_s, u"Edit3"_s, u"Edit8"_s})
        p.expect(p.showsAsTwin(u"Form2"_s, box), when + u": "_s + box + u" does not show the current employee's value"_s);
}

// Opens the employee file and types a new employee of the administration; returns its name.
void typeNewEmployee(Person& p, const QString& job)
{
    p.click(u"Form2"_s, u"ToolButton9"_s);  // "إضافـــة"
    p.click(u"Form2"_s, u"Edit1"_s);
    p.type(u"حمداني"_s);
    p.click(u"Form2"_s, u"Edit2"_s);
    p.type(u"ياسين"_s);
    p.click(u"Form2"_s, u"MaskEdit1"_s);
    p.key(u"Home"_s);
    p.type(u"15031985"_s);
    p.click(u"Form2"_s, u"Edit3"_s);
    p.type(u"وهران"_s);
    p.pick(u"Form2"_s, u"ComboBox2"_s, u"إ"_s);      // "إدارة"
    p.pick(u"Form2"_s, u"ComboBox5"_s, job.left(3));  // the group's first job title
    p.pick(u"Form2"_s, u"ComboBox3"_s, u"ث"_s);      // "ثانوي"
    p.pick(u"Form2"_s, u"ComboBox4"_s, u"م"_s);      // "منخرط"
    p.click(u"Form2"_s, u"Edit8"_s);
    p.type(u"0012345678-90"_s);
    p.click(u"Form2"_s, u"Edit7"_s);
    p.type(u"198503150042"_s);
}

} // namespace

// "إضافـــة", a new employee typed, "تسجيل"; "الأول" and "اللاحق": the boxes show employee 2;
// "تغييــــر", a new address, "تسجيل" writes the address alone into employee 2. Then "اللاحق"
// after that saved change: employee 3 shown, and its change writes into employee 3 alone.
void TstEmployeeFile::savedThenMoved()
{
    Run run(u"employee-saved-then-moved"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString job = run.sql(u"SELECT \"Fonction\" FROM \"Fonction\" WHERE \"Group\" = 'إدارة' ORDER BY rowid LIMIT 1"_s);
        const QString second = employee(run, 2), third = employee(run, 3);
        p.open(u"ToolButton25"_s, u"Form2"_s);
        p.shot(u"opened"_s);
        typeNewEmployee(p, job);
        p.shot(u"typed"_s);
        p.click(u"Form2"_s, u"ToolButton13"_s);  // "تسجيل"
        const QString added = run.sqlUntil(u"SELECT "_s + kEmployee + u" FROM \"Employé\" WHERE \"N°\" = 46"_s,
                                           u"حمداني|ياسين|15-03-1985|وهران||"_s + job + u"|0012345678-90|198503150042"_s);
        QCOMPARE(added, u"حمداني|ياسين|15-03-1985|وهران||"_s + job + u"|0012345678-90|198503150042"_s);
        p.shot(u"saved"_s);

        p.click(u"Form2"_s, u"ToolButton1"_s);  // "الأول"
        p.follow(u"Form2"_s, u"ToolButton1"_s);
        p.click(u"Form2"_s, u"ToolButton7"_s);  // "اللاحق"
        p.follow(u"Form2"_s, u"ToolButton7"_s);
        p.shot(u"employee-2"_s);
        showsCurrentEmployee(p, u"after the save, first and next"_s);

        p.click(u"Form2"_s, u"ToolButton2"_s);  // "تغييــــر"
        p.click(u"Form2"_s, u"Edit4"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"حي الأمل رقم 12"_s);
        p.click(u"Form2"_s, u"ToolButton13"_s);  // "تسجيل"
        p.expectEqual(run.sqlUntil(u"SELECT \"Adresse\" FROM \"Employé\" WHERE \"N°\" = 2"_s, u"حي الأمل رقم 12"_s),
                      u"حي الأمل رقم 12"_s, u"employee 2's new address"_s);
        QStringList expected = second.split(u'|');
        expected[4] = u"حي الأمل رقم 12"_s;
        p.expectEqual(employee(run, 2), expected.join(u'|'), u"employee 2 after its change"_s);
        p.expectEqual(employee(run, 46), added, u"the new employee after employee 2's change"_s);
        p.shot(u"employee-2-changed"_s);

        // After a saved change, the next employee.
        p.click(u"Form2"_s, u"ToolButton7"_s);  // "اللاحق"
        p.follow(u"Form2"_s, u"ToolButton7"_s);
        p.shot(u"employee-3"_s);
        showsCurrentEmployee(p, u"after a saved change and next"_s);
        p.click(u"Form2"_s, u"ToolButton2"_s);  // "تغييــــر"
        p.click(u"Form2"_s, u"Edit4"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"حي النصر"_s);
        p.click(u"Form2"_s, u"ToolButton13"_s);  // "تسجيل"
        p.expectEqual(run.sqlUntil(u"SELECT \"Adresse\" FROM \"Employé\" WHERE \"N°\" = 3"_s, u"حي النصر"_s),
                      u"حي النصر"_s, u"employee 3's new address"_s);
        expected = third.split(u'|');
        expected[4] = u"حي النصر"_s;
        p.expectEqual(employee(run, 3), expected.join(u'|'), u"employee 3 after its change"_s);
        p.expectEqual(employee(run, 2).section(u'|', 4, 4), u"حي الأمل رقم 12"_s, u"employee 2's address after employee 3's change"_s);
        p.shot(u"employee-3-changed"_s);
    });
}

namespace {

QStringList childrenOf(Run& run, int employee)
{
    const QString rows = run.sql(u"SELECT \"Nom_prénom_Enf\" || '|' || ifnull(\"Date_Lieu_Nais\", '') FROM \"S_famil\" "
                                 u"WHERE \"N°\" = "_s + QString::number(employee) + u" ORDER BY \"N°_id\""_s);
    return rows.isEmpty() ? QStringList() : rows.split(u'\n');
}

bool hasLetter(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// Employee 2 (married, three children) chosen in the list, a child added with the children's
// "إضافـــة": the new row's name cell takes the typing.
void addChildOfTheSecond(Person& p)
{
    p.clickCell(u"Form2"_s, u"DBGrid1"_s, 1, u"Nom"_s);
    p.click(u"Form2"_s, u"ToolButton19"_s);  // the children's "إضافـــة"
}

} // namespace

// A child's name pasted with Ctrl+V into the new row's name cell, its birth pasted with
// Shift+Insert into its date cell, the children's "تسجيل": both stored as pasted.
void TstEmployeeFile::childPasted()
{
    Run run(u"child-pasted"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QStringList before = childrenOf(run, 2);
        QCOMPARE(before.size(), 3);
        p.open(u"ToolButton25"_s, u"Form2"_s);
        addChildOfTheSecond(p);
        p.expect(p.paste(u"سعيداني ياسين"_s), u"the name cell never read the clipboard (Ctrl+V)"_s);
        p.shot(u"name-pasted"_s);
        p.clickCell(u"Form2"_s, u"DBGrid2"_s, 3, u"Date_Lieu_Nais"_s);
        p.expect(p.paste(u"14-02-2016 وهران"_s, u"shift+Insert"_s),
                 u"the date cell never read the clipboard (Shift+Insert)"_s);
        p.shot(u"date-pasted"_s);
        p.click(u"Form2"_s, u"ToolButton21"_s);  // the children's "تسجيل"
        p.expectEqual(run.sqlUntil(u"SELECT count(*) FROM \"S_famil\" WHERE \"N°\" = 2"_s, u"4"_s), u"4"_s,
                      u"children of employee 2 after the save"_s);
        p.expectEqual(childrenOf(run, 2).join(u" / "_s),
                      (before + QStringList{u"سعيداني ياسين|14-02-2016 وهران"_s}).join(u" / "_s),
                      u"the children stored"_s);
        p.shot(u"saved"_s);
    });
}

// A child's name typed, a click on the blank area under the children's rows, then
// "02-02-2016" typed, and the window closed with "خروج" answered "&Oui": no name without
// letters is stored, no key is lost ("2-02-2016" nowhere), and a name the program does not
// store is one it said it refused.
void TstEmployeeFile::childClickedThenTyped()
{
    Run run(u"child-clicked-then-typed"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QStringList before = childrenOf(run, 2);
        p.open(u"ToolButton25"_s, u"Form2"_s);
        addChildOfTheSecond(p);
        p.type(u"بلقاسمي أمينة"_s);
        const QRect blank = Twin::instance().belowRows(p.window(u"Form2"_s), u"Form2"_s, u"DBGrid2"_s, 4);
        require(!blank.isEmpty(), Twin::instance().why());
        Screen::instance().click(blank.center());
        p.type(u"02-02-2016"_s);
        p.shot(u"typed-after-the-click"_s);
        p.click(u"Form2"_s, u"BitBtn2"_s);  // "خروج"
        const XWindow question = p.box();
        p.shot(u"question"_s);
        p.answerQuestion(question, u"&Oui"_s);
        // Gone, or a refusal that keeps the window open: told, then the window closed dropping
        // the entry.
        int refusals = 0;
        if (const XWindow refusal = p.boxOrGone(u"Form2"_s); refusal.valid()) {
            ++refusals;
            p.shot(u"refusal"_s);
            p.acknowledge(refusal);
            p.click(u"Form2"_s, u"BitBtn2"_s);
            p.answerQuestion(p.box(), u"&Non"_s);
        }
        require(run.waitGone(Twin::instance().form(u"Form2"_s)->windowTitle()), u"the employee file stayed open"_s);
        const QStringList after = childrenOf(run, 2);
        p.shot(u"closed"_s);
        for (const QString& child : after) {
            const QString name = child.section(u'|', 0, 0);
            p.expect(hasLetter(name), u"a child stored with a name without letters: "_s + name);
            p.expect(!name.contains(u"2-02-2016"_s) || name.contains(u"02-02-2016"_s),
                     u"a key typed after the click was lost: "_s + name);
        }
        const bool typedKept = after.contains(u"بلقاسمي أمينة|"_s);
        p.expect(typedKept || refusals > 0, u"the child typed was dropped without a word: "_s + after.join(u" / "_s));
        p.expect(after.mid(0, before.size()) == before, u"the earlier children changed: "_s + after.join(u" / "_s));
    });
}
