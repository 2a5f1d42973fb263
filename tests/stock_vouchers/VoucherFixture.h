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

// Shows a window as the main window opens it and waits until it is the active one.
void showWindow(ui::Form* form);
// Typing into the focused control, one character at a time (Arabic included).
void type(const QString& text);
void typeInto(QWidget* field, const QString& text);
void key(Qt::Key k);
void click(QAbstractButton* button);
// A click on a row of a grid: the grid takes the focus and its table moves to the row.
void clickRow(ui::DBGrid* grid, int row);
QWidget* focused();
// Figures computed in binary, compared as decimals.
bool near(double a, double b);

} // namespace fx
