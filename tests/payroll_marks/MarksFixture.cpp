/*
 * Builds a throwaway payroll program for the marks tests and supplies the actions a person takes
 * in it. Program's constructor creates the program files in temporary folders and starts the data
 * module. It then fills the institution row and appends the employees from people(), shares the
 * module's tables with the report registry and turns on document capture. Finally it creates the
 * three windows and opens the marks window as the main window would. marksOf reads marks straight
 * from the Employé table through a reader, while currentNumber and shownNumbers read the table
 * object the window shows. The free functions click, type and pick in controls through QTest and
 * key events.
 */
#include "MarksFixture.h"

#include "tests/common/Documents.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ModeFlags.h"
#include "payroll/PayrollNames.h"
#include "payroll/Unit10.h"
#include "payroll/Unit8.h"
#include "payroll/Unit9.h"
#include "tests/common/ProgramData.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx {

// Numbers 1 to 6 each appear once, stored in a shuffled order so the window's ordering by number
// can be checked.
std::vector<Person> people()
{
    // Stored in this order: the window shows them by number.
    return {{3, u"ش'ريف*"_s, u"نادية"_s, 10, 1, 7, u"إدارة"_s, u"ثانوي"_s},
            {1, u"بن علي"_s, u"أحمد"_s, 12, 5, 1, u"أساتذة"_s, u"متوسط"_s},
            {6, u"قادري"_s, u"سليم"_s, 11, 2, 1, u"أساتذة"_s, u"ثانوي"_s},
            {2, u"سعيدي"_s, u"مراد"_s, 8, 2, 8, u"إدارة"_s, u"متوسط"_s},
            {5, u"زروقي"_s, u"ليلى"_s, 9, 4, 3, u"إدارة"_s, u"متوسط"_s},
            {4, u"حمدي"_s, u"كريم"_s, 6, 3, 9, u"عمال"_s, u"ثانوي"_s}};
}

QString earlierRemark()
{
    return u"مبرر "_s;
}

QDebug operator<<(QDebug d, const Marks& m)
{
    // QDebugStateSaver restores the stream's spacing after nospace, so QCOMPARE failure output
    // that follows is unaffected.
    QDebugStateSaver keep(d);
    d.nospace() << "Marks(" << m.tRend << ", " << m.primeRend << ", " << m.absRend << ", " << m.observ << ')';
    return d;
}

Program::Program(bool payrollTables)
{
    coredata::BuildOptions o;
    o.folder = folder.path();
    // Only with payrollTables are the listed tables copied into the data folder; otherwise the
    // copy gets an empty list.
    const QStringList tables = payrollTables ? QStringList{u"Baréme"_s,    u"Baréme2"_s,    u"Baréme3"_s,
                                                           u"Baréme4"_s,   u"Noménation"_s, u"Fonction"_s,
                                                           u"Prime_Doc"_s, u"Prime_For"_s,  u"Prime_Qualif"_s}
                                             : QStringList();
    o.dataDir = testdata::copyDataDir(scratch.path(), tables);
    o.signInPassword = u"qasrel"_s;
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
    module = std::make_unique<TDataModule1>(folder.path());
    module->DataModuleCreate();
    // The global DataModule1 is set before any window is created, and the mode flags start from a
    // reset.
    DataModule1 = module.get();
    coredata::Modes.reset();

    // The first row of Table5 receives the institution's names in a single Edit/Post.
    db::TableObject& school = *module->ADOTable5;
    school.First();
    school.Edit();
    const std::pair<const char16_t*, QString> institution[] = {{u"Nom", u"متوسطة الأمير عبد القادر"_s},
                                                               {u"Commune", u"مغنية"_s},
                                                               {u"Wilaya", u"تلمسان"_s},
                                                               {u"N°_mecano", u"130456"_s},
                                                               {u"Nom_qasrel", u"بلقاسم يوسف"_s},
                                                               {u"Nom_ordonat", u"زروقي سعاد"_s}};
    for (const auto& [name, value] : institution)
        school.FieldByName(QString::fromUtf16(name))->setAsString(value);
    school.Post();
    for (const Person& m : people())
        addPerson(m);

    // The registry gets a function returning the module rather than the tables themselves.
    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return *module; });
    report::Capture::enable(captures.path());

    form = new TForm8;
    // Each window is kept both in the fixture and in its global pointer.
    Form8 = form;
    form9 = new TForm9;
    Form9 = form9;
    form10 = new TForm10;
    Form10 = form10;
    reopen();
}

Program::~Program()
{
    // Windows are deleted in the reverse order of their creation, and only then are the globals
    // cleared, so no global points at a deleted window.
    delete form10;
    delete form9;
    delete form;
    Form8 = nullptr;
    Form9 = nullptr;
    Form10 = nullptr;
    // Capture and the shared registry are switched off before the members, the module among them,
    // are destroyed.
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
    coredata::Modes.reset();
    DataModule1 = nullptr;
}

void Program::reopen()
{
    // As the main window opens it: modally (the scripted boxes let showModal return at once).
    form->showModal();
    form->activateWindow();
    // Only a warning, so the test goes on even if activation is late.
    if (!QTest::qWaitForWindowActive(form))
        qWarning("the marks window did not become active");
    // Lets pending activation events run before the test's first action.
    QCoreApplication::processEvents();
}

void Program::addPerson(const Person& m)
{
    db::TableObject& e = employe();
    // Every employee gets the same birth and recruitment dates and starts with the earlier
    // trimester's mark, absence and remark, with T_Rend empty.
    e.Append();
    auto set = [&](const QString& name, const QVariant& v) { e.FieldByName(name)->setValue(v); };
    set(u"N°"_s, m.number);
    set(u"Nom"_s, m.nom);
    set(u"Prénom"_s, m.prenom);
    set(u"Date_N"_s, u"12-04-1980"_s);
    set(u"Date_rec"_s, QDateTime(QDate(2010, 9, 1), QTime(0, 0)));
    set(u"Categ"_s, m.categ);
    set(u"Echel"_s, m.echel);
    set(u"Code"_s, m.code);
    set(u"Group"_s, m.group);
    set(u"Cycle"_s, m.cycle);
    set(u"Fonction"_s, u"أستاذ التعليم المتوسط"_s);
    set(u"Adject"_s, payroll::names::tenured());
    set(u"S_famil"_s, payroll::names::single());
    set(u"S_M"_s, payroll::names::drawsSalary());
    set(u"N°_ccp"_s, u"00"_s + QString::number(4711000 + m.number) + u" 2"_s);
    set(u"T_Rend"_s, QString());
    set(u"Prime_Rend"_s, kEarlierMark);
    set(u"Abs_Rend"_s, kEarlierAbsence);
    set(u"Observ"_s, earlierRemark());
    e.Post();
}

Marks Program::earlierMarks() const
{
    return {QString(), kEarlierMark, kEarlierAbsence, earlierRemark()};
}

Marks Program::marksOf(int number)
{
    // The reader keeps only rows whose N° equals number, and the first match is used.
    db::TableReader r(*module->ADOconnection1, u"Employé"_s, [number](const db::TableReader& row) {
        return db::toInteger(row.value(u"N°"_s)) == number;
    });
    // An unknown employee yields a Marks with all four values default-constructed.
    if (!r.next())
        return {};
    // A null column becomes a null QVariant, keeping it apart from empty text.
    auto text = [&](const QString& name) {
        const db::Value v = r.value(name);
        return db::isNull(v) ? QVariant() : QVariant(db::toText(v));
    };
    auto number_ = [&](const QString& name) {
        const db::Value v = r.value(name);
        return db::isNull(v) ? QVariant() : QVariant(db::toDouble(v));
    };
    return {text(u"T_Rend"_s), number_(u"Prime_Rend"_s), number_(u"Abs_Rend"_s), text(u"Observ"_s)};
}

int Program::currentNumber()
{
    db::TableObject& e = employe();
    // 0 when the table has no rows.
    return e.IsEmpty() ? 0 : e.FieldByName(u"N°"_s)->AsInteger();
}

QList<int> Program::shownNumbers()
{
    QList<int> out;
    // Walks the table object's rows in the order it presents them, not the file's.
    db::ViewReader r(employe());
    while (r.next())
        out << int(db::toInteger(r.value(u"N°"_s)));
    return out;
}

int Program::openSounds()
{
    // Counts the plays of the opening sound among all recorded sounds.
    return int(sounds.played.count(media::openSoundFile()));
}

QStringList Program::messages() const
{
    QStringList out;
    for (const ui::ShownBox& b : boxes.shown())
        if (b.kind == ui::BoxKind::Notice || b.kind == ui::BoxKind::Warning || b.kind == ui::BoxKind::Error)
            out << b.text;
    return out;
}

void typeInto(QWidget* field, const QString& text)
{
    // Tab focus as in keyboard navigation, then Ctrl+A selects the whole text so what follows
    // replaces it.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        // Empty text: Backspace deletes the selection and nothing is typed.
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    // The first character replaces the selection, as when the user types over a cell.
    for (const QChar ch : text) {
        // Key_unknown carrying the character as text, so letters missing from the keyboard layout,
        // Arabic ones among them, still arrive as typed text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

void pickItem(QComboBox* list, int index)
{
    list->setFocus(Qt::TabFocusReason);
    // With no current item, one Down selects the first. Then Down or Up goes one step at a time,
    // so reaching index 2 from no selection takes three presses.
    if (list->currentIndex() < 0)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index)
        QTest::keyClick(list, Qt::Key_Up);
}

void click(QWidget* control)
{
    QPoint at = control->rect().center();
    // Check boxes and radio buttons take clicks on their box and text, not on the blank beside.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The style's click rectangle covers the box and its text, and its centre is clicked.
        at = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
    } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        at = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio).center();
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

void clickRowOf(Program& p, int number)
{
    // The row is the employee's place in the view, taken from shownNumbers; column 1 of that row
    // is clicked.
    const QList<int> shown = p.shownNumbers();
    const qsizetype row = shown.indexOf(number);
    if (row < 0) {
        QFAIL("employee not shown");
        return;
    }
    ui::DBGrid* grid = p.form->DBGrid1;
    const QRect cell = grid->visualRect(grid->model()->index(int(row), 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void typeCells(EvaluationForm* form, const std::vector<std::pair<QString, QString>>& cells)
{
    // Fills the cells in the given order, each replaced through typeInto.
    for (const auto& [name, text] : cells)
        typeInto(form->cell(name), text);
}

} // namespace fx
