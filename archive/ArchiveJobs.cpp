#include "archive/ArchiveJobs.h"

#include "archive/DatabaseCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/text/Error.h"
#include "platform/text/Failure.h"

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

// A byte copy, owner-only, written beside `to`, synced and renamed into place when whole.
void copyBytes(const QString& from, const QString& to)
{
    sys::copyReplace(from, to, sys::Access::OwnerOnly);
}

// The copy of a restore.
struct Step
{
    RestoreResult result = RestoreResult::Restored;
    QString why;
};

QString sameFileRefusal()
{
    return u"الملف المختار هو قاعدة البيانات الحالية نفسها."_s;
}

QString noKeyRefusal()
{
    return u"لا يفتح الملف بمفتاح البرنامج: ليس قاعدة بيانات البرنامج، أو أنه تالف."_s;
}

QString damagedRefusal(const QString& detail)
{
    return u"الملف تالف: %1"_s.arg(detail);
}

QString unsettledJournalRefusal(const QString& working)
{
    return u"بجانب قاعدة البيانات الحالية %1 ملف يومية لم يستطع البرنامج تسويته. افتح البرنامج Qasrel مرة، "
           u"ثم أغلقه وأعد المحاولة."_s.arg(QDir::toNativeSeparators(working));
}

// A change of the copy that the engine reported done but the disk did not keep.
text::Error notKept(const QString& part)
{
    return sys::fileFailure(u"Impossible d'écrire"_s, part, sys::writeErrorIn(QFileInfo(part).absolutePath()));
}

// A temporary copy and whatever the engine made beside it.
void removeCopy(const QString& part)
{
    for (const QString& suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(part + suffix);
}

// A failure on the way: the disk or the folder (not done), or the archive itself (refused).
Step failedOn(const text::Error& e)
{
    const auto* engine = dynamic_cast<const db::Error*>(&e);
    if (e.kind() == text::Error::Kind::File || (engine && engine->isDiskFailure()))
        return {RestoreResult::NotDone, e.message()};
    return {RestoreResult::Refused, damagedRefusal(e.message())};
}

// The copy, opened read-write with the first key that opens it; the key, or empty.
QString openCopy(db::Connection& copy, const QString& part, const DatabaseKeys& keys)
{
    for (const QString& key : {keys.current, keys.former}) {
        if (key.isEmpty())
            continue;
        try {
            copy.open(part, key, db::Connection::Mode::ReadWrite);
            return key;
        } catch (const db::Error& e) {
            if (e.isDiskFailure())
                throw;
        }
    }
    return {};
}

// Checks the prepared copy as the database of this program: whole, of the program's shape.
Step checked(const db::Connection& copy)
{
    if (const QString integrity = copy.integrityCheck(); integrity != u"ok"_s)
        return {RestoreResult::Refused, damagedRefusal(integrity)};
    if (const QString problem = shapeProblem(copy); !problem.isEmpty())
        return {RestoreResult::Refused, problem};
    return {};
}

// Prepares the chosen archive in a temporary file beside the working database, on the current
// key and in rollback-journal mode. Only the archive's bytes are read: the database engine never
// opens the archive itself, so nothing (a journal, a write-ahead log) is made beside it.
Step prepareArchive(const QString& chosen, const QString& part, const DatabaseKeys& keys)
{
    if (const QString journal = db::unfinishedJournal(chosen); !journal.isEmpty())
        return {RestoreResult::Refused, db::unfinishedCopyMessage(chosen, journal)};
    if (!QFileInfo(chosen).isFile())
        return {RestoreResult::Refused, text::failureMessage(text::FailureCause::NotAFile, chosen)};
    Step step;
    try {
        copyBytes(chosen, part);
        db::Connection copy;
        const QString key = openCopy(copy, part, keys);
        if (key.isEmpty()) {
            step = {RestoreResult::Refused, noKeyRefusal()};
        } else {
            // One file, as the program keeps its database (an archive may be in write-ahead-log
            // mode).
            db::Statement mode(copy, u"PRAGMA journal_mode=DELETE"_s);
            if (!mode.step() || mode.textValue(0).compare(u"delete"_s, Qt::CaseInsensitive) != 0)
                throw notKept(part);
            step = checked(copy);
        }
        // Qasrel opens its database with the current key only. The copy is thrown away on any
        // failure, so the change needs no journal and no more room than the copy.
        if (step.result == RestoreResult::Restored && key != keys.current) {
            copy.exec(u"PRAGMA journal_mode=OFF"_s);
            copy.rekey(keys.current);
            copy.close();
            // The engine may report a change that the disk could not hold: the copy counts only
            // once it opens whole with the current key.
            copy.open(part, keys.current, db::Connection::Mode::ReadWrite);
            if (checked(copy).result != RestoreResult::Restored)
                throw notKept(part);
        }
    } catch (const text::Error& e) {
        step = failedOn(e);
    }
    if (step.result != RestoreResult::Restored)
        removeCopy(part);
    return step;
}

// Keeps the working database in the archive folder before it is replaced, under `name` (set
// first, so that a failure can name the copy that could not be made).
void keepWorkingDatabase(const QString& programDir, const QString& working, const DatabaseKeys& keys, QString& name)
{
    const QString folder = archiveFolderPath(programDir);
    // Nothing of that name there, a journal of a file of that name neither.
    const auto taken = [&folder](const QString& candidate) {
        const QString path = QDir(folder).filePath(candidate);
        return QFileInfo(path).isSymLink() || QFileInfo::exists(path) || QFileInfo::exists(path + u"-journal"_s)
               || QFileInfo::exists(path + u"-wal"_s);
    };
    const QDateTime now = QDateTime::currentDateTime();
    name = safetyCopyName();
    for (int n = 1; taken(name); ++n)
        name = keptCopyName(now, n);
    sys::makeOwnerOnlyFolder(folder);
    const sys::CopyFolderLock copyingThere(folder);
    const QString kept = QDir(folder).filePath(name);
    try {
        copyDatabase(working, kept, keys);
    } catch (const text::Error&) {
        // A file no key opens (then nothing else can be done) is kept as it is.
        if (!openingKey(working, keys).isEmpty() || !db::unfinishedJournal(working).isEmpty())
            throw;
        copyBytes(working, kept);
    }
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

QString keptCopyName(const QDateTime& when, int second)
{
    const QString stamp = safetyCopyName().chopped(4) + u'_' + when.toString(u"yyyy-MM-dd_HH-mm-ss"_s);
    return stamp + (second > 1 ? u'_' + QString::number(second) : QString()) + u".mdb"_s;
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
    // The engine would take such a file for the journal of the archive of the shorter name.
    for (const QString& end : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        if (fileName.endsWith(end, Qt::CaseInsensitive))
            return {NameStatus::JournalName, {}};
    // The safety copy and the copies that restores keep beside it.
    if (fileName.startsWith(safetyCopyName().chopped(4), Qt::CaseInsensitive))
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
    sys::makeOwnerOnlyFolder(folder);
    const sys::CopyFolderLock copying(folder); // what an earlier copy left there goes first
    copyDatabase(workingDatabasePath(programDir), QDir(folder).filePath(fileName), keys);
}

RestoreResult restoreDatabase(const QString& programDir, const QString& chosenFile, const DatabaseKeys& keys,
                              QString* why, QString* keptCopy)
{
    const auto told = [why](RestoreResult result, const QString& text) {
        if (why)
            *why = text;
        return result;
    };
    if (!QFileInfo::exists(chosenFile))
        return RestoreResult::Missing;

    // Ledgora.mdb, or the file its link leads to; never a fifo, a folder or a device.
    QString working;
    try {
        working = sys::replaceableFile(workingDatabasePath(programDir));
    } catch (const text::Error& e) {
        return told(RestoreResult::NotDone, e.message());
    }
    const bool workingExists = QFileInfo::exists(working);
    if (workingExists && sameFile(chosenFile, working))
        return told(RestoreResult::Refused, sameFileRefusal());

    // Never under a running Qasrel: it would go on with the database it has open.
    QString refusal;
    const auto folderLock = sys::FolderLock::take(QDir(programDir).absolutePath(), u"Arshivo"_s, kWaitForQasrelMs,
                                                  nullptr, &refusal);
    if (!folderLock)
        return refusal.isEmpty() ? RestoreResult::FolderInUse : told(RestoreResult::NotDone, refusal);

    // Checked (and moved to the current key) on a copy, before anything of the working
    // database is touched; what earlier copies left in the two folders goes first.
    const sys::CopyFolderLock copyingHere(QFileInfo(working).absolutePath());
    const QString part = temporaryFor(working);
    if (const Step prepared = prepareArchive(chosenFile, part, keys); prepared.result != RestoreResult::Restored)
        return told(prepared.result, prepared.why);

    if (workingExists && !settleWorkingFile(working, keys)) {
        removeCopy(part);
        return told(RestoreResult::NotDone, unsettledJournalRefusal(working));
    }
    // Without a copy of it the database replaced would exist nowhere: no copy, no restore.
    if (workingExists) {
        QString name;
        std::optional<text::Error> notMade;
        try {
            keepWorkingDatabase(programDir, working, keys, name);
        } catch (const text::Error& e) {
            notMade = e;
        }
        if (keptCopy)
            *keptCopy = name;
        if (notMade) {
            removeCopy(part);
            return told(RestoreResult::NoSafetyCopy, notMade->message());
        }
    }

    try {
        replaceWith(part, working);
    } catch (const text::Error& e) {
        return told(RestoreResult::NotDone, e.message());
    }
    return RestoreResult::Restored;
}

} // namespace arshivo
