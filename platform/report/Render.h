#pragma once
// Draws the page model with QPainter (screen, printer, PDF) and measures texts for stretching.
#include "platform/report/PageModel.h"

#include <QFont>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace report {

// The font of a template: "Naskh" is Noto Naskh Arabic (Latin letters from DejaVu Sans),
// "Sans" DejaVu Sans, "Serif" DejaVu Serif; sized for a device of the given resolution
// drawn through a painter scaled to 1/96 inch.
QFont makeFont(const Font& f, double deviceDpi = 96);

// Height a text needs in a box of the given width (1/96 inch).
double textHeight(const QString& text, const Font& f, double width, bool wrap);

// Draws one sheet; the painter's coordinates must be 1/96 inch from the sheet's corner.
void paintSheet(QPainter& p, const Sheet& s, double deviceDpi);

// Writes every sheet to a PDF file, each with its own size and orientation, fonts embedded.
// Throws text::Error when the file cannot be written.
void writePdf(const Document& doc, const QString& path);

// Draws the document on an already set-up paged device (a printer): one sheet per page.
void printDocument(const Document& doc, QPagedPaintDevice& device);

} // namespace report
