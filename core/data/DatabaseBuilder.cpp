#include "core/data/DatabaseBuilder.h"

#include "core/data/Csv.h"
#include "core/data/ProgramSettings.h"
#include "core/data/Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/sys/Settings.h"
#include "platform/text/Error.h"
#include "platform/text/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace coredata {

namespace {

QString mainName()
{
    return QStringLiteral("Ledgora.mdb");
}
QString updateName()
{
    return QStringLiteral("Ledgora_Maj.mdb");
}
QString partSuffix()
{
    return QStringLiteral(".building");
}

[[noreturn]] void fail(const QString& message)
{
    throw text::Error(message, text::Error::Kind::File);
}

QStringList dataFiles(const QString& dir)
{
    QStringList out;
    const QDir d(dir);
    for (const QString& name : d.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        out << d.filePath(name);
    return out;
}

void restrictToOwner(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// settings.ini from the template, as written (its comments too): the access code replaced by its
// hash, and the key change marked done when the databases are made with the current key.
QByteArray newSettings(const sys::IniText& templateText, const BuildOptions& o, bool keysFresh)
{
    sys::IniText ini = templateText;
    const QString institution = QStringLiteral("Institution");
    const QString code = o.accessCode.isEmpty()
                             ? ini.value(institution, QStringLiteral("AccessCode")).value_or(QString())
                             : o.accessCode;
    ini.setValue(institution, QStringLiteral("AccessCodeHash"), passwords::hash(code, o.iterations));
    ini.remove(institution, QStringLiteral("AccessCode"));
    if (keysFresh)
        ini.setValue(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"), QStringLiteral("1"));
    return ini.bytes();
}

void insertRow(db::Connection& c, const QString& table, const QStringList& columns,
               const QVariantList& values)
{
    QStringList quoted, marks;
    for (const QString& col : columns) {
        quoted << db::quoteIdentifier(col);
        marks << QStringLiteral("?");
    }
    db::Statement st(c, QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) + QStringLiteral(" (") +
                            quoted.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')');
    st.bindAll(values);
    st.exec();
}

// Builds one database under a temporary name, then renames it into place.
template <typename Fill> void buildDatabase(const QString& target, const QString& key, Fill fill)
{
    const QString part = target + partSuffix();
    QFile::remove(part);
    try {
        db::Connection c;
        c.open(part, key, db::Connection::Mode::Create);
        {
            db::Transaction tx(c);
            fill(c);
            tx.commit();
        }
        c.close();
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    restrictToOwner(part);
    sys::replaceFile(part, target);
}

void createTables(db::Connection& c, const std::vector<db::TableDef>& tables)
{
    for (const db::TableDef& t : tables)
        for (const QString& sql : schema::createStatements(t))
            c.exec(sql);
}

} // namespace

QString tableNameOfFile(const QString& path)
{
    return QFileInfo(path).completeBaseName().normalized(QString::NormalizationForm_C);
}

int loadCsv(db::Connection& connection, const db::TableDef& table, const QString& path)
{
    const std::vector<QStringList> rows = readCsv(path);
    if (rows.empty())
        return 0;
    const QString where = QFileInfo(path).fileName() + QStringLiteral(": ");
    std::vector<const db::FieldDef*> fields;
    QStringList columns;
    for (const QString& header : rows.front()) {
        const db::FieldDef* f = table.field(header.trimmed());
        if (!f || f->calculated)
            fail(where + QStringLiteral("العمود «%1» ليس من أعمدة الجدول %2.").arg(header, table.name));
        fields.push_back(f);
        columns << f->name;
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (cells.size() != columns.size())
            fail(where + QStringLiteral("في السطر %1 عدد القيم %2 وعدد الأعمدة %3.")
                             .arg(r + 1)
                             .arg(cells.size())
                             .arg(columns.size()));
        QVariantList values;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const db::FieldDef& f = *fields[size_t(i)];
            try {
                // A figure of the shipped data lies in its column's domain, as any other write.
                const db::Value v = db::coerce(db::Value(cells[i]), f.type);
                db::requireInDomain(f, v);
                values << db::toStorage(v, f.type);
            } catch (const text::Error& e) {
                fail(where + QStringLiteral("السطر %1، العمود %2: ").arg(r + 1).arg(f.name) + e.message());
            }
        }
        insertRow(connection, table.name, columns, values);
    }
    return int(rows.size() - 1);
}

namespace {

// The folders that making `path` creates, outermost first: what a failed build takes away again.
QStringList missingFolders(const QString& path)
{
    QStringList missing;
    for (QDir d(QDir(path).absolutePath()); !d.exists(); ) {
        missing.prepend(d.path());
        if (!d.cdUp())
            break;
    }
    return missing;
}

QString loadedLine(const QString& file, int rows)
{
    return QStringLiteral("  الملف %1: عدد الأسطر المحملة %2").arg(file).arg(rows);
}

QString createdLine(const QString& file)
{
    return QStringLiteral("أنشئ الملف %1").arg(file);
}

QString keptLine(const QString& file)
{
    return QStringLiteral("بقي الملف %1 كما كان").arg(file);
}

QString accessCodeChangedLine(const QString& file)
{
    return QStringLiteral("بقي الملف %1، وتغير فيه رمز الدخول").arg(file);
}

QString buildPlacePrefix()
{
    return QStringLiteral(".qasrel-dbbuilder-");
}

// The file a build writes into its place as soon as it has made it: what tells a place of a
// build from a folder a user named like one.
QString buildMarkName()
{
    return QStringLiteral(".qasrel-dbbuilder");
}

// The name a build writes in its folder's lock file (sys::FolderLock) while it holds the folder.
QString builderWord()
{
    return QStringLiteral("qasrel-dbbuilder");
}

// The names a build gives the files of its place: each database under its build name with the
// engine's journals, then under its own name; settings.ini with the temporary file it is
// written into.
bool builtFileName(const QString& name)
{
    for (const QString& database : {mainName(), updateName()})
        for (const QString& end : {QString(), partSuffix(), partSuffix() + QStringLiteral("-journal"),
                                   partSuffix() + QStringLiteral("-wal"), partSuffix() + QStringLiteral("-shm")})
            if (name == database + end)
                return true;
    return name == ProgramSettings::fileName() || name == QFileInfo(sys::partFileFor(ProgramSettings::fileName())).fileName();
}

// The whole name of a build place: the prefix and six ASCII letters or digits, nothing before
// or after (not even a line break).
bool buildPlaceName(const QString& name)
{
    const QString prefix = buildPlacePrefix();
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (const QChar c : QStringView(name).mid(prefix.size()))
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// A place of a build, opened without following a link and held (an exclusive lock the system
// lets go when the build ends in any way): -1 when it is no folder of this user's, or another
// build holds it.
int holdPlace(int folderFd, const QByteArray& name)
{
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened, named;
    if (::fstat(fd, &opened) != 0 || opened.st_uid != ::geteuid() || ::flock(fd, LOCK_EX | LOCK_NB) != 0
        // Still under its name once held (not removed by a cleaning meanwhile).
        || ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev
        || named.st_ino != opened.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Where a build makes its files before any of them is moved into the program folder: a hidden
// folder of its own inside it (the same disk, so that moving in is a rename), held for the
// length of the build and removed with whatever it holds when the build ends, whether it failed
// or not. One that a killed build left is removed by the next build and at Qasrel's start
// (removeBuilderLeftovers).
class BuildPlace
{
public:
    explicit BuildPlace(const QString& folder)
    {
        const QByteArray base = QFile::encodeName(QDir(folder).absolutePath());
        folderFd = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            throw sys::fileFailure(text::cannotWrite(), QDir(folder).absolutePath(), errno);
        // A cleaning that took the new folder before this build held it removes it: another one.
        for (int tries = 0; placeFd < 0; ++tries) {
            QByteArray pattern = base + '/' + QFile::encodeName(buildPlacePrefix()) + "XXXXXX";
            sys::aboutToChange(QStringLiteral("mkdir ") + QFile::decodeName(pattern));
            if (tries == 8 || !::mkdtemp(pattern.data())) {
                const int error = tries == 8 ? EBUSY : errno;
                ::close(folderFd);
                throw sys::fileFailure(text::cannotWrite(), QDir(folder).absolutePath(), error);
            }
            place = QFile::decodeName(pattern);
            placeFd = holdPlace(folderFd, QFile::encodeName(QFileInfo(place).fileName()));
        }
        // Marked at once as a build's place: a cleaning takes away only a place so marked (or
        // one left empty by a build cut off before this).
        const QString mark = filePath(buildMarkName());
        sys::aboutToChange(QStringLiteral("create ") + mark);
        const int markFd = ::openat(placeFd, QFile::encodeName(buildMarkName()).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        const QByteArray word = builderWord().toUtf8() + '\n';
        const bool marked = markFd >= 0 && ::write(markFd, word.constData(), size_t(word.size())) == word.size();
        const int error = errno;
        if (markFd >= 0)
            ::close(markFd);
        if (!marked) {
            QDir(place).removeRecursively();
            ::close(placeFd);
            ::close(folderFd);
            throw sys::fileFailure(text::cannotWrite(), mark, error);
        }
    }
    ~BuildPlace()
    {
        QDir(place).removeRecursively();
        ::close(placeFd);
        ::close(folderFd);
    }
    BuildPlace(const BuildPlace&) = delete;
    BuildPlace& operator=(const BuildPlace&) = delete;

    QString filePath(const QString& name) const { return QDir(place).filePath(name); }

private:
    int folderFd = -1;
    int placeFd = -1;
    QString place;
};

// A file the build moved into the program folder, as it stood once moved: an undo removes it
// only while its name still names that very file (its disk and node), unwritten since (its size
// and times), never a file another program made or wrote meanwhile.
struct MovedIn
{
    QString path;
    struct stat as;
};

bool unchanged(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void undoMove(const MovedIn& moved)
{
    const QByteArray native = QFile::encodeName(moved.path);
    struct stat now;
    if (::lstat(native.constData(), &now) == 0 && unchanged(now, moved.as))
        ::unlink(native.constData());
}

// Moves a built file to its name in the program folder, never over a file that appeared there
// meanwhile (a user's file is never replaced).
MovedIn moveIn(const QString& built, const QString& target)
{
    const QByteArray from = QFile::encodeName(built);
    const QByteArray to = QFile::encodeName(target);
    struct stat before;
    if (::lstat(from.constData(), &before) != 0)
        throw sys::fileFailure(text::cannotWrite(), target, errno);
    sys::aboutToChange(QStringLiteral("rename ") + built + QStringLiteral(" to ") + target);
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) { // a disk that cannot say "not over another file"
        struct stat st;
        errno = EEXIST;
        rc = ::lstat(to.constData(), &st) == 0 ? -1 : ::rename(from.constData(), to.constData());
    }
    if (rc != 0)
        throw sys::fileFailure(text::cannotWrite(), target, errno);
    // The file as moved: the one built (a rename changes its times, not its node).
    MovedIn moved{target, {}};
    if (::lstat(to.constData(), &moved.as) != 0 || moved.as.st_dev != before.st_dev || moved.as.st_ino != before.st_ino)
        moved.as = before;
    return moved;
}

// The program folder held for the build (sys::FolderLock, as Qasrel and Arshivo hold it), its
// lock file removed again when the build made it: the folder is left as the build found it
// but for the files it built. Null with `refusal` set when another program holds the folder, or
// the lock cannot be held.
class HeldFolder
{
public:
    HeldFolder(const QString& folder, QString* refusal)
    {
        struct stat st;
        lockFileWasThere = ::lstat(QFile::encodeName(QDir(folder).filePath(sys::FolderLock::fileName())).constData(), &st) == 0;
        sys::FolderHolder holder;
        QString why;
        lock = sys::FolderLock::take(QDir(folder).absolutePath(), builderWord(), 0, &holder, &why);
        if (!lock && refusal)
            *refusal = why.isEmpty() ? folderInUseRefusal(QDir(folder).absolutePath(), holder) : why;
    }
    ~HeldFolder()
    {
        if (lock && !lockFileWasThere)
            lock->removeFile();
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    explicit operator bool() const { return bool(lock); }

    // Another program of this user holds the folder now (Qasrel, Arshivo, another build).
    static QString folderInUseRefusal(const QString& folder, const sys::FolderHolder& holder)
    {
        return QStringLiteral("لم تبن ملفات البرنامج في المجلد %1: يعمل عليه الآن %2، ولا يكتب في المجلد برنامجان "
                              "معا. انتظر حتى ينهي عمله أو أغلقه، ثم أعد البناء. لم يتغير شيء في المجلد.")
            .arg(QDir::toNativeSeparators(folder), holder.named());
    }

private:
    std::unique_ptr<sys::FolderLock> lock;
    bool lockFileWasThere = false;
};

} // namespace

QStringList removeBuilderLeftovers(const QString& folder)
{
    QStringList removed;
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return removed;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!buildPlaceName(name))
            continue;
        const QByteArray native = QFile::encodeName(name);
        const int placeFd = holdPlace(folderFd, native);
        if (placeFd < 0)
            continue; // a build running now, or no folder of this user's
        // Only a place that a build marked as its own (or that a build cut off at once left
        // empty), holding nothing but what a build makes, each a plain file.
        QList<QByteArray> files;
        bool ours = true;
        bool marked = false;
        if (DIR* listing = ::fdopendir(::dup(placeFd))) {
            while (const struct dirent* entry = ::readdir(listing)) {
                const QByteArray file = entry->d_name;
                if (file == "." || file == "..")
                    continue;
                struct stat st;
                const QString fileName = QFile::decodeName(file);
                const bool plain = ::fstatat(placeFd, file.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
                marked = marked || (plain && fileName == buildMarkName());
                ours = ours && plain && (builtFileName(fileName) || fileName == buildMarkName());
                files << file;
            }
            ::closedir(listing);
        } else {
            ours = false;
        }
        if (ours && (marked || files.isEmpty())) {
            for (const QByteArray& file : files)
                ::unlinkat(placeFd, file.constData(), 0);
            if (::unlinkat(folderFd, native.constData(), AT_REMOVEDIR) == 0)
                removed << name;
        }
        ::close(placeFd);
    }
    ::close(folderFd);
    return removed;
}

namespace {

// What a build finds in the folder, read and checked before anything is written.
struct FolderState
{
    bool settingsThere = false;
    sys::IniText keysText;
    QString key;
    bool buildMain = false;
    bool buildUpdate = false;
    bool writeSettings = false;

    bool nothingToWrite() const { return !buildMain && !buildUpdate && !writeSettings; }
};

FolderState readFolderState(const BuildOptions& o)
{
    FolderState state;
    const QDir folder(o.folder);
    const ProgramSettings settings(o.folder);
    state.settingsThere = settings.exists();
    const QString templatePath = QDir(o.dataDir).filePath(QStringLiteral("settings/settings.ini.in"));
    if (!state.settingsThere && !QFileInfo::exists(templatePath))
        fail(QStringLiteral("نموذج ملف الإعدادات غير موجود: ") + templatePath);
    // A link is read and written where it leads; one that leads nowhere, a fifo or a folder is
    // refused with its cause.
    const QString keysFrom = state.settingsThere ? sys::replaceableFile(settings.path()) : templatePath;
    state.keysText = sys::readIni(keysFrom);
    state.key = state.keysText.value(QStringLiteral("Database"), QStringLiteral("Password")).value_or(QString());
    if (state.key.isEmpty())
        fail(QStringLiteral("لا يوجد مفتاح قواعد البيانات (Password في القسم [Database]) في الملف ") + keysFrom);
    if (state.settingsThere && !o.accessCode.isEmpty()) {
        // A file with a line the program does not understand is not written, nor a read-only one.
        if (!state.keysText.understood())
            throw text::Error(sys::settingsFormatMessage(settings.path()), text::Error::Kind::File);
        if (!sys::writableByItsMode(keysFrom))
            throw text::Error(sys::readOnlySettingsMessage(settings.path()), text::Error::Kind::File);
    }
    state.buildMain = !QFileInfo::exists(folder.filePath(mainName()));
    state.buildUpdate = !QFileInfo::exists(folder.filePath(updateName()));
    state.writeSettings = !state.settingsThere || !o.accessCode.isEmpty();
    return state;
}

// Makes every missing file whole in a place of its own, then moves it in, settings.ini last: a
// failure on the way (a full disk, a data file that does not load) leaves the folder as it
// was, `movedIn` naming what the undo takes away.
void buildMissingFiles(const BuildOptions& o, const FolderState& state, BuildReport& report,
                       std::vector<MovedIn>& movedIn)
{
    const QDir folder(o.folder);
    const QDir data(o.dataDir);
    const ProgramSettings settings(o.folder);
    const bool buildMain = state.buildMain;
    const bool buildUpdate = state.buildUpdate;
    const bool keysFresh = buildMain && buildUpdate;
    const BuildPlace place(o.folder);
    QStringList files = dataFiles(data.filePath(QStringLiteral("tables")));
    files << dataFiles(data.filePath(QStringLiteral("seed")));
    const QString jobTitles = QStringLiteral("Fonction");
    if (buildMain) {
        buildDatabase(place.filePath(mainName()), state.key, [&](db::Connection& c) {
            createTables(c, schema::mainTables());
            for (const QString& file : files) {
                const QString table = tableNameOfFile(file);
                const db::TableDef* def = schema::findTable(table);
                if (!def)
                    fail(QFileInfo(file).fileName() +
                         QStringLiteral(": لا يوجد في قاعدة البيانات جدول بهذا الاسم."));
                report.loaded << loadedLine(QFileInfo(file).fileName(), loadCsv(c, *def, file));
            }
            const QString hashed = passwords::hash(o.signInPassword, o.iterations);
            insertRow(c, QStringLiteral("mot_passe"),
                      {QStringLiteral("Encien_m_p"), QStringLiteral("Nouv_m_p")}, {hashed, hashed});
        });
    }
    if (buildUpdate) {
        buildDatabase(place.filePath(updateName()), state.key, [&](db::Connection& c) {
            createTables(c, {schema::updateFonction()});
            for (const QString& file : files)
                if (tableNameOfFile(file) == jobTitles)
                    loadCsv(c, schema::updateFonction(), file);
        });
    }
    const QString newSettingsPath = place.filePath(ProgramSettings::fileName());
    if (!state.settingsThere)
        sys::writeFile(newSettingsPath, newSettings(state.keysText, o, keysFresh), sys::Access::OwnerOnly);

    for (const auto& [built, name] : {std::pair{buildMain, mainName()}, std::pair{buildUpdate, updateName()}})
        if (built)
            movedIn.push_back(moveIn(place.filePath(name), folder.filePath(name)));
    // settings.ini last, once the databases it names the key of are there.
    if (!state.settingsThere) {
        moveIn(newSettingsPath, settings.path());
    } else if (!o.accessCode.isEmpty()) {
        sys::writeIniValues(settings.path(), {{QStringLiteral("Institution/AccessCodeHash"),
                                               passwords::hash(o.accessCode, o.iterations)}});
    }
}

} // namespace

QStringList reportLines(const BuildReport& report)
{
    const QString settings = ProgramSettings::fileName();
    QStringList lines{report.settingsCreated     ? createdLine(settings)
                      : report.accessCodeChanged ? accessCodeChangedLine(settings)
                                                 : keptLine(settings),
                      report.mainCreated ? createdLine(mainName()) : keptLine(mainName()),
                      report.updateCreated ? createdLine(updateName()) : keptLine(updateName())};
    return lines + report.loaded;
}

BuildReport buildProgramFiles(const BuildOptions& o)
{
    if (o.signInPassword.isEmpty())
        fail(QStringLiteral("كلمة مرور الدخول فارغة: أعطها بعد --password."));
    const QDir folder(o.folder);
    BuildReport report;

    // Everything is checked before anything is written: a build that fails changes nothing.
    if (readFolderState(o).nothingToWrite()) {
        // What a build cut off (killed, a power cut) left in the folder goes, when no other
        // program holds the folder now (a running Qasrel takes it away at its start).
        if (QFileInfo(o.folder).isDir())
            if (const HeldFolder held(o.folder, nullptr); held) {
                removeBuilderLeftovers(o.folder);
                sys::removeStaleParts(o.folder);
            }
        return report;
    }

    // A folder made for the build goes again when it fails.
    const QStringList madeFolders = missingFolders(o.folder);
    if (!QDir().mkpath(o.folder))
        throw sys::fileFailure(text::cannotWrite(), QDir(o.folder).absolutePath(), errno ? errno : EACCES);
    std::vector<MovedIn> movedIn;
    std::optional<FolderState> state;
    try {
        {
            // The folder is the build's alone while it writes there: refused while another
            // program holds it (Qasrel, Arshivo, another build, stopped or not).
            QString refusal;
            const HeldFolder held(o.folder, &refusal);
            if (!held)
                throw text::Error(refusal, text::Error::Kind::File);
            try {
                // What the folder holds now that it is held (another program may have made a file
                // meanwhile).
                state = readFolderState(o);
                // What a build cut off (killed, a power cut) left in the folder goes first: its build
                // place, and a settings.ini it was writing (a copy's temporary file, removed as
                // Qasrel's start does).
                removeBuilderLeftovers(o.folder);
                sys::removeStaleParts(o.folder);
                if (!state->nothingToWrite())
                    buildMissingFiles(o, *state, report, movedIn);
            } catch (...) {
                // Only what this build moved in, still as it moved it, while the folder is held.
                for (const MovedIn& moved : movedIn)
                    undoMove(moved);
                throw;
            }
        }
        // The new names are on the disk before the build says it is done.
        if (const int fd = ::open(QFile::encodeName(folder.absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    } catch (...) {
        for (auto made = madeFolders.crbegin(); made != madeFolders.crend(); ++made)
            QDir().rmdir(*made);
        throw;
    }
    report.mainCreated = state->buildMain;
    report.updateCreated = state->buildUpdate;
    report.settingsCreated = !state->settingsThere;
    report.accessCodeChanged = state->settingsThere && !o.accessCode.isEmpty();
    return report;
}

} // namespace coredata
