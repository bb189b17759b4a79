#include "UpdatePackages.h"

#include "NeededProgram.h"

#include <QFile>
#include <QProcess>

#include <sodium.h>

SigningKey SigningKey::make()
{
    // sodium_init gives 1 when it has already run, so only a negative result is a failure; both
    // keys are then empty.
    if (sodium_init() < 0)
        return {};
    SigningKey key;
    // libsodium fills raw buffers and is told no lengths, so both must have their full size
    // beforehand.
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    key.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(key.publicKey.data()),
                        reinterpret_cast<unsigned char*>(key.secretKey.data()));
    return key;
}

QByteArray SigningKey::signatureOf(const QString& path) const
{
    const QByteArray content = contentOf(path);
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(content.constData()),
                         static_cast<unsigned long long>(content.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature.toBase64();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// The text goes between single quotes, so it must not contain one itself. Owner write permission
// stays on, which lets tests overwrite the script later.
bool writeProgram(const QString& path, const QString& text)
{
    return writeFile(path, "#!/bin/sh\necho '" + text.toUtf8() + "'\n") &&
           QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

::testing::AssertionResult makeTgz(const QString& folder, const QStringList& entries,
                                   const QString& archivePath)
{
    QProcess tar;
    tar.start(QStringLiteral("tar"),
              QStringList{QStringLiteral("-czf"), archivePath, QStringLiteral("-C"), folder} +
                  entries);
    return NeededProgram::ranToSuccess(tar);
}

bool writeSignature(const QString& archivePath, const SigningKey& key)
{
    return writeFile(archivePath + QStringLiteral(".sig"), key.signatureOf(archivePath));
}
