/*
 * A second copy of the program, run inside the test process off the screen, against which the real
 * program's windows are measured. One instance, built on first use, copies the school's three
 * files into an output folder, sets up the application, creates every window and the data module,
 * then drops the activation filter. Each lookup finds a form by object name, shows it off screen,
 * checks it against the real window's client rectangle and adds the control's offset to that
 * rectangle's top-left. A failed lookup returns an empty rectangle, point or image and, where it
 * says so, leaves its cause in reason. Boxes and previews are measured on throwaway copies laid
 * out at the real one's size.
 */
#include "Twin.h"

#include "Program.h"

#include "shell/CreationOrder.h"

#include "budget/Unit29.h"
#include "budget/Unit37.h"
#include "budget/Unit38.h"

#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/report/ui/PreviewDialog.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

namespace display {

namespace {

// The twin's boxes are never shown: each is answered at once (a question with No).
ui::BoxHook* twinBoxes = nullptr;
media::SoundHook* twinSounds = nullptr;

// Only top-level forms are searched, so a child widget that shares the name is never returned; the
// first match wins, and null comes back when there is none.
QWidget* formNamed(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Form*>(w) && w->objectName() == name)
            return w;
    return nullptr;
}

// The attribute is set before the visibility test, so a form that is already shown still gets it.
// Form37 and Form38 are opened through Form29 (beside it, or for 1) once Form29 is up, not by a
// plain show. Form29 itself takes the last branch, so the recursion stops there.
void showOffScreen(QWidget* w)
{
    w->setAttribute(Qt::WA_DontShowOnScreen);
    if (w->isVisible())
        return;
    if (w->objectName() == u"Form37") {
        showOffScreen(Form29);
        Form37->openBeside(Form29);
    } else if (w->objectName() == u"Form38") {
        showOffScreen(Form29);
        Form38->openFor(1, Form29);
    } else {
        w->show();
    }
    // Lets the show and layout events run before the caller reads sizes and positions.
    QCoreApplication::processEvents();
}

// A box as the program shows it, off the screen, laid out at its own size.
std::unique_ptr<QMessageBox> shownBox(ui::BoxKind kind, const QString& text, bool withCancel)
{
    // The Cancel button, with the reject role, is added only for question boxes that ask for it.
    // The unique_ptr owns the box, which goes when the caller drops it.
    auto box = ui::makeMessageBox(nullptr, kind, text);
    if (withCancel)
        box->addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box->setAttribute(Qt::WA_DontShowOnScreen);
    box->show();
    QCoreApplication::processEvents();
    return box;
}

// Example: a button at (200,150) in the resized copy, with the real client at (400,300), gives a
// rectangle at (600,450). The first button whose text matches exactly wins.
QRect buttonOf(QMessageBox* box, const XWindow& real, const QString& text, QString* reason)
{
    // The same box at the real box's size: its buttons row lies where the real one's does.
    box->setFixedSize(real.client.size());
    box->layout()->activate();
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return QRect(b->mapTo(box, QPoint(0, 0)) + real.client.topLeft(), b->size());
    *reason = QStringLiteral("no button ") + text + QStringLiteral(" in that box");
    return {};
}

} // namespace

Twin& Twin::instance()
{
    // Built on the first call and shared by every test after it.
    static Twin twin;
    return twin;
}

Twin::Twin()
{
    // The program's own start (shell::runQasrel) over a copy of the school's folder, without
    // its event loop, the folder's lock or the update road.
    folder = QDir(outputFolder()).filePath(QStringLiteral("twin"));
    QDir().mkpath(folder);
    const QDir school(schoolFolder());
    // QFile::copy does not overwrite, so files already in the folder from an earlier run are kept
    // as they are.
    for (const QString& file : {QStringLiteral("Ledgora.mdb"), QStringLiteral("Ledgora_Maj.mdb"),
                                QStringLiteral("settings.ini")})
        QFile::copy(school.filePath(file), QDir(folder).filePath(file));
    // Set before any window is created, so what the twin's windows format follows this locale and
    // not the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::Application::setup();
    report::ui::installPreview();
    twinBoxes = new ui::BoxHook;
    twinSounds = new media::SoundHook(false);
    const QString at = folder;
    // The copied folder is captured by value, and the data module is made inside the window
    // creation in the program's own order.
    shell::createWindows([at] { shell::createDataModule(at); });
    ui::Application::finishCreation();
    // The twin's windows run their activation when shown, as the program's do when they open; a
    // click the twin follows is no turn to another window of its own (the program's window is
    // already the active one when the person clicks in it).
    qApp->removeEventFilter(&ui::Activation::instance());
}

// Asking for a form shows it, off screen, as a side effect; a null comes back unshown.
ui::Form* Twin::form(const QString& name)
{
    auto* f = qobject_cast<ui::Form*>(formNamed(name));
    if (f)
        showOffScreen(f);
    return f;
}

// Closing first and letting events run makes the show that follows run the window's opening again.
// An unknown name does nothing.
void Twin::reopen(const QString& name)
{
    auto* f = qobject_cast<ui::Form*>(formNamed(name));
    if (!f)
        return;
    if (f->isVisible()) {
        f->close();
        QCoreApplication::processEvents();
    }
    showOffScreen(f);
}

// Values are compared as text, row by row over the table's view. Returns the first matching row,
// or -1 when the grid, table or field is missing or nothing matches.
int Twin::rowWhere(const QString& formName, const QString& gridName, const QString& field, const QString& value)
{
    auto* grid = qobject_cast<ui::DBGrid*>(find(formName, gridName));
    db::TableObject* table = grid ? grid->table() : nullptr;
    if (!table || !table->FindField(field))
        return -1;
    const int index = table->FieldByName(field)->Index();
    for (int r = 0; r < table->viewCount(); ++r)
        if (db::toText(table->valueAt(r, index)) == value)
            return r;
    return -1;
}

// The text is read from the grid's model in the display role, so it is the text as the grid shows
// it. An empty string comes back for a missing grid or column.
QString Twin::cellText(const QString& formName, const QString& gridName, int row, const QString& field)
{
    auto* grid = qobject_cast<ui::DBGrid*>(find(formName, gridName));
    if (!grid)
        return {};
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName == field)
            return grid->model()->index(row, c).data(Qt::DisplayRole).toString();
    return {};
}

bool Twin::sameTitle(const XWindow& real, ui::Form* form)
{
    return form && real.title == form->windowTitle();
}

// An empty name, or the form's own name, returns the form. findChild searches every level below
// the form.
QWidget* Twin::find(const QString& formName, const QString& name)
{
    QWidget* f = form(formName);
    if (!f) {
        reason = QStringLiteral("no window ") + formName;
        return nullptr;
    }
    if (name.isEmpty() || name == formName)
        return f;
    auto* w = f->findChild<QWidget*>(name);
    if (!w)
        reason = QStringLiteral("no control ") + name + QStringLiteral(" in ") + formName;
    return w;
}

// The sizes must match exactly, or the offsets would not carry over. Example reason: "Form2 is
// 800x600 on the screen and 790x580 as its code lays it out".
QRect Twin::place(const XWindow& real, const QString& formName, const QString& control)
{
    QWidget* w = find(formName, control);
    if (!w)
        return {};
    QWidget* f = w->window();
    if (f->size() != real.client.size()) {
        reason = QStringLiteral("%1 is %2x%3 on the screen and %4x%5 as its code lays it out")
                     .arg(formName)
                     .arg(real.client.width())
                     .arg(real.client.height())
                     .arg(f->width())
                     .arg(f->height());
        return {};
    }
    if (!w->isVisibleTo(f)) {
        reason = control + QStringLiteral(" is not shown in ") + formName;
        return {};
    }
    return QRect(w->mapTo(f, QPoint(0, 0)) + real.client.topLeft(), w->size());
}

QRect Twin::cell(const XWindow& real, const QString& formName, const QString& gridName, int row, const QString& field)
{
    auto* grid = qobject_cast<ui::DBGrid*>(find(formName, gridName));
    if (!grid) {
        reason = gridName + QStringLiteral(" is no grid of ") + formName;
        return {};
    }
    if (place(real, formName, gridName).isEmpty())
        return {};
    int column = -1;
    // The loop does not stop early, so with duplicate field names the last column wins.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName == field)
            column = c;
    if (column < 0) {
        reason = QStringLiteral("no column ") + field + QStringLiteral(" in ") + gridName;
        return {};
    }
    // Rows are one line high: a row the twin's grid does not hold (one the program added) lies
    // where the row count puts it.
    const int height = grid->verticalHeader()->defaultSectionSize();
    // Example: row 5, scrolled down by 2, rows 20 pixels high, gives y = 60 in the viewport.
    const QRect r(grid->columnViewportPosition(column), (row - grid->verticalScrollBar()->value()) * height,
                  grid->columnWidth(column), height);
    // A cell whose centre falls outside the viewport is refused, since a click there would miss
    // it.
    if (r.isEmpty() || !grid->viewport()->rect().contains(r.center())) {
        reason = QStringLiteral("row %1, column %2 of %3 is not in view").arg(row).arg(field, gridName);
        return {};
    }
    QWidget* f = grid->window();
    return QRect(grid->viewport()->mapTo(f, r.topLeft()) + real.client.topLeft(), r.size());
}

QRect Twin::belowRows(const XWindow& real, const QString& formName, const QString& gridName, int rows)
{
    auto* grid = qobject_cast<ui::DBGrid*>(find(formName, gridName));
    if (!grid || place(real, formName, gridName).isEmpty())
        return {};
    QRect free = grid->viewport()->rect();
    // The band starts 2 pixels under the last row; with 3 rows 20 high it starts at 62. It needs
    // at least 6 pixels of height to be clickable.
    free.setTop(rows * grid->verticalHeader()->defaultSectionSize() + 2);
    if (free.height() < 6) {
        reason = gridName + QStringLiteral(" has no room under its rows");
        return {};
    }
    QWidget* f = grid->window();
    return QRect(grid->viewport()->mapTo(f, free.topLeft()) + real.client.topLeft(), free.size());
}

QRect Twin::boxButton(const XWindow& box, ui::BoxKind kind, const QString& button)
{
    // The text is a single dot, so the copy's buttons are laid out as in any box of that kind once
    // it is resized to the real one.
    const auto twin = shownBox(kind, QStringLiteral("."), false);
    return buttonOf(twin.get(), box, button, &reason);
}

QRect Twin::previewButton(const XWindow& preview, const QString& caption)
{
    // The preview is made over an empty document; it is shown before being fixed to the real size,
    // and its layout is then forced.
    report::ui::PreviewDialog twin(report::Document{}, {});
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    twin.show();
    twin.setFixedSize(preview.client.size());
    twin.layout()->activate();
    QCoreApplication::processEvents();
    for (QPushButton* b : twin.findChildren<QPushButton*>())
        if (b->text() == caption)
            return QRect(b->mapTo(&twin, QPoint(0, 0)) + preview.client.topLeft(), b->size());
    reason = QStringLiteral("no button ") + caption + QStringLiteral(" in the preview");
    return {};
}

QPoint Twin::boxTextStart(const XWindow& box, ui::BoxKind kind)
{
    const auto twin = shownBox(kind, QStringLiteral("."), false);
    twin->setFixedSize(box.client.size());
    twin->layout()->activate();
    auto* label = twin->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        reason = QStringLiteral("the box has no text label");
        return {};
    }
    const QRect r(label->mapTo(twin.get(), QPoint(0, 0)), label->size());
    // The point sits 3 pixels inside the label's leading edge (the right edge in right-to-left)
    // and half a text line plus one pixel below its top, on the first line of text.
    const int x = twin->layoutDirection() == Qt::RightToLeft ? r.right() - 3 : r.left() + 3;
    return QPoint(x, r.top() + label->fontMetrics().height() / 2 + 1) + box.client.topLeft();
}

QRect Twin::questionButton(const XWindow& box, const QString& button)
{
    const auto twin = shownBox(ui::BoxKind::Question, QStringLiteral("."), true);
    return buttonOf(twin.get(), box, button, &reason);
}

QImage Twin::picture(const QString& formName, const QString& control)
{
    QWidget* w = find(formName, control);
    // grab renders the widget off screen; a null image comes back when it is not found.
    return w ? w->grab().toImage() : QImage();
}

} // namespace display
