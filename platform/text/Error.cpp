/*
 * what() caches the message's UTF-8 encoding and returns a pointer into it.
 */
#include "platform/text/Error.h"

namespace text {

const char* Error::what() const noexcept
{
    if (utf8.isEmpty())
        utf8 = msg.toUtf8();
    return utf8.constData();
}

} // namespace text
