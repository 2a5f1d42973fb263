#pragma once
// Rollback tests: while a FailAfterTableWrite exists, the write that follows the
// (writesFirst + 1)-th write to a table (the next statement or commit, counted by
// db::setWriteHook) throws a text::Error, once. The writes before it were made, so the job's
// transaction has something to take back. A write to the table is a statement of the database
// layer that writes it (INSERT INTO, UPDATE, DELETE FROM, then its quoted name): "Stock" is not
// "Stock31_12". On destruction no hook is left set.
#include "platform/db/Schema.h"
#include "platform/db/WriteHook.h"
#include "platform/text/Error.h"

#include <QRegularExpression>
#include <QString>

class FailAfterTableWrite
{
public:
    explicit FailAfterTableWrite(const QString& table, int writesFirst = 0)
        : table(table),
          tableWrite(QStringLiteral("^(?:INSERT INTO|UPDATE|DELETE FROM) ") +
                     QRegularExpression::escape(db::quoteIdentifier(table)) + QStringLiteral("(?:[\\s(]|$)")),
          left(writesFirst + 1)
    {
        db::setWriteHook([this](db::WriteKind, int, const QString& sql) {
            if (left == 0 && !thrown) {
                thrown = true;
                throw text::Error(QStringLiteral("Échec forcé après une écriture de ") + this->table);
            }
            if (left > 0 && tableWrite.match(sql).hasMatch())
                --left;
        });
    }
    ~FailAfterTableWrite() { db::setWriteHook({}); }
    FailAfterTableWrite(const FailAfterTableWrite&) = delete;
    FailAfterTableWrite& operator=(const FailAfterTableWrite&) = delete;

    // Whether the write was refused: the job failed here and not for a cause of its own.
    bool failed() const { return thrown; }

private:
    const QString table;
    const QRegularExpression tableWrite;
    int left;
    bool thrown = false;
};
