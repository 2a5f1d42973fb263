#include "archive/ArchiveJobs.h"

#include "archive/DatabaseCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <system_error>

using namespace Qt::StringLiterals;

namespace arshivo {

namespace {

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

// Puts a finished temporary file in place of `to` in one step, synced first.
void replaceWith(const QString& temporary, const QString& to)
{
    sys::replaceFile(temporary, to);
}

// The temporary file a copy is written into, beside its target.
QString temporaryFor(const QString& target)
{
    return sys::partFileFor(target);
}

// Opens a writable database with the first key that opens it and settles what a crash left
// beside it: the engine rolls a hot journal back while opening, a stale one is cleared.
// Returns the key used; throws db's error when no key opens it.
QString openSettled(db::Connection& connection, const QString& path, const DatabaseKeys& keys)
{
    std::optional<text::Error> last;
    for (const QString& key : {keys.current, keys.former}) {
        if (key.isEmpty())
            continue;
        try {
            connection.open(path, key, db::Connection::Mode::ReadWrite);
            if (hasJournal(path))
                connection.settleJournal();
            return key;
        } catch (const db::Error& e) {
            connection.close();
            // Another program inside a write, still there after the wait: busy, not a wrong key.
            if (e.isBusy())
                throw;
            last = e;
        } catch (const text::Error& e) {
            connection.close();
            last = e;
        }
    }
    if (last)
        throw *last; // its cause first (the key that opens nothing, a full disk), then the detail
    throw fileError(path, u"Aucune clé"_s);
}

// A consistent copy of the database at `from` written at `to` (replaced when it exists).
void copyDatabase(const QString& from, const QString& to, const DatabaseKeys& keys)
{
    const QString part = temporaryFor(to);
    try {
        db::Connection source;
        const QString key = openSettled(source, from, keys);
        source.backupTo(part, key);
    } catch (const text::Error&) {
        QFile::remove(part);
        throw; // names its cause (a full disk, a read-only folder) and the file
    }
    replaceWith(part, to);
}

// A byte copy, for a working database that no key opens (then nothing else can be done for
// the safety copy): written beside `to`, owner-only, synced and renamed into place when whole.
void copyBytes(const QString& from, const QString& to)
{
    sys::copyReplace(from, to, sys::Access::OwnerOnly);
}

// Prepares the chosen archive in a temporary file of the program folder, on the current key;
// false (and no temporary file) when the archive is not a whole database of this program.
bool prepareArchive(const QString& chosen, const QString& part, const DatabaseKeys& keys)
{
    const QString key = openingKey(chosen, keys);
    if (key.isEmpty())
        return false;
    try {
        {
            db::Connection archive;
            archive.open(chosen, key, db::Connection::Mode::ReadOnly);
            archive.backupTo(part, key); // checks the copy's integrity
        }
        db::Connection copy;
        copy.open(part, key, db::Connection::Mode::ReadWrite);
        if (copy.integrityCheck() != u"ok"_s || !holdsProgramTables(copy)) {
            copy.close();
            QFile::remove(part);
            return false;
        }
        // Qasrel opens its database with the current key only. The copy is thrown away on any
        // failure, so the change needs no journal and no more room than the copy.
        if (key != keys.current) {
            copy.exec(u"PRAGMA journal_mode=OFF"_s);
            copy.rekey(keys.current);
            copy.close();
            // The engine may report a change that the disk could not hold: the copy counts only
            // once it opens whole with the current key.
            copy.open(part, keys.current, db::Connection::Mode::ReadWrite);
            if (copy.integrityCheck() != u"ok"_s || !holdsProgramTables(copy)) {
                copy.close();
                QFile::remove(part);
                return false;
            }
        }
    } catch (const text::Error&) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Before the working file is replaced, nothing of its own may stay beside it, or it would be
// applied to the restored database at its next opening: opening the working file lets the
// database engine roll a journal back or clear it. False when something is left all the same.
bool settleWorkingFile(const QString& working, const DatabaseKeys& keys)
{
    try {
        db::Connection c;
        openSettled(c, working, keys);
    } catch (const text::Error&) {
        // A file no key opens: the engine has cleared what it could while trying.
    }
    return !hasJournal(working) && !QFileInfo::exists(working + u"-shm"_s);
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
    // The name of a copy's temporary file: it would be taken for a copy cut off and removed.
    if (sys::isPartFileName(fileName))
        return {NameStatus::Refused, {}};
    if (fileName.compare(safetyCopyName(), Qt::CaseInsensitive) == 0)
        return {NameStatus::Reserved, fileName};
    return {NameStatus::Accepted, fileName};
}

bool hasJournal(const QString& databasePath)
{
    return QFileInfo::exists(databasePath + u"-journal"_s) || QFileInfo::exists(databasePath + u"-wal"_s);
}

void archiveDatabase(const QString& programDir, const QString& fileName, const DatabaseKeys& keys)
{
    const ArchiveName name = checkArchiveName(fileName);
    if (name.status != NameStatus::Accepted || name.fileName != fileName)
        throw text::Error(u"اسم ملف الأرشيف غير صالح: "_s + fileName, text::Error::Kind::File);
    const QString folder = archiveFolderPath(programDir);
    if (!QDir().mkpath(folder))
        throw fileError(folder, u"تعذر إنشاء المجلد"_s);
    const sys::CopyFolderLock copying(folder); // what an earlier copy left there goes first
    copyDatabase(workingDatabasePath(programDir), QDir(folder).filePath(fileName), keys);
}

RestoreResult restoreDatabase(const QString& programDir, const QString& chosenFile, const DatabaseKeys& keys,
                              QString* why)
{
    if (!QFileInfo::exists(chosenFile))
        return RestoreResult::Missing;

    const QString working = workingDatabasePath(programDir);
    const bool workingExists = QFileInfo::exists(working);
    if (workingExists && sameFile(chosenFile, working))
        return RestoreResult::Failed;
    // An archive with its own journal is no whole copy.
    if (!QFileInfo(chosenFile).isFile() || hasJournal(chosenFile))
        return RestoreResult::Failed;

    // Never under a running Qasrel: it would go on with the database it has open.
    const auto folderLock =
        sys::FolderLock::take(QFileInfo(working).absolutePath(), u"Arshivo"_s, kWaitForQasrelMs);
    if (!folderLock)
        return RestoreResult::FolderInUse;

    // Checked (and moved to the current key) on a copy, before anything of the working
    // database is touched; what earlier copies left in the two folders goes first.
    const sys::CopyFolderLock copyingHere(QFileInfo(working).absolutePath());
    const QString part = temporaryFor(working);
    if (!prepareArchive(chosenFile, part, keys))
        return RestoreResult::Failed;

    // The safety copy keeps the database as it was before the first restore; never replaced.
    // Without it the database as it was would exist nowhere: no safety copy, no restore.
    const QString safety = safetyCopyPath(programDir);
    if (workingExists && !QFileInfo::exists(safety)) {
        try {
            if (!QDir().mkpath(archiveFolderPath(programDir)))
                throw fileError(archiveFolderPath(programDir), u"تعذر إنشاء المجلد"_s);
            const sys::CopyFolderLock copyingThere(archiveFolderPath(programDir));
            try {
                copyDatabase(working, safety, keys);
            } catch (const text::Error&) {
                if (openingKey(working, keys).isEmpty())
                    copyBytes(working, safety); // a file no key opens is kept as it is
                else
                    throw;
            }
        } catch (const text::Error& e) {
            QFile::remove(part);
            if (why)
                *why = e.message();
            return RestoreResult::NoSafetyCopy;
        }
    }

    if (workingExists && !settleWorkingFile(working, keys)) {
        QFile::remove(part);
        return RestoreResult::Failed;
    }
    try {
        replaceWith(part, working);
    } catch (const text::Error&) {
        return RestoreResult::Failed;
    }
    return RestoreResult::Restored;
}

} // namespace arshivo
