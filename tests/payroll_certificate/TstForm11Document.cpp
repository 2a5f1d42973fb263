// The captured certificate: its pages and their orientation, the texts the window fills, the
// employer and employee blocks, and the month lines as the engine computed them.
#include "CertificateFixture.h"
#include "TstCertificate.h"

#include "payroll/CertificateRules.h"
#include "payroll/Unit11.h"

#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using report::Capture;
namespace rules = payroll::certificates;

namespace {

std::unique_ptr<fx::Program> program;

const report::CapturedDocument& lastDocument()
{
    return Capture::documents().back();
}

// The text of the first object of that name on a sheet ("<none>" when there is none).
QString onSheet(const report::Sheet& sheet, const QString& name)
{
    for (const report::Item& it : sheet.items)
        if (it.name == name)
            return it.text;
    return u"<none>"_s;
}

} // namespace

void TstForm11Document::init()
{
    program = std::make_unique<fx::Program>();
}

void TstForm11Document::cleanup()
{
    program.reset();
}

void TstForm11Document::twoPagesWithoutReason()
{
    fx::Program& p = *program;
    fx::chooseEmployee(p, 1);
    fx::choosePeriod(p, 2024, 0, 2);
    // Dates picked, then their boxes unticked: page 1 leaves them blank.
    fx::clickCheck(p.form->CheckBox1);
    fx::typeDate(p.form->DateTimePicker3, QDate(2024, 3, 10));
    fx::clickCheck(p.form->CheckBox2);
    fx::typeDate(p.form->DateTimePicker4, QDate(2024, 3, 20));
    fx::clickCheck(p.form->CheckBox1);
    fx::clickCheck(p.form->CheckBox2);
    fx::print(p);
    QCOMPARE(p.boxes.texts(), QStringList());

    const report::CapturedDocument& doc = lastDocument();
    QCOMPARE(doc.sheets, 2);
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    const report::Sheet& first = doc.document.sheets[0];
    const report::Sheet& second = doc.document.sheets[1];
    QVERIFY(!first.landscape);
    QVERIFY(second.landscape);
    QCOMPARE(onSheet(first, u"Memo66"_s), QString());
    QCOMPARE(onSheet(first, u"Memo67"_s), QString());
    // The employer from the institution record, the employee from the employee file.
    QCOMPARE(onSheet(first, u"Memo12"_s), u"مديرية التربية لولاية تلمسان"_s);
    QCOMPARE(onSheet(first, u"Memo13"_s), u"13 0456 789"_s);
    QCOMPARE(onSheet(first, u"Memo14"_s), u"متوسطة الأمير عبد القادر"_s);
    QCOMPARE(onSheet(first, u"Memo15"_s), u"مغنية - تلمسان"_s);
    QCOMPARE(onSheet(first, u"Memo22"_s), u"بن علي أحمد"_s);
    QCOMPARE(onSheet(first, u"Memo23"_s), u"80 1234 5678 90"_s);
    QCOMPARE(onSheet(first, u"Memo32"_s), u"01 سبتمبر 2010"_s);

    // Page 2: the lines in stored order, amounts "%2.2f" with ".", emptied lines blank.
    const double w = p.wageAt(1, QDate(2024, 12, 31));
    QStringList totals = doc.texts(u"Memo60"_s);
    QCOMPARE(totals.size(), 13);
    QCOMPARE(totals.mid(0, 3), QStringList(3, QString::asprintf("%.2f", w)));
    QCOMPARE(totals.mid(3), QStringList(10, QString()));
    QCOMPARE(doc.texts(u"Memo61"_s).mid(0, 4),
             (QStringList{fx::fmt(rules::contribution(w)), fx::fmt(rules::contribution(w)),
                          fx::fmt(rules::contribution(w)), QString()}));
    QCOMPARE(doc.texts(u"Memo57"_s).mid(0, 4),
             (QStringList{u"جانفي / 2024"_s, u"فيفري / 2024"_s, u"مارس / 2024"_s, QString()}));
    QVERIFY(w > 1000); // grouped thousands would show a ","
    QVERIFY(!totals[0].contains(u','));
    QCOMPARE(onSheet(second, u"Memo73"_s), u"إسم و صفة الممضي : بلقاسم يوسف"_s);
    QCOMPARE(onSheet(second, u"Memo74"_s), u"حرر بـــ .....مغنية......... في :....... "_s +
                                               text::dateToStr(QDate::currentDate()) + u"........"_s);
    QFile pdf(doc.pdfPath);
    QVERIFY(pdf.exists() && pdf.size() > 1000);
}

void TstForm11Document::fourPagesWithReason()
{
    fx::Program& p = *program;
    fx::chooseEmployee(p, 2);
    fx::choosePeriod(p, 2025, 0, 0);
    fx::clickCheck(p.form->CheckBox1);
    fx::typeDate(p.form->DateTimePicker3, QDate(2025, 3, 10));
    fx::clickCheck(p.form->CheckBox2);
    fx::typeDate(p.form->DateTimePicker4, QDate(2025, 3, 20));
    p.boxes.input(u"01-09-2024"_s);
    fx::pickItem(p.form->ComboBox3, 0);
    fx::print(p);
    QCOMPARE(p.messages(), QStringList());

    const report::CapturedDocument& doc = lastDocument();
    QCOMPARE(doc.sheets, 4);
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    const auto& sheets = doc.document.sheets;
    QVERIFY(!sheets[0].landscape && sheets[1].landscape && !sheets[2].landscape && !sheets[3].landscape);
    QCOMPARE(onSheet(sheets[0], u"Memo66"_s), u"10 مارس 2025"_s);
    QCOMPARE(onSheet(sheets[0], u"Memo67"_s), u"20 مارس 2025"_s);
    QCOMPARE(onSheet(sheets[2], u"Memo98"_s), u"11 مارس 2025  إلى: 19 مارس 2025"_s);
    QCOMPARE(onSheet(sheets[3], u"Memo99"_s), u"01 سبتمبر 2024  إلى: 10 مارس 2025"_s);
    QCOMPARE(onSheet(sheets[2], u"Memo85"_s),
             u" أنا الممضي أسفله السيــد : المسيـر المالي لـ متوسطة الأمير عبد القادر - مغنية"_s);
    QCOMPARE(onSheet(sheets[2], u"Memo86"_s), u"أشهد أن السيد(ة) : سعيدي مراد"_s);
    QCOMPARE(onSheet(sheets[2], u"Memo93"_s), u"بلقاسم يوسف"_s);
    QCOMPARE(onSheet(sheets[3], u"Memo113"_s), u"زروقي سعاد"_s);
    // The last working day made March the last month, cut at 10 − 20 + 31 days.
    const double w = p.wageAt(2, text::today());
    QCOMPARE(doc.texts(u"Memo58"_s).mid(0, 4),
             (QStringList{u" يوم 30"_s, u" يوم 30"_s, u"21 يوم "_s, QString()}));
    // The cut month as computed, to the cent: days × wage / 30 and 9 % of it.
    QCOMPARE(doc.texts(u"Memo60"_s).mid(0, 3), (QStringList{fx::fmt(w), fx::fmt(w), fx::fmt(21 * w / 30)}));
    QCOMPARE(doc.texts(u"Memo61"_s).at(2), fx::fmt(21 * w / 30 * 9 / 100));

    // Without a reason the next print has two pages again; the dates follow their boxes.
    // (`doc` is not read again: the next capture may move it.)
    QTest::mouseClick(p.form->ToolButton15, Qt::LeftButton);
    fx::clickCheck(p.form->CheckBox2);
    fx::print(p);
    QCOMPARE(lastDocument().sheets, 2);
    QCOMPARE(onSheet(lastDocument().document.sheets[0], u"Memo66"_s), u"10 مارس 2025"_s);
    QCOMPARE(onSheet(lastDocument().document.sheets[0], u"Memo67"_s), QString());
}
