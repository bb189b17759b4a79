#pragma once

#include "ReceivedCommandApplier.h"
#include "ReceivedEffectConsumer.h"
#include "ReceivedEffectView.h"

#include <QObject>

#include <memory>

class CallScheduler;
class ClientService;
class DesktopNotifier;
class TaskInspectorHost;
class TaskWindow;
class ZeltoDocument;

// The task side of the main window for one login: what the user does goes out through the
// host's sender, what the server sends comes in through the applier, and its effects reach
// the window, the palette and the editor.
class TaskCommandsController : public QObject, private ReceivedEffectView
{
    Q_OBJECT
public:
    // Everything is observed and must outlive the controller; `doNotShowEvents` reads the
    // "dashboardDoNotShowEvent" setting.
    TaskCommandsController(TaskInspectorHost& host, TaskWindow& window, DesktopNotifier& notifier,
                           CallScheduler& scheduler, std::function<bool()> doNotShowEvents,
                           QObject* parent = nullptr);
    ~TaskCommandsController() override;

    // After a login: commands go out through `service`, whose account must stay.
    void startSession(ClientService& service, ZeltoDocument& document);
    // Before the document goes: a running edit ends first.
    void endSession();

    // A command the server sent.
    void receivedCommand(const QVariantMap& command);

    // A new task for the sidebar's selection (0 for none); false when nothing was sent.
    bool addTask(quint64 selectedCategoryID, quint64 selectedMemberID);
    quint64 newTaskUserAssignement() const { return m_newTaskUserAssignement; }

signals:
    // Each user command as it goes to the server, in order.
    void userCommandSent(const QVariantMap& command);

private:
    void rebuildSidebar() override;
    void refreshTaskList() override;
    void redrawTask(quint64 taskID) override;
    void refreshTaskEditor() override;
    void showActivity(const QString& text) override;
    void hideActivity() override;
    quint64 shownInfoTaskID() const override;
    void refreshInfo(quint64 taskID) override;
    void updateCommentStatus() override;
    void openEditorOnTask(quint64 taskID) override;

    TaskInspectorHost& m_host;
    TaskWindow& m_window;
    ReceivedEffectConsumer m_consumer;
    ClientService* m_service = nullptr;
    ZeltoDocument* m_document = nullptr;
    std::unique_ptr<ReceivedCommandApplier> m_applier;
    quint64 m_newTaskUserAssignement = 0;
};
