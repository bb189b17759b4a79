#pragma once

#include "CategoryInspectorDelegate.h"
#include "TaskCommandSender.h"
#include "TaskCommentViewControllerDelegate.h"
#include "TaskEditCycle.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CategoryInspectorViewController;
class InspectorArea;
class TaskCommentViewController;
class TaskInfoViewController;
class TaskInformationPalette;
class TaskInspectorViewController;
class User;
class ZeltoCategory;
class ZeltoDocument;
class ZeltoTask;

// The task commands as the main window runs them: the edit cycle with the editor in the
// inspector area, the information palette with its read mark, deletion with its confirmation,
// comments and the category sheet. The window keeps its toolbar and selection in step through
// the signals. Main thread only.
class TaskInspectorHost : public QObject,
                          public CategoryInspectorDelegate,
                          public TaskCommentViewControllerDelegate
{
    Q_OBJECT
public:
    static const QString kConfirmDeletionTitle;
    static const QString kConfirmDeletionText;
    static const QString kDeleteCategoryTitle;
    static const QString kDeleteCategoryText;

    // Asks the user a yes/no question (title, text); true for "Yes".
    using Question = std::function<bool(const QString& title, const QString& text)>;
    using Alert = std::function<void(const QString& title, const QString& text)>;

    // The views are the shared ones unless a test gives its own; none is owned.
    TaskInspectorHost(InspectorArea& area, TaskInspectorViewController& editor,
                      TaskInfoViewController& summary, TaskCommentViewController& comments,
                      CategoryInspectorViewController& categorySheet, QObject* parent = nullptr);
    ~TaskInspectorHost() override;

    // From login to disconnect; `send` goes to the client service. Ending the session ends a
    // running edit first (its end still goes out).
    void startSession(ZeltoDocument& document, User& account, TaskCommandSender::Send send);
    void endSession();
    TaskCommandSender* sender() const { return m_sender.get(); }

    void setQuestion(Question question) { m_question = std::move(question); }
    void setAlert(Alert alert) { m_alert = std::move(alert); }
    // The "confirmTaskDeletion" setting, read at each deletion.
    void setConfirmationSetting(std::function<bool()> setting) { m_confirm = std::move(setting); }
    void setStorageEnabled(bool enabled);
    TaskInformationPalette* palette() const { return m_palette.get(); }
    // The documents panel's view for the palette's "Documents" section (not owned); it hears
    // of the shown task through infoShownForTask.
    void setDocumentsPanel(QWidget* panel);
    TaskInspectorViewController& editor() const { return m_editor; }
    CategoryInspectorViewController& categorySheet() const { return m_categorySheet; }

    bool isEditingTask() const;
    quint64 editedTaskID() const { return m_cycle ? m_cycle->editedTaskID() : 0; }
    QVariantMap editedTaskServerForm() const;
    // A received update was merged into the edited task: the cycle takes the server's new
    // form, and the editor shows the task again.
    void editedTaskMerged(const QVariantMap& serverForm);
    // The task whose palette is the inspector area's view; 0 for none.
    quint64 shownInfoTaskID() const;

    // Ends a running edit, else starts one on the task when the user may edit it.
    void editSelectedTask(ZeltoTask* selected);
    bool startTaskEditing(ZeltoTask& task,
                          TaskEditCycle::Origin origin = TaskEditCycle::Origin::User);
    // Sends the task and its end, then shows its palette (which marks it read).
    void endTaskEditing();
    // The editor opening on the task this client just made; a running edit ends first.
    void openEditorOnNewTask(ZeltoTask& task);
    void showInfoForTask(ZeltoTask* task);
    // The palette takes the shown task again (a received change) and sizes its sections.
    void refreshInfo();
    void resizeInfoInspector();
    void clearInspector();
    // Another member deleted the task: its edit ends without anything sent and the editor
    // closes; its palette empties and leaves the inspector area.
    void taskRemoved(quint64 taskID);
    // Another member deleted the category: its sheet closes.
    void categoryRemoved(quint64 categoryID);

    // Answers whether the selection is to be emptied.
    bool removeSelectedTask(const ZeltoTask* selected);
    bool toggleTaskState(const ZeltoTask& task);
    // The category sheet on a new category, on `window`.
    void addCategory(QWidget* window);
    void editCategory(const ZeltoCategory& category, QWidget* window);
    void deleteCategory(const ZeltoCategory* category);

    void categoryInspectorEndEditingCategory(CategoryInspectorViewController& inspector,
                                             ZeltoCategory& category) override;
    void categoryInspectorCancelEditingCategory(CategoryInspectorViewController& inspector,
                                                ZeltoCategory& category) override;
    void taskCommentViewControllerSendComment(TaskCommentViewController& panel,
                                              const QString& text) override;

signals:
    // An edit started or ended: toolbar images, the edit menu title, the add and delete items
    // and the category pop-up follow. After an end, `task` is the task that was edited.
    void editingChanged(bool editing, quint64 taskID);
    // The unread-comment badge is to be counted again.
    void commentStatusChanged();
    // The editor changed categories, assignees or tags.
    void refreshOutlineViewItem();
    // Commands that wait for their echo: the network indicator turns.
    void commandSent();
    // The palette shows this task now (the documents panel follows).
    void infoShownForTask(ZeltoTask* task);

private:
    void showPaletteFor(ZeltoTask& task);

    InspectorArea& m_area;
    TaskInspectorViewController& m_editor;
    TaskInfoViewController& m_summary;
    TaskCommentViewController& m_comments;
    CategoryInspectorViewController& m_categorySheet;
    std::unique_ptr<TaskInformationPalette> m_palette;
    std::unique_ptr<TaskCommandSender> m_sender;
    std::unique_ptr<TaskEditCycle> m_cycle;
    ZeltoDocument* m_document = nullptr;
    User* m_account = nullptr;
    Question m_question;
    Alert m_alert;
    std::function<bool()> m_confirm;
    bool m_storageEnabled = false;
    QPointer<QWidget> m_documentsPanel;
};
