/*
 * Loads test data into a Report. applyJson binds every data set in the JSON, then sets variables,
 * texts and, when present, the current time. applyCsv binds one CSV data set under a given name.
 * The DataFile owns each data set it creates in dataSets, and the Report is handed only the
 * pointers from get().
 */
#include "platform/report/DataFile.h"

#include "platform/report/Report.h"

#include "platform/text/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace report {

void DataFile::applyJson(Report& r, const QByteArray& json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // A JSON document whose top level is an array is refused too, not only text that fails to
    // parse.
    if (doc.isNull() || !doc.isObject())
        throw text::Error(u"ملف بيانات غير صالح: %1"_s.arg(err.errorString()), text::Error::Kind::File);
    const QJsonObject root = doc.object();
    const QJsonObject sets = root.value(u"datasets"_s).toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        // The unique_ptr is moved into the vector before get() is taken. Growing the vector moves
        // only the pointers, so the data set itself stays where it is.
        dataSets.push_back(MemoryDataSet::fromJson(it.value().toArray()));
        r.setDataSet(it.key(), dataSets.back().get());
    }
    const QJsonObject vars = root.value(u"variables"_s).toObject();
    for (auto it = vars.begin(); it != vars.end(); ++it) {
        QVariant v = it.value().toVariant();
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        // A string variable that reads as an ISO date becomes a QDate, so "2024-03-15" compares
        // and formats as a date. Other strings stay texts.
        if (v.metaType().id() == QMetaType::QString && d.isValid())
            v = d;
        r.setVariable(it.key(), v);
    }
    const QJsonObject texts = root.value(u"texts"_s).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        r.setText(it.key(), it.value().toString());
    if (root.contains(u"now"_s))
        r.setNow(QDateTime::fromString(root.value(u"now"_s).toString(), Qt::ISODate));
}

void DataFile::applyCsv(Report& r, const QString& userName, const QByteArray& csv)
{
    dataSets.push_back(MemoryDataSet::fromCsv(csv));
    r.setDataSet(userName, dataSets.back().get());
}

} // namespace report
