#pragma once
// A prepared statement with bound values. Identifiers in the text come only from constants or
// declared fields (quoted with quoteIdentifier); every value is bound.
#include "platform/db/Value.h"
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

namespace detail {
// The one statement of `sql` prepared on `handle` (nullptr for a text of blanks and comments
// only). A text that holds more than one statement is refused (db::Error) before anything of it
// runs: one statement per call, whatever the text.
sqlite3_stmt* prepareOne(sqlite3* handle, const QByteArray& sql);
} // namespace detail

class Statement
{
public:
    // `sql` is one statement (detail::prepareOne): a text of more is refused.
    Statement(const Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    // Index from 1. QVariant kinds: invalid = NULL, integers/bool, double, QString, QByteArray,
    // text::Currency (raw ×10⁴), QDateTime/QDate ("YYYY-MM-DD HH:MM:SS").
    Statement& bind(int index, const Value& value);
    // Named parameter (":name", "@name" or "$name", prefix included).
    Statement& bind(const QString& name, const Value& value);
    Statement& bindAll(const QVariantList& values);   // from index 1

    // true while a row is available; false when done. Throws db::Error on failure.
    bool step();
    // Runs to completion; returns the number of changed rows.
    int exec();
    void reset();   // keeps the bindings

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    // The engine's own value: qint64, double, QString, QByteArray or NULL.
    Value value(int column) const;
    // The value converted from storage to a field type (see fromStorage). A stored value that
    // is not of that type at all (a malformed date, a text that is no number) reads as NULL,
    // and `unreadable`, when given, is set.
    Value value(int column, FieldType type, bool* unreadable = nullptr) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString textValue(int column) const;

private:
    Value converted(int column, FieldType type) const;

    const Connection* conn;
    sqlite3_stmt* stmt = nullptr;
};

} // namespace db
