#pragma once
// A program folder with an institution, two suppliers and three employees written by the set-up
// (their own windows come with other work), a started data module, the report wrappers and a
// document capture, and both voucher windows shown over it with boxes scripted and sounds
// recorded. Helpers act as a person does: keys into the focused control, clicks on buttons,
// tool buttons and grid rows.
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Value.h"
#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QWidget;

namespace ui {
class DBGrid;
class Form;
} // namespace ui

namespace fx {

QString office(); // category C
QString food();   // category G
QString lab();    // category N as the supplier file stores it (trailing blank)

using Row = std::vector<std::pair<QString, db::Value>>;

struct Program
{
    Program();
    ~Program();

    TDataModule1& dm() { return *module; }
    db::Connection& conn() { return *module->ADOconnection1; }

    // Rows written as the other windows write them; the table objects are reopened.
    void insert(const QString& table, const Row& values);
    void addSupplier(const QString& name, const QString& category, double tva = 0,
                     const QString& heading = {});
    void addArticle(const QString& designation, const QString& categ, double quantity, double price,
                    int number);
    void addEntryVoucher(int number, const QDate& date, const QString& supplier);
    void addEntryLine(int voucher, const QString& designation, const QString& categ, double quantity,
                      double price, int number = 1);
    void addExitVoucher(int number, const QDate& date, const QString& receiver);
    void addExitLine(int voucher, const QString& designation, double quantity, const QString& direction = {});
    void reopenAll();

    std::optional<double> stockOf(const QString& designation);
    qint64 rows(const QString& table, const QString& key = {}, const db::Value& value = {});

    QTemporaryDir folder;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    report::DataSetRegistry registry;
    media::SoundHook sounds{false};
    ui::BoxHook boxes;
};

// The program of the running test: made anew by start(), dropped by stop() in the cleanup.
Program& start();
void stop();

// The voucher lines' tables, and a column of the line of `voucher` with that designation as
// the file holds it (an empty value when there is none).
enum class Lines { Entry, Exit };
db::Value lineValue(Lines lines, int voucher, const QString& designation, const QString& column);
// Rows shown by a grid (none while it shows no table).
int gridRows(ui::DBGrid* grid);

// Shows a window as the main window opens it and waits until it is the active one.
void showWindow(ui::Form* form);
// A window opened over what the test wrote: the running program's tables read anew, then shown.
void reopenRunning();
template <class Window> Window& open(Window* window)
{
    reopenRunning();
    showWindow(window);
    return *window;
}
// The line's boxes filled as the bursar fills them: each text typed into the focused box and
// confirmed with Enter, then Enter on the record button the walk ends on.
void recordLine(const QStringList& boxes);
// Typing into the focused control, one character at a time (Arabic included).
void type(const QString& text);
void typeInto(QWidget* field, const QString& text);
void key(Qt::Key k);
// Typed into the focused control, then Enter.
void enter(const QString& text);
void click(QAbstractButton* button);
// A click into a field (a combo box's text): it takes the focus as the user gives it.
void clickInto(QWidget* field);
// A deletion asked first: answered No, the question is the one given and `table` loses no row;
// then the button clicked again and answered Yes.
void deleteAnswering(QAbstractButton* button, const QString& question, const QString& table);
// Selects the text of the focused field, as Ctrl+A does.
void selectAll();
// A click on a row of a grid: the grid takes the focus and its table moves to the row.
void clickRow(ui::DBGrid* grid, int row);
QWidget* focused();
// Figures computed in binary, compared as decimals.
bool near(double a, double b);

} // namespace fx
