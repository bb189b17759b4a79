#pragma once

#include "PreparedRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class Client;

// Group commit: the changes of one turn of the event loop (user commands, account changes)
// wait here, the document and the account store are saved once each, and only then does
// anything that shows them go out, in the order it was posted. So a change is on disk before
// any client hears of it, and a burst of commands costs one save instead of one each.
//
// When a save fails, nothing more goes out: the changes stay in memory, everything posted is
// held, and the saves are retried with a growing delay (at most kMaxRetryDelayMs). The outage
// is logged once when it starts and once when it ends, in the server's log and the system log.
//
// Receivers are chosen when a command is posted: a client that logs in later has the change
// in its login answer already and must not receive it again. Anything else the server sends
// (answers, notices, settings) goes through the box too, so the order on each connection stays
// the order in which things happened. Main thread.
class CommandOutbox : public QObject
{
    Q_OBJECT
public:
    // Each writes its file now: none when it did, else the reason.
    using Saver = std::function<std::optional<QString>()>;

    static constexpr int kFirstRetryDelayMs = 50;
    static constexpr int kMaxRetryDelayMs = 2000;

    CommandOutbox(Saver saveDocument, Saver saveAccounts, QObject* parent = nullptr);

    // Queues the user command for the receivers; `changesDocument` makes the flush save first.
    void post(const QVariantMap& command, const std::vector<Client*>& receivers,
              bool changesDocument);
    // Queues a request coded once for its receivers (a settings push).
    void postPrepared(const PreparedRequestPtr& request, const std::vector<Client*>& receivers);
    // The document or the account store changed without a command: saved by the next flush.
    void documentChanged();
    void accountsChanged();
    // Runs the action (an answer, a mail) once everything posted before it is on disk, in
    // order with the rest: at once when nothing waits.
    void whenSaved(std::function<void()> action);

    // Saves what changed, then sends everything queued; false while a save fails, in which
    // case all of it stays held and a retry is due.
    bool flush();
    // The same, trying the saves even during an outage (the retry, the stop).
    bool flushNow();
    bool isEmpty() const { return m_entries.empty() && !m_documentWanted && !m_accountsWanted; }
    // A save failed and has not succeeded since.
    bool isHolding() const { return m_holding; }
    // Why the latest failed save failed.
    const QString& lastFailure() const { return m_lastFailure; }
    // Gives up whatever is held (the server stops after its last save failed).
    void discard();

    // How many saves of the document and of the accounts the box has tried; for tests and
    // benchmarks.
    quint64 saveCount() const { return m_saveCount; }
    quint64 accountSaveCount() const { return m_accountSaveCount; }

signals:
    // A flush is over: it saved and sent everything it held, or a save failed and everything
    // stays held. The time for work the clients need not wait for.
    void flushEnded();

private:
    struct Entry
    {
        PreparedRequestPtr request;
        std::vector<QPointer<Client>> receivers;
        std::function<void()> action;
    };

    void scheduleFlush();
    // Saves what is wanted; the reason of the first failure.
    std::optional<QString> saveWanted();
    void send();
    void beginOutage(const QString& reason);
    void endOutage();

    Saver m_saveDocument;
    Saver m_saveAccounts;
    std::vector<Entry> m_entries;
    bool m_documentWanted = false;
    bool m_accountsWanted = false;
    bool m_flushScheduled = false;
    bool m_holding = false;
    int m_retryDelayMs = kFirstRetryDelayMs;
    QString m_lastFailure;
    QTimer m_retry;
    quint64 m_saveCount = 0;
    quint64 m_accountSaveCount = 0;
};
