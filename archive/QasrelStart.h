#pragma once
// Starting Qasrel again from Arshivo's exit button.
#include <QString>

namespace arshivo {

enum class StartResult { Started, Missing };

// Starts Qasrel (sys::qasrelProgram()) by its absolute path in the program folder, without a
// shell, with the program folder as working directory, and does not wait for it. Throws
// text::Error when the file is there but cannot be started.
StartResult startQasrel(const QString& programDir);

} // namespace arshivo
