// The employee search window driven as the bursar drives it: its three documents captured
// for the fixture database, with their selections, texts and school years.
#include "SlipsFixture.h"
#include "TstSlips.h"

#include "payroll/Unit4.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/DBGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using report::Capture;

namespace {

// Rebuilt by init and destroyed by cleanup for each test, so no test sees another's rows, ticks or
// documents.
std::unique_ptr<fx::Program> program;
TForm4* form = nullptr;

// Spouse and children rows are linked to employees by N°: employee 1 gets a spouse and two
// children, employee 3 one child and no spouse.
void addFamily()
{
    TDataModule1& dm = program->dm();
    auto add = [](db::TableObject& t, const std::vector<std::pair<QString, QVariant>>& values) {
        t.Append();
        for (const auto& [name, v] : values)
            t.FieldByName(name)->setValue(v);
        t.Post();
    };
    add(*dm.ADOTable3, {{u"N°"_s, 1},
                        {u"Nom_Prénom"_s, u"بن علي فاطمة"_s},
                        {u"Alocation"_s, u"لا"_s},
                        {u"Fonction"_s, u"ممرضة"_s}});
    add(*dm.ADOTable4, {{u"N°"_s, 1},
                        {u"Nom_prénom_Enf"_s, u"بن علي ياسين"_s},
                        {u"Date_Lieu_Nais"_s, u"03-05-2012 تلمسان"_s},
                        {u"Ecole"_s, u"متوسطة الأمير"_s}});
    add(*dm.ADOTable4, {{u"N°"_s, 1},
                        {u"Nom_prénom_Enf"_s, u"بن علي سارة"_s},
                        {u"Date_Lieu_Nais"_s, u"21-09-2016 تلمسان"_s},
                        {u"Ecole"_s, u"ابتدائية النور"_s}});
    add(*dm.ADOTable4, {{u"N°"_s, 3},
                        {u"Nom_prénom_Enf"_s, u"حمدي أمين"_s},
                        {u"Date_Lieu_Nais"_s, u"11-01-2010 وهران"_s},
                        {u"Ecole"_s, u"ثانوية ابن خلدون"_s}});
}

// Collects the texts of every object with that name, in dump order; textOf only gives the first
// one.
QStringList textsNamed(const fx::SheetTexts& sheet, const QString& name)
{
    QStringList out;
    for (const auto& [n, t] : sheet)
        if (n == name)
            out << t;
    return out;
}

// Joins the matches of all sheets in order, so multi-page lists read as one column.
QStringList textsNamed(const std::vector<fx::SheetTexts>& sheets, const QString& name)
{
    QStringList out;
    for (const fx::SheetTexts& s : sheets)
        out << textsNamed(s, name);
    return out;
}

// Gives nothing when no document was captured or the latest has another name, so a size check
// fails instead of reading an older document.
std::vector<fx::SheetTexts> lastDocument(const QString& name)
{
    if (Capture::documents().empty() || Capture::documents().back().name != name)
        return {};
    return fx::sheetsOf(Capture::documents().back());
}

// setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the window's
// handlers as a user's choice would.
void pick(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace

// The family rows are added before the window is made, so its activation already sees them; Form4
// is set for code that reaches the window through the global.
void TstForm4::init()
{
    program = std::make_unique<fx::Program>();
    addFamily();
    form = new TForm4;
    Form4 = form;
    form->runActivation();
}

// The window is deleted before the Program so it is gone before the data module it reads; the
// captured documents are still readable afterwards.
void TstForm4::cleanup()
{
    delete form;
    form = nullptr;
    Form4 = nullptr;
    program.reset();
    // Every document printed whole: no letter cut, no line lost, nothing in the printer's margins.
    for (const report::CapturedDocument& d : Capture::documents()) {
        QCOMPARE(d.clippedTexts(), QStringList());
        QCOMPARE(d.outsideMargins(10), QStringList());
    }
}

// Selective ticking shows the tick column and disables RadioButton1; ticking employees 1 and 3
// leaves employee 2 out of the print.
void TstForm4::personalFormsOfTheTickedEmployees()
{
    form->CheckBox1->setChecked(true);
    QVERIFY(form->DBGrid1->column(0).visible);
    QVERIFY(!form->RadioButton1->isEnabled());
    program->clickTick(1);
    program->clickTick(3);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList());

    const auto sheets = lastDocument(u"PersonalForm"_s);
    // An empty box list means the print raised no message.
    QCOMPARE(int(sheets.size()), 2); // one form per ticked employee, each with its own family
    const QString year = text::schoolYear(text::today());
    const QString issue = text::issueLine(u"تلمسان"_s, text::today());
    for (const fx::SheetTexts& s : sheets) {
        QCOMPARE(fx::textOf(s, u"Memo35"_s), year);
        QCOMPARE(fx::textOf(s, u"Memo1"_s), issue);
        QCOMPARE(fx::textOf(s, u"Memo9"_s), u"استمارة المعلومات الشخصية"_s);
        QCOMPARE(fx::textOf(s, u"Memo40"_s), u"4- الوثائق الواجب ارفاقها"_s);
    }
    // Name and surname are joined by two spaces on this form; the birth line comes from the date
    // and place every staff row gets.
    QCOMPARE(fx::textOf(sheets[0], u"Memo11"_s), u"بن علي  أحمد"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo13"_s), u"12-04-1980 / تلمسان"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo24"_s), u"بن علي فاطمة"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo26"_s), u"ممرضة"_s);
    QCOMPARE(textsNamed(sheets[0], u"Memo32"_s), (QStringList{u"بن علي ياسين"_s, u"بن علي سارة"_s}));
    QCOMPARE(fx::textOf(sheets[1], u"Memo11"_s), u"حمدي  ليلى"_s);
    // Employee 3 has no spouse row, so the spouse field prints empty rather than being left off.
    QCOMPARE(fx::textOf(sheets[1], u"Memo24"_s), QString()); // no spouse recorded
    QCOMPARE(textsNamed(sheets[1], u"Memo32"_s), QStringList{u"حمدي أمين"_s});

    // The ticks stay for the next document; the list is as it was.
    QCOMPARE(program->ticked(), (QStringList{u"بن علي"_s, u"حمدي"_s}));
    QVERIFY(!program->employe().Filtered());
}

// Employee 1 then has five children and employee 3 one, so three sheets are expected: two for the
// first form, one for the second.
void TstForm4::personalFormRunsOntoASecondPage()
{
    // Five children: the form's first page holds four under the employee's sections, the fifth
    // goes over with the documents to attach and the signatures, under the employee's name and
    // the children's headings.
    const QStringList more[] = {{u"بن علي عبد الرحمان"_s, u"14-02-2008 تلمسان"_s, u"ثانوية ابن خلدون"_s},
                                {u"بن علي خديجة"_s, u"30-06-2018 تلمسان"_s, u"ابتدائية النور"_s},
                                {u"بن علي محمد الأمين"_s, u"02-11-2020 مغنية"_s, u"ابتدائية النور"_s}};
    db::TableObject& children = *program->dm().ADOTable4;
    for (const QStringList& c : more) {
        children.Append();
        children.FieldByName(u"N°"_s)->setValue(1);
        children.FieldByName(u"Nom_prénom_Enf"_s)->setValue(c[0]);
        children.FieldByName(u"Date_Lieu_Nais"_s)->setValue(c[1]);
        children.FieldByName(u"Ecole"_s)->setValue(c[2]);
        children.Post();
    }
    form->CheckBox1->setChecked(true);
    program->clickTick(1);
    program->clickTick(3);
    form->BitBtn1->click();
    QCOMPARE(program->boxes.texts(), QStringList());

    const auto sheets = lastDocument(u"PersonalForm"_s);
    QCOMPARE(int(sheets.size()), 3);
    const QString issue = text::issueLine(u"تلمسان"_s, text::today());
    // Page 1: the employee's sections and the first four children, nothing more.
    QCOMPARE(fx::textOf(sheets[0], u"Memo11"_s), u"بن علي  أحمد"_s);
    QCOMPARE(textsNamed(sheets[0], u"Memo32"_s),
             (QStringList{u"بن علي ياسين"_s, u"بن علي سارة"_s, u"بن علي عبد الرحمان"_s, u"بن علي خديجة"_s}));
    for (const QString& name : {u"Memo49"_s, u"Memo40"_s, u"Memo47"_s, u"Memo1"_s})
        QCOMPARE(fx::textOf(sheets[0], name), u"<none>"_s);
    // Page 2: whose children they are, their headings, the fifth child, then the end of the form.
    const QStringList second{u"Memo49L"_s, u"Memo49"_s, u"Memo50"_s, u"Memo51"_s, u"Memo52"_s, u"Memo32"_s, u"Memo33"_s,
                             u"Memo34"_s, u"Memo40"_s, u"Memo41"_s, u"Memo42"_s, u"Memo43"_s, u"Memo44"_s, u"Memo45"_s,
                             u"Memo46"_s, u"Memo1"_s, u"Memo47"_s, u"Memo48"_s};
    QStringList names;
    for (const auto& [n, t] : sheets[1])
        names << n;
    // The whole order of objects on the second page is compared, so a repeated heading or a
    // missing signature block fails here.
    QCOMPARE(names, second);
    QCOMPARE(fx::textOf(sheets[1], u"Memo49"_s), u"بن علي  أحمد"_s);
    QCOMPARE(textsNamed(sheets[1], u"Memo50"_s) + textsNamed(sheets[1], u"Memo51"_s) + textsNamed(sheets[1], u"Memo52"_s),
             (QStringList{u"الإسم و اللقب"_s, u"تاريخ و مكان الإزدياد"_s, u"مؤسسة الدراسة أو عنوان المستخدم"_s}));
    QCOMPARE(textsNamed(sheets[1], u"Memo32"_s), QStringList{u"بن علي محمد الأمين"_s});
    QCOMPARE(fx::textOf(sheets[1], u"Memo1"_s), issue);
    // The next employee's form starts on its own page, whole.
    QCOMPARE(fx::textOf(sheets[2], u"Memo11"_s), u"حمدي  ليلى"_s);
    QCOMPARE(textsNamed(sheets[2], u"Memo32"_s), QStringList{u"حمدي أمين"_s});
    // The carried-over name block appears only on a continuation page.
    QCOMPARE(fx::textOf(sheets[2], u"Memo49"_s), u"<none>"_s);
    QCOMPARE(fx::textOf(sheets[2], u"Memo1"_s), issue);
}

void TstForm4::nominalListByGroupAndCycle()
{
    // Choosing the third item of ComboBox2 filters on the cycle alone; RadioButton2 then unchecks
    // RadioButton3 and adds the group to the filter.
    form->RadioButton3->setChecked(true);
    pick(form->ComboBox2, 2); // متوسط
    QCOMPARE(program->employe().Filter(), u"Cycle ='متوسط'"_s);
    form->RadioButton2->setChecked(true);
    QVERIFY(!form->RadioButton3->isChecked());
    pick(form->ComboBox1, 1); // أساتذة
    QCOMPARE(program->employe().Filter(), u"(Group ='أساتذة')and (Cycle ='متوسط')"_s);
    // Employees 1 and 2 share the group and the middle cycle; employee 3 has neither.
    QCOMPARE(program->employe().RecordCount(), 2);

    form->BitBtn2->click();
    auto sheets = lastDocument(u"NominalList"_s);
    QCOMPARE(int(sheets.size()), 1);
    QCOMPARE(fx::textOf(sheets[0], u"Memo7"_s), u"أساتذة / متوسط"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo35"_s), text::schoolYear(text::today()));
    QCOMPARE(fx::textOf(sheets[0], u"Memo34"_s), text::issueLine(u"تلمسان"_s, text::today()));
    QCOMPARE(textsNamed(sheets, u"Memo20"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(textsNamed(sheets, u"Memo21"_s), (QStringList{u"بن علي أحمد"_s, u"سعيدي مراد"_s}));
    // After the preview the list shows the group and cycle choice again (cycle first).
    QCOMPARE(program->employe().Filter(), u"(Cycle ='متوسط')and (Group ='أساتذة')"_s);
    QVERIFY(program->employe().Filtered());

    // Selective ticking in the list found: only the ticked employee is listed, numbered from 1.
    form->CheckBox1->setChecked(true);
    // Ticking one row of the filtered list prints only that employee, numbered from 1 rather than
    // by position in the list.
    program->clickTick(2);
    form->BitBtn2->click();
    sheets = lastDocument(u"NominalList"_s);
    QCOMPARE(textsNamed(sheets, u"Memo21"_s), QStringList{u"سعيدي مراد"_s});
    QCOMPARE(textsNamed(sheets, u"Memo20"_s), QStringList{u"1"_s});
    QCOMPARE(program->employe().Filter(), u"(Cycle ='متوسط')and (Group ='أساتذة')"_s);
    QCOMPARE(program->ticked(), QStringList{u"سعيدي"_s});

    // Cancel both clears the ticks and lifts the filter.
    form->ToolButton15->click(); // cancel
    QCOMPARE(program->ticked(), QStringList());
    QVERIFY(!program->employe().Filtered());
}

void TstForm4::nominalListOfLongNames()
{
    // The longest names the file keeps (twenty letters each) and a long birthplace: the name and
    // birthplace cells grow with their row, as the job title does, and print whole.
    db::TableObject& e = program->employe();
    // Employee 1's names and birthplace are replaced so the name cell gets the longest text the
    // file keeps.
    QVERIFY(e.Locate(u"N°"_s, 1));
    e.Edit();
    e.FieldByName(u"Nom"_s)->setAsString(u"عبد الرحمان الإدريسي"_s);
    e.FieldByName(u"Prénom"_s)->setAsString(u"محمد الأمين عبد الحق"_s);
    e.FieldByName(u"Lieu_N"_s)->setAsString(u"الأبيض سيدي الشيخ"_s);
    e.Post();
    form->BitBtn2->click();
    const std::vector<fx::SheetTexts> sheets = lastDocument(u"NominalList"_s);
    QVERIFY(textsNamed(sheets, u"Memo21"_s).contains(u"عبد الرحمان الإدريسي محمد الأمين عبد الحق"_s));
    QVERIFY(textsNamed(sheets, u"Memo23"_s).contains(u"الأبيض سيدي الشيخ"_s));
    const report::CapturedDocument& doc = Capture::documents().back();
    // cut and clippedTexts must both be empty: no line dropped from the page and no letter cut
    // inside a cell.
    QCOMPARE(doc.document.cut, QStringList());
    QCOMPARE(doc.clippedTexts(), QStringList());
    // Setting QASREL_KEEP_PAGES copies the PDF out of the temporary capture folder for viewing.
    if (!qEnvironmentVariableIsEmpty("QASREL_KEEP_PAGES"))
        QFile::copy(doc.pdfPath, QDir(qEnvironmentVariable("QASREL_KEEP_PAGES")).filePath(u"nominal_list.pdf"_s));
}

void TstForm4::schoolingGrantList()
{
    // BitBtn4 opens only with RadioButton4, which filters on schooled children: employees 1 and 3
    // have one and two, employee 2 none.
    QVERIFY(!form->BitBtn4->isEnabled());
    form->RadioButton4->setChecked(true);
    QVERIFY(form->BitBtn4->isEnabled());
    QCOMPARE(program->employe().Filter(), u"(Nbr_Scol > 0)"_s);
    form->BitBtn4->click();
    QVERIFY(!form->BitBtn4->isEnabled());
    QVERIFY(!form->RadioButton4->isChecked());

    const auto sheets = lastDocument(u"SchoolingGrantList"_s);
    QCOMPARE(int(sheets.size()), 1);
    // The true argument gives the school year in its other form; it must differ from the plain one
    // so the check below can tell them apart.
    const QString reversed = text::schoolYear(text::today(), true);
    QVERIFY(reversed != text::schoolYear(text::today()));
    QCOMPARE(fx::textOf(sheets[0], u"Memo35"_s), reversed);
    QCOMPARE(fx::textOf(sheets[0], u"Memo5"_s), u"كل الفئات / كل الأطوار"_s);
    QCOMPARE(fx::textOf(sheets[0], u"Memo9"_s), u"القائمة الإسمية للموظفين المعنيين "_s);
    QCOMPARE(textsNamed(sheets, u"Memo22"_s), (QStringList{u"بن علي  أحمد"_s, u"حمدي  ليلى"_s}));
    // Memo24 holds each employee's count of schooled children, 1 and 2, while Memo20 numbers the
    // rows.
    QCOMPARE(textsNamed(sheets, u"Memo24"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(textsNamed(sheets, u"Memo20"_s), (QStringList{u"1"_s, u"2"_s}));
    const QString pdf = fx::pdfText(Capture::documents().back().pdfPath);
    // The PDF text is checked too, so the year must be in the printed file, not only in the page
    // dump.
    QVERIFY2(pdf.contains(reversed), qPrintable(pdf.left(300)));

    // Closing the window clears the ticks and the filter it set.
    form->close();
    QCOMPARE(program->ticked(), QStringList());
    QVERIFY(!program->employe().Filtered());
}
