#pragma once

#include "ZlibStream.h"

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

// What every login answer of one version of the document has in common: the property list up
// to and including the document, coded once and, when answers that large go compressed,
// deflated once. Each login adds only its own few fields ("error", "user", "userID",
// "ftpInfo" and, for an administrator, "smtpInfo" and "users"), which all sort after
// "document" and so follow it in the answer.
//
// Made on any thread and never changed afterwards, so the logins of that version share it and
// their answers share its bytes.
class LoginAnswerCoding
{
public:
    // An answer as it goes on the wire: pieces to send one after another, one zlib stream
    // when compressed.
    struct Body
    {
        QList<QByteArray> pieces;
        bool compressed = false;

        qint64 size() const;
    };

    // From the document as a value to write for a place one container deep
    // (DocumentCoder::codeLater), or none when the document could not be coded: its answers
    // then go without it. An answer larger than `compressAbove` bytes goes compressed. The
    // value is let go as soon as it is written.
    static std::shared_ptr<const LoginAnswerCoding> make(std::optional<QVariant> document,
                                                         qint64 compressAbove);

    // The answer whose fields besides "document" are `reply`; none when they cannot be coded.
    std::optional<Body> bodyFor(const QVariantMap& reply) const;

    bool hasDocument() const { return m_hasDocument; }
    // The answer's bytes up to and including the document, before any compression.
    qint64 sharedBytes() const { return m_sharedBytes; }

private:
    LoginAnswerCoding() = default;

    bool m_hasDocument = false;
    qint64 m_compressAbove = 0;
    qint64 m_sharedBytes = 0;
    // The plist's start up to the "document" key: what the answers' own coding must begin with.
    QByteArray m_head;
    // The head and the document, plain; kept only when an answer may go uncompressed.
    QByteArray m_plain;
    // The same deflated; made only when an answer may go compressed.
    std::optional<ZlibStream::SharedBeginning> m_deflated;
};
