#pragma once
// The program's own sounds and animations, synthesized, under the file names the windows use.
#include <QByteArray>
#include <QList>
#include <QString>

namespace assets {

struct Asset
{
    QString fileName;
    QByteArray content;
};

QList<Asset> allAssets();
// Writes every asset into `folder`; returns false on the first failure.
bool writeAll(const QString& folder, QString* error);

} // namespace assets
