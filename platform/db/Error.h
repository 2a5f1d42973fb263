#pragma once
// The database layer's failure: the engine's message (or the layer's own) in a text::Error.
#include "platform/text/Error.h"

namespace db {

class Error : public text::Error
{
public:
    // Kind::Database for engine failures, Kind::Data for refused values (filters, sizes, states).
    explicit Error(const QString& message, Kind kind = Kind::Database) : text::Error(message, kind) {}
};

// A value the layer refuses: bad filter literal, over-long text, wrong state, unknown field.
inline Error dataError(const QString& message) { return Error(message, text::Error::Kind::Data); }

} // namespace db
