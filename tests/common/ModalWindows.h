#pragma once
// Modal windows that return at once: while the object lives, Form::showModal shows the window
// and returns to its caller at once, the window still open, so the test acts on it as a
// person would and closes it (platform/ui/ModalHook.h).
#include "platform/ui/ModalHook.h"

namespace testui {

class ModalWindowsReturnAtOnce
{
public:
    ModalWindowsReturnAtOnce() { ui::setModalHook([](ui::Form&) {}); }
    ~ModalWindowsReturnAtOnce() { ui::setModalHook({}); }
    ModalWindowsReturnAtOnce(const ModalWindowsReturnAtOnce&) = delete;
    ModalWindowsReturnAtOnce& operator=(const ModalWindowsReturnAtOnce&) = delete;
};

} // namespace testui
