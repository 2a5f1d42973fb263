/*
 * Wraps one SQLite prepared statement: text checked to a single statement, values bound in storage
 * form, rows stepped, columns read back as Values. A Statement belongs to the Connection it was
 * made on. bind() is used before step() or exec(), and reset() is needed before binding again.
 * Column readers are meaningful only while step() has just returned true. converted() turns raw
 * storage into a field type by fast paths and otherwise defers to fromStorage.
 */
#include "platform/db/Statement.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/WriteHook.h"
#include "platform/text/Error.h"

#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

namespace db {

namespace detail {

sqlite3_stmt* prepareOne(sqlite3* handle, const QByteArray& sql)
{
    sqlite3_stmt* first = nullptr;
    const char* tail = nullptr;
    // If the first preparation fails, the engine's error is captured before finalizing and then
    // thrown.
    if (const int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &first, &tail); rc != SQLITE_OK) {
        const Error e = engineError(handle, rc);
        sqlite3_finalize(first);
        throw e;
    }
    // What follows the first statement may only be blanks, comments and semicolons.
    const qsizetype rest = sql.size() - qsizetype(tail - sql.constData());
    sqlite3_stmt* second = nullptr;
    // Preparing the remainder finds any second statement without running anything. A second
    // statement, or a remainder that fails to parse, refuses the whole text.
    const int rc = sqlite3_prepare_v2(handle, tail, int(rest), &second, nullptr);
    if (rc != SQLITE_OK || second) {
        sqlite3_finalize(second);
        sqlite3_finalize(first);
        throw Error(u"Une seule instruction SQL par appel"_s);
    }
    return first;
}

} // namespace detail

Statement::Statement(const Connection& connection, const QString& sql) : conn(&connection)
{
    if (!connection.raw())
        throw Error(u"Connexion fermée"_s);
    // The text goes to the engine as UTF-8.
    stmt = detail::prepareOne(connection.raw(), sql.toUtf8());
}

Statement::~Statement()
{
    sqlite3_finalize(stmt);
}

// The moved-from object keeps a null handle, and finalizing null in its destructor does nothing.
Statement::Statement(Statement&& other) noexcept : conn(other.conn), stmt(other.stmt)
{
    other.stmt = nullptr;
}

Statement& Statement::bind(int index, const Value& value)
{
    int rc = SQLITE_OK;
    if (db::isNull(value)) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (isCurrency(value)) {
        // Currency is bound as its raw integer count of 1/10000, so sums stay exact.
        rc = sqlite3_bind_int64(stmt, index, value.value<text::Currency>().raw());
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Bool binds as 0 or 1 through toLongLong.
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, since b goes away when this case
            // ends.
            rc = sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            // A QDate binds as that day at 00:00:00.
            const QDateTime dt = value.typeId() == QMetaType::QDate
                                     ? QDateTime(value.toDate(), QTime(0, 0))
                                     : value.toDateTime();
            const QByteArray t = dt.toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8();
            rc = sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            const QString s = value.toString();
            // Any other kind binds as its string, in UTF-16; the length given is in bytes, two per
            // code unit.
            rc = sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw engineError(conn->raw(), rc);
    return *this;
}

Statement& Statement::bind(const QString& name, const Value& value)
{
    // The name is matched with its prefix. 0 means the statement has no such parameter.
    const int index = sqlite3_bind_parameter_index(stmt, name.toUtf8().constData());
    if (index == 0)
        throw Error(u"Paramètre inconnu : "_s + name);
    return bind(index, value);
}

Statement& Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step()
{
    // The hook runs once per run of a writing statement: before its first step, when it is not yet
    // in progress, and never for a read-only statement.
    if (detail::writeHook && !sqlite3_stmt_busy(stmt) && !sqlite3_stmt_readonly(stmt))
        detail::runWriteHook(WriteKind::Statement, sqlite3_sql(stmt));
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is built before reset so that it reports the step's failure. The reset leaves the
    // statement ready to run again.
    const Error e = engineError(conn->raw(), rc);
    sqlite3_reset(stmt);
    throw e;
}

int Statement::exec()
{
    while (step()) {
    }
    // sqlite3_changes reports the connection's most recent insert, update or delete.
    return sqlite3_changes(conn->raw());
}

void Statement::reset()
{
    sqlite3_reset(stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

Value Statement::value(int column) const
{
    // Follows what the engine stored in this row, not the column's declared type.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return Value(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return Value(textValue(column));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(stmt, column);
        return Value(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt, column)));
    }
    default:
        return {};
    }
}

Value Statement::value(int column, FieldType type, bool* unreadable) const
{
    // Only a conversion error reads as NULL; any other exception passes through.
    try {
        return converted(column, type);
    } catch (const text::ConversionError&) {
        if (unreadable)
            *unreadable = true;
        return {};
    }
}

Value Statement::converted(int column, FieldType type) const
{
    // Direct paths for the usual storage forms (whole tables are loaded this way).
    const int kind = sqlite3_column_type(stmt, column);
    if (kind == SQLITE_NULL)
        return {};
    // Bytes are a value of a binary column only, and a binary column holds nothing else: read
    // as another kind they would become a text, a number or a date that nobody stored.
    if ((kind == SQLITE_BLOB) != (type == FieldType::Blob))
        throw text::ConversionError(u"قيمة من غير نوع العمود"_s);
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (kind == SQLITE_TEXT)
            return Value(textValue(column));
        break;
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
        // A number the column cannot hold is no value of it: never cut to its low bits.
        if (kind == SQLITE_INTEGER)
            return Value(int(storedWholeNumber(sqlite3_column_int64(stmt, column), type)));
        break;
    case FieldType::Double:
        if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)
            return Value(sqlite3_column_double(stmt, column));
        break;
    case FieldType::Quantity:
        if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)
            return quantityValue(text::Quantity::fromDouble(sqlite3_column_double(stmt, column)));
        break;
    case FieldType::Currency:
        // Currency takes only integer storage here; other storage falls through to fromStorage.
        if (kind == SQLITE_INTEGER)
            return currencyValue(text::Currency::fromRaw(sqlite3_column_int64(stmt, column)));
        break;
    case FieldType::Boolean:
        if (kind == SQLITE_INTEGER)
            return Value(sqlite3_column_int64(stmt, column) != 0);
        break;
    case FieldType::DateTime:
        if (kind == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return Value(storedDateTime(QByteArrayView(p, sqlite3_column_bytes(stmt, column))));
        }
        break;
    default:
        break;
    }
    // Storage forms without a direct path above go through the engine's value and fromStorage.
    return fromStorage(value(column), type);
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(stmt, column);
}

QString Statement::textValue(int column) const
{
    // The file is UTF-8; Qt's decoder is quicker than the engine's conversion to UTF-16.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!p)
        return {};
    // sqlite3_column_bytes is taken after sqlite3_column_text, so it gives the UTF-8 length of
    // that text. A NULL column gives a null pointer, which returns an empty QString above.
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt, column));
}

} // namespace db
