/*
 * Builds the world the certificate tests run in, and the user actions that drive it. Program's
 * constructor writes a program folder from a copy of the named shipped tables, starts the data
 * module and publishes it through the global DataModule1, and fills the institution row and three
 * employees. It then installs the payroll engine, shares the module's table objects with the
 * report registry, turns on document capture and shows the certificate window through the global
 * Form11; the destructor clears those globals again. wageAt recomputes an employee's total with
 * the engine alone, so tests can compare it with what the window stored in ATS, which storedLines
 * reads back. The free functions send real key and mouse events to the window's controls, so the
 * window's own handlers run as they do for a user.
 */
#include "CertificateFixture.h"

#include "tests/common/Documents.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ModeFlags.h"
#include "payroll/PayrollData.h"
#include "payroll/PayrollEngine.h"
#include "payroll/PayrollNames.h"
#include "payroll/Unit11.h"
#include "tests/common/ProgramData.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx {

// Three employees numbered 1 to 3 with distinct grade pairs, so each earns a different wage; the
// third surname holds a quote and a star, characters a search could read as syntax.
std::vector<Person> people()
{
    return {{1, u"بن علي"_s, u"أحمد"_s, 12, 5, u"80 1234 5678 90"_s},
            {2, u"سعيدي"_s, u"مراد"_s, 7, 2, u"85 4321 0000 12"_s},
            {3, u"ش'ريف*"_s, u"نادية"_s, 10, 1, u"90 1111 2222 33"_s}};
}

Program::Program()
{
    // The program files must exist before the module opens the folder, and DataModule1 is set
    // right after creation, ahead of the engine and the window built below.
    coredata::BuildOptions o;
    o.folder = folder.path();
    // Only the tables named here are copied from the shipped data into the scratch directory, and
    // the program is built from that copy.
    o.dataDir = testdata::copyDataDir(scratch.path(),
                                      {u"Baréme"_s, u"Baréme2"_s, u"Baréme3"_s, u"Baréme4"_s, u"Noménation"_s,
                                       u"Fonction"_s, u"Prime_Doc"_s, u"Prime_For"_s, u"Prime_Qualif"_s});
    o.signInPassword = u"qasrel"_s;
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
    module = std::make_unique<TDataModule1>(folder.path());
    module->DataModuleCreate();
    DataModule1 = module.get();
    // Mode flags are global; resetting them keeps modes set by an earlier test out of this one.
    coredata::Modes.reset();

    // ADOTable5's first row is edited in place: each pair gives a field name and the text written
    // into it.
    db::TableObject& school = *module->ADOTable5;
    school.First();
    school.Edit();
    const std::pair<const char16_t*, QString> institution[] = {{u"Nom", u"متوسطة الأمير عبد القادر"_s},
                                                               {u"Commune", u"مغنية"_s},
                                                               {u"Wilaya", u"تلمسان"_s},
                                                               {u"N°_ss", u"13 0456 789"_s},
                                                               {u"Nom_qasrel", u"بلقاسم يوسف"_s},
                                                               {u"Nom_ordonat", u"زروقي سعاد"_s}};
    for (const auto& [name, value] : institution)
        school.FieldByName(QString::fromUtf16(name))->setAsString(value);
    school.Post();

    db::TableObject& e = employe();
    for (const Person& m : people()) {
        // Every employee gets the same birth, hiring, status, job code 1 and Prime_Rend; only
        // number, names, grade pair and N°_ss differ, so any difference in wage comes from the
        // grade.
        e.Append();
        auto set = [&](const QString& name, const QVariant& v) { e.FieldByName(name)->setValue(v); };
        set(u"N°"_s, m.number);
        set(u"Nom"_s, m.nom);
        set(u"Prénom"_s, m.prenom);
        set(u"Date_N"_s, u"12-04-1980"_s);
        set(u"Lieu_N"_s, u"تلمسان"_s);
        set(u"Adresse"_s, u"حي النصر مغنية"_s);
        set(u"Date_rec"_s, QDateTime(QDate(2010, 9, 1), QTime(0, 0)));
        set(u"Categ"_s, m.categ);
        set(u"Echel"_s, m.echel);
        set(u"Adject"_s, payroll::names::tenured());
        set(u"Code"_s, 1);
        set(u"Fonction"_s, u"أستاذ التعليم المتوسط"_s);
        set(u"S_famil"_s, payroll::names::single());
        set(u"S_M"_s, payroll::names::drawsSalary());
        set(u"N°_ss"_s, m.nss);
        set(u"Prime_Rend"_s, 40);
        e.Post();
    }

    // The engine is built on the module only after the rows exist; the registry then hands the
    // module's table objects to the report wrappers, and capture records printed documents in the
    // captures directory.
    engine = std::make_unique<payroll::NomenCalcFields>(*module);
    engine->install();
    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return *module; });
    report::Capture::enable(captures.path());

    // The window is published through Form11 and given the engine before its first showing, which
    // reopen performs.
    form = new TForm11;
    Form11 = form;
    form->setEngine(engine.get());
    form->resize(1200, 700);
    reopen();
}

void Program::reopen()
{
    form->show();
    form->activateWindow();
    // A window that never becomes active only logs a warning, and the constructor carries on.
    if (!QTest::qWaitForWindowActive(form))
        qWarning("the certificate window did not become active");
    // Runs the events queued by showing the window before a test starts sending input.
    QCoreApplication::processEvents();
}

// Input boxes are the ones tests answer with queued text, so only boxes that report something are
// kept, in the order they were shown.
QStringList Program::messages() const
{
    QStringList out;
    for (const ui::ShownBox& b : boxes.shown())
        if (b.kind != ui::BoxKind::Input)
            out << b.text;
    return out;
}

// The window is deleted before Form11 is cleared, capture and the shared registry are switched
// off, and modes are reset. The engine is released ahead of the module it was built on, which the
// members destroy only after this body.
Program::~Program()
{
    delete form;
    Form11 = nullptr;
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
    coredata::Modes.reset();
    engine.reset();
    DataModule1 = nullptr;
}

// Reads the employee's row straight from the Employé table through the connection, not through the
// window's table object, so that object's filter and position play no part.
double Program::wageAt(int number, const QDate& referenceDate, bool withBonus)
{
    db::TableReader r(*module->ADOconnection1, u"Employé"_s, [number](const db::TableReader& row) {
        return db::toInteger(row.value(u"N°"_s)) == number;
    });
    // The filter lets through only the row with this N°, so the first row read is that employee.
    r.next();
    payroll::Employee person;
    person.number = number;
    person.categ = int(db::toInteger(r.value(u"Categ"_s)));
    person.echel = int(db::toInteger(r.value(u"Echel"_s)));
    person.adject = db::toText(r.value(u"Adject"_s));
    person.code = int(db::toInteger(r.value(u"Code"_s)));
    person.fonction = db::toText(r.value(u"Fonction"_s));
    person.sFamil = db::toText(r.value(u"S_famil"_s));
    person.sM = db::toText(r.value(u"S_M"_s));
    person.primeRend = db::toDouble(r.value(u"Prime_Rend"_s));

    // At most one reference-date flag is set, the one matching the date; any other date, such as
    // today's, falls to AtsMode with c.today as given.
    payroll::Context c;
    c.today = referenceDate;
    c.flags.AtsWithBonus = withBonus;
    if (referenceDate == QDate(2022, 12, 31))
        c.flags.AtsRefDate2022 = true;
    else if (referenceDate == QDate(2022, 2, 28))
        c.flags.AtsRefDateFeb2022 = true;
    else if (referenceDate == QDate(2023, 12, 31))
        c.flags.AtsRefDate2023 = true;
    else if (referenceDate == QDate(2024, 12, 31))
        c.flags.AtsRefDate2024 = true;
    else
        c.flags.AtsMode = true;
    const payroll::PayrollData& data = engine->data();
    const payroll::PayResult r2 =
        payroll::PayrollEngine(data.tables).compute(person, data.elementsOf(person.code), c);
    // A computation without a total yields -1.
    return r2.totals.Total.value_or(-1);
}

// Two decimals, as the amounts are compared; an empty optional gives an empty string. 1350 becomes
// "1350.00".
QString fmt(const std::optional<double>& v)
{
    return v ? QString::asprintf("%.2f", *v) : QString();
}

QStringList Program::storedLines()
{
    QStringList lines;
    // Rows come in stored order; each becomes five cells joined by '|'.
    for (db::TableReader r(*module->ADOconnection1, u"ATS"_s); r.next();) {
        auto number = [&](const QString& name) {
            const db::Value v = r.value(name);
            // A NULL amount gives an empty cell rather than "0.00", which keeps unwritten rows
            // apart from rows with a zero wage.
            return db::isNull(v) ? QString() : fmt(db::toDouble(v));
        };
        lines << db::toText(r.value(u"Mois"_s)) + u'|' + db::toText(r.value(u"Jours"_s)) + u'|' +
                     db::toText(r.value(u"Abs"_s)) + u'|' + number(u"Total"_s) + u'|' + number(u"R_ss"_s);
    }
    return lines;
}

namespace {
// Each character goes as a press and a release that carry only its text with Key_unknown, so
// Arabic letters, quotes and stars reach the widget as typed text without needing a key code.
void sendText(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}
} // namespace

void typeInto(QWidget* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    // Ctrl+A then Backspace empties the field first, so the typed text replaces whatever was
    // there, and an empty text leaves the field empty.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    sendText(field, text);
}

// Moves with the arrow keys so the list's own change handlers fire. A list with nothing chosen
// first takes one Down to reach an item; index must be a valid item of the list.
void pickItem(QComboBox* list, int index)
{
    list->setFocus(Qt::TabFocusReason);
    if (list->currentIndex() < 0)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index)
        QTest::keyClick(list, Qt::Key_Up);
}

// Clicks the middle of the widget, which toggles a check box or selects a radio button as a user's
// click does.
void clickCheck(QWidget* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
}

// Each section is selected and then typed, day and month padded to two digits: 5 March 2024 sends
// "05", "03" and "2024".
void typeDate(ui::DatePicker* picker, const QDate& d)
{
    picker->setFocus(Qt::TabFocusReason);
    const std::pair<QDateTimeEdit::Section, QString> sections[] = {
        {QDateTimeEdit::DaySection, QString::asprintf("%02d", d.day())},
        {QDateTimeEdit::MonthSection, QString::asprintf("%02d", d.month())},
        {QDateTimeEdit::YearSection, QString::number(d.year())}};
    for (const auto& [section, digits] : sections) {
        picker->setSelectedSection(section);
        QTest::keyClicks(picker, digits);
    }
}

// The click lands in the viewport at the cell's centre, which selects its row; the cell must be in
// view for that point to fall inside the viewport.
void clickRow(ui::DBGrid* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void doubleClickCell(ui::DBGrid* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // A plain click first makes the cell current, then the double click follows at the same point.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Finds the row by N° among the table object's view rows and uses the same index in the grid, so
// the view and the grid must list rows in the same order; a number not shown fails the test.
void chooseEmployee(Program& p, int number)
{
    db::TableObject& e = p.employe();
    const int field = e.FieldByName(u"N°"_s)->Index();
    for (int row = 0; row < e.viewCount(); ++row)
        if (db::toInteger(e.valueAt(row, field)) == number) {
            clickRow(p.form->DBGrid1, row);
            return;
        }
    QFAIL("employee not shown");
}

// from and to are list indices, 0 for January.
void choosePeriod(Program& p, int year, int from, int to)
{
    typeInto(p.form->Edit2, QString::number(year));
    pickItem(p.form->ComboBox6, from);
    pickItem(p.form->ComboBox2, to);
}

// Clicks BitBtn3; what the print stores and captures is read afterwards through storedLines and
// Capture.
void print(Program& p)
{
    QTest::mouseClick(p.form->BitBtn3, Qt::LeftButton);
}

} // namespace fx
