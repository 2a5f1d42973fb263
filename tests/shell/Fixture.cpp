/*
 * Builds the program's files in a scratch folder for shell tests and opens every program window
 * over them. Program builds the files on construction; connect opens a named database with the
 * current key from the program settings, and exec and jobTitles work through it. AllWindows runs
 * an optional seed on the program, then creates the windows with the data module built inside that
 * creation.
 */
#include "Fixture.h"

#include "tests/common/ProgramData.h"

#include "shell/CreationOrder.h"

#include "budget/Unit29.h"
#include "budget/Unit37.h"
#include "budget/Unit38.h"
#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace fixture {

QString signInPassword()
{
    return QStringLiteral("Sesame7");
}

Program::Program()
{
    coredata::BuildOptions o;
    o.folder = folder();
    o.dataDir = testdata::copyDataDir(scratch.path(), {QStringLiteral("Fonction")});
    o.signInPassword = signInPassword();
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
}

QString Program::path(const QString& fileName) const
{
    return QDir(folder()).filePath(fileName);
}

std::unique_ptr<db::Connection> Program::connect(const QString& fileName) const
{
    auto c = std::make_unique<db::Connection>();
    // The key is read from the settings on each call, so a connection opened after a key change
    // uses the new key.
    c->open(path(fileName), coredata::ProgramSettings(folder()).databaseKeys().current);
    return c;
}

void Program::exec(const QString& fileName, const QString& sql) const
{
    // The connection lives only for this one statement.
    connect(fileName)->exec(sql);
}

QStringList Program::jobTitles(const QString& fileName) const
{
    const auto c = connect(fileName);
    // Ordered by rowid, so titles come back in the order their rows were inserted.
    db::Statement rows(*c, QStringLiteral("SELECT \"Fonction\" FROM \"Fonction\" ORDER BY rowid"));
    QStringList titles;
    while (rows.step())
        titles << rows.textValue(0);
    return titles;
}

AllWindows::AllWindows(const std::function<void(Program&)>& seed)
{
    ui::Application::setup();
    ui::BoxHook boxes;
    media::SoundHook sounds(false);
    if (seed)
        seed(program);
    shell::createWindows([this] {
        module = std::make_unique<coredata::TDataModule1>(program.folder());
        module->DataModuleCreate();
    });
    ui::Application::finishCreation();
}

AllWindows::~AllWindows()
{
    // Windows go before the data module that was created alongside them.
    ui::Application::destroyAll();
    module.reset();
}

QWidget* programWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Form*>(w) && w->objectName() == name)
            return w;
    return nullptr;
}

void showAsOpened(const QString& name, QWidget* window)
{
    // Form37 and Form38 open relative to Form29 through their own calls; every other window is
    // simply shown.
    if (name == QLatin1String("Form37"))
        Form37->openBeside(Form29);
    else if (name == QLatin1String("Form38"))
        Form38->openFor(1, Form29);
    else
        window->show();
}

QStringList programWindowNames(const std::function<bool(QWidget*)>& keep)
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Form*>(w) && (!keep || keep(w)))
            out << w->objectName();
    return out;
}

} // namespace fixture
