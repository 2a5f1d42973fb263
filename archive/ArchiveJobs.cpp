#include "archive/ArchiveJobs.h"

#include "archive/DatabaseCheck.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace arshivo {

namespace {

constexpr qint64 kChunk = 1 << 20;

const QStringList& journalSuffixes()
{
    static const QStringList suffixes{u"-journal"_s, u"-wal"_s, u"-shm"_s};
    return suffixes;
}

text::Error fileError(const QString& path, const QString& reason)
{
    return text::Error(QDir::toNativeSeparators(path) + u": "_s + reason, text::Error::Kind::File);
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool sameFile(const QString& a, const QString& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(fsPath(a), fsPath(b), ec) && !ec;
}

// A journal left beside the working database would be applied to the restored file at the
// next open and roll it back towards the old database.
void removeJournal(const QString& databasePath)
{
    for (const QString& suffix : journalSuffixes()) {
        QFile journal(databasePath + suffix);
        if (journal.exists() && !journal.remove())
            throw fileError(journal.fileName(), journal.errorString());
    }
}

} // namespace

QString workingDatabasePath(const QString& programDir)
{
    return QDir(programDir).filePath(workingDatabaseName());
}

QString archiveFolderPath(const QString& programDir)
{
    return QDir(programDir).filePath(archiveFolderName());
}

QString safetyCopyPath(const QString& programDir)
{
    return QDir(archiveFolderPath(programDir)).filePath(safetyCopyName());
}

ArchiveName checkArchiveName(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return {NameStatus::Empty, {}};
    for (const QChar c : typed) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return {NameStatus::Refused, {}};
    }
    const QString bare = typed.trimmed();
    if (bare == u"."_s || bare == u".."_s)
        return {NameStatus::Refused, {}};

    // With no separator allowed, any dot in the name starts an extension.
    const QString fileName = typed.contains(u'.') ? typed : typed + u".mdb"_s;
    if (fileName.compare(safetyCopyName(), Qt::CaseInsensitive) == 0)
        return {NameStatus::Reserved, fileName};
    return {NameStatus::Accepted, fileName};
}

bool hasJournal(const QString& databasePath)
{
    return QFileInfo::exists(databasePath + u"-journal"_s) || QFileInfo::exists(databasePath + u"-wal"_s);
}

void copyFileReplacing(const QString& from, const QString& to, const std::function<void()>& beforeReplace)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw fileError(from, source.errorString());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throw fileError(to, target.errorString());
    for (;;) {
        const QByteArray chunk = source.read(kChunk);
        if (source.error() != QFileDevice::NoError)
            throw fileError(from, source.errorString());
        if (chunk.isEmpty())
            break;
        if (target.write(chunk) != chunk.size())
            throw fileError(to, target.errorString());
    }
    if (beforeReplace)
        beforeReplace();
    if (!target.commit())
        throw fileError(to, target.errorString());
}

void archiveDatabase(const QString& programDir, const QString& fileName)
{
    const ArchiveName name = checkArchiveName(fileName);
    if (name.status != NameStatus::Accepted || name.fileName != fileName)
        throw text::Error(u"اسم ملف الأرشيف غير صالح: "_s + fileName, text::Error::Kind::File);

    const QString source = workingDatabasePath(programDir);
    if (hasJournal(source))
        throw text::Error(u"قاعدة البيانات Ledgora.mdb لم تغلق بشكل سليم (يوجد ملف يومية بجانبها). "
                          u"شغل Qasrel ثم أغلقه، ثم أعد الأرشفة."_s,
                          text::Error::Kind::File);
    const QString folder = archiveFolderPath(programDir);
    if (!QDir().mkpath(folder))
        throw fileError(folder, u"تعذر إنشاء المجلد"_s);
    copyFileReplacing(source, QDir(folder).filePath(fileName));
}

RestoreResult restoreDatabase(const QString& programDir, const QString& chosenFile, const DatabaseKeys& keys)
{
    if (!QFileInfo::exists(chosenFile))
        return RestoreResult::Missing;

    const QString working = workingDatabasePath(programDir);
    const bool workingExists = QFileInfo::exists(working);
    if (workingExists && sameFile(chosenFile, working))
        return RestoreResult::Failed;
    if (!QFileInfo(chosenFile).isFile() || hasJournal(chosenFile) || !isProgramDatabase(chosenFile, keys))
        return RestoreResult::Failed;

    // The safety copy keeps the database as it was before the first restore; never replaced.
    const QString safety = safetyCopyPath(programDir);
    if (workingExists && !QFileInfo::exists(safety)) {
        try {
            if (QDir().mkpath(archiveFolderPath(programDir)))
                copyFileReplacing(working, safety);
        } catch (const text::Error&) {
            // A missing safety copy does not stop the restore.
        }
    }

    try {
        copyFileReplacing(chosenFile, working, [&] { removeJournal(working); });
    } catch (const text::Error&) {
        return RestoreResult::Failed;
    }
    return RestoreResult::Restored;
}

} // namespace arshivo
