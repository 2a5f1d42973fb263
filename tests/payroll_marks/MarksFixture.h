#pragma once
// A program folder with six employees of the three groups, a started data module, the report
// wrappers, a document capture, scripted boxes and recorded sounds; the marks window opened
// as the main window opens it, with its two evaluation forms created beside it.
#include "core/data/Unitdatamodulel.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;
class TForm8;
class TForm9;
class TForm10;
class EvaluationForm;

namespace ui {
class DBGrid;
}

namespace fx {

struct Person
{
    int number;
    QString nom;
    QString prenom;
    int categ;
    int echel;
    int code;
    QString group;
    QString cycle;
};

// Six employees, stored out of the order of their numbers. In the group "إدارة": 2 (code 8,
// category 8), 3 (code 7, a name with a quote and a star) and 5 (code 3, category 9).
std::vector<Person> people();

// Every employee starts with a mark of an earlier trimester.
constexpr double kEarlierMark = 35;
constexpr int kEarlierAbsence = 2;
QString earlierRemark();

// What the database holds for an employee's marks (read from the file, not the table object).
struct Marks
{
    QVariant tRend, primeRend, absRend, observ;
    bool operator==(const Marks& o) const = default;
};
QDebug operator<<(QDebug d, const Marks& m);

struct Program
{
    // `payrollTables`: the shipped grids and pay elements, for the bonus statement.
    explicit Program(bool payrollTables = false);
    ~Program();

    // The school year of documents printed today is 2026/2025.
    text::TodayOverride fixedToday{QDate(2025, 10, 15)};

    TDataModule1& dm() { return *module; }
    db::TableObject& employe() { return *module->ADOTable1; }
    void addPerson(const Person& p);
    Marks marksOf(int number);
    Marks earlierMarks() const;
    // N° of the current row of the marks window's view (0 when none).
    int currentNumber();
    // The numbers of the view in its order.
    QList<int> shownNumbers();
    // The main window opens the marks window again.
    void reopen();
    int openSounds(); // the opening sound played, all windows
    // Messages, warnings and error boxes shown.
    QStringList messages() const;

    QTemporaryDir folder;
    QTemporaryDir scratch;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    report::DataSetRegistry registry;
    media::SoundHook sounds{true};
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    TForm8* form = nullptr;
    TForm9* form9 = nullptr;
    TForm10* form10 = nullptr;
};

// User actions on the windows' controls.
void typeInto(QWidget* field, const QString& text); // replaces the field's text as typed
void pickItem(QComboBox* list, int index);          // keyboard choice
void click(QWidget* control);                       // a mouse click in its middle
void clickRowOf(Program& p, int number);            // a click on the employee's row
// Types the cells (name, text) into a form in turn.
void typeCells(EvaluationForm* form, const std::vector<std::pair<QString, QString>>& cells);

} // namespace fx
