#pragma once
// Qasrel's run, once QApplication exists: the sign-in window, the main window and the data
// module created, the event loop showing the sign-in window only, and the rest of the windows
// created behind it in their order.
//
// QASREL_STARTUP_CHECK=1 (start-up checks and benchmarks): boxes are written to standard output
// instead of being shown; the program prints "sign-in window: " and that window's caption as
// soon as it is shown, then "created: " and the names of every instance in their order of
// creation once the order is complete, and ends.
namespace shell {

int runQasrel();

} // namespace shell
