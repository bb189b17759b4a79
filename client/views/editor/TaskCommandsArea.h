#pragma once

#include "InspectorArea.h"
#include "ReceivedCommandObserver.h"
#include "ReceivedEffectConsumer.h"
#include "ReceivedEffectView.h"
#include "TaskCommands.h"
#include "TimerCallScheduler.h"

#include <QObject>

#include <memory>

class CategoryInspectorViewController;
class MainWindowHost;
class TaskCommentViewController;
class TaskDocumentViewController;
class TaskInfoViewController;
class TaskInspectorHost;
class TaskInspectorViewController;

// The task commands of the main window: the toolbar's and menus' commands on the selected
// task, the edit cycle with the editor and the palette in the inspector area, the panes' task
// operations, and the task views' side of every received command. Follows the session: a
// login starts its commands, a disconnect ends a running edit first.
class TaskCommandsArea : public QObject,
                         public TaskCommands,
                         public ReceivedCommandObserver,
                         private ReceivedEffectView,
                         private InspectorArea
{
    Q_OBJECT
public:
    enum class Views
    {
        Shared, // the program's single editor, summary, thread and sheet
        Own,    // a set of its own, for several windows in one process (tests)
    };
    // The host outlives the area.
    explicit TaskCommandsArea(MainWindowHost& host, Views views = Views::Shared);
    ~TaskCommandsArea() override;

    TaskInspectorHost& inspector() const { return *m_inspector; }

    // TaskCommands
    void addTask() override;
    void removeSelectedTask() override;
    void editSelectedTask() override;
    quint64 editedTaskID() const override;
    void endTaskEditing() override;
    QVariantMap editedTaskServerForm() const override;
    void editedTaskMerged(const QVariantMap& serverForm) override;
    void addCategory() override;
    void deleteCategory() override;
    void print() override;
    void storageSettingsChanged() override;
    bool toggleTaskState(const ZeltoTask& task) override;
    void showInfoForTask(ZeltoTask* task) override;
    bool startMovingTask(const ZeltoTask& task) override;
    bool moveTaskToDate(ZeltoTask& task, const QDateTime& date) override;
    bool endMovingTask(const ZeltoTask& task) override;
    bool moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category) override;
    bool moveTaskToMember(ZeltoTask& task, ZeltoUser& member) override;
    void editCategory(const ZeltoCategory& category) override;

    // ReceivedCommandObserver
    void receivedCommandApplied(const ReceivedCommandEffect& effect) override;

private:
    // The editor's documents section and the palette's documents panel.
    void attachDocuments(TaskDocumentViewController& panel);
    void sessionChanged();
    ZeltoTask* selectedTask() const;
    void editingChanged(bool editing, quint64 taskID);

    // ReceivedEffectView
    void redrawTask(quint64 taskID) override;
    void refreshTaskEditor() override;
    quint64 shownInfoTaskID() const override;
    void refreshInfo(quint64 taskID) override;
    void updateCommentStatus() override;
    void openEditorOnTask(quint64 taskID) override;
    void taskRemoved(quint64 taskID) override;
    void categoryRemoved(quint64 categoryID) override;

    // InspectorArea
    void setInspectorView(QWidget* view) override;
    QWidget* inspectorView() const override;

    struct OwnViews;
    static std::unique_ptr<TaskInspectorHost> makeInspector(TaskCommandsArea& area, Views views,
                                                            std::unique_ptr<OwnViews>& own);

    MainWindowHost& m_host;
    TimerCallScheduler m_scheduler;
    std::unique_ptr<OwnViews> m_ownViews;
    std::unique_ptr<TaskInspectorHost> m_inspector;
    ReceivedEffectConsumer m_consumer;
    bool m_registered = false;
    // The service the running session sends through; observed only.
    const void* m_sessionService = nullptr;
};
