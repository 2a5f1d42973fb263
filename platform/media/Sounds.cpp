#include "platform/media/Sounds.h"

#include "platform/sys/Files.h"
#include "platform/text/Error.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>
#include <QSet>
#include <QtEndian>
#include <array>
#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace media {

namespace {
constexpr int kMarginMs = 300;
constexpr int kCapMs = 10000;

std::optional<bool> deviceOverride;
SoundHook* hook = nullptr;

// A PCM WAV file read whole: the sounds are short.
struct Pcm
{
    QAudioFormat format;
    qint64 durationMs = 0;
    QByteArray data;
};

// The program's sounds are short: a file larger than this is no sound of the program.
constexpr qint64 kSoundMaxBytes = 8 * 1024 * 1024;

// A PCM WAV file's bytes read as such; nothing when they are not one.
std::optional<Pcm> parseWav(const QByteArray& bytes, bool withData)
{
    QBuffer f;
    f.setData(bytes);
    f.open(QIODevice::ReadOnly);
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    Pcm pcm;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the format, "data" the samples.
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(qMin<quint32>(size, 16));
            if (fmt.size() < 16 || qFromLittleEndian<quint16>(fmt.constData()) != 1)  // PCM only
                return std::nullopt;
            const int channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const int rate = int(qFromLittleEndian<quint32>(fmt.constData() + 4));
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            const int bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            pcm.format.setChannelCount(channels);
            pcm.format.setSampleRate(rate);
            pcm.format.setSampleFormat(bits == 8    ? QAudioFormat::UInt8
                                       : bits == 16 ? QAudioFormat::Int16
                                       : bits == 32 ? QAudioFormat::Int32
                                                    : QAudioFormat::Unknown);
            if (size > 16 && !f.seek(f.pos() + (size - 16) + (size & 1)))
                return std::nullopt;
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0 || !pcm.format.isValid())
                return std::nullopt;
            pcm.durationMs = qint64(size) * 1000 / byteRate;
            if (withData) {
                pcm.data = f.read(size);
                if (pcm.data.size() != qsizetype(size))
                    return std::nullopt;
            }
            return pcm;
        } else if (!f.seek(f.pos() + size + (size & 1))) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The sound file read through the check every file from outside passes (sys::readFile): a
// missing file is no sound, silently; anything else that is no sound file of the program's
// size (a fifo, a folder, a link to one, a file too large) is no sound either, and is told
// once in the run, naming the file and the cause. The program goes on without that sound.
std::optional<Pcm> readWav(const QString& path, bool withData)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    try {
        return parseWav(sys::readFile(path, kSoundMaxBytes), withData);
    } catch (const text::Error& e) {
        static QSet<QString> told;
        if (!told.contains(path)) {
            told.insert(path);
            sys::warn(u"لا يسمع صوت الملف %1: "_s.arg(QDir::toNativeSeparators(path)) + e.message());
        }
        return std::nullopt;
    }
}

enum Player { Open, Close, Delete, Key, PlayerCount };

// One audio sink per player; a new play stops the player's previous sound.
struct Slot
{
    std::unique_ptr<QAudioSink> sink;
    QBuffer buffer;
};

Slot& slot(Player p)
{
    static std::array<Slot, PlayerCount> slots;
    return slots[p];
}

void play(Player p, const QString& fileName, bool wait)
{
    if (!audioOutputExists())
        return;
    if (hook) {
        hook->played << fileName;
        return;
    }
    std::optional<Pcm> pcm = readWav(QDir::current().absoluteFilePath(fileName), true);
    if (!pcm)
        return;  // missing or unplayable: skipped
    Slot& s = slot(p);
    if (s.sink)
        s.sink->stop();
    s.sink.reset();
    s.buffer.close();
    s.buffer.setData(pcm->data);
    s.buffer.open(QIODevice::ReadOnly);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(pcm->format))
        return;
    s.sink = std::make_unique<QAudioSink>(device, pcm->format);
    QAudioSink* sink = s.sink.get();
    sink->start(&s.buffer);
    if (!wait || sink->state() == QAudio::StoppedState)
        return;
    QEventLoop loop;
    QObject::connect(sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            loop.quit();
    });
    QTimer::singleShot(waitBoundMs(pcm->durationMs), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    sink->stop();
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
    const std::optional<Pcm> pcm = readWav(path, false);
    return pcm ? pcm->durationMs : -1;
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
