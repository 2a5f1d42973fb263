#pragma once
// What the benchmark programs share: the data folder of the repository, a program folder built
// from it with its data module open, the one program a run builds, and the run itself.
#include "core/data/Unitdatamodulel.h"

#include <QString>

#include <memory>

namespace benchsupport {

// The repository's data folder (QASREL_SOURCE_DIR, else the source tree the bench was built from).
QString dataDir();

// Builds the program files from the shipped data into `folder` (sign-in password "qasrel", 1000
// key iterations) and returns the data module opened over them.
std::unique_ptr<TDataModule1> openProgram(const QString& folder);

// The program shared by the benchmarks of a run, built on first use.
template <class Program> Program& builtOnFirstUse(std::unique_ptr<Program>& slot)
{
    if (!slot)
        slot = std::make_unique<Program>();
    return *slot;
}

// Runs the benchmarks named on the command line under a QCoreApplication.
int run(int argc, char** argv);

} // namespace benchsupport
