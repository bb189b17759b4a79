#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Update packages as a publisher makes them, for the tests: a signing key, a program, a tar
// archive of it, a signature beside it.
struct SigningKey
{
    QByteArray publicKey;
    QByteArray secretKey;

    static SigningKey make();
    QByteArray signatureOf(const QString& path) const; // base64
};

// Writes an executable shell script that prints `text`.
bool writeProgram(const QString& path, const QString& text);
// The file's content, or empty.
QByteArray contentOf(const QString& path);
// A gzip-compressed tar archive of the entries of `folder` named in `entries`.
::testing::AssertionResult makeTgz(const QString& folder, const QStringList& entries,
                                   const QString& archivePath);
// Writes "<archive>.sig" signed with key.
bool writeSignature(const QString& archivePath, const SigningKey& key);
// Writes a file.
bool writeFile(const QString& path, const QByteArray& content);
