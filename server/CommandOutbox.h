#pragma once

#include "PreparedRequest.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <vector>

class Client;

// Group commit of user commands: the commands handled in one turn of the event loop wait
// here, the document is saved once, and only then do they go out, in the order they were
// posted. So a change is on disk before any client hears of it, and a burst of commands
// costs one save instead of one each.
//
// Receivers are chosen when a command is posted: a client that logs in later has the change
// in its login answer already and must not receive it again. Anything else the server sends
// (answers, notices, settings) flushes the box first, so the order on each connection stays
// the order in which things happened. Main thread.
class CommandOutbox : public QObject
{
    Q_OBJECT
public:
    // `save` writes the document; false when it could not.
    explicit CommandOutbox(std::function<bool()> save, QObject* parent = nullptr);

    // Queues the user command for the receivers; `changesDocument` makes the flush save first.
    void post(const QVariantMap& command, const std::vector<Client*>& receivers,
              bool changesDocument);
    // Saves when a posted command changed the document, then sends everything queued.
    void flush();
    bool isEmpty() const { return m_entries.empty() && !m_saveWanted; }

    // How many saves the box has made; for tests and benchmarks.
    quint64 saveCount() const { return m_saveCount; }

private:
    struct Entry
    {
        PreparedRequestPtr request;
        std::vector<QPointer<Client>> receivers;
    };

    void scheduleFlush();

    std::function<bool()> m_save;
    std::vector<Entry> m_entries;
    bool m_saveWanted = false;
    bool m_flushScheduled = false;
    quint64 m_saveCount = 0;
};
