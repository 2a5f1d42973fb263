#pragma once
// Starting other programs: by absolute path, without a shell, detached, with an explicit
// working directory. No text is ever parsed as shell text.
#include <QString>
#include <QStringList>

namespace sys {

// Starts `program` (an absolute path to an executable file) with `arguments` in
// `workingDirectory` and does not wait. False when the path is not absolute, the file is
// missing or not executable, or the start fails.
bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory);

// Starts a program of the program folder by its file name, working directory = the
// program folder. False when it is missing or does not start.
bool startFromProgramFolder(const QString& fileName);

} // namespace sys
