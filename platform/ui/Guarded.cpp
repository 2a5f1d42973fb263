#include "platform/ui/Guarded.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Form.h"

#include <QPointer>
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
    QPointer<QLineEdit> box;
    std::exception_ptr error;
} refused;
int focusMoving = 0;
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
    if (focusMoving > 0) {
        // Selected once the focus has moved on (leaving a box clears its selection).
        QLineEdit* box = r.box;
        QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    } else {
        r.box->setFocus(Qt::OtherFocusReason);
        r.box->selectAll();
    }
}

detail::FocusMoving::FocusMoving()
{
    ++focusMoving;
}

detail::FocusMoving::~FocusMoving()
{
    --focusMoving;
}

void detail::refusedIn(QLineEdit* box)
{
    refused = {box, std::current_exception()};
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
