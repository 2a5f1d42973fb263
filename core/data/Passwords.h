#pragma once
// Salted slow hashes for the sign-in password and the institution access code.
// Encoded as one text: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
#include <QString>

namespace coredata::passwords {

constexpr int kDefaultIterations = 600000;

// Hashes a secret with a fresh random salt (PBKDF2-HMAC-SHA256). Throws text::Error when the
// system cannot supply random bytes.
QString hash(const QString& secret, int iterations = kDefaultIterations);

// True when `stored` is an encoded hash of `typed`; comparison in constant time.
// A value that is not an encoded hash never matches.
bool verify(const QString& typed, const QString& stored);

// True when the text has the encoded-hash form.
bool isHash(const QString& stored);

// A value stored before hashing was introduced (clear text) becomes its hash; an encoded hash is
// returned unchanged. Returns true when the value was changed.
bool migrate(QString& stored, int iterations = kDefaultIterations);

} // namespace coredata::passwords
