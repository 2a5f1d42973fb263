/*
 * Keeps the one process-wide hook alive and publishes a plain pointer to it, the pointer that is
 * tested.
 */
#include "platform/ui/ModalHook.h"

#include <memory>

namespace ui {

namespace detail {
ModalHook* modalHook = nullptr;
} // namespace detail

namespace {
std::unique_ptr<ModalHook> installed;
} // namespace

void setModalHook(ModalHook hook)
{
    if (hook) {
        installed = std::make_unique<ModalHook>(std::move(hook));
        detail::modalHook = installed.get();
    } else {
        // The pointer is cleared before the hook it points at is destroyed.
        detail::modalHook = nullptr;
        installed.reset();
    }
}

} // namespace ui
