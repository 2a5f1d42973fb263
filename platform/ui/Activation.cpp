#include "platform/ui/Activation.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace ui {

Activation& Activation::instance()
{
    // Lives as long as the process: windows may still report to it while they are destroyed.
    static Activation* tracker = new Activation;
    return *tracker;
}

Form* Activation::active()
{
    return instance().current.data();
}

void Activation::install()
{
    if (installed || !qApp)
        return;
    qApp->installEventFilter(this);
    installed = true;
}

static void removeFrom(std::vector<QPointer<Form>>& list, Form* form)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [form](const QPointer<Form>& f) { return f.isNull() || f == form; }),
               list.end());
}

void Activation::formShown(Form* form)
{
    removeFrom(recent, form);
    recent.insert(recent.begin(), form);
    makeActive(form);
}

void Activation::formHidden(Form* form)
{
    removeFrom(recent, form);
    if (current != form)
        return;
    current = nullptr;
    for (const QPointer<Form>& f : recent) {
        if (f && f->isVisible()) {
            makeActive(f);
            return;
        }
    }
}

// A window behind a modal window takes no input, unless it is a child window of it (a
// companion shown beside the modal window).
static bool blockedByModal(const QWidget* w)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (; w; w = w->parentWidget())
        if (w == modal)
            return false;
    return true;
}

void Activation::userTurnedTo(Form* form)
{
    if (!form || form == current || boxOpen() || !form->isVisible() || blockedByModal(form))
        return;
    removeFrom(recent, form);
    recent.insert(recent.begin(), form);
    makeActive(form);
}

void Activation::makeActive(Form* form)
{
    if (current == form)
        return;
    returnedFromBox = nullptr;
    current = form;
    requestActivation(form);
}

void Activation::requestActivation(Form* form)
{
    if (form->handlerDepth > 0)
        form->pendingActivation = true;
    else
        form->runActivation();
}

void Activation::handlerEnded(Form* form)
{
    if (form->closePending) {
        form->closePending = false;
        QPointer<Form> guard(form);
        if (form->isVisible())
            form->close();
        if (!guard)
            return;
    }
    if (!form->pendingActivation)
        return;
    form->pendingActivation = false;
    if (form == current && form->isVisible())
        form->runActivation();
}

void Activation::beginBox()
{
    opened.push_back({current, false});
}

void Activation::endBox()
{
    endOpened(false);
}

void Activation::beginPreview()
{
    opened.push_back({current, true});
}

void Activation::endPreview()
{
    endOpened(true);
}

void Activation::endOpened(bool preview)
{
    if (opened.empty())
        return;
    const Opened top = opened.back();
    opened.pop_back();
    Form* owner = top.owner.data();
    returnedFromBox = owner;
    // A box of the activation step itself (its error box included) does not run it again.
    if (!owner || owner != current || !owner->isVisible() || owner->activating)
        return;
    // The opt-in runs at once, while the handler that opened the box is still running.
    if (preview ? owner->reactivateAfterPreview : owner->reactivateAfterBoxes)
        owner->runActivation();
}

bool Activation::backFromBox(const QWidget* window)
{
    const auto* form = qobject_cast<const Form*>(window);
    if (!form)
        return false;
    // A box closing gives its window the focus back before it counts as closed (no window
    // manager), or once it has (a window manager activating the window again).
    const bool back = (boxOpen() && opened.back().owner == form) || returnedFromBox == form;
    if (back)
        returnedFromBox = nullptr;
    return back;
}

static bool isStrictAncestor(const QObject* ancestor, const QObject* child)
{
    for (const QObject* p = child ? child->parent() : nullptr; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

bool Activation::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWidgetType()) {
            const quint64 was = std::exchange(pressing, static_cast<QInputEvent*>(event)->timestamp());
            userTurnedTo(formOf(watched));
            pressing = was;
        }
        break;
    case QEvent::KeyPress:
        return handleKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        lastKey = nullptr;  // a new key is on its way
        break;
    default:
        break;
    }
    return false;
}

bool Activation::handleKey(QObject* watched, QKeyEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    // A key the control left unhandled travels on to its parents: the window's key step has
    // already seen it.
    if (event == lastKey && lastKeyTarget && isStrictAncestor(watched, lastKeyTarget))
        return false;
    lastKey = event;
    lastKeyTarget = watched;
    returnedFromBox = nullptr;

    Form* form = formOf(watched);
    if (!form)
        return false;
    userTurnedTo(form);

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in a grid's cell editor: the typed value is stored and the grid's key handlers
    // run before the window's key step reads the field.
    if (enter) {
        if (DBGrid* grid = DBGrid::gridEditing(static_cast<QWidget*>(watched))) {
            grid->editorKey(event);
            if (form->keyPreview)
                guarded(form, [&] { form->FormKeyPress(event); });
            return true;
        }
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    if (enter && button && button->isEnabled()) {
        // Qt buttons click on Enter only inside dialogs; ours click everywhere, then the
        // window's key step moves the focus on unless the click put it elsewhere.
        QPointer<QPushButton> guard(button);
        button->click();
        if (guard && form->focusWidget() == guard && form->keyPreview)
            guarded(form, [&] { form->FormKeyPress(event); });
        return true;
    }
    if (!form->keyPreview && watched != form)
        return false;
    bool consumed = false;
    guarded(form, [&] { consumed = form->FormKeyPress(event); });
    return consumed;
}

} // namespace ui
