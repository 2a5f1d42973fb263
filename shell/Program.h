#pragma once
// Qasrel's run, once QApplication exists: the sign-in window, the main window and the data
// module created, the event loop showing the sign-in window only, and the rest of the windows
// created behind it in their order.
//
// Nothing in the environment changes what it shows or answers. Start-up checks and
// bench_startup run it through the harness's own probe (tests/common/StartupProbe.cpp).
#include <QString>

namespace shell {

// On the program folder (the executable's folder).
int runQasrel();
// The same with the data module on the databases of `programFolder` (tests).
int runQasrel(const QString& programFolder);

} // namespace shell
