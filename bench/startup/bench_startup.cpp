// Start-up of Qasrel on the shipped database:
//  - StartToSignInWindow: the real program from process start until the sign-in window is
//    shown, each run beside a bare Qt program showing one window (counter "ratio"; goal < 3);
//  - StartToSignInWindowOnDisplay: the same on a real X server (DISPLAY, or an Xvfb the
//    benchmark starts), as users have it; "ratio" against the bare window, and
//    "ratio_with_databases" against the bare window plus the two keyed database opens (goal:
//    at most 1.5);
//  - SignInToMainWindow: in one process, creating the sign-in and main windows and the data
//    module, showing the sign-in window and signing in until the main window is shown (the
//    password check is a deliberately slow hash);
//  - OpenBothDatabases: opening Ledgora.mdb and Ledgora_Maj.mdb with their key, the part of the
//    start that the key derivation of the database files takes.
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

// Runs a program offscreen until it ends; its wall time in seconds, or a negative value when
// it failed or did not print `expected`.
double runProgram(const QString& program, const QStringList& environment, const QByteArray& expected)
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
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return p.readAllStandardOutput().contains(expected) ? seconds : -1;
}

void StartToSignInWindow(benchmark::State& state)
{
    const QString qasrel = QDir(programDir()).filePath(QStringLiteral("Qasrel"));
    double bareTotal = 0;
    double qasrelTotal = 0;
    for (auto _ : state) {
        const double bare = runProgram(QStringLiteral(BARE_WINDOW_PROGRAM), {}, "shown");
        const double started =
            runProgram(qasrel, {QStringLiteral("QASREL_STARTUP_CHECK=1")}, "sign-in window:");
        if (bare < 0 || started < 0) {
            state.SkipWithError("a program did not start as expected");
            return;
        }
        bareTotal += bare;
        qasrelTotal += started;
        state.SetIterationTime(started);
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
    const QString qasrel = QDir(programDir()).filePath(QStringLiteral("Qasrel"));
    double bareTotal = 0, qasrelTotal = 0, databasesTotal = 0;
    for (auto _ : state) {
        const double bare = runProgram(QStringLiteral(BARE_WINDOW_PROGRAM), onDisplay, "shown");
        const double started = runProgram(qasrel, onDisplay + QStringList{QStringLiteral("QASREL_STARTUP_CHECK=1")},
                                          "sign-in window:");
        if (bare < 0 || started < 0) {
            state.SkipWithError("a program did not start on the display");
            return;
        }
        bareTotal += bare;
        qasrelTotal += started;
        databasesTotal += openBothDatabasesOnce();
        state.SetIterationTime(started);
    }
    state.counters["bare_ms"] = benchmark::Counter(bareTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["databases_ms"] = benchmark::Counter(databasesTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = qasrelTotal / bareTotal;
    state.counters["ratio_with_databases"] = qasrelTotal / (bareTotal + databasesTotal);
}
BENCHMARK(StartToSignInWindowOnDisplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void SignInToMainWindow(benchmark::State& state)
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
    for (auto _ : state) {
        ui::Application::create(Form23);
        ui::Application::create(Form1);
        auto* module = new TDataModule1(folder.path(), Form1);
        module->DataModuleCreate();
        Form23->show();
        Form23->Edit1->setText(o.signInPassword);
        Form23->BitBtn1->click();
        const bool signedIn = Form1->isVisible() && !Form23->isVisible();
        ui::Application::destroyAll();
        if (!signedIn) {
            state.SkipWithError("the sign-in did not reach the main window");
            return;
        }
    }
}
BENCHMARK(SignInToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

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
