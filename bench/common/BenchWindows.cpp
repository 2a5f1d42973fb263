/*
 * Lets reports see the data module's table objects as data sets, and runs the benchmarks under an
 * offscreen QApplication, calling `release` before that application object is destroyed.
 */
#include "BenchWindows.h"

#include "platform/report/TableObjectDataSet.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace benchsupport {

void shareTableObjects(report::DataSetRegistry& registry, TDataModule1& module)
{
    report::buildStandardWrappers(registry,
                                  [&module](const QString& name) -> std::unique_ptr<report::DataSet> {
                                      db::TableObject* t = module.tableObject(name);
                                      // A name the module does not know yields nullptr, so no data
                                      // set is made for it.
                                      return t ? std::make_unique<report::TableObjectDataSet>(*t) : nullptr;
                                  });
    report::DataSetRegistry::setShared(&registry);
}

int runWithWindows(int argc, char** argv, const std::function<void()>& release)
{
    // Set before QApplication is constructed so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs while `app` still exists, so windows and documents built by the benchmarks are freed
    // before the application goes.
    release();
    return 0;
}

} // namespace benchsupport
