#include "CommandOutbox.h"

#include "Client.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "SystemLog.h"

#include <algorithm>

CommandOutbox::CommandOutbox(Saver saveDocument, Saver saveAccounts, QObject* parent)
    : QObject(parent), m_saveDocument(std::move(saveDocument)),
      m_saveAccounts(std::move(saveAccounts))
{
    m_retry.setSingleShot(true);
    // While the disk refuses, only this timer tries again.
    connect(&m_retry, &QTimer::timeout, this, &CommandOutbox::flushNow);
}

void CommandOutbox::post(const QVariantMap& command, const std::vector<Client*>& receivers,
                         bool changesDocument)
{
    if (changesDocument)
        documentChanged();
    if (receivers.empty())
        return;
    const std::optional<QByteArray> body = PropertyListCoder::serializeToXMLData(command);
    if (!body)
        return;
    // Coded and compressed once for all its receivers.
    postPrepared(std::make_shared<PreparedRequest>(makeRequestProperties(kZDProtocolUserCommand),
                                                   *body, true, false),
                 receivers);
}

void CommandOutbox::postPrepared(const PreparedRequestPtr& request,
                                 const std::vector<Client*>& receivers)
{
    if (receivers.empty())
        return;
    Entry entry{request, {}, {}};
    entry.receivers.reserve(receivers.size());
    for (Client* receiver : receivers)
        entry.receivers.emplace_back(receiver);
    m_entries.push_back(std::move(entry));
    scheduleFlush();
}

void CommandOutbox::documentChanged()
{
    m_documentWanted = true;
    scheduleFlush();
}

void CommandOutbox::accountsChanged()
{
    m_accountsWanted = true;
    scheduleFlush();
}

void CommandOutbox::whenSaved(std::function<void()> action)
{
    if (isEmpty() && !m_holding) {
        action();
        return;
    }
    m_entries.push_back({nullptr, {}, std::move(action)});
    scheduleFlush();
}

void CommandOutbox::scheduleFlush()
{
    if (m_flushScheduled || m_holding)
        return;
    m_flushScheduled = true;
    // A zero timer runs after the socket events already waiting, so the changes that arrived
    // together share the save.
    QTimer::singleShot(0, this, [this] {
        m_flushScheduled = false;
        flush();
    });
}

std::optional<QString> CommandOutbox::saveWanted()
{
    if (m_documentWanted) {
        ++m_saveCount;
        if (std::optional<QString> error = m_saveDocument())
            return error;
        m_documentWanted = false;
    }
    if (m_accountsWanted) {
        ++m_accountSaveCount;
        if (std::optional<QString> error = m_saveAccounts())
            return error;
        m_accountsWanted = false;
    }
    return std::nullopt;
}

bool CommandOutbox::flush()
{
    // During an outage only the retry timer tries: every request would otherwise rewrite the
    // whole document onto a disk that refuses it.
    return !m_holding && flushNow();
}

bool CommandOutbox::flushNow()
{
    m_retry.stop();
    if (const std::optional<QString> error = saveWanted()) {
        m_lastFailure = *error;
        beginOutage(*error);
        m_retry.start(m_retryDelayMs);
        m_retryDelayMs = std::min(2 * m_retryDelayMs, kMaxRetryDelayMs);
        emit flushEnded();
        return false;
    }
    if (m_holding)
        endOutage();
    send();
    emit flushEnded();
    return true;
}

void CommandOutbox::send()
{
    std::vector<Client*> receivers;
    // An action may post again (a held answer of a login flushes); what it adds waits for the
    // next round, after this one.
    while (!m_entries.empty()) {
        std::vector<Entry> entries = std::exchange(m_entries, {});
        for (Entry& entry : entries) {
            if (entry.action) {
                entry.action();
                continue;
            }
            for (const QPointer<Client>& receiver : entry.receivers) {
                if (!receiver)
                    continue;
                receiver->sendPrepared(entry.request);
                if (std::find(receivers.begin(), receivers.end(), receiver.data()) ==
                    receivers.end())
                    receivers.push_back(receiver.data());
            }
        }
    }
    // Out before the next save starts, or the commands it answers would wait for that save.
    for (Client* receiver : receivers)
        receiver->flushOutput();
}

void CommandOutbox::discard()
{
    m_entries.clear();
    m_documentWanted = m_accountsWanted = false;
    m_retry.stop();
    m_holding = false;
}

void CommandOutbox::beginOutage(const QString& reason)
{
    if (m_holding)
        return;
    m_holding = true;
    const QString line =
        QStringLiteral("Saving failed: %1 Changes are kept in memory and held back from the "
                       "clients until they are on disk; retrying.")
            .arg(reason);
    ServerLog::printLog(line + QLatin1Char('\n'));
    SystemLog::write(line);
}

void CommandOutbox::endOutage()
{
    m_holding = false;
    m_retryDelayMs = kFirstRetryDelayMs;
    const QString line =
        QStringLiteral("Saving works again: the held changes are on disk and going out.");
    ServerLog::printLog(line + QLatin1Char('\n'));
    SystemLog::write(line);
}
