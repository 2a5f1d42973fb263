#pragma once
// The one catch point of the program: every handler, event, timer tick, creation step and
// callback runs inside guarded(), which shows the standard error box with the error's own
// text and returns, so no exception ever crosses the event loop.
#include "platform/text/Error.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

namespace ui {

class Form;

// Finds the window a handler belongs to (the object itself or its nearest Form ancestor).
Form* formOf(const QObject* object);

// Shows the standard error box ("Qasrel"/OK) with the given text.
void showErrorBox(const QString& message);

// Marks a handler of `form` as running: its activation step waits until the handler ends.
class HandlerScope
{
public:
    explicit HandlerScope(Form* form);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    Form* form;
};

// How many handlers an error has ended so far, in the whole program: a step that runs other
// handlers (a grid's Enter running the window's key rules) tells by it whether one failed.
int handlerErrors();
namespace detail {
// Counts the error being handled; a box whose text that very error refused (refusedIn) takes the
// focus with its text selected, before the error box opens: the text waits there to be mended
// once the box is answered, and the keys typed then replace it.
void countHandlerError();
void refusedIn(QLineEdit* box);
// While the focus moves (a box's exit or entry steps run), a refused box is selected where it
// stands and the focus goes on where it was going.
class FocusMoving
{
public:
    FocusMoving();
    ~FocusMoving();
    FocusMoving(const FocusMoving&) = delete;
    FocusMoving& operator=(const FocusMoving&) = delete;
};
}

// Reads a box's text with `read` (given the text). An error `read` throws is the box's refusal:
// it ends the handler as any error does, and the box keeps its text, selected, with the focus
// (whatever button or box the person clicked to save). The window stays in its mode.
template <class F>
auto readBox(const QLineEdit* box, F&& read) -> decltype(std::forward<F>(read)(QString()))
{
    try {
        return std::forward<F>(read)(box->text());
    } catch (...) {
        detail::refusedIn(const_cast<QLineEdit*>(box));
        throw;
    }
}

// Runs f; any error ends it and is shown in the standard error box. Returns true when f
// finished without an error.
template <class F>
bool guarded(const QObject* context, F&& f)
{
    HandlerScope scope(formOf(context));
    try {
        std::forward<F>(f)();
        return true;
    } catch (const text::Error& e) {
        detail::countHandlerError();
        showErrorBox(e.message());
    } catch (const std::exception& e) {
        detail::countHandlerError();
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        detail::countHandlerError();
        showErrorBox(QStringLiteral("خطأ غير معروف"));
    }
    return false;
}

// connect() whose slot runs inside guarded(context, ...). Use it for every handler:
//   ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
template <class Sender, class Signal, class F>
QMetaObject::Connection on(Sender* sender, Signal signal, const QObject* context, F f)
{
    return QObject::connect(sender, signal, context,
                            [context, f = std::move(f)](auto&&... args) mutable -> void {
                                guarded(context, [&] {
                                    if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                                        f(std::forward<decltype(args)>(args)...);
                                    else
                                        f();
                                });
                            });
}

} // namespace ui
