#pragma once
// The update server's version file: a UTF-8 text of name=value lines naming the newest
// version, its installer's address and the installer's SHA-256 digest.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace net {

struct VersionInfo
{
    QString version; // key Version
    QString url;     // key URL: the installer's https address
    QString sha256;  // key SHA256: the installer's digest, hex
};

// Decodes the bytes as UTF-8; a leading byte-order mark is dropped.
QString decodeUtf8(const QByteArray& bytes);

// The value of `key` in a name=value text: lines end with CR LF, LF or CR; the key is matched
// without regard to case; the first line with the key counts; the value is everything after
// the first "=", untrimmed. A missing key reads as empty.
QString iniValue(QStringView text, QStringView key);

VersionInfo parseVersionFile(QStringView text);

// Negative, zero or positive as `a` is older than, the same as or newer than `b`. Dotted parts
// are compared as numbers ("3.10.0" is newer than "3.6.0", missing parts count as 0); a part
// that is not a plain number is compared with its counterpart by character codes.
int compareVersions(QStringView a, QStringView b);

// A version as a server may announce it: 1 to 32 characters, digits and dots only.
constexpr int kMaxVersionLength = 32;
bool isVersionText(QStringView text);

// True when the file announces an installer (a version text and a URL) of a version newer
// than `current`; any other file reads as announcing nothing.
bool announcesNewer(const VersionInfo& info, QStringView current);

// The digest as 64 lower-case hex digits, or empty when the text is not such a digest
// (blanks around it are ignored).
QString normalizedSha256(QStringView text);

} // namespace net
