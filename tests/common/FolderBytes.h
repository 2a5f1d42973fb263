#pragma once

#include "platform/sys/FolderLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <map>

namespace testfiles {

// What stands under a folder (its subfolders' too), by relative path: each file's bytes, each
// link's target, "folder" for a folder and "special" for anything else (a fifo, a socket). The
// lock a program holds its folder with is left out (holding the folder writes its name there).
inline std::map<QString, QByteArray> everyFile(const QString& folder)
{
    std::map<QString, QByteArray> out;
    const QDir root(folder);
    const std::function<void(const QString&)> walk = [&](const QString& dir) {
        for (const QFileInfo& e :
             QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString name = root.relativeFilePath(e.filePath());
            if (name == sys::FolderLock::fileName())
                continue;
            if (e.isSymLink()) {
                out[name] = "link " + QFile::encodeName(e.symLinkTarget());
            } else if (e.isDir()) {
                out[name] = "folder";
                walk(e.filePath());
            } else if (e.isFile()) {
                QFile f(e.filePath());
                out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
            } else {
                out[name] = "special";
            }
        }
    };
    walk(folder);
    return out;
}

} // namespace testfiles
