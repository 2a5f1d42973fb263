// The window side of the update road: the progress window per transfer, the boxes it uses,
// and the start-up check that gives way once the user has signed in.
#include "Fakes.h"
#include "TestServer.h"
#include "shell/Unit23.h"
#include "shell/UnitDownloadProgress.h"
#include "shell/UpdateCheck.h"
#include "platform/net/UpdateSettings.h"
#include "tests/common/GivenTexts.h"
#include "platform/sys/Network.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Boxes.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstUpdateWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressWindow_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("received");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("size announced")
            << qint64(800) << QList<qint64>{100, 300, 800} << QStringList{u"12%"_s, u"38%"_s, u"100%"_s}
            << QList<int>{100, 300, 800};
        QTest::newRow("no size: nothing moves")
            << qint64(-1) << QList<qint64>{50, 5000} << QStringList{u"0%"_s, u"0%"_s} << QList<int>{0, 0};
        const qint64 huge = qint64(5) << 30; // beyond the bar's int range
        QTest::newRow("larger than the bar's range")
            << huge << QList<qint64>{huge / 2, huge} << QStringList{u"50%"_s, u"100%"_s}
            << QList<int>{-2, -1};
    }
    void progressWindow()
    {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, received);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, positions);
        UpdateWindows windows;
        QVERIFY(!DownloadProgressForm);
        windows.begin(size);
        QVERIFY(DownloadProgressForm);
        QVERIFY(DownloadProgressForm->isVisible());
        QCOMPARE(DownloadProgressForm->windowTitle(), u"تحميل التحديثات"_s);
        QCOMPARE(DownloadProgressForm->Label1->text(), u"0%"_s);
        QCOMPARE(DownloadProgressForm->ProgressBar1->value(), 0);
        QProgressBar* bar = DownloadProgressForm->ProgressBar1;
        for (qsizetype i = 0; i < received.size(); ++i) {
            windows.work(received[i]);
            QCOMPARE(DownloadProgressForm->Label1->text(), labels[i]);
            // -1: the bar's end; -2: its middle (scaled sizes).
            const int want = positions[i] == -1   ? bar->maximum()
                             : positions[i] == -2 ? bar->maximum() / 2
                                                  : positions[i];
            QCOMPARE(bar->value(), want);
        }
        windows.end();
        QVERIFY(!DownloadProgressForm);
        windows.end(); // an end without a window is harmless
        // The next transfer gets a fresh window at 0%.
        windows.begin(10);
        QCOMPARE(DownloadProgressForm->Label1->text(), u"0%"_s);
        QCOMPARE(DownloadProgressForm->ProgressBar1->maximum(), 10);
        windows.end();
        QVERIFY(!DownloadProgressForm);
    }

    void boxes()
    {
        ui::BoxHook hook;
        hook.yes().no();
        UpdateWindows windows;
        windows.notice(u"لديك أحدث نسخة من البرنامج"_s);
        QVERIFY(windows.askInformation(u"offer"_s));
        QVERIFY(!windows.askConfirmation(u"install"_s));
        QCOMPARE(hook.shown().size(), 3);
        QCOMPARE(hook.shown()[0].kind, ui::BoxKind::Notice);
        QCOMPARE(hook.shown()[0].text, u"لديك أحدث نسخة من البرنامج"_s);
        QCOMPARE(hook.shown()[1].kind, ui::BoxKind::InformationQuestion);
        QCOMPARE(hook.shown()[2].kind, ui::BoxKind::Question);
    }

    // A start-up answer that arrives after sign-in (the sign-in window hidden) is dropped.
    void startCheckGivesWayToSignIn_data()
    {
        QTest::addColumn<bool>("signIn");
        QTest::newRow("still at the sign-in window") << false;
        QTest::newRow("signed in meanwhile") << true;
    }
    void startCheckGivesWayToSignIn()
    {
        QFETCH(bool, signIn);
        TestCertificates certs;
        QVERIFY2(certs.error().isEmpty(), qPrintable(certs.error()));
        TestServer server(certs.trusted);
        QVERIFY(server.listen());
        // The answer waits at the server until the test has signed in, or not.
        server.setAnswer(
            "/Version.ini",
            {Answer::Kind::Held, 200, "OK", "Version=3.7.0\nURL=https://h/s\nSHA256=00\n", {}, 0});
        QTemporaryDir dir;
        net::UpdateEnvironment env;
        env.versionFileUrl = server.url(u"/Version.ini"_s).toString();
        env.currentVersion = u"3.6.0"_s;
        env.programDir = dir.path();
        env.caCertificates = net::loadCaCertificates(certs.caFile());
        env.isInternetConnected = [] { return true; };
        ScriptedBoxes boxes;
        ui::Form signInWindow;
        signInWindow.show();
        auto* check = new shell::UpdateCheck(env, boxes, nullptr, &signInWindow);
        QSignalSpy done(&check->client(), &net::UpdateClient::finished);
        check->CheckVersionAtStart();
        QTRY_COMPARE_WITH_TIMEOUT(server.hits("GET", "/Version.ini"), 1, 10000);
        if (signIn)
            signInWindow.hide();
        server.releaseHeld();
        if (signIn) // nothing comes back once the server has seen the client go
            QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QVERIFY(!check->client().isBusy());
        QCOMPARE(boxes.shown, signIn ? QStringList() : QStringList{u"notice: نسخة جديدة متوفرة"_s});
        QCOMPARE(done.count(), signIn ? 0 : 1);
    }

    // The sign-in window's hook: the button is enabled and runs the on-demand check in the
    // program's boxes; without an update address the start-up check says nothing and the
    // button says that no update server is set.
    void signInWindowRoad()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"settings.ini"_s);
        QSettings(ini, QSettings::IniFormat).setValue(u"Update/Url"_s, QString());
        sys::setSettingsPath(ini);
        sys::setInternetOverride(true);
        ui::BoxHook hook;
        installUpdateRoad();
        TForm23 form;
        QVERIFY(!form.BitBtn4->isEnabled());
        TForm23::updateRoad(form);
        QVERIFY(form.BitBtn4->isEnabled());
        auto* check = form.findChild<shell::UpdateCheck*>();
        QVERIFY(check);
        QVERIFY(check->client().isBusy()); // the start-up check ends from the event loop
        QTRY_VERIFY_WITH_TIMEOUT(!check->client().isBusy(), 10000);
        QCOMPARE(hook.texts(), QStringList());
        form.BitBtn4->click();
        QTRY_COMPARE_WITH_TIMEOUT(hook.texts(), QStringList{giventexts::given(u"updateNoServer"_s)}, 10000);
        QCOMPARE(hook.shown().first().kind, ui::BoxKind::Notice);
        sys::setInternetOverride(std::nullopt);
        sys::setSettingsPath(QString());
        TForm23::updateRoad = nullptr;
    }
};

QTEST_MAIN(TstUpdateWindows)
#include "tst_update_windows.moc"
