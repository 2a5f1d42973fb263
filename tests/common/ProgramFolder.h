#pragma once
// A program folder for the fixtures: the program files are built once per run from the data
// folder (settings template and start-up rows) and each case starts from a copy of them.
#include "tests/common/ProgramData.h"

#include "core/data/DatabaseBuilder.h"

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace testdata {

// The program files built on first use (first sign-in password "qasrel").
inline QString builtProgramFolder()
{
    static QTemporaryDir scratch;
    static QTemporaryDir built;
    static const bool done = [] {
        coredata::BuildOptions o;
        o.folder = built.path();
        o.dataDir = copyDataDir(scratch.path());
        o.signInPassword = QStringLiteral("qasrel");
        o.iterations = 1000;
        coredata::buildProgramFiles(o);
        return true;
    }();
    Q_UNUSED(done);
    return built.path();
}

// Copies the built program files into `folder`.
inline void copyProgramFiles(const QString& folder)
{
    const QDir from(builtProgramFolder());
    for (const QString& file : from.entryList(QDir::Files))
        QFile::copy(from.filePath(file), QDir(folder).filePath(file));
}

// Writes one row into `table`: (column, value) pairs.
inline void insertRow(db::Connection& c, const QString& table,
                      const std::vector<std::pair<QString, QVariant>>& values)
{
    QStringList names, marks;
    for (const auto& v : values) {
        names << db::quoteIdentifier(v.first);
        marks << QStringLiteral("?");
    }
    db::Statement st(c, QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) + QStringLiteral(" (") +
                            names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                            marks.join(QStringLiteral(", ")) + u')');
    int i = 1;
    for (const auto& v : values)
        st.bind(i++, v.second);
    st.exec();
}

} // namespace testdata
