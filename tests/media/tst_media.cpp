// Sounds (device test, bounded waits, missing files) and the animation control, with the
// program's own generated files.
#include "AssetWriters.h"
#include "Assets.h"
#include "platform/media/Animate.h"
#include "platform/media/Sounds.h"
#include "platform/sys/Files.h"
#include "tests/common/GivenTexts.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QMovie>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <QtTest>

#include <sys/stat.h>

class TstMedia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void wavLength_data();
    void wavLength();
    void waitBound_data();
    void waitBound();
    void playersAndDeviceTest();
    void waitsAreBounded();
    void gifRoundTrip();
    void generatedAssets();
    void animationPlaysOrReportsMissingFile();
    void soundsThatAreNoSoundFilesAreSkipped_data();
    void soundsThatAreNoSoundFilesAreSkipped();
    void animationThatIsNoFileIsTold();

private:
    QTemporaryDir dir;
    QString startDir;
};

static std::vector<qint16> silence(int ms, int rate = 22050)
{
    return std::vector<qint16>(std::size_t(rate) * std::size_t(ms) / 1000, 0);
}

static void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TstMedia::initTestCase()
{
    QVERIFY(dir.isValid());
    startDir = QDir::currentPath();
    QDir::setCurrent(dir.path());  // sounds are opened by bare name from here
}

void TstMedia::cleanup()
{
    media::setAudioOutputOverride(std::nullopt);
}

void TstMedia::wavLength_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("half a second") << assets::wavFile(silence(500), 22050) << qint64(500);
    QTest::newRow("empty") << assets::wavFile({}, 22050) << qint64(0);
    // A chunk before the data (odd size, padded) must be skipped.
    QByteArray withList = assets::wavFile(silence(250, 8000), 8000);
    withList.insert(36, QByteArray("LIST\x03\x00\x00\x00" "abc\x00", 12));
    QTest::newRow("extra chunk") << withList << qint64(250);
    QTest::newRow("not a wave") << QByteArray("GIF89a not a sound at all") << qint64(-1);
    QTest::newRow("cut short") << assets::wavFile(silence(100), 22050).left(30) << qint64(-1);
}

void TstMedia::wavLength()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, ms);
    const QString path = dir.filePath(QStringLiteral("probe.wav"));
    writeBytes(path, bytes);
    QCOMPARE(media::wavDurationMs(path), ms);
    QCOMPARE(media::wavDurationMs(dir.filePath(QStringLiteral("missing.wav"))), qint64(-1));
}

void TstMedia::waitBound_data()
{
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("bound");
    QTest::newRow("short sound") << qint64(600) << 900;
    QTest::newRow("long sound capped") << qint64(60000) << 10000;
    QTest::newRow("unknown length") << qint64(-1) << 10000;
}

void TstMedia::waitBound()
{
    QFETCH(qint64, duration);
    QFETCH(int, bound);
    QCOMPARE(media::waitBoundMs(duration), bound);
}

void TstMedia::playersAndDeviceTest()
{
    {
        media::SoundHook sounds(true);
        media::PlayOpenSound();
        media::PlayCloseSound();
        media::PlayDeleteSound();
        media::PlayKeySound();
        media::PlayFarewellSound();
        QCOMPARE(sounds.played, (QStringList{QStringLiteral("REMINDER.WAV"), QStringLiteral("finished.wav"),
                                             QStringLiteral("Windows Shutdown.wav"),
                                             QStringLiteral("elec-comp-keyboard-key1.wav"),
                                             QStringLiteral("aurevoir.wav")}));
    }
    {
        media::SoundHook sounds(false);  // no audio output: no sound at all
        media::PlayOpenSound();
        media::PlayCloseSound();
        media::PlayFarewellSound();
        QVERIFY(sounds.played.isEmpty());
    }
}

// Whether `play` held the program: a sound that is waited for runs an event loop of its own
// until it ends, which delivers a timer queued before it; one that is not waited for returns
// with that timer still waiting.
static bool heldTheProgram(const std::function<void()>& play)
{
    bool delivered = false;
    QObject context;
    QTimer::singleShot(0, &context, [&delivered] { delivered = true; });
    play();
    return delivered;
}

void TstMedia::waitsAreBounded()
{
    QString error;
    QVERIFY2(assets::writeAll(dir.path(), &error), qPrintable(error));

    // No device: the closing sound neither plays nor waits.
    media::setAudioOutputOverride(false);
    QVERIFY(!heldTheProgram(media::PlayCloseSound));
    QVERIFY(!heldTheProgram(media::PlayFarewellSound));

    // A device that may not really play (as on a build machine): the wait ends, at the latest
    // when its bound is over: the sound's length and a margin.
    media::setAudioOutputOverride(true);
    const qint64 bound = media::waitBoundMs(media::wavDurationMs(dir.filePath(media::closeSoundFile())));
    QVERIFY(bound < 2000);
    media::PlayCloseSound();

    // A missing or unplayable file is skipped at once.
    QVERIFY(QFile::remove(dir.filePath(media::farewellSoundFile())));
    QVERIFY(!heldTheProgram(media::PlayFarewellSound));
    writeBytes(dir.filePath(media::farewellSoundFile()), QByteArray("not a sound"));
    QVERIFY(!heldTheProgram(media::PlayFarewellSound));
}

void TstMedia::gifRoundTrip()
{
    // Every pixel of every frame comes back with its palette colour, over enough pixels for
    // many clear codes.
    const QList<QColor> palette = {Qt::white, Qt::black, QColor(0, 157, 0), QColor(220, 0, 0)};
    QList<QImage> frames;
    for (int f = 0; f < 3; ++f) {
        QImage img(37, 23, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, palette[(x * 3 + y * 7 + f) % palette.size()].rgb());
        frames << img;
    }
    QBuffer buffer;
    buffer.setData(assets::gifFile(frames, palette, 10));
    QImageReader reader(&buffer, "gif");
    for (const QImage& expected : frames) {
        QVERIFY(reader.canRead());
        const QImage got = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(got.size(), expected.size());
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                QCOMPARE(got.pixel(x, y), expected.pixel(x, y));
    }
    QVERIFY(!reader.canRead());
}

void TstMedia::generatedAssets()
{
    const QList<assets::Asset> all = assets::allAssets();
    QCOMPARE(all.size(), 9);
    for (const assets::Asset& a : all) {
        if (a.fileName.endsWith(QStringLiteral(".avi"))) {
            QBuffer buffer;
            buffer.setData(a.content);
            QImageReader reader(&buffer, "gif");
            int frames = 0;
            while (reader.canRead()) {
                QVERIFY2(!reader.read().isNull(), qPrintable(a.fileName));
                ++frames;
            }
            QVERIFY2(frames > 1, qPrintable(a.fileName));
        } else {
            const QString path = dir.filePath(QStringLiteral("check.wav"));
            writeBytes(path, a.content);
            const qint64 ms = media::wavDurationMs(path);
            QVERIFY2(ms > 0 && ms <= 2000, qPrintable(a.fileName));
        }
    }
}

void TstMedia::animationPlaysOrReportsMissingFile()
{
    QString error;
    QVERIFY2(assets::writeAll(dir.path(), &error), qPrintable(error));
    media::Animate animate;
    QStringList missing;
    animate.fileNotFound = [&](const QString& name) { missing << name; };
    animate.setFileName(QStringLiteral("vemta.avi"));
    animate.setStopFrame(107);
    QVERIFY(animate.setActive(true));
    QVERIFY(animate.isActive());
    QVERIFY(missing.isEmpty());
    // It keeps looping past its last frame, quietly.
    QList<QImage> frames;
    for (QColor c : {QColor(Qt::white), QColor(Qt::black), QColor(Qt::red)}) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(c);
        frames << img;
    }
    writeBytes(dir.filePath(QStringLiteral("fast.avi")),
               assets::gifFile(frames, {Qt::white, Qt::black, Qt::red}, 2));
    animate.setFileName(QStringLiteral("fast.avi"));
    QVERIFY(animate.setActive(true));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    int frameChanges = 0;
    connect(animate.movie(), &QMovie::frameChanged, this, [&] { ++frameChanges; });
    QTRY_VERIFY(frameChanges > 7);
    QVERIFY(animate.isActive());
    animate.setFileName(QStringLiteral("absent.avi"));
    QVERIFY(!animate.setActive(true));
    QCOMPARE(missing, QStringList{QStringLiteral("absent.avi")});
    QVERIFY(!animate.isActive());
}

// Whatever stands under a sound's name instead of its file (a fifo, a link to one, a folder, a
// file far larger than any sound), the sound is skipped at once, nothing waits, and the file is
// told once in the run, naming it and the cause; the program goes on without that sound. A link
// to a real sound file plays, untold.
void TstMedia::soundsThatAreNoSoundFilesAreSkipped_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("cause");
    const QString notAFile = giventexts::given(QStringLiteral("failureNotAFile"));
    QTest::newRow("a fifo") << QStringLiteral("fifo") << notAFile;
    QTest::newRow("a link to a fifo") << QStringLiteral("link to fifo") << notAFile;
    QTest::newRow("a folder") << QStringLiteral("folder") << notAFile;
    QTest::newRow("a 100 MB sparse file") << QStringLiteral("huge") << giventexts::given(QStringLiteral("failureTooLarge"));
    QTest::newRow("a link to a sound") << QStringLiteral("link to sound") << QString();
}

void TstMedia::soundsThatAreNoSoundFilesAreSkipped()
{
    QFETCH(QString, what);
    QFETCH(QString, cause);
    QTemporaryDir folder, elsewhere;
    QString error;
    QVERIFY2(assets::writeAll(elsewhere.path(), &error), qPrintable(error));
    QDir::setCurrent(folder.path());
    const QStringList names{media::openSoundFile(),   media::closeSoundFile(),    media::deleteSoundFile(),
                            media::keySoundFile(),    media::farewellSoundFile(), media::popupSoundFile()};
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        const QString fifo = elsewhere.filePath(name + QStringLiteral(".fifo"));
        if (what == u"fifo")
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (what == u"link to fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, path));
        } else if (what == u"folder")
            QVERIFY(QDir().mkpath(path));
        else if (what == u"huge") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(100) << 20));
        } else
            QVERIFY(QFile::link(elsewhere.filePath(name), path));
    }
    QStringList told;
    sys::setWarningHandler([&told](const QString& text) { told << text; });
    media::setAudioOutputOverride(true);
    for (int round = 0; round < 2; ++round) {
        media::PlayOpenSound();
        media::PlayDeleteSound();
        media::PlayKeySound();
        media::playSound(media::popupSoundFile(), false);
        QVERIFY(cause.isEmpty() || !heldTheProgram(media::PlayCloseSound));
        QVERIFY(cause.isEmpty() || !heldTheProgram(media::PlayFarewellSound));
    }
    sys::setWarningHandler({});
    media::setAudioOutputOverride(std::nullopt);
    QDir::setCurrent(dir.path());
    QStringList expected;
    if (!cause.isEmpty())
        for (const QString& name : {media::openSoundFile(), media::deleteSoundFile(), media::keySoundFile(),
                                    media::popupSoundFile(), media::closeSoundFile(), media::farewellSoundFile()})
            expected << giventexts::given(QStringLiteral("soundRefused"), folder.filePath(name)) + cause + u'\n'
                            + folder.filePath(name);
    QCOMPARE(told, expected);
}

// An animation's name holding a fifo (or a link to one) or a folder: nothing is shown, nothing
// waits, and the file is told once, naming it and the cause, not as a missing file.
void TstMedia::animationThatIsNoFileIsTold()
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const QString fifo = folder.filePath(QStringLiteral("vemta.avi"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(fifo, folder.filePath(QStringLiteral("Wifi6.avi"))));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("No_Wifi2.avi"))));
    QStringList told, missing;
    sys::setWarningHandler([&told](const QString& text) { told << text; });
    media::Animate animate;
    animate.fileNotFound = [&](const QString& name) { missing << name; };
    QStringList expected;
    for (const QString& name : {QStringLiteral("vemta.avi"), QStringLiteral("Wifi6.avi"), QStringLiteral("No_Wifi2.avi")}) {
        animate.setFileName(name);
        QVERIFY(!animate.setActive(true));
        QVERIFY(!animate.setActive(true));
        QVERIFY(!animate.isActive());
        expected << giventexts::given(QStringLiteral("animationRefused"), folder.filePath(name))
                        + giventexts::given(QStringLiteral("failureNotAFile")) + u'\n' + folder.filePath(name);
    }
    sys::setWarningHandler({});
    QDir::setCurrent(dir.path());
    QCOMPARE(told, expected);
    QCOMPARE(missing, QStringList());
}

QTEST_MAIN(TstMedia)
#include "tst_media.moc"
