#pragma once
// Field lists as the table objects take them: "A;B" with blanks around the names ignored.
#include <QStringList>

namespace db {

inline QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

} // namespace db
