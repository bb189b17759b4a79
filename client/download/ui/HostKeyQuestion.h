#pragma once

#include "AuthenticationChallenge.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// Puts a transfer's host-key question to the user with HostKeyDialog and answers the
// challenge by HostKeyPolicy.
class HostKeyQuestion
{
public:
    using Asker = std::function<void(std::shared_ptr<AuthenticationChallenge>)>;

    // Shows the dialog over parent, modal, and answers. On the main thread.
    static void ask(const std::shared_ptr<AuthenticationChallenge>& challenge, QWidget* parent);
    // For StorageTransferDelegate and RemoteConnectionTester: asks on the main thread
    // whichever thread it is called on (the dialog stands alone when parent is gone by then).
    static Asker asker(QWidget* parent);
};
