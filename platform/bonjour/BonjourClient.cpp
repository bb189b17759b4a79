/*
 * Keeps an avahi client alive through failure and reconnection. connectToDaemon() makes the
 * client, stateChanged() queues the states avahi reports, and a zero-delay timer has
 * deliverStates() pass them to the handler. When no client can be made, or one fails before it
 * ever ran, the retry timer leads back to connectToDaemon().
 */
#include "BonjourClient.h"
#include "BonjourLogging.h"

#include <avahi-common/error.h>

#include <utility>

BonjourClient::BonjourClient(StateHandler handler, std::chrono::milliseconds retryInterval)
    : m_handler(std::move(handler))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryInterval);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { connectToDaemon(); });
    m_deliver.setSingleShot(true);
    m_deliver.setInterval(0);
    QObject::connect(&m_deliver, &QTimer::timeout, [this] { deliverStates(); });
}

BonjourClient::~BonjourClient()
{
    stop();
}

void BonjourClient::start()
{
    if (m_started)
        return;
    m_started = true;
    m_missingReported = false;
    m_wasRunning = false;
    connectToDaemon();
}

void BonjourClient::stop()
{
    m_started = false;
    m_retry.stop();
    m_deliver.stop();
    // States still queued belong to the client freed below and must not reach the handler after a
    // later start().
    m_pending.clear();
    if (m_client)
        avahi_client_free(std::exchange(m_client, nullptr));
}

bool BonjourClient::isRunning() const
{
    return m_client && avahi_client_get_state(m_client) == AVAHI_CLIENT_S_RUNNING;
}

void BonjourClient::stateChanged(AvahiClient*, AvahiClientState state, void* userdata)
{
    // Also called from inside avahi_client_new(), before m_client is set: only record it here.
    auto* self = static_cast<BonjourClient*>(userdata);
    self->m_pending.push_back(state);
    self->m_deliver.start();
}

void BonjourClient::connectToDaemon()
{
    ++m_attempts;
    int error = 0;
    // With AVAHI_CLIENT_NO_FAIL a missing daemon still yields a client, in the CONNECTING state;
    // null means that creation itself failed.
    m_client = avahi_client_new(m_poll.api(), AVAHI_CLIENT_NO_FAIL, &stateChanged, this, &error);
    if (m_client)
        return;
    // Avahi may have reported states before creation failed; delivered later, they would find
    // m_client null.
    m_pending.clear();
    reportMissingDaemon(avahi_strerror(error));
    m_retry.start();
}

void BonjourClient::deliverStates()
{
    // Taking the whole queue first lets states that arrive while the handler runs collect in a
    // fresh one, without disturbing this loop.
    const std::vector<AvahiClientState> states = std::exchange(m_pending, {});
    for (const AvahiClientState state : states) {
        if (state == AVAHI_CLIENT_FAILURE) {
            const char* reason = avahi_strerror(avahi_client_errno(m_client));
            qCDebug(lcBonjour, "avahi client failed: %s", reason);
            // The handler hears of the failure before the free, while avahi objects made with this
            // client can still be released.
            m_handler(state);
            avahi_client_free(std::exchange(m_client, nullptr));
            // Typically the daemon went away, and a fresh client waits for it to come back. One
            // that fails before ever running would fail again at once: pace those.
            if (std::exchange(m_wasRunning, false)) {
                connectToDaemon();
            } else {
                reportMissingDaemon(reason);
                m_retry.start();
            }
            return; // later states, if any, were about the client just freed
        }
        if (state == AVAHI_CLIENT_CONNECTING) {
            reportMissingDaemon("no avahi-daemon on the system bus");
        } else if (state == AVAHI_CLIENT_S_RUNNING) {
            m_missingReported = false;
            m_wasRunning = true;
        }
        m_handler(state);
    }
}

void BonjourClient::reportMissingDaemon(const char* reason)
{
    if (std::exchange(m_missingReported, true))
        return;
    qCWarning(lcBonjour, "avahi-daemon is not running (%s); Bonjour waits for it", reason);
}
