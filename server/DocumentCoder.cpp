#include "DocumentCoder.h"

#include "PropertyListCoder.h"
#include "ServerLog.h"
#include "ZeltoDocument.h"

namespace {

// The codings of the records, in their order: kept ones copied, the others coded and kept
// under the record's key. What is kept afterwards is exactly the records given.
template <typename Record, typename Key>
std::optional<PropertyListFragmentArray>
codingsOf(const std::vector<std::unique_ptr<Record>>& records,
          QHash<quint64, PropertyListFragment>& kept, int nesting, Key keyOf)
{
    // Each record sits in an array of the document's dictionary: two containers deeper.
    const int recordNesting = nesting + 2;
    PropertyListFragmentArray codings{{}, nesting + 1};
    codings.elements.reserve(qsizetype(records.size()));
    for (const std::unique_ptr<Record>& record : records) {
        auto found = kept.constFind(keyOf(*record));
        if (found == kept.constEnd()) {
            std::optional<PropertyListFragment> coded =
                PropertyListCoder::serializeFragment(record->toDictionnary(), recordNesting);
            if (!coded)
                return std::nullopt;
            found = kept.insert(keyOf(*record), std::move(*coded));
        }
        codings.elements.append(found->xml);
    }
    // Removed ones go.
    if (size_t(kept.size()) != records.size()) {
        QHash<quint64, PropertyListFragment> present;
        present.reserve(qsizetype(records.size()));
        for (const std::unique_ptr<Record>& record : records)
            present.insert(keyOf(*record), kept.value(keyOf(*record)));
        kept = std::move(present);
    }
    return codings;
}

// Tasks and comments are kept under their identifiers until reported changed; the few
// categories, members and tags under their change stamps, which every change renews.
const auto byID = [](const auto& record) {
    return record.ID();
};
const auto byStamp = [](const auto& record) {
    return record.changeStamp();
};

QVariant arrayValue(std::optional<PropertyListFragmentArray>&& codings)
{
    return QVariant::fromValue(std::move(*codings));
}

} // namespace

std::optional<QVariantMap> DocumentCoder::dictionaryOf(const ZeltoDocument& document, int nesting)
{
    Q_ASSERT(nesting == 0 || nesting == 1);
    Kept& kept = m_kept[nesting];
    std::optional<PropertyListFragmentArray> categories =
        codingsOf(document.categories(), kept.categories, nesting, byStamp);
    std::optional<PropertyListFragmentArray> tasks =
        codingsOf(document.tasks(), kept.tasks, nesting, byID);
    std::optional<PropertyListFragmentArray> users =
        codingsOf(document.users(), kept.users, nesting, byStamp);
    std::optional<PropertyListFragmentArray> tags =
        codingsOf(document.tags(), kept.tags, nesting, byStamp);
    // A comment never changes once made: its coding is kept for good.
    std::optional<PropertyListFragmentArray> comments =
        codingsOf(document.commentsArray(), kept.comments, nesting, byID);
    if (!categories || !tasks || !users || !tags || !comments)
        return std::nullopt;
    return document.toDictionnaryWith({arrayValue(std::move(categories)),
                                       arrayValue(std::move(tasks)), arrayValue(std::move(users)),
                                       arrayValue(std::move(tags)),
                                       arrayValue(std::move(comments))});
}

bool DocumentCoder::checked(bool same)
{
    if (same)
        return true;
    ++m_staleCodings;
    ServerLog::printLog(QStringLiteral("A task's coding was out of date.\n"));
    allChanged();
    return false;
}

std::optional<PropertyListFragment> DocumentCoder::code(const ZeltoDocument& document, int nesting)
{
    const std::optional<QVariantMap> dictionary = dictionaryOf(document, nesting);
    if (!dictionary)
        return std::nullopt;
    std::optional<PropertyListFragment> coded =
        PropertyListCoder::serializeFragment(*dictionary, nesting);
    if (m_verify && coded) {
        std::optional<PropertyListFragment> fresh =
            PropertyListCoder::serializeFragment(document.toDictionnary(), nesting);
        if (!checked(fresh && fresh->xml == coded->xml))
            return fresh;
    }
    return coded;
}

std::optional<QList<QByteArray>> DocumentCoder::codePieces(const ZeltoDocument& document,
                                                           int nesting)
{
    const std::optional<QVariantMap> dictionary = dictionaryOf(document, nesting);
    if (!dictionary)
        return std::nullopt;
    std::optional<QList<QByteArray>> pieces =
        PropertyListCoder::serializeFragmentPieces(*dictionary, nesting);
    if (m_verify && pieces) {
        std::optional<PropertyListFragment> fresh =
            PropertyListCoder::serializeFragment(document.toDictionnary(), nesting);
        if (!checked(fresh && fresh->xml == pieces->join()))
            return fresh ? std::optional<QList<QByteArray>>({fresh->xml}) : std::nullopt;
    }
    return pieces;
}

std::optional<QList<QByteArray>> DocumentCoder::codeFile(const ZeltoDocument& document)
{
    const std::optional<QVariantMap> dictionary = dictionaryOf(document, 0);
    if (!dictionary)
        return std::nullopt;
    std::optional<QList<QByteArray>> pieces =
        PropertyListCoder::serializeDocumentPieces(*dictionary, m_fileBuffer);
    if (m_verify && pieces) {
        const std::optional<QByteArray> fresh =
            PropertyListCoder::serializeToXMLData(document.toDictionnary());
        if (!checked(fresh && *fresh == pieces->join()))
            return fresh ? std::optional<QList<QByteArray>>({*fresh}) : std::nullopt;
    }
    return pieces;
}

void DocumentCoder::taskChanged(quint64 identifier)
{
    for (Kept& kept : m_kept)
        kept.tasks.remove(identifier);
}

void DocumentCoder::allChanged()
{
    for (Kept& kept : m_kept)
        kept = {};
}
