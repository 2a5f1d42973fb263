#pragma once
// File helpers of the program. Failures throw text::Error (kind File) with a readable text.
#include <QByteArray>
#include <QString>

namespace sys {

bool fileExists(const QString& path);
// Creates a folder with its parents; true when it exists afterwards.
bool makePath(const QString& path);
// Copies `source` over `target` through a temporary file beside the target, so the target
// is either the old file or the whole new one.
void copyReplace(const QString& source, const QString& target);
// Creates or overwrites a file with the given bytes, atomically.
void writeFile(const QString& path, const QByteArray& bytes);
// Text in UTF-8, line breaks as given.
void writeTextFile(const QString& path, const QString& text);

} // namespace sys
