#pragma once
// The program's sounds. Files are opened by bare name from the current directory (the
// program folder once the main window exists) and played only when the system has an audio
// output. A missing or unplayable file is silently skipped. The closing and farewell sounds
// are waited for, but never longer than the sound's length plus a short margin (10 s at
// most), and no user input is processed meanwhile.
#include <QString>
#include <QStringList>
#include <optional>

namespace media {

QString openSoundFile();      // "REMINDER.WAV"
QString closeSoundFile();     // "finished.wav"
QString deleteSoundFile();    // "Windows Shutdown.wav"
QString keySoundFile();       // "elec-comp-keyboard-key1.wav"
QString farewellSoundFile();  // "aurevoir.wav"
QString popupSoundFile();     // "Windows Pop-up Blocked.wav" (Arshivo's later activations)

// Opening sound of an activation step; no wait.
void PlayOpenSound();
// Closing sound of a close step; waited for (bounded).
void PlayCloseSound();
// Sound after a data change; no wait.
void PlayDeleteSound();
// Key sound of EnterKeyNext; no wait.
void PlayKeySound();
// Farewell sound when the program ends; waited for (bounded).
void PlayFarewellSound();
// Any sound file by bare name, through the first player.
void playSound(const QString& fileName, bool wait);

bool audioOutputExists();
// Forces the answer of audioOutputExists() (tests); nullopt asks the system again.
void setAudioOutputOverride(std::optional<bool> exists);

// Length of a PCM WAV file in milliseconds; -1 when it is not one.
qint64 wavDurationMs(const QString& path);
// How long a waited sound may hold the program: length + 300 ms, at most 10 s; 10 s when
// the length is unknown.
int waitBoundMs(qint64 durationMs);

// Test hook: while one exists, sounds are recorded (file names, in order) instead of
// played, and nothing waits; `deviceExists` stands for the system's answer.
class SoundHook
{
public:
    explicit SoundHook(bool deviceExists = true);
    ~SoundHook();
    SoundHook(const SoundHook&) = delete;
    SoundHook& operator=(const SoundHook&) = delete;
    static SoundHook* current();

    QStringList played;
    bool deviceExists;

private:
    SoundHook* previous;
};

} // namespace media
