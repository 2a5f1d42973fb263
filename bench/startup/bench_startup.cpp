// Start-up of Qasrel on the shipped database:
//  - StartToSignInWindow: the program's own start (the start-up probe beside Qasrel, which runs
//    it with its boxes printed instead of shown) from process start until it reports the sign-in
//    window shown, each run beside a bare Qt program showing one window (counter "ratio");
//  - StartToSignInWindowOnDisplay: the same on a real X server (DISPLAY, or an Xvfb the
//    benchmark starts), as users have it; "ratio" against the bare window, and
//    "ratio_with_databases" against the bare window plus the two keyed database opens (goal:
//    at most 1.5). The rest of the windows are made after the sign-in window is shown;
//    "complete_ms" is the time until the program reports its creation order complete;
//  - SignInToMainWindow: in one process, the program's windows and data module made as at
//    start, the sign-in window shown and the creation order run out, as it is while a user
//    types; then the password typed and the sign-in until the main window is shown and painted.
//    "password_ms" is the password check alone (a deliberately slow hash), "beyond_password_ms"
//    the rest (goal: at most 100 ms);
//  - SignInBeforeCreationEnds: the same, signing in at once when the sign-in window is shown:
//    the sign-in then also makes what is left of the creation order;
//  - OpenBothDatabases: opening Ledgora.mdb and Ledgora_Maj.mdb with their key, the part of the
//    start that the key derivation of the database files takes.
#include "shell/CreationOrder.h"
#include "shell/SignIn.h"
#include "shell/Unit1.h"
#include "shell/Unit23.h"
#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Connection.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QString programDir()
{
    return qEnvironmentVariable("QASREL_PROGRAM_DIR", QStringLiteral(QASREL_PROGRAM_DIR_FALLBACK));
}

// Qasrel's start as the program runs it, reporting the sign-in window and the end of the
// creation order (tests/common/StartupProbe.cpp).
QString startupProbe()
{
    return QDir(programDir()).filePath(QStringLiteral("qasrel-startup-probe"));
}

struct Run
{
    double shown = -1;    // seconds from the start until `expected` was printed
    double complete = -1; // until the program ended
};

// Runs a program (offscreen unless `environment` says otherwise) until it ends: when it
// printed `expected`, from its start; negative values when it failed or did not print it.
Run runProgram(const QString& program, const QStringList& environment, const QByteArray& expected)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& e : environment)
        env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(programDir());
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    Run run;
    QByteArray out;
    while (p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
        if (run.shown < 0 && out.contains(expected))
            run.shown = double(clock.nsecsElapsed()) / 1e9;
    }
    if (p.state() != QProcess::NotRunning)
        p.waitForFinished(1000);
    if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    run.complete = double(clock.nsecsElapsed()) / 1e9;
    out += p.readAllStandardOutput();
    if (run.shown < 0 && out.contains(expected))
        run.shown = run.complete;
    return run;
}

void StartToSignInWindow(benchmark::State& state)
{
    const QString qasrel = startupProbe();
    double bareTotal = 0;
    double qasrelTotal = 0;
    for (auto _ : state) {
        const Run bare = runProgram(QStringLiteral(BARE_WINDOW_PROGRAM), {}, "shown");
        const Run started = runProgram(qasrel, {}, "sign-in window:");
        if (bare.shown < 0 || started.shown < 0) {
            state.SkipWithError("a program did not start as expected");
            return;
        }
        bareTotal += bare.shown;
        qasrelTotal += started.shown;
        state.SetIterationTime(started.shown);
    }
    state.counters["bare_ms"] = benchmark::Counter(bareTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = qasrelTotal / bareTotal;
}
BENCHMARK(StartToSignInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// An X server to start the programs on: the session's DISPLAY, else an Xvfb started here
// (ended with the object); empty when neither is at hand.
class XDisplay
{
public:
    XDisplay()
    {
        name = qEnvironmentVariable("DISPLAY");
        if (!name.isEmpty())
            return;
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (int n = 91; n < 100 && name.isEmpty(); ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket))
                continue;
            server.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            for (int i = 0; i < 100 && server.state() != QProcess::NotRunning && !QFileInfo::exists(socket); ++i)
                QThread::msleep(50);
            if (QFileInfo::exists(socket)) {
                name = QStringLiteral(":%1").arg(n);
            } else {
                server.kill();
                server.waitForFinished();
            }
        }
    }
    ~XDisplay()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(3000);
        }
    }
    QString name;

private:
    QProcess server;
};

double openBothDatabasesOnce()
{
    const QDir folder(programDir());
    const QString key = coredata::ProgramSettings(folder.path()).databaseKeys().current;
    QElapsedTimer clock;
    clock.start();
    for (const char* file : {"Ledgora.mdb", "Ledgora_Maj.mdb"}) {
        db::Connection c;
        c.open(folder.filePath(QString::fromLatin1(file)), key);
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

void StartToSignInWindowOnDisplay(benchmark::State& state)
{
    XDisplay display;
    if (display.name.isEmpty()) {
        state.SkipWithError("no X display and no Xvfb");
        return;
    }
    const QStringList onDisplay{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + display.name};
    const QString qasrel = startupProbe();
    double bareTotal = 0, qasrelTotal = 0, databasesTotal = 0, completeTotal = 0;
    for (auto _ : state) {
        const Run bare = runProgram(QStringLiteral(BARE_WINDOW_PROGRAM), onDisplay, "shown");
        const Run started = runProgram(qasrel, onDisplay, "sign-in window:");
        if (bare.shown < 0 || started.shown < 0) {
            state.SkipWithError("a program did not start on the display");
            return;
        }
        bareTotal += bare.shown;
        qasrelTotal += started.shown;
        completeTotal += started.complete;
        databasesTotal += openBothDatabasesOnce();
        state.SetIterationTime(started.shown);
    }
    state.counters["bare_ms"] = benchmark::Counter(bareTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["databases_ms"] = benchmark::Counter(databasesTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["complete_ms"] = benchmark::Counter(completeTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = qasrelTotal / bareTotal;
    state.counters["ratio_with_databases"] = qasrelTotal / (bareTotal + databasesTotal);
}
BENCHMARK(StartToSignInWindowOnDisplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Paint events of one window, to know when it has been drawn.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The program's windows and data module over `folder`, as the program makes them, with the
// sign-in window shown; with `runOut`, the creation order then runs to its end in the event
// loop, as it does while a user types.
void startProgram(const QString& folder, bool runOut)
{
    shell::createWindows([&folder] { shell::createDataModule(folder); });
    Form23->show();
    while (runOut && ui::Application::creationPending())
        QCoreApplication::processEvents();
}

// Signs in with `password` and waits until the main window is shown and painted: seconds, or
// a negative value when the main window did not come.
double signIn(const QString& password)
{
    PaintWatch watch;
    QElapsedTimer clock;
    clock.start();
    Form23->Edit1->setText(password);
    Form1->installEventFilter(&watch);
    Form23->BitBtn1->click();
    while (!watch.painted && Form1->isVisible() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    Form1->removeEventFilter(&watch);
    return watch.painted && !Form23->isVisible() ? seconds : -1;
}

double passwordCheck(const QString& password)
{
    QElapsedTimer clock;
    clock.start();
    const bool found = shell::signInPasswordMatches(*DataModule1->ADOconnection1, password);
    return found ? double(clock.nsecsElapsed()) / 1e9 : -1;
}

void signInBenchmark(benchmark::State& state, bool runOut)
{
    QTemporaryDir folder;
    coredata::BuildOptions o;
    o.folder = folder.path();
    o.dataDir = qEnvironmentVariable("QASREL_SOURCE_DIR", QStringLiteral(QASREL_SOURCE_FALLBACK)) +
                QStringLiteral("/data");
    o.signInPassword = QStringLiteral("qasrel");
    coredata::buildProgramFiles(o);

    ui::BoxHook boxes; // e.g. the animation missing beside the benchmark
    media::SoundHook sounds(false);
    double passwordTotal = 0, signInTotal = 0;
    for (auto _ : state) {
        startProgram(folder.path(), runOut);
        const double password = passwordCheck(o.signInPassword);
        const double signedIn = password < 0 ? -1 : signIn(o.signInPassword);
        ui::Application::destroyAll();
        if (signedIn < 0) {
            state.SkipWithError("the sign-in did not reach the main window");
            return;
        }
        passwordTotal += password;
        signInTotal += signedIn;
        state.SetIterationTime(signedIn);
    }
    state.counters["password_ms"] = benchmark::Counter(passwordTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["beyond_password_ms"] =
        benchmark::Counter((signInTotal - passwordTotal) * 1000, benchmark::Counter::kAvgIterations);
}

void SignInToMainWindow(benchmark::State& state)
{
    signInBenchmark(state, true);
}
BENCHMARK(SignInToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void SignInBeforeCreationEnds(benchmark::State& state)
{
    signInBenchmark(state, false);
}
BENCHMARK(SignInBeforeCreationEnds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenBothDatabases(benchmark::State& state)
{
    const QDir folder(programDir());
    const QString key = coredata::ProgramSettings(folder.path()).databaseKeys().current;
    for (auto _ : state) {
        for (const char* file : {"Ledgora.mdb", "Ledgora_Maj.mdb"}) {
            db::Connection c;
            c.open(folder.filePath(QString::fromLatin1(file)), key);
        }
    }
}
BENCHMARK(OpenBothDatabases)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Application::setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
