#pragma once
// Qasrel's run, once QApplication exists: every window and the data module created in their
// order, then the event loop showing the sign-in window only.
//
// QASREL_STARTUP_CHECK=1 (start-up checks and benchmarks): boxes are written to standard output
// instead of being shown, and the program prints the sign-in window's caption and ends as soon
// as that window is shown.
namespace shell {

int runQasrel();

} // namespace shell
