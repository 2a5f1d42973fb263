/*
 * MemoryDataSet keeps column names and rows of values in memory and walks them with one cursor
 * index. fromCsv and fromJson build one from test data, turning plain texts into numbers, dates or
 * booleans where they match. Field lookups go through column, which ignores case and takes the
 * first match. value reads the row under the cursor.
 */
#include "platform/report/DataSet.h"

#include "platform/text/Error.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace report {

MemoryDataSet::MemoryDataSet(QStringList fields) : names(std::move(fields)) {}

void MemoryDataSet::addRow(const QVariantList& values)
{
    QVariantList row = values;
    // Short rows are padded with null values, so value() can index any column. Longer rows keep
    // their extra cells, which no field name reaches.
    while (row.size() < names.size())
        row << QVariant();
    rows.push_back(row);
}

int MemoryDataSet::column(const QString& field) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool MemoryDataSet::hasField(const QString& field) const { return column(field) >= 0; }

QVariant MemoryDataSet::value(const QString& field) const
{
    const int c = column(field);
    // An unknown field throws even past the last row. A known field past the last row reads as an
    // empty value.
    if (c < 0)
        throw text::Error(u"الحقل %1 غير موجود"_s.arg(field), text::Error::Kind::Data);
    if (eof())
        return {};
    return rows[size_t(cur)][c];
}

namespace {

// CSV cells are texts; numbers, ISO dates and true/false written plainly become values, while
// codes such as "007" stay texts.
QVariant csvValue(const QString& s)
{
    // No leading zeros are allowed, so "007" and "01.5" stay texts. "1." and ".5" also stay texts.
    // "0.5" and "-12" become doubles.
    static const QRegularExpression number(u"^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"_s);
    static const QRegularExpression isoDate(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    if (number.match(s).hasMatch())
        return s.toDouble();
    // The pattern alone accepts "2024-13-40"; the validity check keeps such a text as a string.
    if (isoDate.match(s).hasMatch()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return d;
    }
    // Only lower-case true and false convert; "TRUE" stays a text.
    if (s == u"true" || s == u"false")
        return s == u"true";
    return s;
}

} // namespace

std::unique_ptr<MemoryDataSet> MemoryDataSet::fromCsv(const QByteArray& csv)
{
    const QString s = QString::fromUtf8(csv);
    // The list starts with one empty line, so the first cell has a line to go into.
    std::vector<QStringList> lines(1);
    QString cell;
    bool quoted = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, and commas and line
            // breaks are kept as cell text.
            if (c == u'"' && i + 1 < s.size() && s[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            // A quote in the middle of an unquoted cell also starts quoting, and the quote marks
            // themselves never enter the cell.
            quoted = true;
        } else if (c == u',') {
            lines.back() << cell;
            cell.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is one line end; a lone CR or LF also ends a line.
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
            lines.back() << cell;
            cell.clear();
            lines.emplace_back();
        } else {
            cell += c;
        }
    }
    // Adds the last cell when the text does not end with a line break.
    if (!cell.isEmpty() || !lines.back().isEmpty())
        lines.back() << cell;
    // Drops trailing blank lines. A line break at the end leaves an empty list, and a blank line
    // leaves a list holding one empty string.
    while (!lines.empty() && (lines.back().isEmpty() || lines.back() == QStringList{ QString() }))
        lines.pop_back();
    if (lines.empty())
        throw text::Error(u"ملف CSV فارغ"_s, text::Error::Kind::File);
    // The first line gives the field names; every later line is a row, converted cell by cell.
    auto ds = std::make_unique<MemoryDataSet>(lines.front());
    for (size_t i = 1; i < lines.size(); ++i) {
        QVariantList row;
        for (const QString& v : lines[i])
            row << csvValue(v);
        ds->addRow(row);
    }
    return ds;
}

std::unique_ptr<MemoryDataSet> MemoryDataSet::fromJson(const QJsonArray& rows)
{
    QStringList names;
    // Columns come only from the first object, in its keys' sorted order. Keys that only later
    // objects have are ignored, and keys a later object lacks read as empty values.
    if (!rows.isEmpty())
        names = rows.first().toObject().keys();
    auto ds = std::make_unique<MemoryDataSet>(names);
    static const QRegularExpression isoDate(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    for (const auto& r : rows) {
        const QJsonObject o = r.toObject();
        QVariantList row;
        for (const QString& n : names) {
            QVariant v = o.value(n).toVariant();
            // Dates travel as "yyyy-MM-dd" texts in JSON.
            if (v.metaType().id() == QMetaType::QString && isoDate.match(v.toString()).hasMatch())
                v = QDate::fromString(v.toString(), Qt::ISODate);
            row << v;
        }
        ds->addRow(row);
    }
    return ds;
}

} // namespace report
