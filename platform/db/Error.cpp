#include "platform/db/Error.h"

#include "platform/db/Connection.h"
#include "platform/text/Failure.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

namespace db {

namespace {

std::optional<text::FailureCause> causeOf(sqlite3* handle, int primary)
{
    using text::FailureCause;
    switch (primary) {
    case SQLITE_FULL:
        // The file at the program's largest size, not the disk, is what is full.
        if (const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr; file && *file)
            if (QFileInfo(QString::fromUtf8(file)).size() > kMaxDatabaseBytes - (qint64(64) << 10))
                return FailureCause::DatabaseAtItsLargest;
        return FailureCause::DiskFull;
    case SQLITE_READONLY:
        return FailureCause::ReadOnly;
    case SQLITE_CANTOPEN:
        // An open database whose journal cannot be made beside it: the folder is read-only.
        if (const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr; file && *file) {
            const QFileInfo database(QString::fromUtf8(file));
            if (database.isFile() && !QFileInfo(database.absolutePath()).isWritable())
                return FailureCause::ReadOnly;
        }
        return FailureCause::CannotOpen;
    case SQLITE_NOTADB:
        return FailureCause::WrongKey;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FailureCause::Busy;
    case SQLITE_IOERR:
        // The engine reports a write the disk refused as an input/output error; the system's
        // own error tells why.
        switch (handle ? sqlite3_system_errno(handle) : 0) {
        case ENOSPC:
        case EDQUOT:
            return FailureCause::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return FailureCause::ReadOnly;
        default:
            return FailureCause::DiskError;
        }
    case SQLITE_CORRUPT:
        return FailureCause::Damaged;
    default:
        return std::nullopt;
    }
}

// The detail line of a named failure: the database file, and the system's reason in the
// program's words when the system gave one.
QString detailOf(sqlite3* handle)
{
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!file || !*file)
        return {};
    const int error = sqlite3_system_errno(handle);
    return QDir::toNativeSeparators(QString::fromUtf8(file)) + (error ? u" : "_s + text::systemReason(error) : QString());
}

} // namespace

bool Error::isBusy() const
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool Error::isDiskFailure() const
{
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_READONLY || code == SQLITE_CANTOPEN;
}

QString missingTableMessage(const QString& table)
{
    return QStringLiteral("La table \"%1\" n'existe pas").arg(table);
}

QString unfinishedCopyMessage(const QString& path, const QString& journal)
{
    return QStringLiteral("الملف %1 ليس نسخة كاملة: بجانبه الملف %2 بتغييرات لم تكتب فيه بعد، فلا يقرأ منه البرنامج.")
        .arg(QDir::toNativeSeparators(path), QFileInfo(journal).fileName());
}

Error engineError(sqlite3* handle, int result, const QString& detail)
{
    const int primary = result & 0xff;
    const std::optional<text::FailureCause> cause = causeOf(handle, primary);
    // A failure the user can act on is told in the program's words, naming the file; any other
    // (a statement of the program the engine refuses) keeps the engine's text.
    const QString said = !detail.isEmpty() ? detail
                         : cause           ? detailOf(handle)
                         : handle          ? QString::fromUtf8(sqlite3_errmsg(handle))
                                           : QString::fromUtf8(sqlite3_errstr(result));
    Error e(cause ? text::failureMessage(*cause, said) : said);
    e.code = primary;
    return e;
}

} // namespace db
