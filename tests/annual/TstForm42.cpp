// The council minutes window and its document.
#include "Office.h"
#include "TstAnnual.h"

#include "annual/Unit12.h"
#include "annual/Unit42.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Recreated before each test so the employee table and the agenda start empty.
std::unique_ptr<office::Office> o;

void staff()
{
    // Three employees are inserted straight into the table. ADOTable1 is then closed and reopened
    // so the dataset sees them.
    for (const auto& [nom, prenom] : {std::pair{u"بن علي"_s, u"أحمد"_s}, std::pair{u"سعدي"_s, u"فاطمة"_s},
                                      std::pair{u"مراد"_s, u"كريم"_s}})
        o->books.exec(u"INSERT INTO \"Employé\" (\"Nom\",\"Prénom\") VALUES (?,?)"_s, {nom, prenom});
    o->dm().ADOTable1->Close();
    o->dm().ADOTable1->Open();
}

void open42()
{
    office::open12();
    // Form42 is reached only through Form12's BitBtn4.
    Form12->BitBtn4->click();
    QVERIFY(QTest::qWaitForWindowActive(Form42));
}

QString agenda()
{
    // DBMemo1's agenda is stored in the Raport field of Etablissement.
    return db::toText(o->books.scalar(u"SELECT \"Raport\" FROM \"Etablissement\""_s));
}

} // namespace

void TstForm42::init()
{
    o = std::make_unique<office::Office>();
}

void TstForm42::cleanup()
{
    // Both windows are cast to their common base so they fit in one list; either may be null.
    for (ui::Form* f : {static_cast<ui::Form*>(Form42), static_cast<ui::Form*>(Form12)})
        if (f)
            f->hide();
    o.reset();
}

void TstForm42::memberListsHoldEachEmployeeOnce()
{
    staff();
    // The employee table is left on its second record so the check below can show that filling the
    // lists does not move it.
    o->dm().ADOTable1->setRecNo(2);
    open42();
    Form42->ComboBox3->setCurrentIndex(1);
    Form42->ComboBox9->setEditText(u"كاتب من خارج القائمة"_s);
    // Three switches away and back: a list refilled on every activation without being emptied
    // would show repeated names.
    for (int i = 0; i < 3; ++i) {
        ui::Activation::instance().userTurnedTo(Form12);
        ui::Activation::instance().userTurnedTo(Form42);
    }
    for (QComboBox* box :
         {Form42->ComboBox1, Form42->ComboBox2, Form42->ComboBox3, Form42->ComboBox4, Form42->ComboBox5,
          Form42->ComboBox6, Form42->ComboBox7, Form42->ComboBox8, Form42->ComboBox9}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Each of the nine lists holds each employee once, written as name then first name.
        QCOMPARE(items, (QStringList{u"بن علي أحمد"_s, u"سعدي فاطمة"_s, u"مراد كريم"_s}));
    }
    // Earlier choices survive the reactivations, both a picked index and typed free text.
    QCOMPARE(Form42->ComboBox3->currentText(), u"سعدي فاطمة"_s);
    QCOMPARE(Form42->ComboBox9->currentText(), u"كاتب من خارج القائمة"_s);
    QCOMPARE(Form42->ComboBox1->currentText(), QString());
    QCOMPARE(o->dm().ADOTable1->RecNo(), 2);
    QCOMPARE(Form42->DateTimePicker1->date(), office::kToday);
    QCOMPARE(Form42->DateTimePicker2->time(), QTime(22, 24));
    // "ثانوي" shown, no cycle chosen yet.
    QCOMPARE(Form42->ComboBox12->placeholderText(), u"ثانوي"_s);
    QCOMPARE(Form42->ComboBox12->currentIndex(), -1);
    QVERIFY(!Form42->ComboBox12->isEditable());
}

void TstForm42::councilUntilACycleIsPicked()
{
    open42();
    Form42->BitBtn4->click();
    // The newest captured document is the one just printed. With no cycle chosen, memo2 carries
    // the default council title.
    QCOMPARE(report::Capture::documents().back().texts(u"memo2"_s).value(0), u"مجلس التربية و التسيير"_s);
    // The first item picked with the keyboard: a secondary school's council.
    Form42->ComboBox12->setFocus();
    // Down picks the first item, which changes the council title.
    QTest::keyClick(Form42->ComboBox12, Qt::Key_Down);
    QCOMPARE(Form42->ComboBox12->currentText(), u"ثانوي"_s);
    Form42->BitBtn4->click();
    QCOMPARE(report::Capture::documents().back().texts(u"memo2"_s).value(0), u"مجلس التوجيه و التسيير"_s);
}

void TstForm42::agendaSavedOnPrintAndClose()
{
    open42();
    Form42->DBMemo1->setFocus();
    office::type(Form42->DBMemo1, u"المصادقة على الحساب"_s);
    // Printing stores the typed agenda.
    Form42->BitBtn4->click();
    QCOMPARE(agenda(), u"المصادقة على الحساب"_s);
    office::type(Form42->DBMemo1, u" المالي"_s);
    // Closing asks about what was typed since; Yes stores it.
    o->boxes.clear();
    o->boxes.yes();
    Form42->BitBtn3->click();
    QCOMPARE(o->boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
    QVERIFY(!Form42->isVisible());
    QCOMPARE(agenda(), u"المصادقة على الحساب المالي"_s);
}

void TstForm42::minutesDocument()
{
    staff();
    open42();
    Form42->DateTimePicker1->setDate(QDate(2025, 1, 5));
    Form42->DateTimePicker2->setTime(QTime(14, 30));
    Form42->ComboBox12->setCurrentIndex(1);
    Form42->ComboBox3->setCurrentIndex(0);
    Form42->ComboBox1->setCurrentIndex(1);
    Form42->ComboBox9->setEditText(u"مراد كريم"_s);
    office::type(Form42->Edit1, u"رئيس الجمعية"_s);
    office::type(Form42->Edit3, u"تلميذ أول"_s);
    office::type(Form42->Edit2, u"تلميذ ثان"_s);
    // Enter in the agenda is a line break, not a move to the next field.
    Form42->DBMemo1->setFocus();
    // Four agenda lines with Return between them. The focus still in DBMemo1 afterwards shows that
    // Return there breaks the line rather than moving to the next field.
    for (int i = 1; i <= 4; ++i) {
        office::type(Form42->DBMemo1,
                     u"النقطة %1: دراسة الحساب المالي للسنة المنصرمة والمصادقة عليه [Page]"_s.arg(i));
        if (i < 4)
            QTest::keyClick(Form42->DBMemo1, Qt::Key_Return);
    }
    QVERIFY(Form42->DBMemo1->hasFocus());
    Form42->BitBtn4->click();
    // No box shown means the document printed without an error or a warning.
    QCOMPARE(o->boxes.shown().size(), 0);
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.sheets, 1);
    QCOMPARE(doc.texts(u"Memo1"_s).value(0), u"حساب التسيير للسنة : 2024"_s);
    QCOMPARE(doc.texts(u"Memo3"_s).value(0), u"الملحق رقم 04"_s);
    QCOMPARE(doc.texts(u"memo2"_s).value(0), u"مجلس التربية و التسيير"_s);
    QCOMPARE(doc.texts(u"memo4"_s).value(0), u" في دورته بتاريخ 05-01-2025"_s);
    QCOMPARE(
        doc.texts(u"memo5"_s).value(0),
        u"في يوم  الأحد، 5 جانفي 2025... وعلى الساعة :  الثانية و ثلاثون دقيقة  ... إجتمع أعضاء مجلس مجلس "
        u"التربية و التسيير تحت رئاسة السيد(ة) زهرة بن عيسى مدير(ة) المؤسسة"_s);
    // Each chosen or typed member lands in its own table cell.
    QCOMPARE(doc.texts(u"TableCell11"_s).value(0), u"بن علي أحمد"_s);
    QCOMPARE(doc.texts(u"TableCell21"_s).value(0), u"سعدي فاطمة"_s);
    QCOMPARE(doc.texts(u"TableCell34"_s).value(0), u"مراد كريم"_s);
    QCOMPARE(doc.texts(u"TableCell30"_s).value(0), u"رئيس الجمعية"_s);
    QCOMPARE(doc.texts(u"TableCell62"_s).value(0), u"تلميذ أول"_s);
    QCOMPARE(doc.texts(u"TableCell32"_s).value(0), u"تلميذ ثان"_s);
    // Member cells with nothing chosen print empty.
    for (const QString& empty : {u"TableCell8"_s, u"TableCell18"_s, u"TableCell20"_s, u"TableCell24"_s,
                                 u"TableCell67"_s, u"TableCell70"_s})
        QCOMPARE(doc.texts(empty).value(0), QString());
    // The two officials of the institution and the seventeen roles.
    QVERIFY(doc.dump.contains(u"زهرة بن عيسى"_s) && doc.dump.contains(u"بلقاسم يوسف"_s));
    for (const QString& role : {u"موظف المصالح الاقتصادية المكلف بالتسيير "_s, u"الاعضاء المنتخبون "_s,
                                u"ممثل عن العمال المهنيين ( 2 )"_s, u"و كان كاتب الجلسة السيد (ة): "_s})
        QVERIFY2(doc.dump.contains(role), qPrintable(role));
    // The agenda as typed, over several lines, "[Page]" included.
    const QString printed = doc.texts(u"Memo7"_s).join(u'\n');
    QVERIFY(printed.contains(u"النقطة 4"_s));
    // The four typed lines give at least three line breaks in the printed agenda.
    QVERIFY2(printed.count(u'\n') >= 3, qPrintable(printed));
    QVERIFY(printed.contains(u"[Page]"_s));
    QCOMPARE(doc.texts(u"Memo10"_s).value(0), u"-1-"_s);
    // No text may be clipped, and nothing may lie outside margins of 10.
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QCOMPARE(doc.outsideMargins(10), QStringList());
    // The PDF is copied out only when the environment variable names a folder.
    if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(doc.pdfPath, dir + u"/minutes.pdf"_s);
}
