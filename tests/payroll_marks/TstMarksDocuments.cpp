// The captured documents: the marks sheet over two pages, the two evaluation forms, and the
// bonus statement that prints the marks given in the marks window.
#include "MarksFixture.h"
#include "TstMarks.h"

#include "core/data/ModeFlags.h"
#include "payroll/NomenCalcFields.h"
#include "payroll/PayrollData.h"
#include "payroll/PerformanceMarks.h"
#include "payroll/SlipRules.h"
#include "payroll/Unit10.h"
#include "payroll/Unit7.h"
#include "payroll/Unit8.h"
#include "payroll/Unit9.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using report::Capture;
namespace marks = payroll::marks;

namespace {

const QString kIssueLine = u" حرر بـ مغنية في: 15-10-2025"_s;

// The texts of the objects of that name on one sheet, in printing order.
QStringList onSheet(const report::Sheet& sheet, const QString& name)
{
    QStringList out;
    for (const report::Item& it : sheet.items)
        if (it.name == name)
            out << it.text;
    return out;
}

bool printed(const report::CapturedDocument& doc, const QString& text)
{
    for (const report::Sheet& s : doc.document.sheets)
        for (const report::Item& it : s.items)
            if (it.text == text)
                return true;
    return false;
}

} // namespace

void TstMarksDocuments::cleanup()
{
    Capture::clear();
}

void TstMarksDocuments::marksSheetOverTwoPages()
{
    fx::Program p;
    // Forty more employees of every group and cycle, so that the sheet takes two pages.
    const QString groups[] = {u"أساتذة"_s, u"إدارة"_s, u"عمال"_s};
    const QString cycles[] = {u"ثانوي"_s, u"متوسط"_s, u"إبتدائي"_s};
    std::map<QString, fx::Person> byName;
    for (const fx::Person& m : fx::people())
        byName[m.nom + u' ' + m.prenom] = m;
    for (int i = 0; i < 40; ++i) {
        const fx::Person m{7 + i,  u"موظف"_s,  QString::number(7 + i), 5 + i % 12,
                           i % 10, 1 + i % 10, groups[i % 3],          cycles[(i / 3) % 3]};
        p.addPerson(m);
        byName[m.nom + u' ' + m.prenom] = m;
    }
    p.reopen();
    fx::click(p.form->RadioButton4);
    // The workers' marks emptied.
    fx::click(p.form->RadioButton2);
    fx::pickItem(p.form->ComboBox1, 3);
    p.boxes.yes();
    fx::click(p.form->CheckBox1);
    fx::click(p.form->ToolButton15);
    fx::click(p.form->BitBtn3);
    QCOMPARE(p.messages(), QStringList());

    QCOMPARE(int(Capture::documents().size()), 1);
    const report::CapturedDocument& doc = Capture::documents().front();
    QCOMPARE(doc.document.title, u"كشف العلامات"_s);
    QCOMPARE(doc.sheets, 2);
    QCOMPARE(doc.clippedTexts(), QStringList());
    const QStringList names = doc.texts(u"Memo22"_s);
    QCOMPARE(names.size(), 46);
    // The column titles head the rows on both pages; line numbers run through both.
    QCOMPARE(doc.texts(u"Memo12"_s), QStringList(2, u"الإسم و اللقب"_s));
    QStringList lines;
    for (int i = 1; i <= 46; ++i)
        lines << QString::number(i);
    QCOMPARE(doc.texts(u"Memo20"_s), lines);

    // By category, highest first; the workers' emptied marks blank, the others as stored.
    const QStringList categories = doc.texts(u"Memo23"_s);
    const QStringList printedMarks = doc.texts(u"Memo25"_s);
    const QStringList absences = doc.texts(u"Memo26"_s);
    for (int i = 0; i < names.size(); ++i) {
        const fx::Person& m = byName.at(names[i]);
        QCOMPARE(categories[i], QString::number(m.categ));
        if (i > 0)
            QVERIFY(categories[i - 1].toInt() >= categories[i].toInt());
        const bool worker = m.group == u"عمال"_s;
        QCOMPARE(printedMarks[i], worker ? QString() : u"35.00"_s);
        QCOMPARE(absences[i], worker ? QString() : u"2"_s);
    }

    // Every page header: the group and cycle of the page's first employee.
    int first = 0;
    for (const report::Sheet& sheet : doc.document.sheets) {
        const fx::Person& m = byName.at(onSheet(sheet, u"Memo22"_s).value(0));
        QCOMPARE(names[first], onSheet(sheet, u"Memo22"_s).value(0));
        QCOMPARE(onSheet(sheet, u"Memo9"_s), QStringList{m.group + u" / "_s + m.cycle});
        QCOMPARE(onSheet(sheet, u"memo5"_s), QStringList{u"منحة المرودية الثلاثي الأول"_s});
        QCOMPARE(onSheet(sheet, u"memo35"_s), QStringList{u"2026/2025"_s});
        QCOMPARE(onSheet(sheet, u"Memo3"_s), QStringList{u"مديرية التربية لولاية تلمسان"_s});
        QCOMPARE(onSheet(sheet, u"Memo4"_s), QStringList{u"المؤسسة : 130456 / متوسطة الأمير عبد القادر"_s});
        first += int(onSheet(sheet, u"Memo22"_s).size());
    }
    QCOMPARE(doc.texts(u"memo34"_s), QStringList{kIssueLine});
    QCOMPARE(doc.texts(u"Memo31"_s), (QStringList{u"1"_s, u"2"_s}));
    QVERIFY(QFile(doc.pdfPath).size() > 1000);
}

void TstMarksDocuments::evaluationForms_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("five");
    QTest::newRow("category 9 and above") << 5 << true;
    QTest::newRow("below category 9") << 2 << false;
}

void TstMarksDocuments::evaluationForms()
{
    QFETCH(int, number);
    QFETCH(bool, five);
    fx::Program p;
    fx::click(p.form->RadioButton6);
    fx::clickRowOf(p, number);
    fx::click(p.form->BitBtn4);
    EvaluationForm* form = five ? static_cast<EvaluationForm*>(p.form9) : p.form10;
    QVERIFY(form->isVisible());
    const marks::SheetLayout& layout = form->layout();
    // A different value in every month cell.
    int k = 0;
    for (const QString& cell : layout.monthCells()) {
        ++k;
        fx::typeInto(form->cell(cell), QString::number(k % 7) + (k % 2 ? u".5"_s : QString()));
    }
    fx::click(form->BitBtn1);
    QCOMPARE(p.messages(), QStringList());

    QCOMPARE(int(Capture::documents().size()), 1);
    const report::CapturedDocument& doc = Capture::documents().front();
    QCOMPARE(doc.sheets, 1);
    QCOMPARE(doc.clippedTexts(), QStringList());
    QCOMPARE(doc.document.title, u"إستمارة تقييم منحة المردودية"_s);
    // Every cell in its object, as it stands in the form.
    for (const marks::Criterion& c : layout.criteria) {
        for (size_t m = 0; m < 3; ++m)
            QCOMPARE(doc.texts(c.printedIn[m]), QStringList{form->cell(c.months[m])->text()});
        QCOMPARE(doc.texts(c.printedIn[3]), QStringList{form->cell(c.result)->text()});
    }
    for (size_t m = 0; m < 3; ++m)
        QCOMPARE(doc.texts(layout.totalsPrintedIn[m]), QStringList{form->cell(layout.totals[m])->text()});
    QCOMPARE(doc.texts(u"memo56"_s), QStringList{form->Edit29->text()});
    QVERIFY(form->Edit29->text() != u"0"_s);
    // The training row is only on the five-criteria form.
    for (const QString& name : {u"memo41"_s, u"memo42"_s, u"memo43"_s, u"memo44"_s})
        QCOMPARE(doc.texts(name).size(), five ? 1 : 0);
    QCOMPARE(printed(doc, u"المساهمة في العمليات التكوينية (0-6)"_s), five);
    QCOMPARE(printed(doc, u"العمل التطوعي"_s), !five);

    QCOMPARE(doc.texts(u"memo12"_s), QStringList{u"إستمارة تقييم منحة المردودية الثلاثي الثالث"_s});
    QCOMPARE(doc.texts(u"memo35"_s), QStringList{u"2026/2025"_s});
    QCOMPARE(doc.texts(u"memo57"_s), QStringList{kIssueLine});
    const QString name = p.employe().FieldByName(u"Nom"_s)->AsString() + u' ' +
                         p.employe().FieldByName(u"Prénom"_s)->AsString();
    QCOMPARE(doc.texts(u"Memo7"_s), QStringList{name});
    QCOMPARE(doc.texts(u"Memo11"_s), QStringList{five ? u"9"_s : u"8"_s});
    QVERIFY(printed(doc, u"زروقي سعاد"_s)); // the director, under "المديــــــــــــر(ة) "
    QVERIFY(QFile(doc.pdfPath).size() > 1000);
}

void TstMarksDocuments::bonusStatementPrintsTheMarks()
{
    fx::Program p(true);
    // Employee 7 holds the grade of employee 5.
    p.addPerson({7, u"عمراني"_s, u"سعاد"_s, 9, 4, 3, u"إدارة"_s, u"متوسط"_s});
    p.reopen();
    // Everyone at the maximum for the first trimester, then employee 5 evaluated on the form.
    fx::click(p.form->RadioButton4);
    p.boxes.yes();
    fx::click(p.form->BitBtn1);
    fx::clickRowOf(p, 5);
    fx::click(p.form->BitBtn4);
    fx::typeCells(p.form9, {{u"Edit7"_s, u"8"_s}, {u"Edit8"_s, u"6"_s}, {u"Edit9"_s, u"7"_s}});
    fx::typeInto(p.form9->Edit30, u"9"_s);
    fx::click(p.form9->BitBtn3);
    fx::click(p.form->BitBtn2);
    QCOMPARE(p.messages(), QStringList());

    // The main window's bonus entry.
    TForm7 form7;
    Form7 = &form7;
    form7.openBonusStatements();
    fx::click(form7.CheckBox4); // every employee
    fx::click(form7.BitBtn1);
    Form7 = nullptr;
    QCOMPARE(p.messages(), QStringList());
    QCOMPARE(int(Capture::documents().size()), 1);
    const report::CapturedDocument& doc = Capture::documents().front();
    QCOMPARE(doc.sheets, 7);
    const QString title = payroll::slips::bonusTitle(u"الثلاثي الأول"_s, 2025);
    // By number: 2 and 4 (codes 8 and 9) have 30, 5 the evaluated 7 with 9 days of absence,
    // the others 40.
    const QStringList marksPrinted{u"40"_s, u"30"_s, u"40"_s, u"30"_s, u"7"_s, u"40"_s, u"40"_s};
    for (int n = 1; n <= 7; ++n) {
        const report::Sheet& sheet = doc.document.sheets[size_t(n - 1)];
        QCOMPARE(onSheet(sheet, u"Memo12"_s), QStringList{title});
        QCOMPARE(onSheet(sheet, u"Memo21"_s), QStringList{marksPrinted[n - 1]});
        QCOMPARE(onSheet(sheet, u"Memo32"_s), QStringList{n == 5 ? u"9"_s : u"0"_s});
        QCOMPARE(onSheet(sheet, u"Memo44"_s), QStringList{n == 5 ? u"81"_s : u"90"_s});
    }
    // The quarter's bonus follows the mark: on one grade, 7 gives 7/40 of what 40 gives.
    auto bonusOf = [&](int n) {
        QString shown = onSheet(doc.document.sheets[size_t(n - 1)], u"Memo29"_s).value(0);
        return text::strToFloat(shown.remove(u','));
    };
    QVERIFY(bonusOf(7) > 1000);
    QVERIFY(std::abs(bonusOf(5) - bonusOf(7) * 7 / 40) < 0.01);
}
