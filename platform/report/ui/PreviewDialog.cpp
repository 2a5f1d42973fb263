/*
 * A modal preview of a prepared Document, one sheet at a time. The pages are listed by number in
 * an outline, and the toolbar offers zoom, search, print, page setup and PDF export. All
 * navigation goes through `current`, and refresh() is the one place that clamps it and brings the
 * label, outline, cut notice and view in line with `doc`. pageSetup can replace `doc` through the
 * reprepare callback. installPreview registers a handler that builds and runs a fresh dialog for
 * each preview.
 */
#include "platform/report/ui/PreviewDialog.h"

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace report::ui {

// Paints one sheet at the chosen zoom, white paper on the grey background of the scroll area.
class SheetView : public QWidget
{
public:
    explicit SheetView(QWidget* parent) : QWidget(parent) {}

    // Sizes the widget to the paper at this zoom, in millimetres / 25.4 × dpi × zoom. With no
    // sheet it uses 210 × 297. At 96 dpi and zoom 1, 210 mm gives 793 pixels.
    void show(const Sheet* s, double z)
    {
        sheet = s;
        zoom = z;
        const double dpi = logicalDpiX();
        const QSizeF mm(s ? s->widthMm : 210, s ? s->heightMm : 297);
        setFixedSize(int(mm.width() / 25.4 * dpi * zoom), int(mm.height() / 25.4 * dpi * zoom));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!sheet)
            return;
        const double dpi = logicalDpiX();
        // One painter unit becomes 1/96 inch at zoom 1, whatever the screen's dpi.
        p.scale(dpi / 96.0 * zoom, logicalDpiY() / 96.0 * zoom);
        paintSheet(p, *sheet, dpi);
    }

private:
    const Sheet* sheet = nullptr;
    double zoom = 1;
};

PreviewDialog::PreviewDialog(Document d, std::function<Document()> again, QWidget* parent)
    : QDialog(parent), doc(std::move(d)), reprepare(std::move(again)), printer(QPrinter::HighResolution)
{
    setWindowTitle(u"معاينة الطباعة"_s);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto* bar = new QHBoxLayout;
    // With auto-default off, no button becomes the dialog's default when it takes focus.
    auto button = [&](const QString& caption, auto fn) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        ::ui::on(b, &QPushButton::clicked, this, fn);
        bar->addWidget(b);
        return b;
    };
    button(u"طباعة"_s, [this] { print(); });
    button(u"إعداد الصفحة"_s, [this] { pageSetup(); });
    button(u"تصدير PDF"_s, [this] { exportPdf(); });
    bar->addSpacing(12);
    button(u"الأولى"_s, [this] { showSheet(0); });
    // Previous and next rely on showSheet clamping, so they stay put at either end.
    button(u"السابقة"_s, [this] { showSheet(current - 1); });
    pageLabel = new QLabel(this);
    bar->addWidget(pageLabel);
    button(u"التالية"_s, [this] { showSheet(current + 1); });
    button(u"الأخيرة"_s, [this] { showSheet(int(doc.sheets.size()) - 1); });
    bar->addSpacing(12);
    zoomBox = new QComboBox(this);
    // The data 0.0 marks fit-to-width. zoom() and eventFilter treat any value not above 0 that
    // way.
    zoomBox->addItem(u"عرض الصفحة"_s, 0.0);   // the page's whole width in the window
    for (int z : { 50, 75, 100, 125, 150, 200 })
        zoomBox->addItem(u"%1%"_s.arg(z), z / 100.0);
    zoomBox->setCurrentIndex(0);
    ::ui::on(zoomBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    bar->addWidget(zoomBox);
    bar->addSpacing(12);
    findEdit = new QLineEdit(this);
    findEdit->setMaximumWidth(160);
    bar->addWidget(findEdit);
    button(u"بحث"_s, [this] { find(findEdit->text()); });
    bar->addStretch();
    button(u"إغلاق"_s, [this] { accept(); });

    view = new SheetView(this);
    scroll = new QScrollArea(this);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(view);
    // Lets the dialog see the scroll area's resizes, which refit the page in fit-to-width mode.
    scroll->installEventFilter(this);
    outline = new QListWidget(this);
    outline->setMaximumWidth(180);
    ::ui::on(outline, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != current)
            showSheet(row);
    });
    auto* split = new QSplitter(this);
    split->addWidget(outline);
    split->addWidget(scroll);
    split->setStretchFactor(1, 1);
    // A text drawn cut is never printed without notice.
    cutNotice = new QLabel(this);
    cutNotice->setWordWrap(true);
    cutNotice->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cutNotice);
    layout->addWidget(split, 1);
    placeOnScreen();
    refresh();
}

void PreviewDialog::placeOnScreen()
{
    // Inside the screen's available area (the task bar excluded), its title bar and borders
    // included: their size is not known before the window is shown, so room is left for them.
    const QWidget* opener = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = opener && opener->screen() ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry().adjusted(kFrameSide, kFrameTop, -kFrameSide, -kFrameSide);
    const QSize least = minimumSizeHint();
    // At least 1000 × 760, or the layout's minimum hint if larger, but never beyond the reduced
    // area.
    const QSize size(std::min(std::max(1000, least.width()), area.width()), std::min(std::max(760, least.height()), area.height()));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

double PreviewDialog::zoom() const
{
    const double chosen = zoomBox->currentData().toDouble();
    if (chosen > 0)
        return chosen;
    // The page's width fits the view, its vertical scroll bar and a margin on each side kept.
    const Sheet* s = doc.sheets.empty() ? nullptr : &doc.sheets[size_t(std::clamp(current, 0, int(doc.sheets.size()) - 1))];
    const double pageWidth = (s ? s->widthMm : 210) / 25.4 * view->logicalDpiX();
    // Viewport width less the scroll bar and 8 on each side. With 800 of room and a 210 mm page at
    // 96 dpi (793.7), the zoom is about 1.008. It never goes below 0.1.
    const int room = scroll->maximumViewportSize().width() - scroll->verticalScrollBar()->sizeHint().width() - 16;
    return std::max(0.1, room / pageWidth);
}

bool PreviewDialog::eventFilter(QObject* watched, QEvent* e)
{
    // The page's width follows the view's.
    if (watched == scroll && e->type() == QEvent::Resize && zoomBox->currentData().toDouble() <= 0)
        refresh();
    return QDialog::eventFilter(watched, e);
}

void PreviewDialog::setZoom(double factor)
{
    // Only factors listed in the box are taken. Any other factor is ignored, and 0.0 selects
    // fit-to-width.
    const int i = zoomBox->findData(factor);
    if (i >= 0)
        zoomBox->setCurrentIndex(i);
}

void PreviewDialog::showSheet(int index)
{
    if (doc.sheets.empty())
        return;
    current = std::clamp(index, 0, int(doc.sheets.size()) - 1);
    refresh();
}

void PreviewDialog::refresh()
{
    const int n = int(doc.sheets.size());
    // An empty document leaves `current` at 0 and shows "0 / 0".
    current = std::clamp(current, 0, std::max(0, n - 1));
    pageLabel->setText(u"%1 / %2"_s.arg(n ? current + 1 : 0).arg(n));
    // The outline is rebuilt only when the sheet count changes. It is rebuilt with signals
    // blocked, so it does not call showSheet.
    if (outline->count() != n) {
        const QSignalBlocker block(outline);
        outline->clear();
        for (int i = 1; i <= n; ++i)
            outline->addItem(QString::number(i));
    }
    // Shown only while `doc.cut` has entries, which are joined with " | ".
    cutNotice->setText(doc.cut.isEmpty() ? QString() : u"نصوص لا تتسع لها خاناتها فتطبع ناقصة: "_s + doc.cut.join(u" | "_s));
    cutNotice->setVisible(!doc.cut.isEmpty());
    if (n && outline->currentRow() != current) {
        const QSignalBlocker block(outline);
        outline->setCurrentRow(current);
    }
    view->show(n ? &doc.sheets[size_t(current)] : nullptr, zoom());
}

QString PreviewDialog::cutNoticeText() const
{
    // isVisibleTo holds even before the dialog itself is shown.
    return cutNotice->isVisibleTo(this) ? cutNotice->text() : QString();
}

bool PreviewDialog::find(const QString& text)
{
    const int n = int(doc.sheets.size());
    if (text.isEmpty() || n == 0)
        return false;
    // Starts at the sheet after `current`, wraps around, and ends on `current` itself. With 3
    // sheets and current 1, it searches 2, 0, 1. The match is by case-sensitive substring.
    for (int k = 1; k <= n; ++k) {
        const int i = (current + k) % n;
        for (const Item& it : doc.sheets[size_t(i)].items)
            if (it.kind == Item::Text && it.text.contains(text)) {
                showSheet(i);
                return true;
            }
    }
    return false;
}

void PreviewDialog::print()
{
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, int(doc.sheets.size()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    Document toPrint;
    toPrint.name = doc.name;
    if (printer.printRange() == QPrinter::PageRange) {
        // Printer pages are numbered from 1, and a range past the last sheet stops at it.
        for (int i = printer.fromPage(); i <= printer.toPage() && i <= int(doc.sheets.size()); ++i)
            toPrint.sheets.push_back(doc.sheets[size_t(i - 1)]);
    } else {
        toPrint.sheets = doc.sheets;
    }
    printer.setDocName(doc.name);
    // Existing.
    printer.setFullPage(true);   // the page model measures from the paper's corner
    printDocument(toPrint, printer);
}

void PreviewDialog::pageSetup()
{
    // Paper and margins in millimetres, whatever the desktop's measurement system.
    QPageLayout layout = printer.pageLayout();
    // Existing.
    layout.setUnits(QPageLayout::Millimeter);
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, this);
    // When cancelled or without a callback, `doc` is left as it is. An accepted layout still stays
    // on `printer` for later printing.
    if (dialog.exec() != QDialog::Accepted || !reprepare)
        return;
    // The document is prepared again; the owner's callbacks are written to allow it.
    doc = reprepare();
    refresh();
}

void PreviewDialog::exportPdf()
{
    // Falls back to the document's name when it has no title.
    const QString proposed = (doc.title.isEmpty() ? doc.name : doc.title) + u".pdf"_s;
    QString path = ::ui::saveFileDialog(u"تصدير PDF"_s, proposed, u"PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    // Appends the extension when the chosen path lacks it, in any letter case.
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    writePdf(doc, path);
}

void runModal(QDialog& dialog)
{
    ::ui::PreviewScope scope;
    dialog.exec();
}

void installPreview()
{
    Report::setPreviewHandler([](const Document& doc, const std::function<Document()>& reprepare) {
        // The dialog gets its own copy of the document and is parented to the active window, if
        // there is one.
        PreviewDialog dialog(doc, reprepare, QApplication::activeWindow());
        runModal(dialog);
    });
}

} // namespace report::ui
