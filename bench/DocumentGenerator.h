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

    explicit DocumentGenerator(quint64 seed = kDefaultSeed);

    // Each task has a title, a description of a few sentences, 2-3 tags from a shared pool,
    // two categories, two members, dated creation and modification stamps (and completion
    // stamps when done) and three comments. Members and categories grow with the task count.
    // Restarts the identifier counter and pins the identifier clock while it runs.
    std::unique_ptr<ZeltoDocument> generate(int taskCount);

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
