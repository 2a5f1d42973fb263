#pragma once
// The report preview: a modal window that shows the prepared sheets with zoom and page
// navigation, prints through the printer chosen in the system's dialog, sets the page up
// and exports to PDF. Nothing is printed without it.
#include "platform/report/PageModel.h"

#include <QDialog>
#include <QPrinter>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;

namespace report::ui {

class SheetView;

class PreviewDialog : public QDialog
{
public:
    PreviewDialog(Document doc, std::function<Document()> reprepare, QWidget* parent = nullptr);

    int sheet() const { return current; }
    void showSheet(int index);
    // A factor (1 for 100 %), or 0 for the page's whole width in the window (the start).
    void setZoom(double factor);
    double zoom() const;   // the factor the sheet is shown at

    // The notice of the texts the document prints cut; empty when every text is drawn whole.
    QString cutNoticeText() const;

    // Shows the next sheet (after the current one, wrapping round) holding the text;
    // false when no sheet holds it.
    bool find(const QString& text);

    // Room left around the window for its title bar and borders, which the system adds.
    static constexpr int kFrameTop = 40, kFrameSide = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void placeOnScreen();
    void print();
    void pageSetup();
    void exportPdf();
    void refresh();

    Document doc;
    std::function<Document()> reprepare;
    QPrinter printer;
    int current = 0;
    SheetView* view = nullptr;
    QScrollArea* scroll = nullptr;
    QLabel* pageLabel = nullptr;
    QComboBox* zoomBox = nullptr;
    QLineEdit* findEdit = nullptr;
    QListWidget* outline = nullptr;      // one entry per sheet: its page number
    QLabel* cutNotice = nullptr;         // the texts printed cut (Document::cut), when there are any
};

// Shows a dialog modally. The one place where the window layer's handling of modal
// previews plugs in (the opener's activation step does not run again when it closes).
void runModal(QDialog& dialog);

// Makes Report::showPreview open PreviewDialog; called once when the program starts.
void installPreview();

} // namespace report::ui
