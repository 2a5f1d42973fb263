#include "platform/sys/Process.h"

#include "platform/sys/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace sys {

bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory)
{
    const QFileInfo info(program);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments, workingDirectory);
}

bool startFromProgramFolder(const QString& fileName)
{
    // One file-name component only: the program folder is the only place programs start from.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName == QStringLiteral("..")
        || fileName == QStringLiteral("."))
        return false;
    return startDetached(programFolder() + fileName, {}, programFolder());
}

} // namespace sys
