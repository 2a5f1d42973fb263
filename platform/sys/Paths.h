#pragma once
// Program folder (the executable's folder) and the current directory.
#include <QString>

namespace sys {

// The executable's folder, with a trailing "/".
QString programFolder();
// Makes the program folder the current directory; false when it cannot.
bool enterProgramFolder();
QString currentDirectory();

// Program file names in the program folder.
QString qasrelProgram();    // "Qasrel"
QString arshivoProgram();   // "Arshivo"

} // namespace sys
