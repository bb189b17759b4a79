/*
 * Builds the property-list form of the document out of record codings kept from earlier calls.
 * code, codeLater and codeFile all start at dictionaryOf, which runs codingsOf for each kind of
 * record and places the resulting arrays in the document's dictionary. The kept codings live in
 * m_kept, one set per nesting, so a save and a login answer do not disturb each other's. A task
 * edited without a call of taskChanged or allChanged goes out in its old form, because its key
 * stays the same.
 */
#include "DocumentCoder.h"

#include "PropertyListCoder.h"
#include "ServerLog.h"
#include "ZeltoDocument.h"

namespace {

// The codings of the records, in their order: kept ones taken, the others coded and kept
// under the record's key. What is kept afterwards is exactly the records given.
template <typename Record, typename Key>
std::optional<PropertyListFragmentArray>
codingsOf(const std::vector<std::unique_ptr<Record>>& records, DocumentCoder::Codings& kept,
          int nesting, Key keyOf)
{
    // Each record sits in an array of the document's dictionary: two containers deeper.
    const int recordNesting = nesting + 2;
    const size_t count = records.size();
    // The list is not shared between codings (each coding's dictionary is gone by the next),
    // so it changes in place.
    kept.inOrder.resize(qsizetype(count));
    // A new place starts with a null record, which equals no record's address, so the shortcut
    // below cannot take it for one already coded.
    kept.records.resize(count, nullptr);
    kept.keys.resize(count, 0);
    QByteArray* inOrder = kept.inOrder.data();
    for (size_t i = 0; i < count; ++i) {
        const Record& record = *records[i];
        const quint64 key = keyOf(record);
        // All three tests are needed: the address and key show that the same record still sits
        // here, and the changed set catches a task edited in place, which alters neither.
        if (kept.records[i] == &record && kept.keys[i] == key &&
            (kept.changed.isEmpty() || !kept.changed.contains(key)))
            continue;
        // Reached also by an unchanged record that moved. When the first of three tasks is
        // deleted, the other two fail the test of their place but are found here by key, so
        // nothing is coded again.
        auto found = kept.byKey.constFind(key);
        if (found == kept.byKey.constEnd()) {
            std::optional<PropertyListFragment> coded =
                PropertyListCoder::serializeFragment(record.toDictionnary(), recordNesting);
            if (!coded) {
                // Nothing half-done stays: the next coding starts over.
                kept = {};
                return std::nullopt;
            }
            found = kept.byKey.insert(key, std::move(*coded));
        }
        inOrder[i] = found->xml;
        kept.records[i] = &record;
        kept.keys[i] = key;
    }
    // Cleared only after the whole walk, when each reported task still in the document has been
    // coded afresh.
    kept.changed.clear();
    // Removed ones go.
    if (size_t(kept.byKey.size()) != count) {
        // A stale entry shows as a surplus: when one of five categories gets a new stamp, byKey
        // holds six codings for five records, and the rebuild drops the one under the old stamp.
        QHash<quint64, PropertyListFragment> present;
        present.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i)
            present.insert(kept.keys[i], kept.byKey.value(kept.keys[i]));
        kept.byKey = std::move(present);
    }
    return PropertyListFragmentArray{kept.inOrder, nesting + 1};
}

// Tasks and comments are kept under their identifiers until reported changed; the few
// categories, members and tags under their change stamps, which every change renews.
const auto byID = [](const auto& record) {
    return record.ID();
};
const auto byStamp = [](const auto& record) {
    return record.changeStamp();
};

// The argument must hold a value; dictionaryOf tests all five before the first call.
QVariant arrayValue(std::optional<PropertyListFragmentArray>&& codings)
{
    return QVariant::fromValue(std::move(*codings));
}

} // namespace

std::optional<QVariantMap> DocumentCoder::dictionaryOf(const ZeltoDocument& document, int nesting)
{
    // The nesting is used as the index into m_kept, which has two elements.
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
    // On a mismatch all kept codings are dropped, not just the bad one, since comparing whole
    // documents does not tell which record was stale.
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
        // After a mismatch the caller gets the fresh coding, so the stale one never leaves the
        // coder.
        if (!checked(fresh && fresh->xml == coded->xml))
            return fresh;
    }
    return coded;
}

std::optional<QVariant> DocumentCoder::codeLater(const ZeltoDocument& document, int nesting)
{
    std::optional<QVariantMap> dictionary = dictionaryOf(document, nesting);
    if (!dictionary)
        return std::nullopt;
    if (m_verify) {
        // These two codings serve the comparison alone; the caller still gets the uncoded
        // dictionary when they agree.
        std::optional<PropertyListFragment> coded =
            PropertyListCoder::serializeFragment(*dictionary, nesting);
        std::optional<PropertyListFragment> fresh =
            PropertyListCoder::serializeFragment(document.toDictionnary(), nesting);
        if (!checked(coded && fresh && fresh->xml == coded->xml))
            return fresh ? std::optional<QVariant>(QVariant::fromValue(*fresh)) : std::nullopt;
    }
    return QVariant(std::move(*dictionary));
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
        // The fresh form is one block, so it is returned as a list with a single piece.
        if (!checked(fresh && *fresh == pieces->join()))
            return fresh ? std::optional<QList<QByteArray>>({*fresh}) : std::nullopt;
    }
    return pieces;
}

void DocumentCoder::taskChanged(quint64 identifier)
{
    // Both steps are needed in both nestings. For task 42, the changed set defeats the shortcut by
    // place, which does not look at byKey, and the removal makes the lookup that follows miss, so
    // the task is coded again.
    for (Kept& kept : m_kept) {
        kept.tasks.byKey.remove(identifier);
        kept.tasks.changed.insert(identifier);
    }
}

void DocumentCoder::allChanged()
{
    // Emptying the whole set also forgets the record addresses, so no place can match by shortcut
    // at the next coding.
    for (Kept& kept : m_kept)
        kept = {};
}
