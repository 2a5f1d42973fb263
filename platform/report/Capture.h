#pragma once
// Test capture: while enabled, Report::showPreview records the document instead of opening
// the preview: its text dump and a real PDF in the capture folder, in order of showing.
#include "platform/report/PageModel.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace report {

struct CapturedDocument
{
    QString name;
    QString dump;
    QString pdfPath;
    int sheets = 0;
    Document document;

    // Texts printed by the object of that name (exact name), in order of printing.
    QStringList texts(const QString& objectName) const;

    // Every text that does not fit its box (glyphs cut, lines lost, box lower than its font),
    // one line each (ClippedText::describe); a template test expects none.
    QStringList clippedTexts() const;

    // Every item closer than `mm` to an edge of its sheet, where a printer cannot print, one
    // line each; a template test expects none for its page's margins.
    QStringList outsideMargins(double mm = 10) const;
};

class Capture
{
public:
    // Starts recording into `folder` (created if needed); forgets earlier captures.
    static void enable(const QString& folder, bool writePdf = true);
    static void disable();
    static bool enabled();
    static const std::vector<CapturedDocument>& documents();
    static void clear();

    static void record(const Document& doc);   // used by Report::showPreview
};

} // namespace report
