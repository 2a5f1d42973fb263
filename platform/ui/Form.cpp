#include "platform/ui/Form.h"

#include "platform/db/DataSource.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Look.h"
#include "platform/ui/TypedEntry.h"
#include "platform/ui/ModalHook.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

#include <vector>

namespace ui {

namespace {
constexpr Qt::WindowFlags kFixedBorder = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

bool inModalChain(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* f = qobject_cast<const Form*>(w); f && f->isModal())
            return true;
        if (w->isWindow() && w->windowModality() != Qt::NonModal && w->isVisible())
            return true;
    }
    return false;
}

// The tables that the window's own grids and data-aware controls show (not those of a
// companion window placed inside it).
std::vector<QPointer<db::TableObject>> shownTables(const Form* form)
{
    std::vector<QPointer<db::TableObject>> out;
    const auto add = [&](const QWidget* control, const db::DataSource* source) {
        if (control->window() != form || !source || !source->DataSet())
            return;
        for (const auto& t : out)
            if (t == source->DataSet())
                return;
        out.emplace_back(source->DataSet());
    };
    for (const DBGrid* g : form->findChildren<DBGrid*>())
        add(g, g->dataSource());
    for (const FieldLink* link : form->findChildren<FieldLink*>())
        if (const auto* control = qobject_cast<const QWidget*>(link->parent()))
            add(control, link->dataSource());
    return out;
}

// What an entry box holds, as its text.
QString entryValue(const QWidget* box)
{
    if (!box)
        return {};
    if (const auto* e = qobject_cast<const QLineEdit*>(box))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(box))
        return c->currentText();
    if (const auto* b = qobject_cast<const QAbstractButton*>(box))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(box))
        return m->toPlainText();
    if (const auto* m = qobject_cast<const QTextEdit*>(box))
        return m->toPlainText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(box))
        return s->text();
    return {};
}
} // namespace

Form::Form(QWidget* parent) : QWidget(parent, kFixedBorder)
{
    Activation::instance().install();
    applyLook();
}

Form::~Form()
{
    if (loop)
        loop->quit();
}

void Form::applyLook()
{
    setLayoutDirection(Qt::RightToLeft);
    QPalette p = palette();
    p.setColor(QPalette::Window, kWindowColour);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::setBorderIcons(bool systemMenu, bool closeBox, bool minimiseBox)
{
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (systemMenu)
        f |= Qt::WindowSystemMenuHint;
    if (closeBox)
        f |= Qt::WindowCloseButtonHint;
    if (minimiseBox)
        f |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(f);
}

ModalResult Form::showModal()
{
    Application::finishCreation(); // every window of the order exists before one is shown
    result = ModalResult::None;
    if (parentWidget())
        setParent(nullptr, windowFlags());
    setWindowModality(Qt::ApplicationModal);
    QEventLoop modalLoop;
    loop = &modalLoop;
    show();
    if (isVisible()) {
        if (detail::modalHook) {
            const ModalHook hook = *detail::modalHook; // a copy: the hook may remove itself
            hook(*this);
        } else {
            modalLoop.exec(QEventLoop::DialogExec);
        }
    }
    loop = nullptr;
    if (!isVisible())
        setWindowModality(Qt::NonModal);
    return result;
}

void Form::showBeside(Form* opener)
{
    Application::finishCreation();
    if (!opener)
        opener = Activation::active();
    // A window beside a modal opener must stay usable: it becomes a child window of the
    // opener, which the opener's modality does not block.
    QWidget* wanted = (opener && opener != this && inModalChain(opener)) ? opener : nullptr;
    if (parentWidget() != wanted && !isVisible())
        setParent(wanted, windowFlags());
    if (opener && opener != this) {
        std::erase_if(opener->companions, [this](const QPointer<Form>& f) { return !f || f == this; });
        opener->companions.emplace_back(this);
    }
    show();
    raise();
}

bool Form::closeCompanions()
{
    const std::vector<QPointer<Form>> shown = companions;
    for (const QPointer<Form>& f : shown)
        if (f && f->isVisible() && !f->close())
            return false;
    companions.clear();
    return true;
}

void Form::setModalResult(ModalResult r)
{
    result = r;
    if (r == ModalResult::None || !isVisible())
        return;
    if (handlerDepth > 0)
        closePending = true;  // Activation::handlerEnded closes it
    else
        close();
}

void Form::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    guarded(this, [this] { FormClick(); });
}

void Form::runActivation()
{
    pendingActivation = false;
    activating = true;
    guarded(this, [this] { FormActivate(); });
    activating = false;
    // The entry starts from what the first activation of a showing put in the boxes.
    if (entryStartAtActivation) {
        entryStartAtActivation = false;
        startEntry();
    }
}

void Form::focusNextField()
{
    focusNextPrevChild(true);
}

bool Form::FormKeyPress(QKeyEvent* event)
{
    return enterMovesFocus && EnterKeyNext(event);
}

bool Form::EnterKeyNext(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    focusNextField();
    media::PlayKeySound();
    return true;
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!placed) {
        placed = true;
        for (QToolButton* b : findChildren<QToolButton*>())
            b->setFocusPolicy(Qt::NoFocus);
        // A click on the exit button leaves the focus where the user was typing: the box or
        // the grid's cell keeps its typing for the closing's question, and no leaving step
        // stores it first. Tab still reaches the button.
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->window() == this && QString(b->text()).remove(u'&').trimmed() == QStringLiteral("خروج"))
                b->setFocusPolicy(Qt::TabFocus);
        // A small window is made wide enough for its whole title in the title bar.
        setFixedSize(qMax(width(), titleBarWidth(windowTitle())), height());
        centreOnScreen();
        firstFocus = focusWidget();
    } else if (!isActiveWindow()) {
        // Shown again, the window starts where its first showing started (its first field, or
        // the one it chose), not on the button that closed it: Enter would close it at once.
        if (firstFocus && firstFocus->isEnabled() && firstFocus->window() == this)
            firstFocus->setFocus(Qt::OtherFocusReason);
        else if (QWidget* last = focusWidget())
            last->clearFocus();
    }
    // A showing starts its entry from what the boxes hold, and again from what its first
    // activation puts in them.
    startEntry();
    entryStartAtActivation = true;
    Activation::instance().formShown(this);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    Activation::instance().formHidden(this);
    // Hidden without closing (the sign-in window once the main window is shown), it keeps no
    // companion to close later.
    companions.clear();
    if (loop)
        loop->quit();
}

void Form::closeEvent(QCloseEvent* event)
{
    // A window's close steps decide what its pending edits become: stored through the rules
    // that go with them, or cancelled. What they leave pending is cancelled once they have
    // run, and a cell editor still open drops its text: nothing the user did not confirm is
    // stored later by another window's move.
    const std::vector<QPointer<db::TableObject>> shown = shownTables(this);
    bool canClose = false;
    // The window's own entry first, then its companions, each asking about its own.
    if (unsavedEntryDecided() && closeCompanions())
        guarded(this, [&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        if (loop)
            result = ModalResult::None;
        event->ignore();
        return;
    }
    if (loop && result == ModalResult::None)
        result = ModalResult::Cancel;
    guarded(this, [this] { FormClose(); });
    for (DBGrid* g : findChildren<DBGrid*>())
        if (g->window() == this)
            g->discardEditor();
    for (const auto& t : shown)
        if (t)
            guarded(this, [&] { t->Cancel(); });
    event->accept();
    if (endsProgramOnClose)
        Application::terminate();
}

// Nothing typed is dropped without the user's word: an entry not saved is saved, dropped or
// kept open as the user answers.
bool Form::unsavedEntryDecided()
{
    // A plain question to the window: no handler runs, so nothing else is set off by it (a
    // handler's end would run the window's waiting activation step first).
    // A check that fails keeps the window open with whatever it holds, the error shown: what
    // cannot be told saved is not dropped.
    bool unsaved = false;
    try {
        unsaved = EntryUnsaved();
    } catch (const text::Error& e) {
        showErrorBox(e.message());
        return false;
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
    if (!unsaved)
        return true;
    switch (askUnsavedEntry(QStringLiteral("البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"))) {
    case UnsavedEntry::Drop:
        // Dropped whatever the close steps then do: a typed cell's text, a typed row, a box's
        // text its field did not take.
        for (DBGrid* g : findChildren<DBGrid*>())
            if (g->window() == this)
                g->discardEditor();
        for (DBEdit* e : findChildren<DBEdit*>())
            if (e->window() == this && e->typingPending())
                e->dropTyping();
        for (const auto& t : shownTables(this))
            if (typedInto(t))
                guarded(this, [&] { t->Cancel(); });
        return true;
    case UnsavedEntry::Stay:
        return false;
    case UnsavedEntry::Save:
        break;
    }
    bool saved = false;
    guarded(this, [&] { saved = SaveEntry(); });
    return saved;
}

bool Form::EntryUnsaved()
{
    return tablesTyped() || entryBoxesChanged();
}

bool Form::tablesTyped() const
{
    for (const DBGrid* g : findChildren<DBGrid*>())
        if (g->window() == this && g->editorTyped())
            return true;
    // A box holding typing its field has not taken (refused, or not yet a value).
    for (const DBEdit* e : findChildren<DBEdit*>())
        if (e->window() == this && e->isEnabled() && e->typingPending())
            return true;
    for (const auto& t : shownTables(this))
        if (typedInto(t))
            return true;
    return false;
}

bool Form::SaveEntry()
{
    if (entrySave) {
        if (!entrySave())
            return false;
        startEntry();
    } else {
        // A typed cell is confirmed as Enter confirms it, so the window's own key rules store it
        // where it has them; one refused by its field or by those rules stays in its editor, and
        // the window with it.
        for (DBGrid* g : findChildren<DBGrid*>()) {
            if (g->window() != this || !g->editorTyped())
                continue;
            if (!g->confirmTyped())
                return false;
        }
        // A box's typing its field has not taken: taken now, or refused where it was typed.
        for (DBEdit* e : findChildren<DBEdit*>())
            if (e->window() == this && e->isEnabled() && e->typingPending())
                e->confirmTyping();
        for (const auto& t : shownTables(this))
            if (typedInto(t))
                t->Post();
    }
    return !EntryUnsaved();
}

void Form::setEntryBoxes(std::vector<QWidget*> boxes)
{
    entryBoxes.assign(boxes.begin(), boxes.end());
    startEntry();
}

void Form::startEntry()
{
    entryAtStart.clear();
    for (const auto& box : entryBoxes)
        entryAtStart << entryValue(box);
}

bool Form::entryBoxesChanged() const
{
    for (size_t i = 0; i < entryBoxes.size(); ++i) {
        const QWidget* box = entryBoxes[i];
        if (box && box->isEnabled() && i < size_t(entryAtStart.size()) && entryValue(box) != entryAtStart[qsizetype(i)])
            return true;
    }
    return false;
}

void Form::centreOnScreen()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
}

} // namespace ui
