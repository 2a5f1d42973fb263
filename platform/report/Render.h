#pragma once
// Draws the page model with QPainter (screen, printer, PDF) and measures texts for stretching.
#include "platform/report/PageModel.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace report {

class TextShaper;

// The font of a template: "Naskh" is Noto Naskh Arabic (Latin letters from DejaVu Sans),
// "Sans" DejaVu Sans, "Serif" DejaVu Serif; sized for a device of the given resolution
// drawn through a painter scaled to 1/96 inch.
QFont makeFont(const Font& f, double deviceDpi = 96);

// Draws one sheet; the painter's coordinates must be 1/96 inch from the sheet's corner.
void paintSheet(QPainter& p, const Sheet& s, double deviceDpi);

// Writes every sheet to a PDF file, each with its own size and orientation, fonts embedded.
// Throws text::Error when the file cannot be written (a full disk named as such); the file is
// then as it was before, or absent.
void writePdf(const Document& doc, const QString& path);

// Draws the document on an already set-up paged device (a printer): one sheet per page.
void printDocument(const Document& doc, QPagedPaintDevice& device);

// Its font's ascent plus descent at its size (1/96 inch): the least height of a text box.
double lineHeight(const Font& f);

// A text that does not fit its box: some of its shaped glyphs lie outside the box (drawn, they
// are cut), some of the lines it breaks into are left out (a line whose glyphs do not fit below
// those above it is not drawn at all), or the box is lower than its font's ascent plus descent.
struct ClippedText
{
    int sheet = 0;              // from 1
    QString name, text;
    QRectF box;                 // the object's box on its sheet (1/96 inch)
    QRectF clip;                // where its glyphs are drawn (the box, or its inner box where
                                // its lines do not fit that), on the sheet
    QRectF glyphs;              // the outlines of all its glyphs, laid out in the box, on the sheet
    double boxHeight = 0;       // across its lines (a turned text's box width)
    double lineHeight = 0;      // its font's ascent plus descent
    int lines = 0;              // the lines the text breaks into
    int linesDrawn = 0;         // the first of them, drawn

    // "sheet 1 Memo4 @298.0,50.0 420.0x20.0: glyphs 3.1 past the bottom, 1 of 3 lines left out,
    // box lower than its font's 25.6 \"text\""
    QString describe() const;
};

// Every text of the document that does not fit its box, in the order of the sheets.
std::vector<ClippedText> clippedTexts(const Document& doc);

// The least size (pt) a text's font shrinks to where its box cannot grow: small print, still
// read on a bank's or a supplier's line.
constexpr double kLeastFontSize = 6;

// Whether a text item is drawn whole in its box: every line it breaks into drawn, none of its
// glyphs cut, the box not lower than its font (what clippedTexts reports otherwise).
bool drawnWhole(const Item& textItem, TextShaper& shaper);

// The least size (pt) a figure shrinks to: a figure is never printed cut, however many digits
// its column holds (999,999,999.9999 in a cell made for 12.5).
constexpr double kLeastFigureSize = 1;

// A figure: digits with their group separators and point, a sign, blanks around ("-1,234.50 "),
// or one such a line.
bool isFigure(const QString& text);

// A text not drawn whole in its box takes the largest font, in half points down to
// kLeastFontSize, at which it is; a figure goes on, in quarter points down to kLeastFigureSize.
// One still not drawn whole keeps the least size and false is returned (the preparation notes
// it in Document::cut).
bool fitText(Item& textItem, TextShaper& shaper);

} // namespace report
