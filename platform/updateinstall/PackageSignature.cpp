/*
 * Checks a package file against a detached libsodium signature. decodePublicKey() turns the
 * configured text into raw key bytes, and verifyFile() takes those bytes and returns a message,
 * empty only when the signature matches the file's whole content.
 */
#include "PackageSignature.h"

#include <QCoreApplication>
#include <QFile>

#include <sodium.h>

namespace PackageSignature {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PackageSignature", text);
}

} // namespace

QByteArray decodePublicKey(const QString& base64Key)
{
    // Without the abort option Qt skips invalid characters, and a mistyped key could decode to
    // something else.
    const auto decoded = QByteArray::fromBase64Encoding(base64Key.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != qsizetype(crypto_sign_PUBLICKEYBYTES))
        return {};
    return decoded.decoded;
}

QString verifyFile(const QString& path, const QByteArray& signatureBase64,
                   const QByteArray& publicKey)
{
    // Must come before other libsodium calls; it returns 1 when already initialised, so only a
    // negative result is a failure.
    if (sodium_init() < 0)
        return tr("The signature cannot be checked on this system.");
    // The empty array decodePublicKey() gives for a bad key ends here.
    if (publicKey.size() != qsizetype(crypto_sign_PUBLICKEYBYTES))
        return tr("No valid key to check update signatures is configured.");
    const auto signature = QByteArray::fromBase64Encoding(signatureBase64.trimmed(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != qsizetype(crypto_sign_BYTES))
        return tr("The update's signature is malformed.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Tested before readAll(), because the verification needs the whole file in memory at once.
    if (file.size() > kMaxPackageBytes)
        return tr("The update is too large.");
    const QByteArray content = file.readAll();
    // A read that stops early must not be judged as if it were the whole package.
    if (content.size() != file.size())
        return file.errorString();
    const int verdict = crypto_sign_verify_detached(
        reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
        reinterpret_cast<const unsigned char*>(content.constData()),
        static_cast<unsigned long long>(content.size()),
        reinterpret_cast<const unsigned char*>(publicKey.constData()));
    if (verdict != 0)
        return tr("The update is not signed by its publisher.");
    return {};
}

} // namespace PackageSignature
