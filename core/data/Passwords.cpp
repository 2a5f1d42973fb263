/*
 * Hashes and checks the sign-in password and the institution access code. hash draws a random
 * 16-byte salt and gets a 32-byte PBKDF2-HMAC-SHA256 digest from derive. It then joins the scheme
 * name, the iteration count, the salt and the digest with '$', the last two in unpadded base64.
 * verify and isHash both rely on parse, which splits a stored text back into those four parts and
 * refuses any malformed one. Because verify derives again with the stored salt and count, a hash
 * made under an older default count still verifies. migrate hashes only a value that parse
 * refuses.
 */
#include "core/data/Passwords.h"

#include "platform/text/Error.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace coredata::passwords {

namespace {

// The salt length hash draws. parse accepts any non-empty salt, so values written with another
// salt length still verify.
constexpr int kSaltBytes = 16;
// The digest length must match three places: derive's output size, parse's size check and the
// length CRYPTO_memcmp compares.
constexpr int kHashBytes = 32;
// Refuse absurd counts read from a damaged value rather than spin for minutes.
constexpr int kMaxIterations = 50'000'000;

QString scheme()
{
    return QStringLiteral("pbkdf2-sha256");
}

// The same flags encode and decode. With trailing '=' omitted, a 16-byte salt takes 22 characters
// and a 32-byte digest takes 43.
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& secret, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = secret.toUtf8();
    QByteArray out(kHashBytes, '\0');
    // A failure throws instead of returning the zero-filled buffer, which would otherwise be
    // encoded and stored as if it were a real digest.
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw text::Error(QStringLiteral("تعذر حساب بصمة كلمة المرور: فشلت مكتبة التشفير."));
    return out;
}

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

bool parse(const QString& stored, Parsed& p)
{
    // A text with any extra '$' splits into more than four parts and is refused.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != scheme())
        return false;
    bool ok = false;
    p.iterations = parts[1].toInt(&ok);
    if (!ok || p.iterations < 1 || p.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                       kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors, a character outside the alphabet makes the result test
    // false. Checking the digest size here means verify always has exactly kHashBytes bytes to
    // compare.
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != kHashBytes)
        return false;
    p.salt = salt.decoded;
    p.digest = digest.decoded;
    return true;
}

} // namespace

QString hash(const QString& secret, int iterations)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw text::Error(QStringLiteral("تعذر توليد قيمة عشوائية لبصمة كلمة المرور: لم يعطها النظام."));
    const QByteArray digest = derive(secret, salt, iterations);
    return scheme() + u'$' + QString::number(iterations) + u'$' +
           QString::fromLatin1(salt.toBase64(kBase64)) + u'$' + QString::fromLatin1(digest.toBase64(kBase64));
}

bool isHash(const QString& stored)
{
    Parsed p;
    return parse(stored, p);
}

bool verify(const QString& typed, const QString& stored)
{
    Parsed p;
    if (!parse(stored, p))
        return false;
    const QByteArray candidate = derive(typed, p.salt, p.iterations);
    // derive always sizes its output to kHashBytes and parse rejects every other digest length, so
    // both buffers hold exactly the compared length.
    return CRYPTO_memcmp(candidate.constData(), p.digest.constData(), kHashBytes) == 0;
}

bool migrate(QString& stored, int iterations)
{
    // Any text that parses is treated as already hashed and left alone. Anything else, the empty
    // string included, is replaced by its hash.
    if (isHash(stored))
        return false;
    stored = hash(stored, iterations);
    return true;
}

} // namespace coredata::passwords
