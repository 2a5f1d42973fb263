#include "platform/db/WriteHook.h"

#include <memory>

namespace db {

namespace detail {

WriteHook* writeHook = nullptr;

namespace {
std::unique_ptr<WriteHook> installed;
int written = 0;
} // namespace

void runWriteHook(WriteKind kind, const char* sql)
{
    if (!writeHook)
        return;
    // A copy: the hook may replace or remove itself.
    const WriteHook hook = *writeHook;
    hook(kind, ++written, QString::fromUtf8(sql));
}

} // namespace detail

void setWriteHook(WriteHook hook)
{
    detail::written = 0;
    if (hook) {
        detail::installed = std::make_unique<WriteHook>(std::move(hook));
        detail::writeHook = detail::installed.get();
    } else {
        detail::writeHook = nullptr;
        detail::installed.reset();
    }
}

} // namespace db
