/*
 * Turns synthesized audio and images into complete file bytes in memory. wavFile puts a 44-byte
 * RIFF header in front of 16-bit mono samples. gifFile writes a looping GIF89a in which each pixel
 * becomes the nearest of 16 palette entries. Both formats are little-endian, so every multi-byte
 * field goes through put16 and put32. For GIF image data, each frame feeds one palette index per
 * pixel into a BitWriter, which packs the 5-bit codes and splits the result into length-prefixed
 * sub-blocks; one colour lookup cache serves every frame of a call.
 */
#include "AssetWriters.h"

#include <QHash>
#include <QtEndian>

namespace assets {

namespace {
// Writes the low byte first, as both RIFF and GIF require; 0x1234 becomes the bytes 34 12.
void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

// Little-endian 32-bit value as two 16-bit halves, low half first.
void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// Bits packed least significant first into GIF data sub-blocks.
class BitWriter
{
public:
    // Places `code` above the `bits` bits still pending, then flushes whole bytes; with the 5-bit
    // codes used here at most 12 bits are ever held, well inside the 32-bit accumulator.
    void write(int code, int width)
    {
        acc |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.append(char(acc & 0xff));
            acc >>= 8;
            bits -= 8;
        }
    }
    QByteArray finish()
    {
        // A partial last byte is still emitted, its unused high bits zero.
        if (bits > 0)
            bytes.append(char(acc & 0xff));
        QByteArray out;
        // GIF data sub-blocks hold at most 255 bytes each behind a length byte; the zero-length
        // block appended after them ends the image data.
        for (qsizetype i = 0; i < bytes.size(); i += 255) {
            const QByteArray block = bytes.mid(i, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
        return out;
    }

private:
    QByteArray bytes;
    quint32 acc = 0;
    int bits = 0;
};

// Scores squared RGB distance; a tie keeps the lower index and an empty palette yields 0. For
// example (250,250,250) against white and (230,230,230) scores 75 against 1200 and maps to white.
// Each result is memoized by colour.
int nearest(QRgb rgb, const QList<QColor>& palette, QHash<QRgb, int>& cache)
{
    const auto it = cache.constFind(rgb);
    if (it != cache.cend())
        return *it;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(rgb) - palette[i].red();
        const long dg = qGreen(rgb) - palette[i].green();
        const long db = qBlue(rgb) - palette[i].blue();
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    cache.insert(rgb, best);
    return best;
}
} // namespace

QByteArray wavFile(const std::vector<qint16>& samples, int sampleRate)
{
    const quint32 dataSize = quint32(samples.size() * 2);
    QByteArray out;
    out.append("RIFF");
    put32(out, 36 + dataSize);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1);                       // PCM
    put16(out, 1);                       // mono
    put32(out, quint32(sampleRate));
    put32(out, quint32(sampleRate * 2)); // byte rate
    put16(out, 2);                       // block align
    put16(out, 16);                      // bits per sample
    out.append("data");
    put32(out, dataSize);
    for (qint16 s : samples)
        put16(out, quint16(s));
    return out;
}

QByteArray gifFile(const QList<QImage>& frames, const QList<QColor>& palette, int delayCs)
{
    constexpr int kMinCodeSize = 4;  // 16 colours
    // With a minimum code size of 4, code 16 is the clear code and 17 ends the image, so the
    // decoder's first free table entry is 18.
    constexpr int kClear = 1 << kMinCodeSize;
    constexpr int kEnd = kClear + 1;
    // Codes stay 5 bits wide: a clear code goes out before the decoder's table would grow
    // past 31 entries, so no compression is needed to write a valid stream.
    constexpr int kCodesPerClear = 12;

    // An empty frame list still yields a valid 1×1 header followed by no images.
    const int w = frames.isEmpty() ? 1 : frames.first().width();
    const int h = frames.isEmpty() ? 1 : frames.first().height();
    QByteArray out("GIF89a");
    put16(out, quint16(w));
    put16(out, quint16(h));
    // 0xF3 sets the table-present bit, 8-bit colour resolution and size 2^(3+1); the next two
    // bytes are background index and pixel aspect ratio.
    out.append(char(0xF3));  // global colour table of 16 entries
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 16; ++i) {
        // Short palettes are padded with black so the table always has exactly the 16 entries the
        // header promises.
        const QColor c = i < palette.size() ? palette[i] : QColor(Qt::black);
        out.append(char(c.red()));
        out.append(char(c.green()));
        out.append(char(c.blue()));
    }
    // Loop forever.
    out.append("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01", 16);
    // Loop count 0, then the sub-block terminator.
    put16(out, 0);
    out.append(char(0));

    QHash<QRgb, int> cache;
    for (const QImage& frame : frames) {
        const QImage img = frame.convertToFormat(QImage::Format_RGB32);
        // Graphic control extension: no disposal or transparency, the frame delay, a transparent
        // index of 0 and the terminator.
        out.append("\x21\xF9\x04", 3);
        out.append(char(0));
        put16(out, quint16(delayCs));
        out.append(char(0));
        out.append(char(0));
        // Image descriptor at (0, 0) covering the whole canvas, with no local colour table or
        // interlace.
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, quint16(w));
        put16(out, quint16(h));
        out.append(char(0));
        out.append(char(kMinCodeSize));
        BitWriter bits;
        // Twelve codes per clear keep the width at 5 bits. After the first code each one adds a
        // decoder entry, so the next free entry climbs from 18 to at most 29, below 32, where it
        // would widen to 6 bits.
        bits.write(kClear, kMinCodeSize + 1);
        int sinceClear = 0;
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                if (sinceClear == kCodesPerClear) {
                    bits.write(kClear, kMinCodeSize + 1);
                    sinceClear = 0;
                }
                // The alpha byte is masked off so cache keys depend on RGB alone.
                bits.write(nearest(line[x] & 0xffffff, palette, cache), kMinCodeSize + 1);
                ++sinceClear;
            }
        }
        bits.write(kEnd, kMinCodeSize + 1);
        out.append(bits.finish());
    }
    out.append(char(0x3B));
    return out;
}

} // namespace assets
