/*
 * Builds and opens the test program folder. build has the database builder write the files into
 * the temporary folder, taking its data from a minimal copy in a scratch directory unless a data
 * folder is given. start swaps in a new data module whose notices and errors go into the two
 * string lists. connect opens one of the folder's databases with the current key read from its
 * settings.
 */
#include "Fixture.h"

#include "tests/common/ProgramData.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace fixture {

QString sourceDir()
{
    return testdata::sourceDir();
}

QString minimalDataDir(QTemporaryDir& scratch)
{
    return testdata::copyDataDir(scratch.path());
}

void Program::build(const QString& dataDir)
{
    coredata::BuildOptions o;
    o.folder = folder();
    o.dataDir = dataDir.isEmpty() ? minimalDataDir(scratch) : dataDir;
    o.signInPassword = QStringLiteral("qasrel");
    o.iterations = kFastIterations;
    coredata::buildProgramFiles(o);
}

TDataModule1& Program::start()
{
    // The old module is dropped and both lists are cleared before the new module is made, so each
    // start captures only its own messages.
    module.reset();
    messages.clear();
    errors.clear();
    module = std::make_unique<TDataModule1>(folder());
    module->notify = [this](const QString& m) { messages << m; };
    module->showError = [this](const text::Error& e) { errors << e.message(); };
    module->DataModuleCreate();
    return *module;
}

std::unique_ptr<db::Connection> Program::connect(const QString& fileName)
{
    auto c = std::make_unique<db::Connection>();
    c->open(QDir(folder()).filePath(fileName), coredata::ProgramSettings(folder()).databaseKeys().current);
    return c;
}

} // namespace fixture
