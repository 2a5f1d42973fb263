#pragma once
// A program folder with the shipped salary grids and pay elements, three employees of
// different grades, a started data module with the payroll engine installed, the report
// wrappers, a document capture, scripted boxes and recorded sounds; the certificate window
// shown over it as the main window opens it.
#include "core/data/Unitdatamodulel.h"
#include "payroll/NomenCalcFields.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

class QComboBox;
class QWidget;
class TForm11;

namespace ui {
class DBGrid;
class DatePicker;
} // namespace ui

namespace fx {

struct Person
{
    int number;
    QString nom;
    QString prenom;
    int categ;
    int echel;
    QString nss; // N°_ss
};

// A (12-5) and B (7-2), teachers of job code 1, and a name with a quote and a star.
std::vector<Person> people();

struct Program
{
    Program();
    ~Program();

    // Certificates from 2025 on take the wage of today: a fixed one.
    text::TodayOverride fixedToday{QDate(2025, 6, 15)};

    TDataModule1& dm() { return *module; }
    db::TableObject& employe() { return *module->ADOTable1; }
    db::TableObject& ats() { return *module->ATS; }

    // The pay elements' total of an employee at a fixed reference date, computed by the engine
    // on its own (the certificate's wage of a month that reads that date).
    double wageAt(int number, const QDate& referenceDate, bool withBonus = false);
    // The lines stored in ATS, in stored order: "Mois|Jours|Abs|Total|R_ss" ("%.2f", empty
    // when NULL).
    QStringList storedLines();
    // Messages, warnings and error boxes shown (input boxes left out).
    QStringList messages() const;
    // The main window opens the certificate again.
    void reopen();

    QTemporaryDir folder;
    QTemporaryDir scratch;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<payroll::NomenCalcFields> engine;
    report::DataSetRegistry registry;
    media::SoundHook sounds{true};
    ui::BoxHook boxes;
    TForm11* form = nullptr;
};

// User actions on the window's controls.
void typeInto(QWidget* field, const QString& text);    // replaces the field's text by typing
void pickItem(QComboBox* list, int index);             // keyboard choice, as the user does
void clickCheck(QWidget* box);                         // a mouse click
void typeDate(ui::DatePicker* picker, const QDate& d); // the date typed section by section
void clickRow(ui::DBGrid* grid, int row, int column = 1);
void doubleClickCell(ui::DBGrid* grid, int row, int column);
// Chooses the employee in the grid by a click on its row.
void chooseEmployee(Program& p, int number);
// The period: year typed, first and last month picked.
void choosePeriod(Program& p, int year, int from, int to);
void print(Program& p);

QString fmt(const std::optional<double>& v);

} // namespace fx
