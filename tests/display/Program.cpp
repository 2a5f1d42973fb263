/*
 * Builds the school's folder once per test program, gives each Run a fresh copy of it, starts
 * Qasrel there with the run's own home and runtime folders, and reads the copy's database back
 * through the program's database layer. The school's folder comes from running the database
 * builder, loading the test school in one transaction, and linking the program and its media
 * files. Runs share the scratch folder, a run counter and the output folder; setOutputFolder must
 * be called before start() or shot(), since the program's log and the pictures are written there.
 */
#include "Program.h"

#include "tests/shell/School.h"

#include "core/data/ProgramSettings.h"
#include "core/data/Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace display {

namespace {

// Empty until setOutputFolder() sets it.
QString output;

QString sourceDir()
{
    return qEnvironmentVariable("QASREL_SOURCE_DIR", QStringLiteral(QASREL_SOURCE_FALLBACK));
}

QString programDir()
{
    return qEnvironmentVariable("QASREL_PROGRAM_DIR", QStringLiteral(QASREL_PROGRAM_FALLBACK));
}

// The run folders and the school's folder live beside the build's program folder, so the
// program is linked there rather than copied.
QTemporaryDir& scratch()
{
    // Function-local static, so the scratch folder is made on first use and removed with
    // everything under it when the test program ends; the XXXXXX part is replaced by a unique
    // suffix.
    static QTemporaryDir dir(QDir(programDir()).filePath(QStringLiteral("../tests/display-runs-XXXXXX")));
    return dir;
}

void linkOrCopy(const QString& from, const QString& to)
{
    // A hard link shares the file's data without copying it; when the link cannot be made, the
    // file is copied instead.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        QFile::copy(from, to);
}

bool isMedia(const QString& name)
{
    const QString lower = name.toLower();
    // Compared in lower case, so "Bell.WAV" counts as media.
    return lower.endsWith(u".wav") || lower.endsWith(u".avi");
}

QString makeSchool()
{
    const QString folder = scratch().filePath(QStringLiteral("school"));
    QDir().mkpath(folder);
    // The databases and settings.ini as the build ships them.
    QProcess builder;
    builder.setProcessChannelMode(QProcess::MergedChannels);
    builder.start(QDir(programDir()).filePath(QStringLiteral("qasrel-dbbuilder")),
                  {folder, QStringLiteral("--data"), sourceDir() + QStringLiteral("/data")});
    // Waits with no bound; a builder that cannot finish or exits non-zero ends the whole test
    // program, printing the builder's merged output.
    if (!builder.waitForFinished(-1) || builder.exitCode() != 0)
        qFatal("display suite: the database builder failed: %s", builder.readAll().constData());
    {
        // The connection lives only in this block, so it is closed before the folder is returned.
        db::Connection c;
        c.open(QDir(folder).filePath(QStringLiteral("Ledgora.mdb")),
               coredata::ProgramSettings(folder).databaseKeys().current);
        c.exec(QStringLiteral("BEGIN"));
        school::load(c);
        c.exec(QStringLiteral("COMMIT"));
    }
    const QDir from(programDir());
    linkOrCopy(from.filePath(QStringLiteral("Qasrel")), QDir(folder).filePath(QStringLiteral("Qasrel")));
    // Only the program folder's top-level files are looked at; subfolders are not copied.
    for (const QString& name : from.entryList(QDir::Files))
        if (isMedia(name))
            linkOrCopy(from.filePath(name), QDir(folder).filePath(name));
    return folder;
}

} // namespace

QString outputFolder()
{
    return output;
}

void setOutputFolder(const QString& folder)
{
    output = folder;
    // The previous pictures and logs are deleted before the folder is made again.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

QString schoolFolder()
{
    // Made on the first call only; later calls return the same path.
    static const QString folder = makeSchool();
    return folder;
}

QString quoted(const QString& text)
{
    // Each single quote is doubled, so O'Brien becomes 'O''Brien'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

Run::Run(const QString& name) : caseName(name)
{
    // Counts runs across the test program, so the folders are run-1, run-2, and so on.
    static int serial = 0;
    dir = scratch().filePath(QStringLiteral("run-%1").arg(++serial));
    QDir().mkpath(dir);
    const QDir school(schoolFolder());
    for (const QString& file : school.entryList(QDir::Files)) {
        const QString from = school.filePath(file), to = QDir(dir).filePath(file);
        // The program and media are linked because the run does not write them; the databases and
        // settings.ini are copied, so one run's writes never reach the school's folder or another
        // run.
        if (file == u"Qasrel" || isMedia(file))
            linkOrCopy(from, to);
        else
            QFile::copy(from, to);
    }
    // The user's own folders (Documents, where documents are exported) are the run's.
    QDir(dir).mkpath(QStringLiteral("home/Documents"));
    QDir(dir).mkpath(QStringLiteral("runtime"));
    // Owner-only access, as the XDG base directory rules require of XDG_RUNTIME_DIR.
    QFile::setPermissions(QDir(dir).filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // What the program stores or writes there ends a wait for it.
    Screen::instance().watchFolder(dir);
}

Run::~Run()
{
    // The program is stopped before the folder stops being watched and the cached connection is
    // closed, and all of this happens before the files are removed.
    stop();
    Screen::instance().unwatchFolder(dir);
    connection.reset();
    QDir(dir).removeRecursively();
}

qint64 Run::pid() const
{
    // 0 when no program has been started.
    return process ? process->processId() : 0;
}

bool Run::running() const
{
    return process && process->state() == QProcess::Running;
}

bool Run::start(QString* why)
{
    process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces X11, where the Screen finds the program's windows; an outer QT_SCALE_FACTOR is
    // removed so it cannot change how the program draws.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), QDir(dir).filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(dir).filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(dir);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Stdout and stderr go together into <case>-program.log in the output folder.
    process->setStandardOutputFile(QDir(outputFolder()).filePath(caseName + QStringLiteral("-program.log")));
    process->start(QDir(dir).filePath(QStringLiteral("Qasrel")), {});
    if (!process->waitForStarted(-1)) {
        *why = QStringLiteral("Qasrel did not start: ") + process->errorString();
        return false;
    }
    return true;
}

bool Run::signIn(QString* why, const QString& password)
{
    // Titles are matched by their beginning, not whole.
    const XWindow signIn = waitWindow([](const XWindow& w) { return w.title.startsWith(QStringLiteral("كلمة المرور")); });
    if (!signIn.valid()) {
        *why = QStringLiteral("no sign-in window");
        shot(QStringLiteral("no-sign-in"));
        return false;
    }
    // The password box has the focus once the window is the active one.
    if (!poll([&] { return Screen::instance().activeWindow().id == signIn.id; })) {
        *why = QStringLiteral("the sign-in window never became active");
        return false;
    }
    Screen::instance().type(password);
    Screen::instance().key(QStringLiteral("Return"));
    const XWindow main =
        waitWindow([](const XWindow& w) { return w.title.startsWith(QStringLiteral("الصفحة الرئيسية")); });
    if (!main.valid()) {
        *why = QStringLiteral("no main window after the sign-in");
        shot(QStringLiteral("no-main-window"));
        return false;
    }
    // Whether the main window ever becomes active is not checked; the sign-in counts as done once
    // the window exists.
    poll([&] { return Screen::instance().activeWindow().id == main.id; });
    return true;
}

QList<XWindow> Run::windows() const
{
    QList<XWindow> out;
    // Only windows whose process id is this run's program are kept.
    for (const XWindow& w : Screen::instance().windows())
        if (w.pid == pid())
            out << w;
    return out;
}

XWindow Run::waitWindow(const QString& title, int tries) const
{
    return waitWindow([&](const XWindow& w) { return w.title == title; }, tries);
}

XWindow Run::waitWindow(const std::function<bool(const XWindow&)>& which, int tries) const
{
    // Stays invalid when the poll runs out, so callers test valid().
    XWindow found;
    poll(
        [&] {
            for (const XWindow& w : windows())
                if (which(w)) {
                    found = w;
                    return true;
                }
            return false;
        },
        tries);
    return found;
}

bool Run::waitGone(const QString& title, int tries) const
{
    return poll(
        [&] {
            for (const XWindow& w : windows())
                if (w.title == title)
                    return false;
            return true;
        },
        tries);
}

XWindow Run::box() const
{
    const QList<XWindow> all = windows();
    // windows() lists the oldest first, so walking backwards finds the newest transient window.
    for (auto w = all.rbegin(); w != all.rend(); ++w)
        if (w->transientFor)
            return *w;
    return {};
}

bool Run::settle() const
{
    // Both must hold; when the program has not settled, the window manager is not waited for.
    return Screen::instance().settle() && Screen::instance().settleManager();
}

QString Run::shot(const QString& what)
{
    // The picture is taken even when settling fails.
    settle();
    const QString file = QDir(outputFolder())
                             .filePath(QStringLiteral("%1-%2-%3.png")
                                           .arg(caseName)
                                           .arg(++shots, 2, 10, QLatin1Char('0'))
                                           .arg(what));
    Screen::instance().grab().save(file);
    return file;
}

void Run::exec(const QString& statements)
{
    // A connection of its own, opened and closed on each call, apart from the one sql() keeps.
    db::Connection c;
    c.open(QDir(dir).filePath(QStringLiteral("Ledgora.mdb")), coredata::ProgramSettings(dir).databaseKeys().current);
    c.exec(statements);
}

QString Run::sql(const QString& query) const
{
    // While the program holds a write, read again once its files change (its write ended).
    const QDeadlineTimer bound(5000);
    for (;;) {
        try {
            // Opened on first use and kept for later queries; it is mutable because sql() is
            // const.
            if (!connection) {
                connection = std::make_unique<db::Connection>();
                connection->open(QDir(dir).filePath(QStringLiteral("Ledgora.mdb")),
                                 coredata::ProgramSettings(dir).databaseKeys().current);
            }
            db::Statement rows(*connection, query);
            QStringList out;
            while (rows.step()) {
                QStringList columns;
                for (int i = 0; i < rows.columnCount(); ++i)
                    columns << rows.textValue(i);
                out << columns.join(u'|');
            }
            return out.join(u'\n');
        } catch (const db::Error&) {
            if (bound.hasExpired())
                break;
        }
        Screen::instance().waitForChange(bound);
    }
    // A fixed text that no expected value will match, so the caller's comparison fails.
    return QStringLiteral("<the database could not be read>");
}

QString Run::amounts(const QString& table, const QString& column, const QString& where) const
{
    bool currency = false;
    // When the column is not found, currency stays false and the stored value is printed as it is.
    for (const db::FieldDef& f : coredata::schema::table(table).fields)
        if (f.name == column)
            currency = f.type == db::FieldType::Currency;
    // A currency value of 1234500 becomes 1234500 / 10000.0, printed as 123.45; `where` is
    // inserted into the query as given.
    return sql(u"SELECT printf('%.2f', "_s + db::quoteIdentifier(column) + (currency ? u" / 10000.0"_s : QString()) +
               u") FROM "_s + db::quoteIdentifier(table) + u" WHERE "_s + where + u" ORDER BY rowid"_s);
}

QString Run::sqlUntil(const QString& query, const QString& expected, int tries) const
{
    QString last;
    // Settles once before the first read, so input already sent has been handled.
    settle();
    poll(
        [&] {
            last = sql(query);
            return last == expected;
        },
        tries);
    return last;
}

void Run::stop()
{
    // Does nothing when there is no process or it has ended; otherwise it kills it and waits with
    // no bound.
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->kill();
    process->waitForFinished(-1);
}

} // namespace display
