#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ZeltoDocument;
class ZeltoUser;

// Builds a shared task list shaped like a busy team's, through the document's own operations
// so that every relation is linked on both sides as the application would link it. The same
// seed and task count always give the same document, identifiers included, so runs and
// machines compare the same bytes.
class DocumentGenerator
{
public:
    static constexpr quint64 kDefaultSeed = 0x5A454C544FULL;

    // What each task carries besides its title, dates and stamps.
    struct TaskShape
    {
        int minSentences = 2; // of the description
        int maxSentences = 5;
        int minTags = 2;
        int maxTags = 3;
        int categories = 2;
        int members = 2; // assigned; the first creates the task, the last modifies it
        int comments = 3;
        int commentedEvery = 1; // every n-th task has the comments, the others none

        // A busy team's task, the default: long notes, much discussion.
        static TaskShape busy() { return {}; }
        // An everyday task: a line or two of description, one category and one member, and
        // comments on every fourth task.
        static TaskShape light()
        {
            return {.minSentences = 1,
                    .maxSentences = 2,
                    .minTags = 1,
                    .maxTags = 2,
                    .categories = 1,
                    .members = 1,
                    .comments = 1,
                    .commentedEvery = 4};
        }
    };

    explicit DocumentGenerator(quint64 seed = kDefaultSeed);

    // Each task has a title, a description, tags from a shared pool, categories, members,
    // dated creation and modification stamps (and completion stamps when done) and comments,
    // as the shape says. Members and categories grow with the task count. Restarts the
    // identifier counter and pins the identifier clock while it runs.
    std::unique_ptr<ZeltoDocument> generate(int taskCount,
                                            const TaskShape& shape = TaskShape::busy());

private:
    quint64 next();
    int below(int bound);
    bool chance(int percent) { return below(100) < percent; }
    const QString& pick(const QStringList& pool) { return pool[below(int(pool.size()))]; }
    // Distinct indexes in [0, bound); bound must be at least count.
    QList<int> distinct(int count, int bound);

    QString words(int count);
    QString sentence();
    QString sentences(int count);
    QString title();

    quint64 m_state;
};
