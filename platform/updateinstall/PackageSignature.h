#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update packages. The publisher signs the package file with its secret
// key; the signature (64 bytes, base64) is published beside the package as "<package>.sig";
// the public key (32 bytes, base64) is a deployment setting. Nothing of a package is unpacked
// before it passes.
namespace PackageSignature {

// The longest package checked (it is read whole).
constexpr qint64 kMaxPackageBytes = qint64(512) << 20;

// The 32-byte key, or empty when the text is not the base64 of one.
QByteArray decodePublicKey(const QString& base64Key);

// Empty when the file at path is signed by the key, else why not, as a sentence.
QString verifyFile(const QString& path, const QByteArray& signatureBase64,
                   const QByteArray& publicKey);

} // namespace PackageSignature
