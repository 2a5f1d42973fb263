#include "archive/QasrelStart.h"

#include "platform/text/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace arshivo {

StartResult startQasrel(const QString& programDir)
{
    const QString program = QDir(programDir).absoluteFilePath(qasrelProgramName());
    if (!QFileInfo(program).isFile())
        return StartResult::Missing;
    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setWorkingDirectory(QDir(programDir).absolutePath());
    if (!process.startDetached())
        throw text::Error(u"تعذر تشغيل البرنامج "_s + QDir::toNativeSeparators(program) + u": "_s
                              + process.errorString(),
                          text::Error::Kind::File);
    return StartResult::Started;
}

} // namespace arshivo
