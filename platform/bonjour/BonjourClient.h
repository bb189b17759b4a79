#pragma once

#include "AvahiQtPoll.h"

#include <avahi-client/client.h>

#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

// Keeps one avahi client connected for an advertiser or a browser: waits for a daemon that is not
// running (logging that once per outage), and builds a new client when the daemon goes away.
// State changes reach the handler on the event loop, never from inside avahi's own call stack,
// so the handler may create and free avahi objects; it must not destroy this BonjourClient.
// Main thread only, like AvahiQtPoll.
class BonjourClient
{
public:
    using StateHandler = std::function<void(AvahiClientState)>;

    explicit BonjourClient(StateHandler handler,
                           std::chrono::milliseconds retryInterval = std::chrono::seconds(5));
    ~BonjourClient();
    BonjourClient(const BonjourClient&) = delete;
    BonjourClient& operator=(const BonjourClient&) = delete;

    // Connects, or starts waiting for the daemon; does nothing when already started.
    void start();
    // Frees the client and everything avahi made with it; the handler hears nothing more.
    void stop();

    bool isStarted() const { return m_started; }
    // True while the daemon serves this client: only then may avahi objects be made with client().
    bool isRunning() const;
    AvahiClient* client() const { return m_client; }
    // How often a client was asked for, counting retries while no system bus is reachable.
    int connectAttempts() const { return m_attempts; }

private:
    static void stateChanged(AvahiClient* client, AvahiClientState state, void* userdata);
    void connectToDaemon();
    void deliverStates();
    void reportMissingDaemon(const char* reason);

    StateHandler m_handler;
    AvahiQtPoll m_poll;
    AvahiClient* m_client = nullptr;
    QTimer m_retry;   // avahi_client_new() fails outright when there is no system bus at all
    QTimer m_deliver; // zero-delay hand-over out of avahi's call stack
    std::vector<AvahiClientState> m_pending;
    bool m_started = false;
    bool m_missingReported = false;
    bool m_wasRunning = false; // since the last failure
    int m_attempts = 0;
};
