#include "PasswordHasher.h"

#include <QByteArray>

#include <sodium.h>

namespace {
// sodium_init is itself safe to call twice, but the first call must finish before any other
// libsodium call; a function-local static gives exactly that.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

PasswordHasher::Limits PasswordHasher::Limits::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Limits PasswordHasher::Limits::minimum()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher() : m_limits(Limits::interactive()) {}

PasswordHasher::PasswordHasher(Limits limits) : m_limits(limits) {}

std::optional<QString> PasswordHasher::hash(const QString& password) const
{
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), m_limits.opsLimit,
                          m_limits.memLimit) != 0)
        return std::nullopt;
    const QString result = QString::fromLatin1(out);
    sodium_memzero(out, sizeof out);
    return result;
}

bool PasswordHasher::isHash(const QString& text)
{
    if (!text.startsWith(QLatin1String("$argon2")) || !sodiumReady())
        return false;
    const QByteArray bytes = text.toUtf8();
    // libsodium reads the string up to its first NUL and within crypto_pwhash_STRBYTES; what
    // lies past either would be silently ignored, so such text is no hash.
    if (bytes.size() >= qsizetype(crypto_pwhash_STRBYTES) || bytes.contains('\0'))
        return false;
    const Limits limits = Limits::interactive();
    return crypto_pwhash_str_needs_rehash(bytes.constData(), limits.opsLimit, limits.memLimit) !=
           -1;
}

bool PasswordHasher::verify(const QString& stored, const QString& typed)
{
    if (stored.isEmpty() || typed.isEmpty())
        return false;
    const QByteArray typedBytes = typed.toUtf8();
    if (isHash(stored)) {
        const QByteArray storedBytes = stored.toUtf8();
        return crypto_pwhash_str_verify(storedBytes.constData(), typedBytes.constData(),
                                        quint64(typedBytes.size())) == 0;
    }
    // Clear text from an older store. The length is not hidden, the bytes are.
    const QByteArray storedBytes = stored.toUtf8();
    if (!sodiumReady() || storedBytes.size() != typedBytes.size())
        return false;
    return sodium_memcmp(storedBytes.constData(), typedBytes.constData(),
                         size_t(storedBytes.size())) == 0;
}
