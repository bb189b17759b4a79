/*
 * Answers prefix searches from a sorted array of words. Words with the same beginning stand next
 * to each other there, so a search jumps to the first by bisection and walks on until one no
 * longer fits. Each word lists positions in the task array, which lead back to the tasks.
 */
#include "QuickSearchIndex.h"

#include "ZeltoDocument.h"

#include <QHash>

#include <algorithm>

namespace {

void addWords(const QString& text, int position, QHash<QString, std::vector<int>>& words)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < size && !text[i].isSpace())
            ++i;
        if (start == i)
            continue;
        std::vector<int>& positions =
            words[QStringView(text).sliced(start, i - start).toString().toLower()];
        // Tasks are added in rising position, notes and title in succession, so comparing with the
        // last entry is enough: a word in both the notes and the title of task 3 is stored once.
        if (positions.empty() || positions.back() != position)
            positions.push_back(position);
    }
}

} // namespace

void QuickSearchIndex::build(const ZeltoDocument& document)
{
    clear();
    QHash<QString, std::vector<int>> words;
    m_tasks.reserve(document.tasks().size());
    for (const auto& task : document.tasks()) {
        const int position = int(m_tasks.size());
        m_tasks.push_back(task.get());
        addWords(task->description(), position, words);
        addWords(task->title(), position, words);
    }
    m_words.reserve(words.size());
    for (auto it = words.begin(); it != words.end(); ++it)
        m_words.emplace_back(it.key(), std::move(it.value()));
    // The hash has no useful order. The comparison must stay the same as the one in search(), or
    // the bisection fails.
    std::sort(m_words.begin(), m_words.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_built = true;
}

void QuickSearchIndex::clear()
{
    m_tasks.clear();
    m_words.clear();
    m_built = false;
}

QList<ZeltoTask*> QuickSearchIndex::search(const QString& text) const
{
    const QString needle = text.toLower();
    QList<ZeltoTask*> found;
    if (needle.isEmpty())
        return found;
    // With "call", "cat" and "dog", the needle "ca" starts at "call" and the walk stops at "dog".
    auto it =
        std::lower_bound(m_words.begin(), m_words.end(), needle,
                         [](const auto& entry, const QString& key) { return entry.first < key; });
    // One flag per task merges tasks found through several words and returns them in document
    // order.
    std::vector<char> matches(m_tasks.size(), 0);
    bool any = false;
    for (; it != m_words.end() && it->first.startsWith(needle); ++it) {
        for (int position : it->second)
            matches[position] = 1;
        any = true;
    }
    if (!any)
        return found;
    for (size_t position = 0; position < m_tasks.size(); ++position)
        if (matches[position])
            found.append(m_tasks[position]);
    return found;
}
