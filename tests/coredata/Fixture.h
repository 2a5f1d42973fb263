#pragma once
// A program folder in a temporary directory, with databases made by the builder from the
// repository's settings template and start-up rows (and, on request, the shipped data files).
#include "core/data/DatabaseBuilder.h"
#include "core/data/Unitdatamodulel.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace fixture {

QString sourceDir(); // the repository
// A data folder with the settings template and the start-up rows only (no reference tables).
QString minimalDataDir(QTemporaryDir& scratch);
constexpr int kFastIterations = 1000;

struct Program
{
    QTemporaryDir dir;
    QStringList messages; // notify
    QStringList errors;   // showError
    std::unique_ptr<TDataModule1> module;

    QString folder() const { return dir.path(); }
    // Builds the files (minimal data unless a data folder is given).
    void build(const QString& dataDir = {});
    // A new data module over the folder, its messages captured; runs DataModuleCreate.
    TDataModule1& start();
    void stop() { module.reset(); }
    // A raw connection to a database of the folder with the current key.
    std::unique_ptr<db::Connection> connect(const QString& fileName = QStringLiteral("Ledgora.mdb"));

private:
    QTemporaryDir scratch;
};

} // namespace fixture
