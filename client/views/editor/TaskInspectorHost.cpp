/*
 * Runs the inspector area for one session at a time, switching it between the task editor and the
 * information palette, and hands outgoing commands to the session's sender. startSession() creates
 * the sender and the edit cycle on it; without them the commands do nothing or answer false.
 * Starting an edit puts the editor into the area, and ending it brings back the palette for the
 * same task. The views belong to others and may be shared, so the host sets their document, task
 * and delegate when it uses them and empties the panes when the session ends. Received deletions
 * enter through taskRemoved() and categoryRemoved().
 */
#include "TaskInspectorHost.h"

#include "CategoryInspectorViewController.h"
#include "InspectorArea.h"
#include "Localization.h"
#include "TaskCommentViewController.h"
#include "TaskInformationPalette.h"
#include "TaskInfoViewController.h"
#include "TaskInspectorViewController.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using Localization::localizedString;

// Untranslated keys; each goes through localizedString only when its box is shown.
const QString TaskInspectorHost::kConfirmDeletionTitle = QStringLiteral("Confirm task deletion");
const QString TaskInspectorHost::kConfirmDeletionText =
    QStringLiteral("Do you really want to delete the task?");
const QString TaskInspectorHost::kDeleteCategoryTitle = QStringLiteral("Delete category");
const QString TaskInspectorHost::kDeleteCategoryText =
    QStringLiteral("You can't delete this category because an other user is currently editing "
                   "on of its task");

TaskInspectorHost::TaskInspectorHost(InspectorArea& area, TaskInspectorViewController& editor,
                                     TaskInfoViewController& summary,
                                     TaskCommentViewController& comments,
                                     CategoryInspectorViewController& categorySheet,
                                     QObject* parent)
    : QObject(parent), m_area(area), m_editor(editor), m_summary(summary), m_comments(comments),
      m_categorySheet(categorySheet)
{
    m_question = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, title);
        box.setInformativeText(text);
        QPushButton* yes =
            box.addButton(localizedString(QStringLiteral("Yes")), QMessageBox::YesRole);
        box.addButton(localizedString(QStringLiteral("No")), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        // Only Yes gives true; dismissing the box counts as a refusal.
        return box.clickedButton() == yes;
    };
    m_alert = [](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::Ok);
        box.setInformativeText(text);
        box.exec();
    };
    // Asked at each deletion and passed to the sender; this default always answers true.
    m_confirm = [] {
        return true;
    };
    connect(&m_editor, &TaskInspectorViewController::refreshOutlineViewItem, this,
            &TaskInspectorHost::refreshOutlineViewItem);
    connect(&m_editor, &TaskInspectorViewController::createNewCategory, this,
            [this] { addCategory(m_editor.window()); });
}

TaskInspectorHost::~TaskInspectorHost()
{
    // The palette is destroyed with the host and the editor lives on, so neither may stay in the
    // area.
    if (m_area.inspectorView() == m_palette.get() || m_area.inspectorView() == &m_editor)
        m_area.setInspectorView(nullptr);
}

void TaskInspectorHost::startSession(ZeltoDocument& document, User& account,
                                     TaskCommandSender::Send send)
{
    // An edit still running has to end through the old sender before that is replaced.
    endSession();
    m_document = &document;
    m_account = &account;
    m_sender = std::make_unique<TaskCommandSender>(document, account, std::move(send));
    m_cycle = std::make_unique<TaskEditCycle>(*m_sender);
}

void TaskInspectorHost::endSession()
{
    // Ending an edit needs the cycle and the sender, so it comes first. It may also put the
    // palette back into the area, which is why the area is cleared only afterwards.
    if (isEditingTask())
        endTaskEditing();
    clearInspector();
    m_summary.setRepresentedTask(nullptr);
    m_comments.setTask(nullptr);
    m_comments.setDocument(nullptr);
    // The cycle was built on the sender and therefore goes before it.
    m_cycle.reset();
    m_sender.reset();
    m_document = nullptr;
    m_account = nullptr;
}

void TaskInspectorHost::setDocumentsPanel(QWidget* panel)
{
    // Remembered even without a palette; showPaletteFor() hands it over when one is made.
    m_documentsPanel = panel;
    if (m_palette) {
        m_palette->setDocumentsPanel(panel);
        m_palette->setStorageEnabled(m_storageEnabled);
    }
}

void TaskInspectorHost::setStorageEnabled(bool enabled)
{
    m_storageEnabled = enabled;
    if (m_palette)
        m_palette->setStorageEnabled(enabled);
}

bool TaskInspectorHost::isEditingTask() const
{
    return m_cycle && m_cycle->isEditing();
}

quint64 TaskInspectorHost::shownInfoTaskID() const
{
    // The summary keeps its task while the editor covers it, so its identifier counts only when
    // the palette is in the area.
    if (!m_palette || m_area.inspectorView() != m_palette.get())
        return 0;
    return m_summary.representedTaskID();
}

void TaskInspectorHost::editSelectedTask(ZeltoTask* selected)
{
    // The command works as a toggle: during an edit it ends that edit, whatever is selected.
    if (isEditingTask()) {
        endTaskEditing();
        return;
    }
    if (selected)
        startTaskEditing(*selected);
}

bool TaskInspectorHost::startTaskEditing(ZeltoTask& task, TaskEditCycle::Origin origin)
{
    // The cycle may refuse the start; the editor and the area are then left as they were.
    if (!m_cycle || !m_cycle->start(task, origin))
        return false;
    m_editor.setDocument(m_document);
    m_editor.setEditedTask(&task);
    m_editor.setUser(m_account);
    QWidget* documents = m_editor.documentsListView();
    // Asks for visibility relative to the editor, because isVisible() would be false for as long
    // as the editor itself is not on screen.
    if (documents->isVisibleTo(&m_editor) != m_storageEnabled)
        documents->setVisible(m_storageEnabled);
    m_area.setInspectorView(&m_editor);
    m_editor.titleField()->setFocus();
    emit editingChanged(true, task.ID());
    return true;
}

QVariantMap TaskInspectorHost::editedTaskServerForm() const
{
    return m_cycle ? m_cycle->serverForm() : QVariantMap();
}

void TaskInspectorHost::editedTaskMerged(const QVariantMap& serverForm)
{
    if (!isEditingTask())
        return;
    m_cycle->serverTaskChanged(serverForm);
    // The cycle takes the server's form first, then the editor redraws from the merged task.
    m_editor.showTaskAgain();
}

void TaskInspectorHost::endTaskEditing()
{
    if (!isEditingTask())
        return;
    // Whatever is still typed in the tag field belongs to this edit.
    m_editor.commitPendingEdits();
    // Null when the task has left the document; the edit is still closed, but no palette follows.
    ZeltoTask* task = m_cycle->editedTask();
    m_editor.setDocument(nullptr);
    m_editor.setEditedTask(nullptr);
    m_editor.setUser(nullptr);
    // Missing notes become an empty text before the cycle ends; notes that are already empty but
    // not null are left alone.
    if (task && task->description().isNull())
        task->setDescription(QStringLiteral(""));
    // Taken before end(), since the signal below still has to name the task after the cycle has
    // let go of it.
    const quint64 taskID = m_cycle->editedTaskID();
    m_cycle->end();
    if (task)
        showInfoForTask(task);
    else
        clearInspector();
    // Sent last, when the area already shows its new content.
    emit editingChanged(false, taskID);
}

void TaskInspectorHost::openEditorOnNewTask(ZeltoTask& task)
{
    // At most one edit: the one running ends (and is sent) before the new task opens.
    if (isEditingTask())
        endTaskEditing();
    startTaskEditing(task, TaskEditCycle::Origin::NewTask);
}

void TaskInspectorHost::showInfoForTask(ZeltoTask* task)
{
    // No sender means no session.
    if (!task || !m_sender)
        return;
    // The document goes in before the task, because the summary builds its texts at once and needs
    // the document for names.
    m_summary.setDocument(m_document);
    m_summary.setRepresentedTask(task);
    m_comments.setDocument(m_document);
    m_comments.setTask(task);
    m_comments.setDelegate(this);
    emit infoShownForTask(task);
    // Marked before the signal, so that whoever updates the comment status on it does so after the
    // marking.
    m_sender->markCommentsRead(task->ID());
    emit commentStatusChanged();
    showPaletteFor(*task);
}

void TaskInspectorHost::showPaletteFor(ZeltoTask& task)
{
    Q_UNUSED(task)
    if (!m_palette) {
        // Made at first use and then kept, with the documents panel and the storage setting
        // gathered so far. The panel has to come first, since setStorageEnabled() builds the
        // sections and leaves out a panel it does not have.
        m_palette = std::make_unique<TaskInformationPalette>(m_summary, m_comments);
        m_palette->setDocumentsPanel(m_documentsPanel);
        m_palette->setStorageEnabled(m_storageEnabled);
    }
    // Placed before sizing, which takes its width from the palette's viewport.
    m_area.setInspectorView(m_palette.get());
    resizeInfoInspector();
}

void TaskInspectorHost::refreshInfo()
{
    const ZeltoTask* task = m_summary.representedTask();
    if (!task)
        return;
    // The same task is set again on purpose: the panes build their contents only when a task is
    // set.
    m_summary.setRepresentedTask(task);
    m_comments.setTask(m_comments.task());
    resizeInfoInspector();
}

void TaskInspectorHost::resizeInfoInspector()
{
    if (m_palette)
        m_palette->resizeInfoInspector();
}

void TaskInspectorHost::clearInspector()
{
    // Clears only what this host put there; another view in the area stays. Before a palette
    // exists its pointer is null and matches an empty area, which is then just set to null again.
    if (m_area.inspectorView() == m_palette.get() || m_area.inspectorView() == &m_editor)
        m_area.setInspectorView(nullptr);
}

bool TaskInspectorHost::removeSelectedTask(const ZeltoTask* selected)
{
    if (!m_sender)
        return false;
    using Outcome = TaskCommandSender::TaskDeletion;
    if (!selected)
        return false;
    // The question is passed as a function, so the sender decides whether and when the user is
    // asked.
    const Outcome outcome = m_sender->deleteTask(selected->ID(), m_confirm(), [this] {
        return m_question(localizedString(kConfirmDeletionTitle),
                          localizedString(kConfirmDeletionText));
    });
    if (outcome == Outcome::Sent)
        emit commandSent();
    // A locked task also answers true, but commandSent goes out only for a deletion really sent.
    return outcome == Outcome::Sent || outcome == Outcome::Locked;
}

bool TaskInspectorHost::toggleTaskState(const ZeltoTask& task)
{
    return m_sender && m_sender->toggleTaskState(task);
}

void TaskInspectorHost::addCategory(QWidget* window)
{
    // Set at each opening, since the sheet can serve several hosts and answers to its current
    // delegate.
    m_categorySheet.setDelegate(this);
    m_categorySheet.setEditedCategory(std::make_unique<ZeltoCategory>());
    m_categorySheet.showForWindow(window);
}

void TaskInspectorHost::editCategory(const ZeltoCategory& category, QWidget* window)
{
    m_categorySheet.setDelegate(this);
    // The sheet edits a copy, so the document's category is not changed while typing.
    m_categorySheet.setEditedCategory(category.copy());
    m_categorySheet.showForWindow(window);
}

void TaskInspectorHost::deleteCategory(const ZeltoCategory* category)
{
    if (!m_sender)
        return;
    switch (m_sender->deleteCategory(category)) {
    case TaskCommandSender::CategoryDeletion::Locked:
        m_alert(localizedString(kDeleteCategoryTitle), localizedString(kDeleteCategoryText));
        break;
    case TaskCommandSender::CategoryDeletion::Sent:
        emit commandSent();
        break;
    case TaskCommandSender::CategoryDeletion::Nothing:
        break;
    }
}

void TaskInspectorHost::categoryInspectorEndEditingCategory(CategoryInspectorViewController&,
                                                            ZeltoCategory& category)
{
    // The signal follows only for a category with identifier 0; changes to one that has an
    // identifier are sent without it.
    if (m_sender && m_sender->endEditingCategory(category) && category.ID() == 0)
        emit commandSent();
}

void TaskInspectorHost::categoryInspectorCancelEditingCategory(CategoryInspectorViewController&,
                                                               ZeltoCategory& category)
{
    if (m_sender)
        m_sender->cancelEditingCategory(category);
}

void TaskInspectorHost::taskCommentViewControllerSendComment(TaskCommentViewController& panel,
                                                             const QString& text)
{
    // Sent only while the task is there: one deleted meanwhile gets no comment.
    if (m_sender && panel.task())
        m_sender->sendComment(panel.taskID(), text);
}

void TaskInspectorHost::taskRemoved(quint64 taskID)
{
    // 0 also means "no task" in the panes, so it would match an empty summary below.
    if (taskID == 0)
        return;
    // Nothing of a deleted task goes out: the cycle finds no task to send, the editor closes.
    if (editedTaskID() == taskID)
        endTaskEditing();
    // A calendar drag's lock went with the task.
    if (m_sender)
        m_sender->forgetLock(taskID);
    if (m_summary.representedTaskID() != taskID && m_comments.taskID() != taskID)
        return;
    // Read before the summary is emptied, after which shownInfoTaskID() would be 0 and the palette
    // would stay in the area.
    const bool shown = shownInfoTaskID() == taskID;
    m_summary.setRepresentedTask(nullptr);
    m_comments.setTask(nullptr);
    emit infoShownForTask(nullptr);
    if (shown)
        clearInspector();
}

void TaskInspectorHost::categoryRemoved(quint64 categoryID)
{
    // The delegate check spares a shared sheet that another host has opened, and the check for 0
    // spares a category that has no identifier yet.
    const ZeltoCategory* edited = m_categorySheet.editedCategory();
    // The sheet of a deleted category closes without an answer: nothing is sent for it.
    if (categoryID != 0 && m_categorySheet.delegate() == this && edited &&
        edited->ID() == categoryID)
        m_categorySheet.dismiss();
}
