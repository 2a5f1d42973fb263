#include "archive/ArchiveJobs.h"

#include "core/data/DatabaseCheck.h"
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
#include <sys/stat.h>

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
    throw fileError(path, u"لا يوجد مفتاح لقواعد البيانات في settings.ini"_s);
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

// What is beside the working database under a name the engine keeps for its files, and is no
// regular file: the engine could not open the restored database with it there.
QString notAFileBesideRefusal(const QString& working, const QString& beside)
{
    return u"بجانب قاعدة البيانات الحالية %1 يوجد %2، وهو ليس ملفا عاديا (مجلد أو رابط أو غيرهما) تحت اسم "
           u"يحجزه محرك قاعدة البيانات لملفاته. انقله من مجلد البرنامج، ثم أعد المحاولة."_s
        .arg(QDir::toNativeSeparators(working), QFileInfo(beside).fileName());
}

// A journal beside the working database that opening it did not settle: the engine would read
// it with the restored database.
QString journalBesideRefusal(const QString& working, const QString& journal)
{
    return u"بجانب قاعدة البيانات الحالية %1 ملف اليومية %2، ولم يستطع البرنامج تسويته: لو تم الاسترجاع لقرأه "
           u"محرك قاعدة البيانات مع قاعدة البيانات المسترجعة. انقل قاعدة البيانات الحالية وملف يوميتها معا من "
           u"مجلد البرنامج، ثم أعد المحاولة."_s
        .arg(QDir::toNativeSeparators(working), QFileInfo(journal).fileName());
}

// Another program of this user holds the program folder (Qasrel, or another Arshivo archiving
// or restoring): the job waits for it no longer than for a Qasrel that ends.
QString folderInUseRefusal(const sys::FolderHolder& holder, const QString& job, const QString& unchanged)
{
    return u"لا يمكن %1: يعمل على هذا المجلد الآن %2، ولا يكتب في المجلد برنامجان معا. أغلقه أو انتظر حتى "
           u"ينهي عمله، ثم أعد المحاولة. %3"_s
        .arg(job, holder.named(), unchanged);
}

QString archiveFolderInUseRefusal(const sys::FolderHolder& holder)
{
    return folderInUseRefusal(holder, u"الأرشفة"_s, u"لم يتغير شيء في مجلد Archive."_s);
}

QString restoreFolderInUseRefusal(const sys::FolderHolder& holder)
{
    return folderInUseRefusal(holder, u"الاسترجاع"_s, u"قاعدة البيانات الحالية لم تتغير."_s);
}

// The working database that is damaged or no database of this program: not archived.
QString notArchivedRefusal(const QString& working, const QString& archive)
{
    return u"لم تتم الأرشفة، وبقي مجلد Archive كما كان (%2 لم يتغير إن وجد): قاعدة البيانات الحالية %1 تالفة "
           u"أو ليست على شكل قاعدة بيانات البرنامج."_s
        .arg(QDir::toNativeSeparators(working), archive);
}

// A change of the copy that the engine reported done but the disk did not keep.
text::Error notKept(const QString& part)
{
    return sys::fileFailure(text::cannotWrite(), part, sys::writeErrorIn(QFileInfo(part).absolutePath()));
}

// A failure on the way: the disk or the folder (not done), or the archive itself (refused).
Step failedOn(const text::Error& e)
{
    const coredata::CheckedCopy failure = coredata::copyFailure(e);
    return {failure.result == coredata::CheckedCopy::Result::NotDone ? RestoreResult::NotDone : RestoreResult::Refused,
            failure.why};
}

// Prepares the chosen archive in a temporary file beside the working database, checked as every
// file from outside is (coredata::openCheckedCopy), on the current key.
Step prepareArchive(const QString& chosen, const QString& part, const DatabaseKeys& keys)
{
    db::Connection copy;
    const coredata::CheckedCopy checked = coredata::openCheckedCopy(chosen, part, keys, copy);
    switch (checked.result) {
    case coredata::CheckedCopy::Result::Ready:
        break;
    case coredata::CheckedCopy::Result::NotDone:
        return {RestoreResult::NotDone, checked.why};
    case coredata::CheckedCopy::Result::NoKey:
    case coredata::CheckedCopy::Result::Refused:
        return {RestoreResult::Refused, checked.why};
    }
    if (checked.key == keys.current)
        return {};
    // Qasrel opens its database with the current key only. The copy is thrown away on any
    // failure, so the change needs no journal and no more room than the copy.
    Step step;
    try {
        copy.exec(u"PRAGMA journal_mode=OFF"_s);
        copy.rekey(keys.current);
        copy.close();
        // The engine may report a change that the disk could not hold: the copy counts only
        // once it opens whole with the current key.
        copy.open(part, keys.current, db::Connection::Mode::ReadWrite);
        if (!coredata::wholeDatabaseProblem(copy).isEmpty())
            throw notKept(part);
    } catch (const text::Error& e) {
        step = failedOn(e);
    }
    if (step.result != RestoreResult::Restored) {
        copy.close();
        coredata::removeDatabaseCopy(part);
    }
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
        if (!coredata::openingKey(working, keys).isEmpty() || !db::unfinishedJournal(working).isEmpty())
            throw;
        copyBytes(working, kept);
    }
}

// Before the working file is replaced, nothing may stay beside it that the engine would read
// with the restored database at its next opening: opening the working file lets the engine
// roll a journal back or clear it, and write a write-ahead log into the file. A stray empty
// file, or a shared-memory file ("-shm", read only beside a write-ahead log), is no matter. The
// cause when something is left all the same; empty when nothing is.
QString leftBesideWorkingFile(const QString& working, const DatabaseKeys& keys)
{
    QString notOpened;
    if (QFileInfo::exists(working)) {
        try {
            db::Connection c;
            openSettled(c, working, keys);
        } catch (const text::Error& e) {
            // A file no key opens: the engine has cleared what it could while trying.
            notOpened = e.message();
        }
    }
    for (const QString& suffix : {u"-journal"_s, u"-wal"_s}) {
        const QString beside = working + suffix;
        struct stat st;
        if (::lstat(QFile::encodeName(beside).constData(), &st) != 0)
            continue;
        if (!S_ISREG(st.st_mode))
            return notAFileBesideRefusal(working, beside);
        if (st.st_size > 0)
            return journalBesideRefusal(working, beside) + (notOpened.isEmpty() ? QString() : u'\n' + notOpened);
    }
    return {};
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
        if (c == u'/' || c == u'\\')
            return {NameStatus::Refused, {}};
        // A control character, a direction mark or another character that is not seen: the name
        // would show as another one.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate
            || category == QChar::Other_NotAssigned)
            return {NameStatus::Unseen, {}};
    }
    const QString bare = typed.trimmed();
    if (bare == u"."_s || bare == u".."_s)
        return {NameStatus::Refused, {}};
    // Hidden: the restore's dialog would not list it (a copy's temporary name is one of these).
    if (typed.startsWith(u'.'))
        return {NameStatus::Hidden, {}};
    // "first.mdb-journal": the name of a journal of an archive.
    if (coredata::isJournalName(typed) && typed.contains(u'.'))
        return {NameStatus::JournalName, {}};
    // Every archive ends in ".mdb", the files the restore's dialog lists.
    const QString fileName = typed.endsWith(u".mdb"_s, Qt::CaseInsensitive) ? typed : typed + u".mdb"_s;
    // The safety copy and the copies that restores keep beside it.
    if (fileName.startsWith(safetyCopyName().chopped(4), Qt::CaseInsensitive))
        return {NameStatus::Reserved, fileName};
    if (QFile::encodeName(fileName).size() > kArchiveNameMaxBytes)
        return {NameStatus::TooLong, fileName};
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
    // Never beside a running Qasrel, nor another Arshivo: one program writes the folder at a time.
    QString refusal;
    sys::FolderHolder holder;
    const auto folderLock = sys::FolderLock::take(QDir(programDir).absolutePath(), u"Arshivo"_s, kWaitForQasrelMs,
                                                  &holder, &refusal);
    if (!folderLock)
        throw text::Error(refusal.isEmpty() ? archiveFolderInUseRefusal(holder) : refusal, text::Error::Kind::File);
    const QString folder = archiveFolderPath(programDir);
    sys::makeOwnerOnlyFolder(folder);
    const sys::CopyFolderLock copying(folder); // what an earlier copy left there goes first
    const QString working = workingDatabasePath(programDir);
    const QString archive = QDir(folder).filePath(fileName);
    const QString part = temporaryFor(archive);
    // A folder (or a link, a fifo) under the name of a journal beside the working database: the
    // engine could not open it with that there.
    if (const QString beside = coredata::notAFileBesideDatabase(working); !beside.isEmpty())
        throw text::Error(beside, text::Error::Kind::File);
    try {
        db::Connection source;
        const QString key = openSettled(source, working, keys);
        // What is archived passes the check a restore makes (whole, of the program's shape): an
        // archive is never replaced by a copy that no restore would take.
        if (const QString problem = coredata::wholeDatabaseProblem(source); !problem.isEmpty())
            throw text::Error(notArchivedRefusal(working, fileName) + u'\n' + problem);
        source.backupTo(part, key);
    } catch (const text::Error&) {
        coredata::removeDatabaseCopy(part);
        throw; // names its cause (a full disk, a read-only folder, the shape) and the file
    }
    replaceWith(part, archive);
}

RestoreResult restoreDatabase(const QString& programDir, const QString& chosenFile, const DatabaseKeys& keys,
                              QString* why, QString* keptCopy, QString* notice)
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
    sys::FolderHolder holder;
    const auto folderLock = sys::FolderLock::take(QDir(programDir).absolutePath(), u"Arshivo"_s, kWaitForQasrelMs,
                                                  &holder, &refusal);
    if (!folderLock)
        return refusal.isEmpty() ? told(RestoreResult::FolderInUse, restoreFolderInUseRefusal(holder))
                                 : told(RestoreResult::NotDone, refusal);

    // Checked (and moved to the current key) on a copy, before anything of the working
    // database is touched; what earlier copies left in the two folders goes first.
    const sys::CopyFolderLock copyingHere(QFileInfo(working).absolutePath());
    const QString part = temporaryFor(working);
    if (const Step prepared = prepareArchive(chosenFile, part, keys); prepared.result != RestoreResult::Restored)
        return told(prepared.result, prepared.why);
    // What Qasrel will read as empty in the restored database, told now as its restore windows tell it.
    QStringList unreadable;
    try {
        db::Connection copy;
        copy.open(part, keys.current, db::Connection::Mode::ReadOnly);
        unreadable = coredata::unreadableValues(copy);
    } catch (const text::Error& e) {
        coredata::removeDatabaseCopy(part);
        const Step failed = failedOn(e);
        return told(failed.result, failed.why);
    }

    if (const QString left = leftBesideWorkingFile(working, keys); !left.isEmpty()) {
        coredata::removeDatabaseCopy(part);
        return told(RestoreResult::NotDone, left);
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
            coredata::removeDatabaseCopy(part);
            return told(RestoreResult::NoSafetyCopy, notMade->message());
        }
    }

    try {
        replaceWith(part, working);
    } catch (const text::Error& e) {
        return told(RestoreResult::NotDone, e.message());
    }
    if (notice)
        *notice = unreadable.join(u'\n');
    return RestoreResult::Restored;
}

} // namespace arshivo
