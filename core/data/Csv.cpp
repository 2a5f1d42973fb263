/*
 * Splits CSV text into rows of fields with a small state machine: `quoted` is true while inside a
 * quoted field, `fieldStarted` records that the current field already holds text or opened a
 * quote, and the `endField` and `endRow` lambdas push the buffers into the row and the result.
 * `readCsv` reads the whole file as UTF-8, passes it to `parseCsv` and puts the path in front of
 * any parse error.
 */
#include "core/data/Csv.h"

#include "platform/text/Error.h"

#include <QFile>

namespace coredata {

std::vector<QStringList> parseCsv(const QString& content)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, fieldStarted = false;
    auto endField = [&] {
        row << field;
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        // A blank line is no row.
        if (!(row.size() == 1 && row.front().isEmpty()))
            rows.push_back(row);
        row.clear();
    };
    const qsizetype n = content.size();
    // A leading byte-order mark is skipped, so it does not become part of the first header name.
    for (qsizetype i = content.startsWith(QChar(0xFEFF)) ? 1 : 0; i < n; ++i) {
        const QChar c = content.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote is one literal quote: "a""b" gives a"b. A single
                // quote closes the quoting.
                if (i + 1 < n && content.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is one line end; a lone CR or LF also ends the row.
            if (c == u'\r' && i + 1 < n && content.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw text::Error(QStringLiteral("علامة تنصيص مفتوحة لا تغلق في الملف"), text::Error::Kind::File);
    // Flushes a last row that has no final line break; empty content gives no rows at all.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

std::vector<QStringList> readCsv(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw text::Error(QStringLiteral("تعذرت قراءة %1: %2").arg(path, f.errorString()), text::Error::Kind::File);
    try {
        return parseCsv(QString::fromUtf8(f.readAll()));
    } catch (const text::Error& e) {
        // The parse error is raised again with the file's path in front, as a file error.
        throw text::Error(path + QStringLiteral(" : ") + e.message(), text::Error::Kind::File);
    }
}

} // namespace coredata
