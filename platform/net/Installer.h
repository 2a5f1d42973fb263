#pragma once
// Where the downloaded installer lives, its digest check, and the launcher that starts it
// once the program has ended.
#include <QString>

namespace net {

inline constexpr char16_t kUpdateFolder[] = u"Mis a jour";
inline constexpr char16_t kInstallerName[] = u"setup.run";
inline constexpr char16_t kLauncherName[] = u"run_update.sh";

// Fixed text of the launcher: the installer's path arrives as an argument, never as shell text.
inline constexpr char kLauncherScript[] =
    "#!/bin/sh\n"
    "# Written by Qasrel: waits for the program to end, then starts the\n"
    "# installer given as the first argument.\n"
    "sleep 2\n"
    "exec \"$1\"\n";

QString updateFolderPath(const QString& programDir);
QString installerPath(const QString& programDir);
QString launcherPath(const QString& programDir);

// SHA-256 of the file as lower-case hex; empty when it cannot be read, or is no regular file
// under its own name (a link, a fifo: refused at once, never waited on).
QString fileSha256(const QString& path);

// Makes the installer executable by its owner and others (read and execute); false for anything
// but a regular file under its own name (a link's target is never changed).
bool makeExecutable(const QString& path);

// Writes the launcher beside the program, replacing a former one. Returns an error text or "".
QString writeLauncher(const QString& programDir);

// Starts "/bin/sh <launcher> <installer>" detached, in the program folder. Returns an error
// text or "".
QString startLauncher(const QString& programDir);

} // namespace net
