#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class ZeltoDocument;
class ZeltoTask;

// The quick search's answers from an index of the lowered words of every task's notes and
// title, so that a keystroke costs the matching words rather than a walk over all the text.
// The index holds identifiers and finds the tasks in the document at each search; after a
// change of some tasks, updateTasks() takes their words out and puts their new ones in. Until
// the first build it finds nothing.
class QuickSearchIndex
{
public:
    void build(const ZeltoDocument& document);
    bool isBuilt() const { return m_built; }
    void clear();
    // The tasks added, removed or changed since: their words are indexed anew, a new task after
    // every other (the document adds tasks at its end).
    void updateTasks(const ZeltoDocument& document, const QList<quint64>& taskIDs);

    // Same answers as QuickSearch::search on the document, in document order.
    QList<ZeltoTask*> search(const ZeltoDocument& document, const QString& text) const;

private:
    struct Entry
    {
        int position = 0;
        QStringList words;
    };
    void addTask(const ZeltoTask& task, int position);
    void removeTask(quint64 taskID);
    std::vector<std::pair<QString, std::vector<int>>>::iterator wordAt(const QString& word);

    // By position, in document order; 0 where a task has gone.
    std::vector<quint64> m_taskIDs;
    QHash<quint64, Entry> m_entries;
    // Distinct lowered words in order, each with the positions of the tasks holding it.
    std::vector<std::pair<QString, std::vector<int>>> m_words;
    bool m_built = false;
};
