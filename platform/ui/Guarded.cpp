#include "platform/ui/Guarded.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Form.h"

#include <QWidget>

namespace ui {

namespace {
int errors = 0;
}

int handlerErrors()
{
    return errors;
}

void detail::countHandlerError()
{
    ++errors;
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
