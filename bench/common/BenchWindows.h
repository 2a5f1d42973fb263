#pragma once
// For the benchmarks that open windows and lay out documents.
#include "BenchSupport.h"

#include "platform/report/Capture.h"
#include "platform/report/Registry.h"

#include <functional>

namespace benchsupport {

// Gives the reports every table object of the module as a data set, through `registry`, which
// becomes the shared one.
void shareTableObjects(report::DataSetRegistry& registry, TDataModule1& module);

// The sheets of the last captured document (0 when none was captured).
inline int lastSheets()
{
    return report::Capture::documents().empty() ? 0 : report::Capture::documents().back().sheets;
}

// Runs the benchmarks named on the command line under an offscreen QApplication; `release` frees
// what they built while the application still stands.
int runWithWindows(int argc, char** argv, const std::function<void()>& release);

} // namespace benchsupport
