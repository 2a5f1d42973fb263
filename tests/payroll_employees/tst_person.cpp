// The employee file as a person uses it: clicks and keys into the real controls (the children
// grid's cell editor, the date picker's parts, the photo frame with a scripted file dialog, the
// search fields), then what the file holds.
#include "Fixture.h"
#include "tests/common/Typing.h"

#include "payroll/Unit2.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"

#include <QApplication>
#include <QBuffer>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using fixture::EmployeeFile;
using fixture::insert;
using fixture::insertEmployee;
using fixture::seedFamily;

namespace {

// Clicks at the widget's centre, which is where QTest puts a click when no point is given.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// visualRect is in viewport coordinates, so the point fits clicks sent to grid->viewport(), not to
// the grid itself.
QPoint cellCentre(ui::DBGrid* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// The click goes to the viewport because item views take their mouse input there, and cellCentre's
// point is measured in its coordinates.
void clickCell(ui::DBGrid* grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

// A person's double click: press and release, then the second press (the double click) and
// its release.
void doubleClick(QWidget* w, QPoint at = {})
{
    // A default-constructed point makes every QTest call here use the widget's centre, so calls
    // without a point hit the middle of the frame.
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Clicks into a field and types, as the user does (combo boxes pick by their first letters;
// Arabic letters go as key presses with their text).
void typeInto(QWidget* field, const QString& text)
{
    // An editable combo box gets the click on its line edit, so the text cursor lands there. Other
    // fields, non-editable combos among them, are clicked themselves. The keys are still sent to
    // the field passed in.
    auto* combo = qobject_cast<QComboBox*>(field);
    click(combo && combo->lineEdit() ? combo->lineEdit() : field);
    fixture::type(field, text);
}

// Puts the cursor into a part of the date ("dd-MM-yyyy": 0 day, 3 month, 6 year) by a click.
void clickDatePart(ui::DatePicker* picker, int position)
{
    // Scans the line edit left to right at mid-height for the first x whose nearest cursor index
    // is one past the section start. For example, position 3 looks for index 4, so the click lands
    // inside the month digits and not on the separator before them.
    auto* text = picker->findChild<QLineEdit*>();
    // QVERIFY and the check further down return from this helper only, so the calling case goes on
    // with the cursor wherever it was.
    QVERIFY(text);
    QPoint at;
    for (int x = 0; x < text->width() && at.isNull(); ++x)
        if (text->cursorPositionAt(QPoint(x, text->height() / 2)) == position + 1)
            at = QPoint(x, text->height() / 2);
    // Fails when no pixel of the edit maps to that cursor index, for example when the text is
    // shorter than the requested position.
    QVERIFY(!at.isNull());
    QTest::mouseClick(text, Qt::LeftButton, {}, at);
}

// A married administrator, typed field by field; the dates are left alone.
void typeNewEmployee(const QString& nom)
{
    typeInto(Form2->Edit1, nom);
    typeInto(Form2->Edit2, u"كريم"_s);
    typeInto(Form2->ComboBox1, u"م"_s);
    typeInto(Form2->ComboBox2, u"إد"_s);
    typeInto(Form2->ComboBox5, u"مقت"_s);
    typeInto(Form2->ComboBox3, u"ث"_s);
    typeInto(Form2->ComboBox4, u"م"_s);
    // Edit5 is never typed here, so the check on 13 below tests a value the form fills in from the
    // fields typed above.
    typeInto(Form2->Edit6, u"3"_s);
    // Typing only the first letters must complete the job title to its full text.
    QCOMPARE(Form2->ComboBox5->currentText(), u"مقتصد"_s);
    QCOMPARE(Form2->Edit5->text(), u"13"_s);
}

// A picture file of the given format; portrait, so that a stretched display would show.
QByteArray writePicture(const QString& path, const char* format, QColor colour)
{
    // 60×90 is a 2:3 portrait, the ratio photoInProportion checks against.
    QImage picture(60, 90, QImage::Format_RGB32);
    picture.fill(colour);
    // An empty array when the format cannot be written.
    if (!picture.save(path, format))
        return {};
    // Returns the file's bytes exactly as saved, which the cases compare byte for byte with the
    // stored photo.
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The Photo column of the employee whose N° is number, read as raw bytes.
QByteArray storedPhoto(EmployeeFile& f, int number)
{
    return f.stored(u"Employé"_s, u"Photo"_s, u"N°"_s, number).toByteArray();
}

// The photo keeps its proportions inside a frame that does not move.
void photoInProportion(const QSize& frameBefore)
{
    // The frame must keep its size, so the picture was scaled into the frame and the widget was
    // not resized to the picture.
    QCOMPARE(Form2->DBImage1->size(), frameBefore);
    const QPixmap shown = Form2->DBImage1->pixmap();
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= frameBefore.width() && shown.height() <= frameBefore.height());
    // For a 2:3 picture, width*90 equals height*60; a 40×60 pixmap gives 3600 on both sides. One
    // pixel of width changes the left product by 90, hence the tolerance.
    QVERIFY(qAbs(shown.width() * 90 - shown.height() * 60) <= 90); // 2:3 within a pixel
}

// One test row. seed is handed to EmployeeFile's constructor, and run gets the resulting file and
// a temporary folder for picture files.
struct Case
{
    const char* name;
    std::function<void(db::Connection&)> seed;
    std::function<void(EmployeeFile&, QTemporaryDir&)> run;
};

// The school given to seeded children, and checked again after a child is edited.
const QString kSchool = u"ابتدائية الأمل"_s;

// Built afresh on each call; asAPerson_data and asAPerson each call it, and they line up only by
// position in the vector.
std::vector<Case> cases()
{
    return {
        {"type a child's name",
         [](db::Connection& c) {
             insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s, {{u"Nbr_Enf"_s, 2}});
             // Two children are seeded to match Nbr_Enf 2, so the counts after an addition start
             // from a consistent state.
             seedFamily(c, 1, u"فاطمة"_s, {kSchool, QString()});
         },
         [](EmployeeFile& f, QTemporaryDir&) {
             // Selects the first employee's row so the add button acts on employee 1.
             clickCell(Form2->DBGrid1, 0, 1);
             click(Form2->ToolButton19);
             QCOMPARE(f.boxes.texts(), QStringList());
             // The add button must leave the focus in the children grid and show no box.
             QCOMPARE(Form2->focusWidget(), Form2->DBGrid2);
             // Row 2 is the new third row after the two seeded children; the double click opens
             // its first cell's editor.
             doubleClick(Form2->DBGrid2->viewport(), cellCentre(Form2->DBGrid2, 2, 0));
             QVERIFY(Form2->DBGrid2->editorOpen());
             fixture::type(QApplication::focusWidget(), u"سارة بلقاسم"_s);
             // The editor must still be open after typing, so no typed key closed it before the
             // save.
             QVERIFY(Form2->DBGrid2->editorOpen());
             // Every check after this reads the database, not the grid.
             click(Form2->ToolButton21);
             QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 3);
             QCOMPARE(f.count(u"S_famil"_s, u"Nom_prénom_Enf"_s, u"سارة بلقاسم"_s), 1);
             // Nbr_Enf follows the stored children: 2 seeded plus 1 typed gives 3, which Edit9
             // shows as well.
             QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Enf"_s, u"N°"_s, 1)), 3);
             QCOMPARE(Form2->Edit9->text(), u"3"_s);

             // A second child added and left without a name is not stored, nor counted.
             click(Form2->ToolButton19);
             QCOMPARE(f.boxes.texts(), QStringList());
             // Moving to another employee abandons the nameless row, and both counts stay at 3.
             clickCell(Form2->DBGrid1, 0, 2);
             QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 3);
             QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Enf"_s, u"N°"_s, 1)), 3);
         }},
        {"type a child straight after the add button, as a keyboard does",
         [](db::Connection& c) {
             insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s, {{u"Nbr_Enf"_s, 1}});
             seedFamily(c, 1, u"فاطمة"_s, {kSchool});
         },
         [](EmployeeFile& f, QTemporaryDir&) {
             clickCell(Form2->DBGrid1, 0, 1);
             click(Form2->ToolButton19);
             // The keys go where the focus is, the layout switch first: the first letter opens
             // the cell's editor and stays in it.
             testui::Keyboard keys;
             keys.switchLayout();
             keys.type(u"سارة"_s);
             // The first letter alone must have opened the editor, or the rest of the name would
             // land outside the cell.
             QVERIFY(Form2->DBGrid2->editorOpen());
             keys.type(u" بلقاسم"_s);
             click(Form2->ToolButton21);
             QCOMPARE(f.boxes.texts(), QStringList());
             QCOMPARE(f.count(u"S_famil"_s, u"Nom_prénom_Enf"_s, u"سارة بلقاسم"_s), 1);
             // One seeded child plus one typed child brings Nbr_Enf to 2.
             QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Enf"_s, u"N°"_s, 1)), 2);

             // A capital typed with Shift (a Latin name) starts the editor the same way.
             click(Form2->ToolButton19);
             keys.type(u"S"_s, true);
             keys.type(u"amir"_s);
             click(Form2->ToolButton21);
             QCOMPARE(f.count(u"S_famil"_s, u"Nom_prénom_Enf"_s, u"Samir"_s), 1);
         }},
        {"change a child",
         [](db::Connection& c) {
             insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s, {{u"Nbr_Enf"_s, 1}});
             seedFamily(c, 1, u"فاطمة"_s, {kSchool});
         },
         [](EmployeeFile& f, QTemporaryDir&) {
             clickCell(Form2->DBGrid1, 0, 1);
             clickCell(Form2->DBGrid2, 0, 0);
             // The button for the selected child must show no box before the editing starts.
             click(Form2->ToolButton18);
             QCOMPARE(f.boxes.texts(), QStringList());
             // F2 opens the cell editor, and Ctrl+A then selects its text so the typed name
             // replaces the old one instead of being appended.
             QTest::keyClick(Form2->DBGrid2, Qt::Key_F2);
             QVERIFY(Form2->DBGrid2->editorOpen());
             QWidget* editor = QApplication::focusWidget();
             QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
             fixture::type(editor, u"يوسف بلقاسم"_s);
             click(Form2->ToolButton21);
             // Still one row, so the change edited the child instead of adding one, and the school
             // column is left as seeded.
             QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 1);
             QCOMPARE(db::toText(f.stored(u"S_famil"_s, u"Nom_prénom_Enf"_s, u"N°"_s, 1)), u"يوسف بلقاسم"_s);
             QCOMPARE(db::toText(f.stored(u"S_famil"_s, u"Ecole"_s, u"N°"_s, 1)), kSchool);
         }},
        {"add a first photo",
         [](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); },
         [](EmployeeFile& f, QTemporaryDir& files) {
             const QString path = files.filePath(u"first.jpg"_s);
             const QByteArray jpeg = writePicture(path, "JPEG", Qt::darkBlue);
             // The frame size is taken before loading, to prove later that it did not grow to fit
             // the picture.
             const QSize frame = Form2->DBImage1->size();
             click(Form2->ToolButton2);
             // Queues the answer the scripted file dialog gives when the double click on the frame
             // asks for a file.
             f.boxes.file(path);
             doubleClick(Form2->DBImage1);
             QCOMPARE(storedPhoto(f, 1), jpeg);
             photoInProportion(frame);
         }},
        {"replace a photo with another format",
         [](db::Connection& c) {
             // The old photo is a JPEG made in memory, so a stored BMP proves the new file's bytes
             // replaced it unconverted.
             QImage old(60, 90, QImage::Format_RGB32);
             old.fill(Qt::red);
             QByteArray jpeg;
             QBuffer buffer(&jpeg);
             buffer.open(QIODevice::WriteOnly);
             old.save(&buffer, "JPEG");
             insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s, {{u"Photo"_s, jpeg}});
         },
         [](EmployeeFile& f, QTemporaryDir& files) {
             const QString path = files.filePath(u"new.bmp"_s);
             const QByteArray bmp = writePicture(path, "BMP", Qt::darkGreen);
             const QSize frame = Form2->DBImage1->size();
             click(Form2->ToolButton2);
             f.boxes.file(path);
             doubleClick(Form2->DBImage1);
             QCOMPARE(storedPhoto(f, 1), bmp);
             photoInProportion(frame);
         }},
        {"a photo for an employee being added",
         [](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); },
         [](EmployeeFile& f, QTemporaryDir& files) {
             const QString path = files.filePath(u"new.png"_s);
             const QByteArray png = writePicture(path, "PNG", Qt::darkCyan);
             // ToolButton9 starts a new employee, and the photo is chosen before the record is
             // saved.
             click(Form2->ToolButton9);
             typeNewEmployee(u"حمدي"_s);
             f.boxes.file(path);
             doubleClick(Form2->DBImage1);
             // At this point the database still holds only the seeded employee.
             QCOMPARE(f.count(u"Employé"_s), 1);
             click(Form2->ToolButton13);
             // The only box recorded is the file dialog, which has empty text.
             QCOMPARE(f.boxes.texts(), QStringList{QString()}); // the file dialog only
             // The new employee is N° 2, after the seeded 1.
             QCOMPARE(storedPhoto(f, 2), png);
         }},
        {"a photo for the employee just added",
         [](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); },
         [](EmployeeFile& f, QTemporaryDir& files) {
             const QString path = files.filePath(u"late.jpg"_s);
             const QByteArray jpeg = writePicture(path, "JPEG", Qt::darkMagenta);
             click(Form2->ToolButton9);
             typeNewEmployee(u"حمدي"_s);
             // Saved first, then the photo added; the count stays at 2, so loading the photo
             // writes into the saved row and adds none.
             click(Form2->ToolButton13);
             QCOMPARE(f.count(u"Employé"_s), 2);
             f.boxes.file(path);
             doubleClick(Form2->DBImage1);
             QCOMPARE(storedPhoto(f, 2), jpeg);
             QCOMPARE(f.count(u"Employé"_s), 2);
         }},
        {"a date typed over a section",
         [](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); },
         [](EmployeeFile& f, QTemporaryDir&) {
             QCOMPARE(Form2->DateTimePicker2->text(), u"01-09-2010"_s);
             click(Form2->ToolButton2);
             // The cursor goes into the day section, then eight digits run across day, month and
             // year: 15 09 2012 gives 15 September 2012.
             clickDatePart(Form2->DateTimePicker2, 0);
             QTest::keyClicks(Form2->DateTimePicker2, u"15092012"_s);
             click(Form2->ToolButton13);
             QCOMPARE(f.boxes.texts(), QStringList());
             QCOMPARE(db::toDateTime(f.stored(u"Employé"_s, u"Date_rec"_s, u"N°"_s, 1)).date(), QDate(2012, 9, 15));
         }},
        {"a new employee with untouched dates",
         [](db::Connection& c) {
             insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s, {{u"Date_N"_s, u"12-03-1985"_s}});
         },
         [](EmployeeFile& f, QTemporaryDir&) {
             // The previous employee's Date_N is on screen before the add, so the checks below
             // show it is not carried over.
             QCOMPARE(Form2->MaskEdit1->text(), u"12-03-1985"_s);
             click(Form2->ToolButton9);
             QVERIFY(Form2->DateTimePicker2->text().trimmed().isEmpty());
             typeNewEmployee(u"حمدي"_s);
             click(Form2->ToolButton13);
             QCOMPARE(f.boxes.texts(), QStringList());
             QCOMPARE(f.count(u"Employé"_s), 2);
             // Untouched dates store an empty Date_N text and a null Date_rec, not the previous
             // employee's values or today's date.
             QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Date_N"_s, u"N°"_s, 2)), QString());
             QVERIFY(db::isNull(f.stored(u"Employé"_s, u"Date_rec"_s, u"N°"_s, 2)));
             QVERIFY(Form2->DateTimePicker2->text().trimmed().isEmpty());
         }},
        {"a new employee's dates typed",
         [](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); },
         [](EmployeeFile& f, QTemporaryDir&) {
             click(Form2->ToolButton9);
             typeNewEmployee(u"حمدي"_s);
             click(Form2->MaskEdit1);
             // Home puts the cursor at the mask's start so the eight digits fill it from the day
             // onward.
             QTest::keyClick(Form2->MaskEdit1, Qt::Key_Home);
             QTest::keyClicks(Form2->MaskEdit1, u"07041990"_s);
             click(Form2->DateTimePicker2); // an empty picker offers today to type over
             clickDatePart(Form2->DateTimePicker2, 0);
             QTest::keyClicks(Form2->DateTimePicker2, u"01092019"_s);
             click(Form2->ToolButton13);
             QCOMPARE(f.boxes.texts(), QStringList());
             QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Date_N"_s, u"N°"_s, 2)), u"07-04-1990"_s);
             QCOMPARE(db::toDateTime(f.stored(u"Employé"_s, u"Date_rec"_s, u"N°"_s, 2)).date(), QDate(2019, 9, 1));
         }},
        {"the window as laid out",
         [](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); },
         [](EmployeeFile& f, QTemporaryDir&) {
             // At least four children in view.
             ui::DBGrid* children = Form2->DBGrid2;
             // Compares the viewport height with the default row height: room for four rows.
             QVERIFY(children->viewport()->height() >= 4 * children->verticalHeader()->defaultSectionSize());
             // No title of the employee list cut.
             ui::DBGrid* list = Form2->DBGrid1;
             const QFontMetrics titles(list->horizontalHeader()->font());
             // Each column must be wider than its title's pixel width in the header font.
             for (int i = 0; i < list->columnCount(); ++i)
                 QVERIFY2(list->columnWidth(i) > titles.horizontalAdvance(list->column(i).title),
                          qPrintable(list->column(i).title));
             // Every shipped job title shows whole in the field and in its group's list.
             click(Form2->ToolButton9);
             const QFontMetrics text(Form2->ComboBox5->font());
             const int field = Form2->ComboBox5->lineEdit()->width();
             for (const QString& group : {u"أساتذة"_s, u"إدارة"_s, u"عمال"_s}) {
                 // Before each group change, an answer of 0 is queued for an input box; the group
                 // is then set directly and its change handler called to refill the job titles.
                 f.boxes.input(u"0"_s);
                 Form2->ComboBox2->setCurrentText(group);
                 Form2->ComboBox2Change();
                 for (int i = 0; i < Form2->ComboBox5->count(); ++i) {
                     const int width = text.horizontalAdvance(Form2->ComboBox5->itemText(i));
                     QVERIFY2(width < field, qPrintable(Form2->ComboBox5->itemText(i)));
                     // The popup's minimum width must also exceed each title, so the open list
                     // shows it whole.
                     QVERIFY2(width < Form2->ComboBox5->view()->minimumWidth(), qPrintable(Form2->ComboBox5->itemText(i)));
                 }
             }
         }},
        {"a search with the family panels",
         [](db::Connection& c) {
             insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s, {{u"Lieu_N"_s, u"تلمسان"_s}});
             insertEmployee(c, 2, u"زروقي"_s, u"سعاد"_s, {{u"Lieu_N"_s, u"وهران"_s}});
             seedFamily(c, 1, u"فاطمة"_s, {kSchool});
             seedFamily(c, 2, u"محمد"_s, {kSchool, kSchool, QString()});
         },
         [](EmployeeFile&, QTemporaryDir&) {
             QCOMPARE(Form2->Edit3->text(), u"تلمسان"_s);
             click(Form2->ToolButton4);
             // After ToolButton4, typing into Edit1 filters the list; "زر" leaves only employee 2.
             typeInto(Form2->Edit1, u"زر"_s);
             QCOMPARE(fixture::employees().RecordCount(), 1);
             QCOMPARE(Form2->Edit1->text(), u"زر"_s); // the search field keeps what was typed
             QCOMPARE(Form2->Edit2->text(), QString());
             // The panels follow the one employee left: place of birth, first child, and the three
             // children seeded for employee 2.
             QCOMPARE(Form2->Edit3->text(), u"وهران"_s);
             QCOMPARE(Form2->DBEdit3->text(), u"محمد"_s);
             QCOMPARE(Form2->DBGrid2->model()->rowCount(), 3);
             // Nothing typed: every employee again.
             QTest::keyClick(Form2->Edit1, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(Form2->Edit1, Qt::Key_Backspace);
             QCOMPARE(fixture::employees().RecordCount(), 2);
             // After clearing, the panels show whichever employee is current, so the expected
             // values are read from that record.
             QCOMPARE(Form2->Edit3->text(), db::toText(fixture::employees().FieldByName(u"Lieu_N"_s)->value()));
             QCOMPARE(Form2->DBEdit3->text(),
                      fixture::employees().FieldByName(u"N°"_s)->AsInteger() == 1 ? u"فاطمة"_s : u"محمد"_s);
         }},
    };
}

} // namespace

// Runs every Case as one data-driven row of a single test function.
class TstEmployeePerson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asAPerson_data();
    void asAPerson();
};

void TstEmployeePerson::asAPerson_data()
{
    QTest::addColumn<int>("index");
    const std::vector<Case> all = cases();
    for (size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << int(i);
}

void TstEmployeePerson::asAPerson()
{
    QFETCH(int, index);
    // cases() is built again and the row's entry is copied out.
    const Case c = cases().at(size_t(index));
    // Each row gets a fresh EmployeeFile seeded by its own case.
    EmployeeFile f(c.seed);
    Form2->activateWindow();
    // Mouse and key events need the window to be active, and the row fails here if it never
    // becomes so.
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    // Created per row and removed when the row ends, along with the pictures written into it.
    QTemporaryDir files;
    c.run(f, files);
}

std::unique_ptr<QObject> makeTstEmployeePerson()
{
    // Hands the test object to the caller, which owns it.
    return std::make_unique<TstEmployeePerson>();
}

#include "tst_person.moc"
