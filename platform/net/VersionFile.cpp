/*
 * Reads the update server's version file and decides whether it offers something newer. decodeUtf8
 * turns the downloaded bytes into text, iniValue pulls single keys from it, and parseVersionFile
 * gathers three of them into a VersionInfo. announcesNewer checks the version text and the URL
 * before compareVersions compares dotted parts as numbers. normalizedSha256 brings a published
 * digest into one form, so it can be compared with a computed one. None of the functions keeps
 * state.
 */
#include "platform/net/VersionFile.h"

#include <QList>
#include <QStringDecoder>

namespace net {

QString decodeUtf8(const QByteArray& bytes)
{
    // The decoder skips an initial byte-order mark by default.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

QString iniValue(QStringView text, QStringView key)
{
    qsizetype pos = 0;
    const qsizetype n = text.size();
    // When the text ends with a line break, the loop runs once more with pos == n and reads an
    // empty last line. Otherwise the break after the line ends it.
    while (pos <= n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(pos, end - pos);
        const qsizetype eq = line.indexOf(u'=');
        // Only the name before the first "=" is compared, and it is not trimmed, so the line "
        // Version=1" does not match the key "Version".
        if (eq >= 0 && line.first(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.sliced(eq + 1).toString();
        if (end >= n)
            break;
        // CR LF is one line end; a lone CR or LF is one too.
        pos = end + ((text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ? 2 : 1);
    }
    return {};
}

VersionInfo parseVersionFile(QStringView text)
{
    // A key missing from the text leaves its field empty, so callers must check each field.
    return {iniValue(text, u"Version"), iniValue(text, u"URL"), iniValue(text, u"SHA256")};
}

namespace {

bool isNumber(QStringView part)
{
    if (part.isEmpty())
        return false;
    for (QChar c : part)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Compares two digit strings of any length as numbers.
int compareNumbers(QStringView a, QStringView b)
{
    // Leading zeros are stripped down to one digit, so "007" becomes "7" and "000" becomes "0". A
    // longer digit string is then the larger number: "10" against "9" has sizes 2 and 1 and gives
    // 1. Equal lengths compare digit by digit.
    while (a.size() > 1 && a.front() == u'0')
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

int compareVersions(QStringView a, QStringView b)
{
    const QList<QStringView> pa = a.split(u'.');
    const QList<QStringView> pb = b.split(u'.');
    const qsizetype count = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < count; ++i) {
        QStringView x = i < pa.size() ? pa[i] : QStringView();
        QStringView y = i < pb.size() ? pb[i] : QStringView();
        // A missing part counts as 0 beside a number ("3.6" equals "3.6.0").
        if (x.isNull() && isNumber(y))
            x = u"0";
        if (y.isNull() && isNumber(x))
            y = u"0";
        // A non-number against anything is compared by character codes. For "3.6" against "3.6a"
        // the parts "6" and "6a" differ, and the result is negative.
        const int c = (isNumber(x) && isNumber(y)) ? compareNumbers(x, y) : sign(x.compare(y));
        if (c != 0)
            return sign(c);
    }
    return 0;
}

bool isVersionText(QStringView text)
{
    // An empty text or one longer than 32 characters is refused before its characters are looked
    // at.
    if (text.isEmpty() || text.size() > kMaxVersionLength)
        return false;
    for (QChar c : text)
        if ((c < u'0' || c > u'9') && c != u'.')
            return false;
    return true;
}

bool announcesNewer(const VersionInfo& info, QStringView current)
{
    // An empty or non-numeric version, or a missing URL, never counts as newer, whatever `current`
    // is.
    return isVersionText(info.version) && !info.url.isEmpty() && compareVersions(info.version, current) > 0;
}

QString normalizedSha256(QStringView text)
{
    const QStringView t = text.trimmed();
    // After trimming, exactly 64 characters must remain, one hex digit for each 4 of the digest's
    // 256 bits.
    if (t.size() != 64)
        return {};
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return {};
    }
    return t.toString().toLower();
}

} // namespace net
