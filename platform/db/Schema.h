#pragma once
// Declarations of tables and fields, written once in C++; the DDL, the field metadata of
// the table objects and the shipped databases are all produced from them.
#include "platform/db/Domain.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

enum class FieldType {
    Text,       // VARCHAR(size); size enforced on post
    Memo,       // LONGTEXT (TEXT affinity)
    Int16,      // SMALLINT
    Int32,      // INTEGER
    AutoInc,    // INTEGER PRIMARY KEY AUTOINCREMENT, read-only
    Double,     // DOUBLE
    Quantity,   // DOUBLE in the file: a quantity of goods, held at four decimals (text::Quantity)
    Currency,   // CURRENCY: int64 of 1/10000
    DateTime,   // DATETIME "YYYY-MM-DD HH:MM:SS"; 1899-12-30 00:00:00 is the zero date
    Boolean,    // BOOLEAN 0/1
    Blob        // BLOB (photographs: the file's own bytes)
};

enum class Align { Default, Left, Center, Right };

struct FieldDef
{
    QString name;               // exactly as in the database: accents, blanks and "°" included
    FieldType type = FieldType::Text;
    int size = 0;               // characters, for Text
    QString displayFormat;      // FormatFloat / date mask for display text
    QString editFormat;         // mask for edit text
    Align align = Align::Default;
    bool defaultZero = false;   // DDL "DEFAULT 0"
    bool calculated = false;    // not stored; filled by the object's calc handler
    Domain domain;              // the values a stored figure may take (Domain.h)
};

struct IndexDef
{
    QString name;
    QStringList columns;
};

struct TableDef
{
    QString name;                   // exactly as in the database
    std::vector<FieldDef> fields;   // stored fields, in column order
    // Key-less table: a hidden INTEGER PRIMARY KEY column gives each row a stable identity;
    // it is never exposed as a field.
    bool hiddenKey = false;
    std::vector<IndexDef> indexes;  // non-unique indexes on link and order columns

    const FieldDef* field(const QString& fieldName) const;  // without regard to case
};

// Name of the hidden key column of key-less tables.
inline QString hiddenKeyColumn() { return QStringLiteral("__row"); }

// "CREATE TABLE ..." and "CREATE INDEX ..." statements; every identifier double-quoted.
QStringList createTableSql(const TableDef& table);
// Quotes an identifier for SQLite: "name" with inner quotes doubled.
QString quoteIdentifier(const QString& name);

} // namespace db
