#include "LoginAnswerCoding.h"

#include "PropertyListCoder.h"

namespace {

const QString kDocument = QStringLiteral("document");

// The answer's own bytes on either side of the document: the reply coded with a stand-in for
// the document, split where the stand-in stands.
struct Sides
{
    QByteArray head;
    QByteArray tail;
};

std::optional<Sides> sidesOf(QVariantMap reply)
{
    // A piece of its own in the coding, found again by its bytes' address.
    static const QByteArray standIn(1, ' ');
    reply.insert(kDocument, QVariant::fromValue(PropertyListFragment{standIn, 1}));
    QByteArray buffer;
    const std::optional<QList<QByteArray>> pieces =
        PropertyListCoder::serializeDocumentPieces(reply, buffer);
    if (!pieces)
        return std::nullopt;
    Sides sides;
    bool found = false;
    for (const QByteArray& piece : *pieces) {
        if (!found && piece.constData() == standIn.constData())
            found = true;
        else
            (found ? sides.tail : sides.head).append(piece);
    }
    if (!found)
        return std::nullopt;
    return sides;
}

} // namespace

qint64 LoginAnswerCoding::Body::size() const
{
    qint64 bytes = 0;
    for (const QByteArray& piece : pieces)
        bytes += piece.size();
    return bytes;
}

std::shared_ptr<const LoginAnswerCoding> LoginAnswerCoding::make(std::optional<QVariant> document,
                                                                 qint64 compressAbove)
{
    std::shared_ptr<LoginAnswerCoding> coding(new LoginAnswerCoding);
    coding->m_compressAbove = compressAbove;
    const std::optional<Sides> sides = sidesOf({});
    std::optional<PropertyListFragment> written;
    if (document)
        written = PropertyListCoder::serializeFragment(*document, 1);
    // What it shares with the document's codings goes now: the main thread's next coding then
    // changes them in place rather than copying them.
    document.reset();
    if (!written || !sides)
        return coding;
    coding->m_hasDocument = true;
    coding->m_head = sides->head;
    const qint64 bytes = sides->head.size() + written->xml.size();
    coding->m_sharedBytes = bytes;
    // Each login's own fields add a few hundred bytes, an administrator's account list more:
    // an answer may go plain up to the limit and compressed from half of it.
    if (bytes <= compressAbove)
        coding->m_plain = sides->head + written->xml;
    if (bytes > compressAbove / 2)
        coding->m_deflated = ZlibStream::deflateShared({sides->head, written->xml});
    return coding;
}

std::optional<LoginAnswerCoding::Body> LoginAnswerCoding::bodyFor(const QVariantMap& reply) const
{
    if (!m_hasDocument) {
        const std::optional<QByteArray> whole = PropertyListCoder::serializeToXMLData(reply);
        if (!whole)
            return std::nullopt;
        if (whole->size() > m_compressAbove)
            return Body{{ZlibStream::deflate(*whole)}, true};
        return Body{{*whole}, false};
    }
    const std::optional<Sides> sides = sidesOf(reply);
    // "document" sorts before every field of an answer, so nothing of the answer's own comes
    // before it.
    if (!sides || sides->head != m_head)
        return std::nullopt;
    const qint64 bytes = m_sharedBytes + sides->tail.size();
    if (bytes > m_compressAbove) {
        if (m_deflated)
            return Body{{m_deflated->stream, ZlibStream::finishShared(*m_deflated, sides->tail)},
                        true};
        // Only an answer whose own fields are larger than the document: deflated whole.
        return Body{{ZlibStream::deflate(m_plain + sides->tail)}, true};
    }
    return Body{{m_plain, sides->tail}, false};
}
