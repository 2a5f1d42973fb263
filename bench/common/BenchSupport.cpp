/*
 * Finds the repository's data folder, builds a program folder from it and opens a data module over
 * it, and runs the benchmarks named on the command line inside a QCoreApplication.
 */
#include "BenchSupport.h"

#include "core/data/DatabaseBuilder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace benchsupport {

QString dataDir()
{
    return qEnvironmentVariable("QASREL_SOURCE_DIR", QStringLiteral(QASREL_SOURCE_FALLBACK)) +
           QStringLiteral("/data");
}

std::unique_ptr<TDataModule1> openProgram(const QString& folder)
{
    coredata::BuildOptions o;
    o.folder = folder;
    o.dataDir = dataDir();
    o.signInPassword = QStringLiteral("qasrel");
    o.iterations = 1000;
    // The files must exist before the module is constructed, since DataModuleCreate opens them.
    coredata::buildProgramFiles(o);
    auto module = std::make_unique<TDataModule1>(folder);
    module->DataModuleCreate();
    return module;
}

int run(int argc, char** argv)
{
    // The application object outlives every benchmark, which all run within this scope.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
