#include "DocumentCoder.h"

#include "PropertyListCoder.h"
#include "ServerLog.h"
#include "ZeltoDocument.h"

namespace {

// The codings of the records, in their order: kept ones copied, the others coded and kept.
// What is kept afterwards is exactly the records given.
template <typename Record>
std::optional<PropertyListFragmentArray>
codingsOf(const std::vector<std::unique_ptr<Record>>& records,
          QHash<quint64, PropertyListFragment>& kept, int nesting)
{
    // Each record sits in an array of the document's dictionary: two containers deeper.
    const int recordNesting = nesting + 2;
    PropertyListFragmentArray codings{{}, nesting + 1};
    codings.elements.reserve(qsizetype(records.size()));
    for (const std::unique_ptr<Record>& record : records) {
        auto found = kept.constFind(record->ID());
        if (found == kept.constEnd()) {
            std::optional<PropertyListFragment> coded =
                PropertyListCoder::serializeFragment(record->toDictionnary(), recordNesting);
            if (!coded)
                return std::nullopt;
            found = kept.insert(record->ID(), std::move(*coded));
        }
        codings.elements.append(found->xml);
    }
    // Removed ones go.
    if (size_t(kept.size()) != records.size()) {
        QHash<quint64, PropertyListFragment> present;
        present.reserve(qsizetype(records.size()));
        for (const std::unique_ptr<Record>& record : records)
            present.insert(record->ID(), kept.value(record->ID()));
        kept = std::move(present);
    }
    return codings;
}

} // namespace

std::optional<QVariantMap> DocumentCoder::dictionaryOf(const ZeltoDocument& document, int nesting)
{
    Q_ASSERT(nesting == 0 || nesting == 1);
    std::optional<PropertyListFragmentArray> tasks =
        codingsOf(document.tasks(), m_tasks[nesting], nesting);
    // A comment never changes once made: its coding is kept for good.
    std::optional<PropertyListFragmentArray> comments =
        codingsOf(document.commentsArray(), m_comments[nesting], nesting);
    if (!tasks || !comments)
        return std::nullopt;
    return document.toDictionnaryWith(QVariant::fromValue(std::move(*tasks)),
                                      QVariant::fromValue(std::move(*comments)));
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
    for (QHash<quint64, PropertyListFragment>& tasks : m_tasks)
        tasks.remove(identifier);
}

void DocumentCoder::allChanged()
{
    for (QHash<quint64, PropertyListFragment>& tasks : m_tasks)
        tasks.clear();
    for (QHash<quint64, PropertyListFragment>& comments : m_comments)
        comments.clear();
}
