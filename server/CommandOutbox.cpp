#include "CommandOutbox.h"

#include "Client.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"

#include <QTimer>

#include <algorithm>

CommandOutbox::CommandOutbox(std::function<bool()> save, QObject* parent)
    : QObject(parent), m_save(std::move(save))
{}

void CommandOutbox::post(const QVariantMap& command, const std::vector<Client*>& receivers,
                         bool changesDocument)
{
    if (changesDocument) {
        m_saveWanted = true;
        scheduleFlush();
    }
    if (receivers.empty())
        return;
    const std::optional<QByteArray> body = PropertyListCoder::serializeToXMLData(command);
    if (!body)
        return;
    // Coded and compressed once for all its receivers.
    Entry entry{std::make_shared<PreparedRequest>(makeRequestProperties(kZDProtocolUserCommand),
                                                  *body, true, false),
                {}};
    entry.receivers.reserve(receivers.size());
    for (Client* receiver : receivers)
        entry.receivers.emplace_back(receiver);
    m_entries.push_back(std::move(entry));
    scheduleFlush();
}

void CommandOutbox::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // A zero timer runs after the socket events already waiting, so the commands that arrived
    // together share the save.
    QTimer::singleShot(0, this, [this] {
        m_flushScheduled = false;
        flush();
    });
}

void CommandOutbox::flush()
{
    if (m_saveWanted) {
        m_saveWanted = false;
        ++m_saveCount;
        // A failed save is logged by the saver; the clients still hear of the change, which
        // is in memory and goes to disk with the next save that succeeds.
        m_save();
    }
    std::vector<Entry> entries = std::exchange(m_entries, {});
    std::vector<Client*> receivers;
    for (const Entry& entry : entries) {
        for (const QPointer<Client>& receiver : entry.receivers) {
            if (!receiver)
                continue;
            receiver->sendPrepared(entry.request);
            if (std::find(receivers.begin(), receivers.end(), receiver.data()) == receivers.end())
                receivers.push_back(receiver.data());
        }
    }
    // Out before the next save starts, or the commands it answers would wait for that save.
    for (Client* receiver : receivers)
        receiver->flushOutput();
}
