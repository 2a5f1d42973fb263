#pragma once
// Every row of some tables as the file stores them, one text a row ("table|cell|cell|..."), in
// stored order: what a refused step must leave exactly as it was.
#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"

#include <QStringList>

namespace testdata {

inline QStringList storedRows(db::Connection& connection, const QStringList& tables)
{
    QStringList out;
    for (const QString& table : tables) {
        db::Statement st(connection, QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(table) +
                                         QStringLiteral(" ORDER BY rowid"));
        while (st.step()) {
            QStringList cells{table};
            for (int c = 0; c < st.columnCount(); ++c)
                cells << db::toText(st.value(c));
            out << cells.join(u'|');
        }
    }
    return out;
}

} // namespace testdata
