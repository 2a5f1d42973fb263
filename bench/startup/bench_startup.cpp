// Start-up of Qasrel on the shipped database:
//  - StartToSignInWindow: the real program from process start until the sign-in window is
//    shown, each run beside a bare Qt program showing one window (counter "ratio"; goal < 3);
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
