#pragma once
// Writers for the program's own sounds and animations: 16-bit mono PCM WAV and animated
// GIF (a palette of at most 16 colours; QMovie plays it whatever the file is named).
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <vector>

namespace assets {

QByteArray wavFile(const std::vector<qint16>& samples, int sampleRate);

// Frames of equal size; each pixel takes the nearest palette colour. `delayCs` is the time
// of each frame in hundredths of a second; the animation loops forever.
QByteArray gifFile(const QList<QImage>& frames, const QList<QColor>& palette, int delayCs);

} // namespace assets
