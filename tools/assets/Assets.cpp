/*
 * Synthesizes every sound and animation the program ships and writes them out. Sounds come from
 * three generators at 22050 Hz and go through wavFile: tune makes enveloped sine notes, sweep a
 * falling tone and click a short noise burst. Animations are drawn frame by frame with QPainter in
 * the 16 colours of kPalette and packed by gifFile. allAssets builds the full list of name and
 * bytes pairs on each call, and writeAll saves them in order into one folder.
 */
#include "Assets.h"

#include "AssetWriters.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cmath>

namespace assets {

namespace {
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note
{
    double hz;       // 0 = rest
    double seconds;
};

// Soft sine notes with a short attack and an exponential decay.
std::vector<qint16> tune(const QList<Note>& notes, double volume = 0.45)
{
    std::vector<qint16> out;
    for (const Note& n : notes) {
        // Each note restarts t at zero, so its envelope starts fresh; 0.18 s gives 0.18 × 22050 =
        // 3969 samples.
        const int count = int(n.seconds * kRate);
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / kRate;
            // The attack rises linearly over the first 10 ms; the decay falls to e^-3, about 5 %,
            // at the note's end whatever its length.
            const double attack = std::min(1.0, t / 0.01);
            const double decay = std::exp(-3.0 * t / n.seconds);
            // A rest (hz 0) emits silence of the given length. The fundamental plus 0.3 of its
            // octave stays within ±1.3, hence the division, which keeps the peak within volume ×
            // 32767.
            const double v = n.hz > 0 ? std::sin(2 * kPi * n.hz * t) + 0.3 * std::sin(4 * kPi * n.hz * t) : 0.0;
            out.push_back(qint16(std::lround(32767 * volume * attack * decay * v / 1.3)));
        }
    }
    return out;
}

std::vector<qint16> sweep(double fromHz, double toHz, double seconds)
{
    std::vector<qint16> out;
    const int count = int(seconds * kRate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        // Frequency moves linearly; accumulating phase instead of computing sin(2πft) keeps the
        // wave continuous as f changes. 900 to 300 Hz over 0.45 s gives 9922 samples.
        const double f = fromHz + (toHz - fromHz) * i / count;
        phase += 2 * kPi * f / kRate;
        // A 10 ms linear fade-in times a linear fade-out that approaches zero at the last sample.
        const double env = std::min(1.0, i / (0.01 * kRate)) * (1.0 - double(i) / count);
        out.push_back(qint16(std::lround(32767 * 0.4 * env * std::sin(phase))));
    }
    return out;
}

std::vector<qint16> click()
{
    std::vector<qint16> out;
    // The fixed seed makes the noise, and so the written file, identical on every run.
    quint32 seed = 12345;
    const int count = int(0.03 * kRate);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes 15 bits of the state and scales them to [-1, 1).
        const double noise = double((seed >> 16) & 0x7fff) / 16384.0 - 1.0;
        // Falls by a factor of e every 4 ms (88.2 samples) across the 661 samples.
        const double env = std::exp(-double(i) / (0.004 * kRate));
        out.push_back(qint16(std::lround(32767 * 0.5 * env * (0.6 * noise + 0.4 * std::sin(2 * kPi * 2000.0 * i / kRate)))));
    }
    return out;
}

// Exactly 16 entries, matching the table gifFile writes. The painters below fill with these
// colours, so nearest-colour mapping returns them unchanged.
const QList<QColor> kPalette = {
    QColor(255, 255, 255), QColor(0, 0, 0),       QColor(0, 157, 0),     QColor(0, 102, 204),
    QColor(220, 0, 0),     QColor(160, 160, 160), QColor(204, 236, 204), QColor(255, 200, 0),
    QColor(0, 128, 128),   QColor(128, 0, 0),     QColor(192, 220, 192), QColor(230, 230, 230),
    QColor(0, 200, 80),    QColor(90, 90, 90),    QColor(255, 120, 0),   QColor(120, 170, 230),
};

// The main window's animation: a row of books whose colours travel along the band.
QList<QImage> booksFrames()
{
    QList<QImage> frames;
    const QList<QColor> colours = {kPalette[2], kPalette[3], kPalette[4], kPalette[7], kPalette[8], kPalette[14]};
    for (int f = 0; f < 24; ++f) {
        QImage img(160, 60, QImage::Format_RGB32);
        img.fill(kPalette[6]);
        QPainter p(&img);
        p.fillRect(0, 50, 160, 4, kPalette[9]);
        for (int b = 0; b < 10; ++b) {
            // Heights cycle 28, 34, 40, 31, 37 px as (7b mod 5) runs 0, 2, 4, 1, 3.
            const int height = 28 + ((b * 7) % 5) * 3;
            // Book b is raised 6 px while (f + 2b) mod 24 is below 3, so three frames in 24. The
            // rise travels leftward: book 9 is up at frames 6 to 8 and book 8 at frames 8 to 10.
            const int lift = ((f + b * 2) % 24) < 3 ? 6 : 0;
            // Colours shift by one book every 4 frames; 24 frames step through all 6 colours
            // exactly, so the loop has no jump.
            p.fillRect(8 + b * 15, 50 - height - lift, 12, height, colours[(b + f / 4) % colours.size()]);
            p.fillRect(10 + b * 15, 50 - height - lift + 5, 8, 2, kPalette[0]);
        }
        frames << img;
    }
    return frames;
}

// Connection indicator: arcs lighting up one after another, or greyed with a red cross.
QList<QImage> wifiFrames(bool connected)
{
    QList<QImage> frames;
    const int count = connected ? 8 : 6;
    for (int f = 0; f < count; ++f) {
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(kPalette[6]);
        QPainter p(&img);
        // Without antialiasing, edges keep the pen colour instead of blended shades that gifFile
        // would snap to other palette entries.
        p.setRenderHint(QPainter::Antialiasing, false);
        // lit cycles 1 to 4 twice over the 8 frames. At 1 no arc is green, at 2 and 3 the inner
        // one and two arcs light, and at 4 all three do.
        const int lit = connected ? (f % 4) + 1 : 0;
        for (int arc = 0; arc < 3; ++arc) {
            const int r = 8 + arc * 7;
            QPen pen(arc < lit - 1 || (connected && lit == 4) ? kPalette[2] : kPalette[5], 4);
            p.setPen(pen);
            // Angles are in sixteenths of a degree: a 90° arc from 45° to 135°, the top quarter of
            // a circle centred at (24, 36).
            p.drawArc(QRect(24 - r, 36 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(connected ? kPalette[2] : kPalette[5]);
        p.drawEllipse(QPoint(24, 36), 3, 3);
        // The red cross appears on even frames only, so the disconnected icon blinks.
        if (!connected && f % 2 == 0) {
            p.setPen(QPen(kPalette[4], 4));
            p.drawLine(10, 8, 38, 36);
            p.drawLine(38, 8, 10, 36);
        }
        frames << img;
    }
    return frames;
}
} // namespace

// Delays of 8, 25 and 40 cs give one loop of 1.92 s for the 24 book frames, 2 s for the 8
// connected frames and 2.4 s for the 6 disconnected ones.
QList<Asset> allAssets()
{
    return {
        {QStringLiteral("REMINDER.WAV"), wavFile(tune({{880, 0.18}, {1320, 0.32}}), kRate)},
        {QStringLiteral("finished.wav"), wavFile(tune({{784, 0.15}, {659, 0.15}, {523, 0.3}}), kRate)},
        {QStringLiteral("Windows Shutdown.wav"), wavFile(sweep(900, 300, 0.45), kRate)},
        {QStringLiteral("elec-comp-keyboard-key1.wav"), wavFile(click(), kRate)},
        {QStringLiteral("aurevoir.wav"), wavFile(tune({{523, 0.25}, {659, 0.25}, {784, 0.25}, {1047, 0.5}}), kRate)},
        {QStringLiteral("Windows Pop-up Blocked.wav"), wavFile(tune({{1175, 0.1}, {0, 0.05}, {1175, 0.12}}), kRate)},
        {QStringLiteral("vemta.avi"), gifFile(booksFrames(), kPalette, 8)},
        {QStringLiteral("Wifi6.avi"), gifFile(wifiFrames(true), kPalette, 25)},
        {QStringLiteral("No_Wifi2.avi"), gifFile(wifiFrames(false), kPalette, 40)},
    };
}

bool writeAll(const QString& folder, QString* error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (const Asset& a : allAssets()) {
        // QSaveFile replaces the target only on commit, so a failed or short write leaves any
        // existing file intact; assets written before the failure stay on disk.
        QSaveFile f(QDir(folder).filePath(a.fileName));
        if (!f.open(QIODevice::WriteOnly) || f.write(a.content) != a.content.size() || !f.commit()) {
            if (error)
                *error = QStringLiteral("cannot write %1: %2").arg(f.fileName(), f.errorString());
            return false;
        }
    }
    return true;
}

} // namespace assets
