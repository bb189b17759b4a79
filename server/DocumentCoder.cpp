#include "DocumentCoder.h"

#include "PropertyListCoder.h"
#include "ServerLog.h"
#include "ZeltoDocument.h"

std::optional<QVariantMap> DocumentCoder::dictionaryOf(const ZeltoDocument& document, int nesting)
{
    Q_ASSERT(nesting == 0 || nesting == 1);
    QHash<quint64, PropertyListFragment>& tasks = m_tasks[nesting];
    // A task sits in the tasks array of the document's dictionary: two containers deeper.
    const int taskNesting = nesting + 2;
    bool codable = true;
    QHash<quint64, PropertyListFragment> used;
    used.reserve(qsizetype(document.tasks().size()));
    QVariantMap dictionary = document.toDictionnary([&](const ZeltoTask& task) {
        auto kept = tasks.constFind(task.ID());
        if (kept != tasks.constEnd()) {
            used.insert(task.ID(), *kept);
            return QVariant::fromValue(*kept);
        }
        std::optional<PropertyListFragment> coded =
            PropertyListCoder::serializeFragment(task.toDictionnary(), taskNesting);
        if (!coded) {
            codable = false;
            return QVariant();
        }
        used.insert(task.ID(), *coded);
        return QVariant::fromValue(*coded);
    });
    if (!codable)
        return std::nullopt;
    // What is kept is exactly the tasks of the document: removed ones go.
    tasks = std::move(used);
    return dictionary;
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
        PropertyListCoder::serializeDocumentPieces(*dictionary);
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
}
