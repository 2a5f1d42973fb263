#pragma once
// The cursor the report walks: a data band calls first()/next() until eof() and reads the
// current row's fields by name, without regard to case. Wrappers over the data module's
// table objects walk the live object; MemoryDataSet holds rows for tests and the
// command-line renderer.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace report {

class DataSet
{
public:
    virtual ~DataSet() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Value of a field of the current row; throws text::Error for an unknown field.
    virtual QVariant value(const QString& field) const = 0;
    virtual bool hasField(const QString& field) const = 0;
    virtual int rowCount() const = 0;
    // Where the data set stands, so a report can leave it where it found it when it must.
    virtual int position() const = 0;
    virtual void setPosition(int row) = 0;
    // A report is laid out over the data set: called before its first use in the layout and
    // after the layout ends, however it ends.
    virtual void beginReport() {}
    virtual void endReport() {}
};

class MemoryDataSet : public DataSet
{
public:
    explicit MemoryDataSet(QStringList fields = {});
    void addRow(const QVariantList& values);
    const QStringList& fields() const { return names; }

    void first() override { cur = 0; }
    void next() override { if (cur < int(rows.size())) ++cur; }
    bool eof() const override { return cur >= int(rows.size()); }
    QVariant value(const QString& field) const override;
    bool hasField(const QString& field) const override;
    int rowCount() const override { return int(rows.size()); }
    int position() const override { return cur; }
    void setPosition(int row) override { cur = row; }

    // CSV with a header line (RFC 4180 quotes); plain numbers, ISO dates and true/false
    // become values, other cells (codes such as "007") stay texts.
    static std::unique_ptr<MemoryDataSet> fromCsv(const QByteArray& csv);
    // A JSON array of objects; keys of the first object give the columns.
    static std::unique_ptr<MemoryDataSet> fromJson(const QJsonArray& rows);

private:
    int column(const QString& field) const;
    QStringList names;
    std::vector<QVariantList> rows;
    int cur = 0;
};

} // namespace report
