/*
 * Starts Qasrel from the program folder by its absolute path and reports whether its file was
 * there.
 */
#include "archive/QasrelStart.h"

#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace arshivo {

StartResult startQasrel(const QString& programDir)
{
    const QDir folder(programDir);
    const QString program = folder.absoluteFilePath(sys::qasrelProgram());
    // A missing file is a result, not an error; only a start that fails throws.
    if (!QFileInfo(program).isFile())
        return StartResult::Missing;
    if (!sys::startDetached(program, {}, folder.absolutePath()))
        throw text::Error(u"تعذر تشغيل البرنامج "_s + QDir::toNativeSeparators(program),
                          text::Error::Kind::File);
    return StartResult::Started;
}

} // namespace arshivo
