/*
 * Turns the C++ table declarations into SQLite DDL, and finds a declared field by name without
 * regard to case. Every identifier goes through quoteIdentifier. Calculated fields get no column.
 */
#include "platform/db/Schema.h"

using namespace Qt::StringLiterals;

namespace db {

const FieldDef* TableDef::field(const QString& fieldName) const
{
    for (const FieldDef& f : fields) {
        // The first declared field whose name matches wins; nullptr when none does.
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QString quoteIdentifier(const QString& name)
{
    QString s = name;
    // Example: a"b becomes "a""b".
    s.replace(u'"', u"\"\""_s);
    return u'"' + s + u'"';
}

static QString columnType(const FieldDef& f)
{
    switch (f.type) {
    // A Text field declared with size 0 or less gets VARCHAR(255).
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo: return QStringLiteral("LONGTEXT");
    case FieldType::Int16: return QStringLiteral("SMALLINT");
    case FieldType::Int32: return QStringLiteral("INTEGER");
    case FieldType::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Double:
    case FieldType::Quantity: return QStringLiteral("DOUBLE");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Blob: return QStringLiteral("BLOB");
    }
    // Reached only for a type value that is none of the enumerators above.
    return QStringLiteral("TEXT");
}

QStringList createTableSql(const TableDef& table)
{
    QStringList columns;
    // The hidden key comes first and is declared INTEGER PRIMARY KEY, which makes it the rowid.
    if (table.hiddenKey)
        columns << quoteIdentifier(hiddenKeyColumn()) + u" INTEGER PRIMARY KEY"_s;
    for (const FieldDef& f : table.fields) {
        if (f.calculated)
            continue;
        QString col = quoteIdentifier(f.name) + u' ' + columnType(f);
        if (f.defaultZero)
            col += u" DEFAULT 0"_s;
        columns << col;
    }
    QStringList out;
    out << u"CREATE TABLE "_s + quoteIdentifier(table.name) + u" ("_s + columns.join(u", "_s)
               + u')';
    for (const IndexDef& index : table.indexes) {
        QStringList cols;
        for (const QString& c : index.columns)
            cols << quoteIdentifier(c);
        // One CREATE INDEX per declared index, returned after the CREATE TABLE so the table exists
        // when they run.
        out << u"CREATE INDEX "_s + quoteIdentifier(index.name) + u" ON "_s
                   + quoteIdentifier(table.name) + u" ("_s + cols.join(u", "_s) + u')';
    }
    return out;
}

} // namespace db
