/*
 * Brings a host-key challenge from whatever thread it arrives on to the application's thread,
 * shows the dialog there and gives the user's choice to the policy.
 */
#include "HostKeyQuestion.h"

#include "HostKeyDialog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void HostKeyQuestion::ask(const std::shared_ptr<AuthenticationChallenge>& challenge,
                          QWidget* parent)
{
    if (challenge->isAnswered())
        return; // the transfer was cancelled meanwhile
    const ProtectionSpace& space = challenge->protectionSpace();
    HostKeyDialog dialog(space.host, space.port, challenge->hostKey(), parent);
    dialog.exec();
    HostKeyPolicy::answer(*challenge, dialog.choice());
}

HostKeyQuestion::Asker HostKeyQuestion::asker(QWidget* parent)
{
    // Becomes null if the widget is destroyed before the question is shown; the dialog then opens
    // without a parent.
    QPointer<QWidget> guarded(parent);
    return [guarded](std::shared_ptr<AuthenticationChallenge> challenge) {
        QObject* target = QCoreApplication::instance();
        if (!target) {
            challenge->cancel();
            return;
        }
        auto show = [guarded, challenge] {
            ask(challenge, guarded.data());
        };
        // On that thread the call returns after the answer; from another it returns at once and
        // the answer follows later.
        if (QThread::currentThread() == target->thread())
            show();
        else
            QMetaObject::invokeMethod(target, show, Qt::QueuedConnection);
    };
}
