#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <QVariantMap>

class ZeltoCategory;
class ZeltoTask;
class ZeltoUser;

// The task and category commands that the toolbar and the menus trigger, with the task edit
// cycle and the information palette in the inspector area. Each command checks rights and
// locks itself and does nothing when they refuse. Made by ClientAreaFactory; the delegate owns it.
class TaskCommands
{
public:
    virtual ~TaskCommands() = default;

    virtual void addTask() = 0;
    virtual void removeSelectedTask() = 0;
    // Starts the edit of the selected task, or ends the running edit.
    virtual void editSelectedTask() = 0;
    // The task being edited; 0 while no edit runs (isEditingTask is editedTaskID() != 0).
    virtual quint64 editedTaskID() const = 0;
    // Ends a running edit, sending the task while a service is connected (the connection may
    // already be gone: then the edit just ends); nothing when no edit runs.
    virtual void endTaskEditing() = 0;
    // The edited task as the server holds it, as far as this client knows: taken when the edit
    // started, replaced by each received update of it; empty while no edit runs.
    virtual QVariantMap editedTaskServerForm() const { return {}; }
    // A received update of the edited task was merged into it: the server holds `serverForm`
    // now, which the edit's end is judged against, and the editor shows the task again.
    virtual void editedTaskMerged(const QVariantMap& serverForm) { Q_UNUSED(serverForm) }
    virtual void addCategory() = 0;
    virtual void deleteCategory() = 0;
    virtual void print() = 0;
    // The storage settings changed: the palette's sections are set again when it exists.
    virtual void storageSettingsChanged() = 0;

    // What the panes call on a task; each sends nothing (and changes nothing) when the rights
    // or the task's lock refuse. The defaults do nothing.
    // A row's done box: the task with its done flag inverted goes out.
    virtual bool toggleTaskState(const ZeltoTask& task)
    {
        Q_UNUSED(task)
        return false;
    }
    // The information palette of the task (none: the inspector area empties); marks it read.
    virtual void showInfoForTask(ZeltoTask* task) { Q_UNUSED(task) }
    // A calendar drag: the lock when it starts, then the date with the update and the end.
    virtual bool startMovingTask(const ZeltoTask& task)
    {
        Q_UNUSED(task)
        return false;
    }
    virtual bool moveTaskToDate(ZeltoTask& task, const QDateTime& date)
    {
        Q_UNUSED(task)
        Q_UNUSED(date)
        return false;
    }
    // A calendar drag that changed nothing: only the lock ends.
    virtual bool endMovingTask(const ZeltoTask& task)
    {
        Q_UNUSED(task)
        return false;
    }
    // A sidebar drop: the task ends in that category, or with that member, alone.
    virtual bool moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category)
    {
        Q_UNUSED(task)
        Q_UNUSED(category)
        return false;
    }
    virtual bool moveTaskToMember(ZeltoTask& task, ZeltoUser& member)
    {
        Q_UNUSED(task)
        Q_UNUSED(member)
        return false;
    }
    // The sidebar's edit command on a category: the category sheet on a copy of it.
    virtual void editCategory(const ZeltoCategory& category) { Q_UNUSED(category) }
};
