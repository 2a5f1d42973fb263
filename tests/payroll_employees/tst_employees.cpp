// The employee file driven through its handlers with scripted boxes on a fixture database:
// add with the spouse, change, refused saves and their recovery, delete with its question,
// numbering under a search, photographs, the name search and closing.
#include "Fixture.h"
#include "tests/common/Pasting.h"

#include "payroll/Unit2.h"

#include "core/data/Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ScrollingNotice.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/Typing.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using fixture::EmployeeFile;
using fixture::employees;
using fixture::fillEmployee;
using fixture::insert;
using fixture::insertEmployee;
using fixture::pick;
using fixture::seedFamily;
using fixture::type;
using giventexts::given;

namespace {

const QString kFillFields = u"يجب عليك ملأ الحقول !"_s;
const QString kUnsaved = u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;

QStringList textsOf(const ui::BoxHook& boxes, ui::BoxKind kind)
{
    QStringList out;
    for (const ui::ShownBox& b : boxes.shown())
        if (b.kind == kind)
            out << b.text;
    return out;
}

} // namespace

class TstEmployeeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addEmployeeWithSpouse();
    void newNumber_data();
    void newNumber();
    void refusedAddAndRecovery_data();
    void refusedAddAndRecovery();
    void refusedChangeWritesNothing();
    void changeAllowance_data();
    void changeAllowance();
    void deleteAsks_data();
    void deleteAsks();
    void photo_data();
    void photo();
    void searchByName();
    void leavingAnAddition_data();
    void leavingAnAddition();
    void closingAsksAboutAnEntry_data();
    void closingAsksAboutAnEntry();
    void digitsOnlyFields_data();
    void digitsOnlyFields();
    void countBoxesRefuseWhatTheirColumnsCannotHold();
    void photoChosenWhileAdding();
    void boxesShowTheCurrentEmployee_data();
    void boxesShowTheCurrentEmployee();
};

void TstEmployeeFile::addEmployeeWithSpouse()
{
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s);
        insertEmployee(c, 5, u"زروقي"_s, u"سعاد"_s);
    });
    QCOMPARE(Form2->windowTitle(), u"ملف الموظف"_s);
    QVERIFY(Form2->Timer1->isActive());
    Form2->ToolButton9Click();
    QVERIFY(Form2->EmployeeAddMode);
    QCOMPARE(Form2->Edit12->text(), u"6"_s);
    QVERIFY(!Form2->DBEdit3->isEnabled());
    fillEmployee(u"حمدي"_s);
    QCOMPARE(Form2->Edit5->text(), u"13"_s);
    QVERIFY(Form2->DBEdit3->isEnabled());
    type(Form2->DBEdit3, u"سليمة"_s);
    Form2->DBCheckBox1->click();
    QVERIFY(Form2->DBEdit4->isEnabled());
    type(Form2->DBEdit4, u"ممرضة"_s);
    f.sounds.played.clear();
    Form2->ToolButton13Click();

    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(f.count(u"Employé"_s, u"N°"_s, 6), 1);
    QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Nom"_s, u"N°"_s, 6)), u"حمدي"_s);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Code"_s, u"N°"_s, 6)), 4);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Categ"_s, u"N°"_s, 6)), 13);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Echel"_s, u"N°"_s, 6)), 3);
    QCOMPARE(db::toDouble(f.stored(u"Employé"_s, u"Prime_ds"_s, u"N°"_s, 6)), 0.0);
    QCOMPARE(db::toBoolean(f.stored(u"Employé"_s, u"check"_s, u"N°"_s, 6)), false);
    QCOMPARE(f.count(u"conjoin"_s, u"N°"_s, 6), 1);
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Nom_Prénom"_s, u"N°"_s, 6)), u"سليمة"_s);
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Fonction"_s, u"N°"_s, 6)), u"ممرضة"_s);
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Alocation"_s, u"N°"_s, 6)), u"نعم"_s);
    QVERIFY(f.sounds.played.contains(media::deleteSoundFile()));
    // A save leaves its mode set, with the browsing buttons back.
    QVERIFY(Form2->EmployeeAddMode);
    QVERIFY(!Form2->ToolButton13->isEnabled());
    QVERIFY(Form2->ToolButton9->isEnabled());
    QVERIFY(!Form2->Edit1->isEnabled());
    QCOMPARE(Form2->PrimeDsText, u"0"_s);
}

void TstEmployeeFile::newNumber_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("kept"); // "table:N°" of rows kept under a deleted employee's number
    QTest::addColumn<int>("expected");
    const QList<int> gap{1, 2, 3, 4, 5, 6, 7, 12};
    QTest::newRow("empty table") << QList<int>{} << QString() << QStringList{} << 1;
    QTest::newRow("after a gap") << gap << QString() << QStringList{} << 13;
    QTest::newRow("list narrowed to a low number") << gap << u"موظف3"_s << QStringList{} << 13;
    QTest::newRow("list narrowed to nothing") << gap << u"لا أحد"_s << QStringList{} << 13;
    // The highest number was a member of the common table, deleted since: her saved days and her
    // month-book charges stay hers, and the newcomer takes the next number.
    QTest::newRow("a deleted member's saved days") << gap << QString() << QStringList{u"table_com_jour:80"_s} << 81;
    QTest::newRow("a deleted member's month book") << gap << QString() << QStringList{u"table_com1:80"_s} << 81;
    QTest::newRow("a deleted member on the day's list") << gap << QString() << QStringList{u"table_com:80"_s} << 81;
    QTest::newRow("the guests' rows are nobody's")
        << QList<int>{} << QString() << QStringList{u"table_com_jour:0"_s, u"table_com1:0"_s} << 1;
}

// A filtered list must not give the number of an employee it hides: two employees would share
// the spouse and children rows.
void TstEmployeeFile::newNumber()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, search);
    QFETCH(QStringList, kept);
    QFETCH(int, expected);
    EmployeeFile f([&](db::Connection& c) {
        for (int n : numbers)
            insertEmployee(c, n, u"موظف"_s + QString::number(n), u"س"_s);
        for (const QString& row : kept)
            insert(c, row.section(u':', 0, 0), {{u"Num"_s, row.section(u':', 1).toInt()}});
    });
    if (!search.isEmpty()) {
        Form2->ToolButton4Click();
        Form2->Edit1->setText(search);
        QVERIFY(employees().Filtered());
        QVERIFY(employees().RecordCount() <= 1);
    }
    Form2->ToolButton9Click();
    QCOMPARE(Form2->Edit12->text().toInt(), expected);
    fillEmployee(u"جديد"_s);
    Form2->ToolButton13Click();
    QCOMPARE(f.count(u"Employé"_s, u"N°"_s, expected), 1);
    QCOMPARE(f.count(u"Employé"_s), numbers.size() + 1);
}

void TstEmployeeFile::refusedAddAndRecovery_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("message");
    QTest::newRow("no first name") << u"Edit2"_s << QString() << kFillFields;
    QTest::newRow("no mutual insurance") << u"ComboBox4"_s << QString() << kFillFields;
    QTest::newRow("no cycle") << u"ComboBox3"_s << QString() << kFillFields;
    QTest::newRow("title without a Fonction row")
        << u"ComboBox5"_s << u"عامل مهني"_s << u"الوظيفة غير موجودة في جدول الوظائف !"_s;
    QTest::newRow("category 0") << u"Edit5"_s << u"0"_s << u"الصنف يجب أن يكون 1 أو أكثر !"_s;
    QTest::newRow("no category") << u"Edit5"_s << QString() << u"الصنف يجب أن يكون 1 أو أكثر !"_s;
}

// A refused save writes nothing, keeps the mode, the typed fields and the worker's allowance;
// once the field is put right the same save goes through.
void TstEmployeeFile::refusedAddAndRecovery()
{
    QFETCH(QString, field);
    QFETCH(QString, wrong);
    QFETCH(QString, message);
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    Form2->ToolButton9Click();
    f.boxes.input(u"1500"_s);
    fillEmployee(u"عمار"_s, u"عمال"_s, u"عامل مهني الصنف الأول"_s);
    QCOMPARE(Form2->Edit5->text(), u"05"_s);
    QCOMPARE(Form2->PrimeDsText, u"1500"_s);

    QWidget* w = Form2->findChild<QWidget*>(field);
    QVERIFY(w);
    QString right;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        right = edit->text();
        edit->setText(wrong);
    } else {
        auto* combo = qobject_cast<QComboBox*>(w);
        right = combo->currentText();
        pick(combo, wrong);
    }
    f.boxes.clear();
    Form2->ToolButton13Click();
    QCOMPARE(f.boxes.texts(), QStringList{message});
    QCOMPARE(f.boxes.shown().first().kind, ui::BoxKind::Warning);
    QCOMPARE(f.count(u"Employé"_s), 1);
    QCOMPARE(f.count(u"conjoin"_s), 0);
    QVERIFY(Form2->EmployeeAddMode);
    QCOMPARE(employees().State(), db::TableObject::DataSetState::Insert);
    QCOMPARE(Form2->PrimeDsText, u"1500"_s);
    QVERIFY(Form2->DBGrid1->isEnabled());
    QVERIFY(Form2->ToolButton13->isEnabled());

    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(right);
    else
        pick(qobject_cast<QComboBox*>(w), right);
    f.boxes.clear();
    Form2->ToolButton13Click();
    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(f.count(u"Employé"_s), 2);
    QCOMPARE(db::toDouble(f.stored(u"Employé"_s, u"Prime_ds"_s, u"N°"_s, 2)), 1500.0);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Code"_s, u"N°"_s, 2)), 9);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Categ"_s, u"N°"_s, 2)), 5);
    QCOMPARE(f.count(u"conjoin"_s, u"N°"_s, 2), 1);
}

void TstEmployeeFile::refusedChangeWritesNothing()
{
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    Form2->ToolButton2Click();
    QVERIFY(Form2->EmployeeEditMode);
    Form2->Edit1->setText(u"اسم آخر"_s);
    pick(Form2->ComboBox5, u"وظيفة مجهولة"_s);
    Form2->ToolButton13Click();
    QCOMPARE(f.boxes.texts(), QStringList{u"الوظيفة غير موجودة في جدول الوظائف !"_s});
    QCOMPARE(employees().State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(employees().FieldByName(u"Nom"_s)->AsString(), u"بلقاسم"_s);
    QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Nom"_s, u"N°"_s, 1)), u"بلقاسم"_s);

    // A value the table refuses (a cycle longer than its column) ends the save with the error
    // box, and leaves no half-written row behind.
    pick(Form2->ComboBox5, u"مقتصد"_s);
    pick(Form2->ComboBox3, u"ثانوي ثانوي ثانوي"_s);
    f.boxes.clear();
    ui::guarded(Form2, [] { Form2->ToolButton13Click(); });
    QCOMPARE(f.boxes.shown().size(), 1);
    QCOMPARE(f.boxes.shown().first().kind, ui::BoxKind::Error);
    QCOMPARE(employees().State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(employees().FieldByName(u"Nom"_s)->AsString(), u"بلقاسم"_s);
    QVERIFY(Form2->EmployeeEditMode);

    // Put right, the change goes through.
    pick(Form2->ComboBox3, u"ثانوي"_s);
    Form2->ToolButton13Click();
    QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Nom"_s, u"N°"_s, 1)), u"اسم آخر"_s);
}

void TstEmployeeFile::changeAllowance_data()
{
    QTest::addColumn<QString>("answer"); // empty: the group is not chosen again
    QTest::addColumn<double>("stored");
    QTest::newRow("group not chosen again") << QString() << 2500.0;
    QTest::newRow("worker's new answer") << u"1500"_s << 1500.0;
    QTest::newRow("negative answer") << u"-100"_s << 2500.0;
}

void TstEmployeeFile::changeAllowance()
{
    QFETCH(QString, answer);
    QFETCH(double, stored);
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 3, u"عيسى"_s, u"مراد"_s,
                       {{u"Group"_s, u"عمال"_s},
                        {u"Fonction"_s, u"عامل مهني الصنف الأول"_s},
                        {u"Categ"_s, 5},
                        {u"Code"_s, 9},
                        {u"Prime_ds"_s, 2500.0},
                        {u"check"_s, 1}});
    });
    Form2->ToolButton2Click();
    QCOMPARE(Form2->PrimeDsText, u"2500"_s);
    if (!answer.isEmpty()) {
        f.boxes.input(answer);
        Form2->ComboBox2Change();
        QCOMPARE(f.boxes.shown().size(), 1);
    }
    Form2->Edit3->setText(u"وهران"_s);
    Form2->ToolButton13Click();
    QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Lieu_N"_s, u"N°"_s, 3)), u"وهران"_s);
    QCOMPARE(db::toDouble(f.stored(u"Employé"_s, u"Prime_ds"_s, u"N°"_s, 3)), stored);
    QCOMPARE(db::toBoolean(f.stored(u"Employé"_s, u"check"_s, u"N°"_s, 3)), false);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Code"_s, u"N°"_s, 3)), 9);
    // A change also gives an employee without one its empty spouse row.
    QCOMPARE(f.count(u"conjoin"_s, u"N°"_s, 3), 1);
}

void TstEmployeeFile::deleteAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TstEmployeeFile::deleteAsks()
{
    QFETCH(bool, yes);
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s);
        insertEmployee(c, 2, u"زروقي"_s, u"سعاد"_s);
        seedFamily(c, 1, u"فاطمة"_s, {u"متوسطة"_s});
        seedFamily(c, 2, u"محمد"_s, {u"ثانوية"_s, QString()});
    });
    employees().Last();
    yes ? f.boxes.yes() : f.boxes.no();
    Form2->ToolButton11Click();
    QCOMPARE(f.boxes.shown().size(), 1);
    QCOMPARE(f.boxes.shown().first().kind, ui::BoxKind::Question);
    QCOMPARE(f.boxes.shown().first().text, u"أتريد حذف الموظف؟"_s);
    const qint64 left = yes ? 0 : 1;
    QCOMPARE(f.count(u"Employé"_s, u"N°"_s, 2), left);
    QCOMPARE(f.count(u"conjoin"_s, u"N°"_s, 2), left);
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 2), 2 * left);
    // The other employee and its family stay.
    QCOMPARE(f.count(u"Employé"_s, u"N°"_s, 1), 1);
    QCOMPARE(f.count(u"conjoin"_s, u"N°"_s, 1), 1);
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 1);
    if (yes) {
        // The highest number, deleted, is given again.
        Form2->ToolButton9Click();
        QCOMPARE(Form2->Edit12->text(), u"2"_s);
    }
}

void TstEmployeeFile::photo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("stored");
    QByteArray png;
    {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    QTest::newRow("png") << png << true;
    QTest::newRow("text file") << QByteArray("not a picture") << false;
    QTest::newRow("cut short") << png.left(png.size() / 3) << false;
    // A header that claims a huge picture: refused before anything is allocated.
    QByteArray huge = png;
    huge.replace(16, 8, QByteArray::fromHex("0000ffff0000ffff"));
    QTest::newRow("claims 65535 x 65535") << huge << false;
}

void TstEmployeeFile::photo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, stored);
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    QTemporaryDir files;
    const QString path = files.filePath(u"photo.png"_s);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    // Outside the modes a double click does nothing.
    Form2->DBImage1DblClick();
    QCOMPARE(f.boxes.shown().size(), 0);

    Form2->ToolButton2Click();
    f.boxes.file(path);
    ui::guarded(Form2, [] { Form2->DBImage1DblClick(); });
    QCOMPARE(employees().State(), db::TableObject::DataSetState::Browse);
    const QByteArray saved = f.stored(u"Employé"_s, u"Photo"_s, u"N°"_s, 1).toByteArray();
    if (stored) {
        QCOMPARE(f.boxes.shown().size(), 1); // the file dialog only
        QCOMPARE(saved, bytes);
        QVERIFY(!Form2->DBImage1->pixmap().isNull());
    } else {
        QCOMPARE(f.boxes.shown().size(), 2);
        QCOMPARE(f.boxes.shown().last().kind, ui::BoxKind::Error);
        QVERIFY(saved.isEmpty());
    }
}

void TstEmployeeFile::searchByName()
{
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 1, u"بن علي"_s, u"مراد"_s);
        insertEmployee(c, 2, u"بنيس"_s, u"سعاد"_s);
        insertEmployee(c, 3, u"سعدي"_s, u"مريم"_s);
        insertEmployee(c, 4, u"100%"_s, u"سعيد"_s);
    });
    Form2->ToolButton4Click();
    QVERIFY(Form2->EmployeeSearchMode);
    QVERIFY(Form2->Edit1->isEnabled());
    type(Form2->Edit1, u"بن"_s);
    QCOMPARE(employees().RecordCount(), 2);
    // The second field replaces the first one's filter.
    type(Form2->Edit2, u"مر"_s);
    QCOMPARE(employees().RecordCount(), 2);
    QCOMPARE(employees().FieldByName(u"Prénom"_s)->AsString().left(2), u"مر"_s);
    // A typed wildcard is a plain character.
    Form2->Edit1->clear();
    type(Form2->Edit1, u"1%"_s);
    QCOMPARE(employees().RecordCount(), 0);
    Form2->Edit1->clear();
    QVERIFY(!employees().Filtered());
    // Cancel removes the filter.
    type(Form2->Edit1, u"سع"_s);
    QCOMPARE(employees().RecordCount(), 1);
    Form2->ToolButton15Click();
    QVERIFY(!employees().Filtered());
    QVERIFY(!Form2->EmployeeSearchMode);
}

void TstEmployeeFile::leavingAnAddition_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("sounds");
    QTest::newRow("cancel") << u"cancel"_s << QStringList();
    QTest::newRow("list entered") << u"list"_s << QStringList();
    QTest::newRow("window activated again") << u"activation"_s << QStringList{media::openSoundFile()};
    QTest::newRow("window closed") << u"close"_s << QStringList{media::closeSoundFile()};
}

// However an addition is left, the half-typed employee and spouse are never stored.
void TstEmployeeFile::leavingAnAddition()
{
    QFETCH(QString, how);
    QFETCH(QStringList, sounds);
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    Form2->ToolButton9Click();
    fillEmployee(u"حمدي"_s);
    type(Form2->DBEdit3, u"سليمة"_s);
    f.sounds.played.clear();
    if (how == u"cancel"_s)
        Form2->ToolButton15Click();
    else if (how == u"list"_s)
        Form2->DBGrid1Enter();
    else if (how == u"activation"_s)
        Form2->runActivation();
    else
        Form2->BitBtn2Click();
    QVERIFY(!Form2->EmployeeAddMode);
    QCOMPARE(employees().State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(employees().RecordCount(), 1);
    QCOMPARE(f.count(u"Employé"_s), 1);
    QCOMPARE(f.count(u"conjoin"_s), 0);
    QCOMPARE(Form2->isVisible(), how != u"close"_s);
    QCOMPARE(f.sounds.played, sounds);
    if (how != u"close"_s) {
        QCOMPARE(Form2->Edit1->text(), u"بلقاسم"_s);
        QVERIFY(!Form2->Edit1->isEnabled());
        QVERIFY(Form2->ToolButton9->isEnabled());
    }
}

void TstEmployeeFile::closingAsksAboutAnEntry_data()
{
    QTest::addColumn<QString>("entry");   // new, new untouched, new without a title, changed
    QTest::addColumn<QString>("closing"); // "exit": the exit button; "window": the window's own close
    QTest::addColumn<QString>("answer");  // yes, no, cancel; empty: no question expected
    QTest::addColumn<QString>("nom");     // the stored name of the employee typed; empty: none stored
    QTest::addColumn<QStringList>("warnings");
    const QString added = u"حمدي"_s, renamed = u"بلقاسمي"_s, before = u"بلقاسم"_s;
    QTest::newRow("new, saved") << u"new"_s << u"exit"_s << u"yes"_s << added << QStringList();
    QTest::newRow("new, dropped") << u"new"_s << u"window"_s << u"no"_s << QString() << QStringList();
    QTest::newRow("new, stay") << u"new"_s << u"exit"_s << u"cancel"_s << QString() << QStringList();
    QTest::newRow("new, nothing typed") << u"new untouched"_s << u"exit"_s << QString() << QString()
                                        << QStringList();
    QTest::newRow("new, refused save stays") << u"new without a title"_s << u"window"_s << u"yes"_s << QString()
                                             << QStringList{kFillFields};
    QTest::newRow("changed, saved") << u"changed"_s << u"window"_s << u"yes"_s << renamed << QStringList();
    QTest::newRow("changed, dropped") << u"changed"_s << u"exit"_s << u"no"_s << before << QStringList();
}

// Closing the window with an employee typed and not saved asks first: Yes saves it through the
// save's own rules (a refusal keeps the window open), No drops it, Cancel stays with all that was
// typed. A window with nothing typed closes without a question.
void TstEmployeeFile::closingAsksAboutAnEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, closing);
    QFETCH(QString, answer);
    QFETCH(QString, nom);
    QFETCH(QStringList, warnings);
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    const bool isNew = entry.startsWith(u"new"_s);
    QTest::mouseClick(isNew ? Form2->ToolButton9 : Form2->ToolButton2, Qt::LeftButton);
    QVERIFY(Form2->Edit1->hasFocus());
    testui::Keyboard keyboard;
    if (entry == u"new"_s) {
        fillEmployee(QString());
        Form2->Edit1->setFocus();
        keyboard.type(u"حمدي"_s);
    } else if (entry == u"new without a title"_s) {
        keyboard.type(u"حمدي"_s);
    } else if (entry == u"changed"_s) {
        keyboard.press(Qt::Key_End);
        keyboard.type(u"ي"_s);
    }
    const QString typed = Form2->Edit1->text();
    if (answer == u"yes"_s)
        f.boxes.yes();
    else if (answer == u"no"_s)
        f.boxes.no();
    else if (answer == u"cancel"_s)
        f.boxes.cancel();
    f.boxes.clear();
    if (closing == u"exit"_s)
        QTest::mouseClick(Form2->BitBtn2, Qt::LeftButton);
    else
        Form2->close();

    QCOMPARE(textsOf(f.boxes, ui::BoxKind::Question), answer.isEmpty() ? QStringList() : QStringList{kUnsaved});
    QCOMPARE(f.boxes.pending(), 0);
    QCOMPARE(textsOf(f.boxes, ui::BoxKind::Warning), warnings);
    const bool stays = answer == u"cancel"_s || !warnings.isEmpty();
    QCOMPARE(Form2->isVisible(), stays);
    const int number = isNew ? 2 : 1;
    QCOMPARE(f.count(u"Employé"_s), isNew && !nom.isEmpty() ? 2 : 1);
    if (!nom.isEmpty())
        QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Nom"_s, u"N°"_s, number)), nom);
    if (!stays)
        return;
    // Still in the window, with what was typed.
    QVERIFY(Form2->EmployeeAddMode);
    QCOMPARE(Form2->Edit1->text(), typed);
    QVERIFY(Form2->ToolButton13->isEnabled());
    if (warnings.isEmpty()) {
        f.boxes.clear();
        QTest::mouseClick(Form2->ToolButton13, Qt::LeftButton);
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Nom"_s, u"N°"_s, 2)), typed);
        // Saved, it closes without a question.
        QTest::mouseClick(Form2->BitBtn2, Qt::LeftButton);
        QVERIFY(!Form2->isVisible());
        QCOMPARE(f.boxes.texts(), QStringList());
    }
}

void TstEmployeeFile::digitsOnlyFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("refusals");
    QTest::newRow("category digits") << u"Edit5"_s << u"12"_s << u"12"_s << 0;
    QTest::newRow("category letter") << u"Edit5"_s << u"1a"_s << u"1"_s << 1;
    QTest::newRow("step Arabic letter") << u"Edit6"_s << u"ب3"_s << u"3"_s << 1;
    QTest::newRow("social security dash") << u"Edit7"_s << u"12-3"_s << u"123"_s << 1;
    // Emptied, the field puts its "0" back.
    QTest::newRow("over ten letter") << u"Edit10"_s << u"x2"_s << u"02"_s << 1;
    QTest::newRow("postal account signs") << u"Edit8"_s << u"12-3/4\\5"_s << u"12-3/4\\5"_s << 0;
    QTest::newRow("postal account letter") << u"Edit8"_s << u"1x2"_s << u"12"_s << 1;
}

// A refused key inserts nothing and says so; the characters typed before it stay.
void TstEmployeeFile::digitsOnlyFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, refusals);
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    Form2->ToolButton2Click();
    auto* edit = Form2->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->clear();
    type(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(f.boxes.texts(), QStringList(refusals, u"عليك ادخال الارقام فقط"_s));
}

// The count of children over ten ("أكبر من 10 س") takes no number its column cannot hold, typed
// or pasted by any road: the message says the largest, the box keeps what it held, and the save
// stores what the box shows.
void TstEmployeeFile::countBoxesRefuseWhatTheirColumnsCannotHold()
{
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    const QString tooLarge = given(u"countTooLarge"_s, u"2147483647"_s);
    Form2->ToolButton2Click();
    QLineEdit* box = Form2->Edit10;
    box->setFocus();
    for (const QString& road : testui::pasteRoads()) {
        f.boxes.clear();
        box->setText(u"2"_s);
        box->setCursorPosition(1);
        QVERIFY(testui::pasteInto(box, u"850315123456"_s, road));
        QVERIFY2(box->text() == u"2"_s, qPrintable(road + u": "_s + box->text()));
        QVERIFY2(f.boxes.texts() == QStringList{tooLarge}, qPrintable(road));
    }
    f.boxes.clear();
    box->selectAll();
    type(box, u"850315123456"_s);
    QCOMPARE(box->text(), u"850315123"_s);
    QCOMPARE(f.boxes.texts(), QStringList(3, tooLarge));
    f.boxes.clear();
    box->selectAll();
    type(box, u"3"_s);
    Form2->ToolButton13Click();
    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr+10"_s, u"N°"_s, 1)), 3);
}

void TstEmployeeFile::photoChosenWhileAdding()
{
    EmployeeFile f;
    QTemporaryDir files;
    const QString path = files.filePath(u"photo.jpg"_s);
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(path, "JPEG"));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();

    Form2->ToolButton9Click();
    fillEmployee(u"حمدي"_s);
    f.boxes.file(path);
    Form2->DBImage1DblClick();
    QCOMPARE(f.count(u"Employé"_s), 0); // stored with the row, at the save
    Form2->ToolButton13Click();
    QCOMPARE(f.stored(u"Employé"_s, u"Photo"_s, u"N°"_s, 1).toByteArray(), bytes);
}

namespace {

// Every stored column of an employee's row but its photo, as text, and its spouse row.
QStringList employeeRow(EmployeeFile& f, int number)
{
    QStringList out;
    db::TableReader r(f.main(), u"Employé"_s, [&](const db::TableReader& row) {
        return db::toInteger(row.value(u"N°"_s)) == number;
    });
    if (!r.next())
        return out;
    // (Every save clears the row's tick: not a value of the employee's.)
    for (const db::FieldDef& c : coredata::schema::table(u"Employé"_s).fields)
        if (!c.calculated && c.name != u"Photo"_s && c.name != u"check"_s)
            out << c.name + u'=' + db::toText(r.value(c.name));
    out << u"conjoin="_s + db::toText(f.stored(u"conjoin"_s, u"Nom_Prénom"_s, u"N°"_s, number));
    return out;
}

void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

void TstEmployeeFile::boxesShowTheCurrentEmployee_data()
{
    QTest::addColumn<bool>("added");   // the save before the moves: an addition, or a change
    QTest::addColumn<QString>("moves"); // how the list comes to the second employee
    for (const bool added : {true, false})
        for (const QString moves : {u"first, next"_s, u"last, previous"_s, u"search"_s, u"search, cancel"_s})
            QTest::newRow(qPrintable((added ? u"after an addition: "_s : u"after a change: "_s) + moves))
                << added << moves;
}

// After a save, the boxes show whichever employee the list moves to (the buttons, a search, a
// cancel), and a change saved there writes that employee's own values: the others' rows, spouse
// included, stay as they were, and a change saved with nothing typed changes nothing.
void TstEmployeeFile::boxesShowTheCurrentEmployee()
{
    QFETCH(bool, added);
    QFETCH(QString, moves);
    EmployeeFile f([](db::Connection& c) {
        // (Each with the allowance the window stores, none.)
        insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s,
                       {{u"Lieu_N"_s, u"تيارت"_s}, {u"N°_ccp"_s, u"1111-11"_s}, {u"Prime_ds"_s, 0}});
        insertEmployee(c, 2, u"زروقي"_s, u"سعاد"_s,
                       {{u"Lieu_N"_s, u"وهران"_s}, {u"N°_ccp"_s, u"2222-22"_s}, {u"N°_ss"_s, u"850315"_s},
                        {u"Date_N"_s, u"15-03-1985"_s}, {u"Fonction"_s, u"مقتصد"_s}, {u"Prime_ds"_s, 0}});
        insertEmployee(c, 3, u"حمزاوي"_s, u"مراد"_s, {{u"Lieu_N"_s, u"سعيدة"_s}, {u"Prime_ds"_s, 0}});
        seedFamily(c, 2, u"كمال"_s, {});
    });
    Form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    if (added) {
        click(Form2->ToolButton9);
        fillEmployee(u"حمدي"_s);
        Form2->Edit3->setText(u"بسكرة"_s);
        click(Form2->ToolButton13);
        QCOMPARE(f.count(u"Employé"_s), 4);
    } else {
        click(Form2->ToolButton3); // the last employee, changed
        click(Form2->ToolButton2);
        Form2->Edit3->clear();
        type(Form2->Edit3, u"معسكر"_s);
        click(Form2->ToolButton13);
        QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Lieu_N"_s, u"N°"_s, 3)), u"معسكر"_s);
    }
    QCOMPARE(f.boxes.texts(), QStringList());
    const QList<int> numbers = {1, 2, 3, 4};
    QMap<int, QStringList> before;
    for (int n : numbers)
        before[n] = employeeRow(f, n);

    // To the second employee.
    if (moves == u"first, next"_s) {
        click(Form2->ToolButton1);
        click(Form2->ToolButton7);
    } else if (moves == u"last, previous"_s) {
        click(Form2->ToolButton3);
        click(Form2->ToolButton5);
        if (added)
            click(Form2->ToolButton5);
    } else {
        click(Form2->ToolButton4);
        type(Form2->Edit1, u"زرو"_s);
        if (moves == u"search, cancel"_s) {
            // The search cancelled: the boxes show the employee the list is back on, then the
            // second one reached by the buttons.
            click(Form2->ToolButton15);
            const int current = employees().FieldByName(u"N°"_s)->AsInteger();
            QCOMPARE(Form2->Edit1->text(), employees().FieldByName(u"Nom"_s)->AsString());
            QCOMPARE(Form2->Edit3->text(), db::toText(f.stored(u"Employé"_s, u"Lieu_N"_s, u"N°"_s, current)));
            click(Form2->ToolButton1);
            click(Form2->ToolButton7);
        }
    }
    QCOMPARE(employees().FieldByName(u"N°"_s)->AsInteger(), 2);
    QCOMPARE(Form2->Edit1->text(), moves == u"search"_s ? u"زرو"_s : u"زروقي"_s);
    QCOMPARE(Form2->Edit3->text(), u"وهران"_s);
    QCOMPARE(Form2->Edit8->text(), u"2222-22"_s);
    QCOMPARE(Form2->Edit7->text(), u"850315"_s);
    QCOMPARE(Form2->MaskEdit1->text(), u"15-03-1985"_s);
    QCOMPARE(Form2->ComboBox5->currentText(), u"مقتصد"_s);
    QCOMPARE(Form2->DBEdit3->text(), u"كمال"_s);

    // Changed with nothing typed, and saved: every row as it was.
    if (moves == u"search"_s)
        click(Form2->DBGrid1->viewport()); // the list chosen from, as a change asks
    click(Form2->ToolButton2);
    QCOMPARE(Form2->Edit1->text(), u"زروقي"_s);
    click(Form2->ToolButton13);
    QCOMPARE(f.boxes.texts(), QStringList());
    for (int n : numbers)
        QCOMPARE(employeeRow(f, n), before[n]);
    // Changed and saved: the second employee's own row alone.
    click(Form2->ToolButton2);
    Form2->Edit4->clear();
    type(Form2->Edit4, u"حي النصر"_s);
    click(Form2->ToolButton13);
    for (int n : numbers) {
        QStringList expected = before[n];
        if (n == 2)
            expected.replaceInStrings(QRegularExpression(u"^Adresse=.*$"_s), u"Adresse=حي النصر"_s);
        QCOMPARE(employeeRow(f, n), expected);
    }
}

std::unique_ptr<QObject> makeTstEmployeeFile()
{
    return std::make_unique<TstEmployeeFile>();
}

#include "tst_employees.moc"
