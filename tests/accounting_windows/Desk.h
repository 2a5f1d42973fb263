#pragma once
// The accounting desk as the bursar meets it: a program folder with the books written in, the
// situation, reconciliation and off-budget windows created as the program creates them, the
// report wrappers over the data module's table objects, scripted boxes, recorded sounds and a
// document capture.
#include "../accounting/BooksFixture.h"
#include "tests/common/Documents.h"
#include "tests/common/Typing.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QTemporaryDir>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace desk {

struct Desk
{
    Desk();
    ~Desk();

    TDataModule1& dm() { return books.dm(); }

    books::Books books;
    QTemporaryDir captures;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds{true};
};

// Every document captured so far has every text whole in its box and keeps 10 mm margins.
void checkCapturedDocuments();

// Typing as the user does, one character at a time (Arabic included).
using testui::type;
// Picks the item of that text in a combo box, as a choice in its list does.
void pick(QComboBox* box, const QString& item);
// Pastes a text into a box as the bursar does: Ctrl+V, or "Paste" from the box's context menu
// (the right click).
void pasteWithKeys(QLineEdit* box, const QString& text);
void pasteThroughContextMenu(QLineEdit* box, const QString& text);

// A captured sheet read as the (name, text) pairs of its texts, in dump order.
using testdocs::sheetsOf;
using testdocs::SheetTexts;
using testdocs::textOf;
QStringList textsOf(const SheetTexts& sheet, const QString& name);
// Every text printed on a sheet, in dump order.
QStringList allTexts(const SheetTexts& sheet);
using testdocs::pdfText;
// With QASREL_SCREENSHOTS set, keeps a copy of the last captured document's PDF there (to look
// at its pages).
void keepPdf(const QString& name);

} // namespace desk
