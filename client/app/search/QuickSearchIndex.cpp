/*
 * Keeps a sorted list of words, each with the positions of the tasks holding it, and answers a
 * prefix search by binary search in that list. build() fills it in one pass; updateTasks() then
 * changes it through removeTask() and addTask(), using the words stored per task to know what to
 * take out. A position is an index into m_taskIDs and is not given to another task before the next
 * clear(), so walking the positions upward yields the results in order.
 */
#include "QuickSearchIndex.h"

#include "ZeltoDocument.h"

#include <QSet>

#include <algorithm>

namespace {

// The distinct lowered words of the texts, in the order met.
QStringList wordsOf(const QString& first, const QString& second)
{
    QStringList words;
    QSet<QString> seen;
    for (const QString* text : {&first, &second}) {
        const qsizetype size = text->size();
        qsizetype i = 0;
        while (i < size) {
            while (i < size && text->at(i).isSpace())
                ++i;
            const qsizetype start = i;
            while (i < size && !text->at(i).isSpace())
                ++i;
            // Only whitespace was left at the end of the text, so there is no word to take.
            if (start == i)
                continue;
            // search() lowers its text in the same way; both sides must agree or matches are lost.
            // "Call the call" gives "call" and "the".
            QString word = QStringView(*text).sliced(start, i - start).toString().toLower();
            if (!seen.contains(word)) {
                seen.insert(word);
                words.append(std::move(word));
            }
        }
    }
    return words;
}

// The same order as the sort in build(). The binary searches on m_words work only while the two
// agree.
bool wordBefore(const std::pair<QString, std::vector<int>>& entry, const QString& key)
{
    return entry.first < key;
}

} // namespace

void QuickSearchIndex::build(const ZeltoDocument& document)
{
    clear();
    QHash<QString, std::vector<int>> words;
    m_taskIDs.reserve(document.tasks().size());
    m_entries.reserve(qsizetype(document.tasks().size()));
    for (const auto& task : document.tasks()) {
        const int position = int(m_taskIDs.size());
        m_taskIDs.push_back(task->ID());
        Entry entry{position, wordsOf(task->description(), task->title())};
        for (const QString& word : std::as_const(entry.words))
            words[word].push_back(position);
        m_entries.insert(task->ID(), std::move(entry));
    }
    // The hash has no order, so the words are sorted once here, after all tasks are read, instead
    // of being inserted one by one in place.
    m_words.reserve(words.size());
    for (auto it = words.begin(); it != words.end(); ++it)
        m_words.emplace_back(it.key(), std::move(it.value()));
    std::sort(m_words.begin(), m_words.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_built = true;
}

void QuickSearchIndex::clear()
{
    m_taskIDs.clear();
    m_entries.clear();
    m_words.clear();
    m_built = false;
}

// Finds the word's entry, or inserts one with no positions at its sorted place, which the caller
// then has to fill. The iterator holds only until m_words next grows or shrinks.
std::vector<std::pair<QString, std::vector<int>>>::iterator
QuickSearchIndex::wordAt(const QString& word)
{
    auto it = std::lower_bound(m_words.begin(), m_words.end(), word, wordBefore);
    if (it == m_words.end() || it->first != word)
        it = m_words.insert(it, {word, {}});
    return it;
}

void QuickSearchIndex::addTask(const ZeltoTask& task, int position)
{
    Entry entry{position, wordsOf(task.description(), task.title())};
    for (const QString& word : std::as_const(entry.words))
        wordAt(word)->second.push_back(position);
    m_entries.insert(task.ID(), std::move(entry));
}

void QuickSearchIndex::removeTask(quint64 taskID)
{
    const auto found = m_entries.constFind(taskID);
    if (found == m_entries.constEnd())
        return;
    // A copy, because the words are still needed after the entry is erased.
    const Entry entry = *found;
    m_entries.erase(found);
    // The slot is blanked rather than erased: erasing it would shift the positions of all later
    // tasks, which m_words and m_entries refer to.
    m_taskIDs[size_t(entry.position)] = 0;
    for (const QString& word : entry.words) {
        auto it = std::lower_bound(m_words.begin(), m_words.end(), word, wordBefore);
        if (it == m_words.end() || it->first != word)
            continue;
        std::erase(it->second, entry.position);
        if (it->second.empty())
            m_words.erase(it);
    }
}

void QuickSearchIndex::updateTasks(const ZeltoDocument& document, const QList<quint64>& taskIDs)
{
    if (!m_built)
        return;
    for (quint64 taskID : taskIDs) {
        // The position has to be read before removeTask(), which drops the entry that holds it.
        const auto found = m_entries.constFind(taskID);
        const int position = found != m_entries.constEnd() ? found->position : -1;
        removeTask(taskID);
        const ZeltoTask* task = document.taskForID(taskID);
        if (!task)
            continue;
        // A task that stays keeps its place in the document's order; a new one is the last.
        if (position >= 0) {
            m_taskIDs[size_t(position)] = taskID;
            addTask(*task, position);
        } else {
            m_taskIDs.push_back(taskID);
            addTask(*task, int(m_taskIDs.size()) - 1);
        }
    }
}

QList<ZeltoTask*> QuickSearchIndex::search(const ZeltoDocument& document, const QString& text) const
{
    const QString needle = text.toLower();
    QList<ZeltoTask*> found;
    if (needle.isEmpty())
        return found;
    // Words with a common beginning lie side by side in sorted order. With "call", "read",
    // "report" and "send", the text "re" lands on "read", takes "report" too and stops at "send".
    auto it = std::lower_bound(m_words.begin(), m_words.end(), needle, wordBefore);
    // One flag per position, so a task found through several words is listed once, and the order
    // inside a word's position list does not matter.
    std::vector<char> matches(m_taskIDs.size(), 0);
    bool any = false;
    for (; it != m_words.end() && it->first.startsWith(needle); ++it) {
        for (int position : it->second)
            matches[size_t(position)] = 1;
        any = true;
    }
    if (!any)
        return found;
    for (size_t position = 0; position < m_taskIDs.size(); ++position) {
        if (!matches[position] || m_taskIDs[position] == 0)
            continue;
        if (ZeltoTask* task = document.taskForID(m_taskIDs[position]))
            found.append(task);
    }
    return found;
}
