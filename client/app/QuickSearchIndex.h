#pragma once

#include <QList>
#include <QString>

#include <utility>
#include <vector>

class ZeltoDocument;
class ZeltoTask;

// The quick search's answers from an index of the lowered words of every task's notes and
// title, so that a keystroke costs the matching words rather than a walk over all the text.
// The index holds task pointers: build it again after any change of the document; until the
// first build it finds nothing.
class QuickSearchIndex
{
public:
    void build(const ZeltoDocument& document);
    bool isBuilt() const { return m_built; }
    void clear();

    // Same answers as QuickSearch::search on the document the index was built from.
    QList<ZeltoTask*> search(const QString& text) const;

private:
    std::vector<ZeltoTask*> m_tasks;
    // Distinct lowered words in order, each with the positions of the tasks holding it.
    std::vector<std::pair<QString, std::vector<int>>> m_words;
    bool m_built = false;
};
