#pragma once
// A seam for tests and benchmarks that drive a modal window from outside: Form::showModal
// shows the window, then waits in its own event loop until the window closes. While a hook is
// set, showModal calls the hook with the shown window instead of waiting, and returns when the
// hook returns, with the window's modal result (None while it is still open): a hook that does
// nothing lets the caller go on with the window open (tests/common/ModalWindows.h).
//
// Only tests and benchmarks set a hook. Nothing in the program does, and no setting, argument
// or environment variable reaches it: unset, showModal does nothing more than test one pointer.
#include <functional>

namespace ui {

class Form;

using ModalHook = std::function<void(Form& shown)>;

// Sets the hook for every window of the process; an empty function removes it.
void setModalHook(ModalHook hook);

namespace detail {
extern ModalHook* modalHook;
} // namespace detail

} // namespace ui
