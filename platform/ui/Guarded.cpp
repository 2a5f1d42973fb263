#include "platform/ui/Guarded.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Form.h"
#include "platform/ui/Refusals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <exception>
#include <utility>

namespace ui {

namespace {
int errors = 0;
// The box whose text the error on its way refused, with that error: a later error of the same
// handler (the first one caught and handled) is no refusal of the box.
struct Refused
{
    QPointer<QWidget> box;
    std::exception_ptr error;
} refused;
int focusMoving = 0;
}

void detail::selectBoxText(QWidget* box)
{
    if (auto* list = qobject_cast<QComboBox*>(box))
        box = list->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(box))
        text->selectAll();
}

int handlerErrors()
{
    return errors;
}

void detail::countHandlerError()
{
    ++errors;
    const Refused r = std::exchange(refused, Refused{});
    if (!r.box || !r.error || r.error != std::current_exception())
        return;
    QWidget* box = r.box;
    if (focusMoving > 0) {
        // Selected once the focus has moved on (leaving a box clears its selection).
        QMetaObject::invokeMethod(box, [box] { detail::selectBoxText(box); }, Qt::QueuedConnection);
    } else {
        box->setFocus(Qt::OtherFocusReason);
        detail::selectBoxText(box);
    }
}

bool detail::focusIsMoving()
{
    return focusMoving > 0;
}

detail::FocusMoving::FocusMoving()
{
    ++focusMoving;
}

detail::FocusMoving::~FocusMoving()
{
    --focusMoving;
}

void detail::refusedIn(QWidget* box)
{
    refused = {box, std::current_exception()};
}

void detail::refusedIn(QLineEdit* box)
{
    refusedIn(static_cast<QWidget*>(box));
}

Form* formOf(const QObject* object)
{
    const QObject* o = object;
    while (o && !o->isWidgetType())
        o = o->parent();
    if (!o)
        return nullptr;
    // The nearest window: a box or dialog over a Form is not that Form.
    return qobject_cast<Form*>(static_cast<const QWidget*>(o)->window());
}

HandlerScope::HandlerScope(Form* f) : form(f)
{
    if (form)
        ++form->handlerDepth;
}

HandlerScope::~HandlerScope()
{
    if (form && --form->handlerDepth == 0)
        Activation::instance().handlerEnded(form);
}

} // namespace ui
