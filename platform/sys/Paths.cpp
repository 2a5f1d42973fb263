/*
 * Locates the executable's folder and the current directory through Qt, and names the programs
 * kept beside it.
 */
#include "platform/sys/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace sys {

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    // The trailing slash lets callers append a file name directly.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

bool enterProgramFolder()
{
    return QDir::setCurrent(programFolder());
}

QString currentDirectory()
{
    return QDir::currentPath();
}

QString qasrelProgram()
{
    return QStringLiteral("Qasrel");
}

QString arshivoProgram()
{
    return QStringLiteral("Arshivo");
}

} // namespace sys
