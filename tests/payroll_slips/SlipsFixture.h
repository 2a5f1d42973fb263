#pragma once
// A program folder built with the shipped tables, a started data module with the payroll
// engine installed, the report wrappers over its table objects and a document capture: the
// pay-slip and staff windows run against it as they do in the program.
#include "tests/common/Documents.h"

#include "core/data/Unitdatamodulel.h"
#include "payroll/NomenCalcFields.h"

#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace fx {

struct StaffMember
{
    int number;
    QString nom;
    QString prenom;
    int categ;
    int echel;
    QString famil;
    int children = 0;
    int schooled = 0;
    int absRend = 0;
    double primeRend = 0;
    QString group;
    QString cycle;
};

// Three staff members: two middle-school teachers and a worker of the secondary cycle.
std::vector<StaffMember> staff();

struct Program
{
    Program();
    ~Program();

    TDataModule1& dm() { return *module; }
    db::TableObject& employe() { return *module->ADOTable1; }
    void addStaff(const StaffMember& m);
    // Ticks or unticks an employee as a click in the grid's tick column does (the row moves,
    // `check` is negated and stored); returns false when the number is not shown.
    bool clickTick(int number);
    QStringList ticked();

    QTemporaryDir folder;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<payroll::NomenCalcFields> engine;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
};

// A captured sheet read as the (name, text) pairs of its texts, in dump order.
using testdocs::sheetsOf;
using testdocs::SheetTexts;
// The text of the first object of that name on a sheet ("<none>" when there is none).
using testdocs::textOf;
// pdftotext -layout of a captured PDF.
using testdocs::pdfText;

} // namespace fx
