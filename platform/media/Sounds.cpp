#include "platform/media/Sounds.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <array>
#include <memory>

namespace media {

namespace {
constexpr int kMarginMs = 300;
constexpr int kCapMs = 10000;

std::optional<bool> deviceOverride;
SoundHook* hook = nullptr;

enum Player { Open, Close, Delete, Key, PlayerCount };

struct Slot
{
    std::unique_ptr<QAudioOutput> output;
    std::unique_ptr<QMediaPlayer> player;
};

Slot& slot(Player p)
{
    static std::array<Slot, PlayerCount> slots;
    Slot& s = slots[p];
    if (!s.player) {
        s.output = std::make_unique<QAudioOutput>();
        s.player = std::make_unique<QMediaPlayer>();
        s.player->setAudioOutput(s.output.get());
    }
    return s;
}

void play(Player p, const QString& fileName, bool wait)
{
    if (!audioOutputExists())
        return;
    if (hook) {
        hook->played << fileName;
        return;
    }
    const QString path = QDir::current().absoluteFilePath(fileName);
    if (!QFileInfo(path).isFile())
        return;
    QMediaPlayer* player = slot(p).player.get();
    player->stop();
    player->setSource(QUrl::fromLocalFile(path));  // reopened: always from the beginning
    if (!wait) {
        player->play();
        return;
    }
    QEventLoop loop;
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
            loop.quit();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
    QTimer::singleShot(waitBoundMs(wavDurationMs(path)), &loop, &QEventLoop::quit);
    player->play();
    if (player->error() == QMediaPlayer::NoError && player->mediaStatus() != QMediaPlayer::InvalidMedia)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    player->stop();
}
} // namespace

QString openSoundFile() { return QStringLiteral("REMINDER.WAV"); }
QString closeSoundFile() { return QStringLiteral("finished.wav"); }
QString deleteSoundFile() { return QStringLiteral("Windows Shutdown.wav"); }
QString keySoundFile() { return QStringLiteral("elec-comp-keyboard-key1.wav"); }
QString farewellSoundFile() { return QStringLiteral("aurevoir.wav"); }
QString popupSoundFile() { return QStringLiteral("Windows Pop-up Blocked.wav"); }

void PlayOpenSound() { play(Open, openSoundFile(), false); }
void PlayCloseSound() { play(Close, closeSoundFile(), true); }
void PlayDeleteSound() { play(Delete, deleteSoundFile(), false); }
void PlayKeySound() { play(Key, keySoundFile(), false); }
void PlayFarewellSound() { play(Open, farewellSoundFile(), true); }
void playSound(const QString& fileName, bool wait) { play(Open, fileName, wait); }

bool audioOutputExists()
{
    if (hook)
        return hook->deviceExists;
    if (deviceOverride)
        return *deviceOverride;
    return !QMediaDevices::audioOutputs().isEmpty();
}

void setAudioOutputOverride(std::optional<bool> exists)
{
    deviceOverride = exists;
}

qint64 wavDurationMs(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return -1;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(qMin<quint32>(size, 16));
            if (fmt.size() < 16)
                return -1;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (size > 16 && !f.seek(f.pos() + (size - 16) + (size & 1)))
                return -1;
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return -1;
            return qint64(size) * 1000 / byteRate;
        } else if (!f.seek(f.pos() + size + (size & 1))) {
            return -1;
        }
    }
    return -1;
}

int waitBoundMs(qint64 durationMs)
{
    if (durationMs < 0)
        return kCapMs;
    return int(qMin<qint64>(durationMs + kMarginMs, kCapMs));
}

SoundHook::SoundHook(bool exists) : deviceExists(exists), previous(hook)
{
    hook = this;
}

SoundHook::~SoundHook()
{
    hook = previous;
}

SoundHook* SoundHook::current()
{
    return hook;
}

} // namespace media
