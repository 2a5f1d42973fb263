#pragma once
// Texts shaped once per document: the lines of a text object laid out in its box the way
// QPainter::drawText(rect, text, option) lays them out (but never cut: see layOut), kept as
// glyph runs so that every later drawing of the same text in a box of the same size only
// places glyphs. Most texts of a
// document repeat (captions, headings, the same amounts), and shaping Arabic is the costly part.
#include "platform/report/PageModel.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

class QPaintDevice;

namespace report {

struct ShapedLine
{
    double x = 0;                 // from the left of the inner box
    QList<QGlyphRun> runs;        // relative to (x, ShapedText::y)
    int textStart = 0;            // the part of drawnText() the line holds
    int textLength = 0;
};

struct ShapedText
{
    bool plain = false;           // drawn by QPainter::drawText itself (tabs, justified lines)
    double y = 0;                 // top of the lines, from the top of the inner box
    double height = 0;            // of all its lines, one under the other
    QRectF bounds;                // the drawn lines, relative to the inner box
    std::vector<ShapedLine> lines;  // every line of the text
    int drawn = 0;                  // the first lines, drawn in the box: those whose glyphs fit it
    QRectF approxInk;             // the glyphs' cached bounds (whole pixels, never smaller than
                                  // the outlines), relative to the inner box's top-left corner

    // The rectangle the glyphs are drawn within, for the text's inner box `inner`: the
    // object's box.
    QRectF clipRect(const QRectF& inner) const;

    // Union of the outlines of every line's glyphs (exact), relative to the inner box's top-left
    // corner.
    QRectF ink() const;

private:
    mutable QRectF exactInk;
    mutable bool exactKnown = false;
};

// The text as it is laid out and drawn: its values isolated left to right inside right-to-left
// text, so that they read in their stored order (the item keeps the stored text).
QString drawnText(const Item& it);

// The box a text is drawn in: its rectangle less 2 units left and right and 1 at top and bottom
// (for quarter turns, in the turned rectangle centred on the origin).
QRectF innerTextBox(const Item& it);

class TextShaper
{
public:
    // Fonts resolve against `device` (null: a 600 dpi PDF page).
    explicit TextShaper(const QPaintDevice* device = nullptr);

    const ShapedText& shape(const Item& textItem);
    QFont font(const Font& f);
    double lineHeight(const Font& f);   // ascent plus descent

private:
    struct Key
    {
        QString text;
        QString family;
        double size, width, height;
        int flags;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) noexcept;

    ShapedText layOut(const Item& it, const QSizeF& box);

    double dpi;
    const QPaintDevice* device;
    QHash<Key, ShapedText> cache;
    QHash<Key, QFont> fonts;
    QHash<Key, double> lineHeights;
};

} // namespace report
