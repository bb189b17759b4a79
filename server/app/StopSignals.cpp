/*
 * Carries a signal from its handler to the Qt event loop through a socket pair: onSignal writes
 * the number as one byte, and the notifier wakes readSignal, which emits it. The descriptors are
 * global because a handler takes no object.
 */
#include "StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler's end and the notifier's end of the pair.
int signalFds[2] = {-1, -1};

void onSignal(int number)
{
    // Only async-signal-safe calls here: the number goes to the main thread.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalFds[0], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent)
{
    if (signalFds[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalFds) != 0)
        return;
    // Created before the handlers are installed, so a signal caught early finds its reader.
    m_notifier = std::make_unique<QSocketNotifier>(signalFds[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

StopSignals::~StopSignals()
{
    // An object that installed nothing must leave the handlers and sockets of another one alone.
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    m_notifier.reset();
    ::close(signalFds[0]);
    ::close(signalFds[1]);
    signalFds[0] = signalFds[1] = -1;
}

void StopSignals::readSignal()
{
    unsigned char byte = 0;
    // The socket does not block, so the loop drains the waiting bytes and ends when read() finds
    // none.
    while (::read(signalFds[1], &byte, 1) == 1)
        emit stopRequested(byte);
}
