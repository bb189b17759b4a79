/*
 * Walks every task of the document, in its order, and keeps those whose description or title has a
 * word that begins with the query, ignoring case.
 */
#include "QuickSearch.h"

#include "ZeltoDocument.h"

// `lowered` must be in lower case and not empty, as its first character is read unchecked. Words
// hold no spaces, so a query with one inside matches nothing.
bool QuickSearch::hasWordStartingWith(QStringView text, QStringView lowered)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && text[i].isSpace())
            ++i;
        qsizetype end = i;
        while (end < size && !text[end].isSpace())
            ++end;
        // Empty after trailing spaces; the size test then fails before word[0] is read.
        const QStringView word = text.sliced(i, end - i);
        // The first character rules out almost every word before anything is lowered.
        if (word.size() >= lowered.size() && word[0].toLower() == lowered[0] &&
            word.first(lowered.size()).toString().toLower() == lowered)
            return true;
        i = end;
    }
    return false;
}

QList<ZeltoTask*> QuickSearch::search(const ZeltoDocument& document, const QString& text)
{
    const QString lowered = text.toLower();
    QList<ZeltoTask*> found;
    if (lowered.isEmpty())
        return found;
    for (const auto& task : document.tasks()) {
        if (hasWordStartingWith(task->description(), lowered) ||
            hasWordStartingWith(task->title(), lowered))
            found.append(task.get());
    }
    return found;
}
