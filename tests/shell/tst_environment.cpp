// Nothing in a user's environment changes what the program shows or answers: its start, run as
// its main() runs it, with the variables set that once switched it into a check (every box
// written to standard output instead of shown, every question answered No, the program ended
// once its windows were made) and forced its answer on the internet connection.
#include "Fixture.h"

#include "shell/Program.h"
#include "shell/Unit23.h"

#include "platform/sys/Network.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Standard output of the process caught in a file while the object lives.
class CaughtOutput
{
public:
    CaughtOutput()
    {
        file.open();
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
    ~CaughtOutput() { release(); }
    QByteArray release()
    {
        if (saved >= 0) {
            std::fflush(stdout);
            ::dup2(saved, STDOUT_FILENO);
            ::close(saved);
            saved = -1;
        }
        QFile read(file.fileName());
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

private:
    QTemporaryFile file;
    int saved = -1;
};

// Every message box that is really shown: its text noted, then closed as a user would.
class ShownBoxes : public QObject
{
public:
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && !texts.contains(box->text())) {
                texts << box->text();
                QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::No); }, Qt::QueuedConnection);
            }
        return false;
    }
};

} // namespace

class TstEnvironment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oldSwitchesChangeNothing();
};

void TstEnvironment::oldSwitchesChangeNothing()
{
    fixture::Program program;
    sys::setSettingsPath(program.path(QStringLiteral("settings.ini")));
    const bool online = sys::isInternetConnected();
    qputenv("QASREL_STARTUP_CHECK", "1");
    qputenv("QASREL_INTERNET", online ? "0" : "1");

    ShownBoxes shown;
    qApp->installEventFilter(&shown);
    // What the program is like once its creation order is complete and the steps queued with
    // it have run (the check ended the program there).
    bool reached = false, signInShown = false, terminating = true, scripted = true, answer = !online;
    QTimer::singleShot(0, [&] {
        ui::Application::createLater([&] {
            QTimer::singleShot(0, [&] {
                reached = true;
                signInShown = Form23 && Form23->isVisible();
                terminating = ui::Application::terminating();
                scripted = ui::BoxHook::current() != nullptr;
                answer = sys::isInternetConnected();
                ui::showMessage(QStringLiteral("تم الحفظ"));
                ui::Application::terminate();
            });
        });
    });
    CaughtOutput output;
    const int code = shell::runQasrel(program.folder());
    const QByteArray printed = output.release();
    qApp->removeEventFilter(&shown);
    qunsetenv("QASREL_STARTUP_CHECK");
    qunsetenv("QASREL_INTERNET");
    sys::setSettingsPath({});

    QCOMPARE(code, 0);
    QVERIFY(reached);            // the program did not end by itself
    QVERIFY(signInShown);
    QVERIFY(!terminating);
    QVERIFY(!scripted);          // no box is scripted or answered for the user
    QCOMPARE(answer, online);    // the system's answer on the connection
    // Nothing printed but the test log's own lines (Qt's warnings, which Qt Test writes there).
    QStringList lines = QString::fromUtf8(printed).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) {
        return line.startsWith(QStringLiteral("QWARN ")) || line.startsWith(QStringLiteral("QDEBUG "))
               || line.startsWith(QStringLiteral("QINFO "));
    });
    QCOMPARE(lines, QStringList());
    // Boxes are shown as boxes: the test program's folder has no animation, which the main
    // window says as it is made; then the notice the test showed.
    QCOMPARE(shown.texts, (QStringList{QStringLiteral("ملف الفيديو غير موجود: vemta.avi"), QStringLiteral("تم الحفظ")}));
}

QTEST_MAIN(TstEnvironment)
#include "tst_environment.moc"
