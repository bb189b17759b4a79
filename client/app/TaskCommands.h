#pragma once

#include <QtGlobal>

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
    virtual void addCategory() = 0;
    virtual void deleteCategory() = 0;
    virtual void print() = 0;
    // The storage settings changed: the palette's sections are set again when it exists.
    virtual void storageSettingsChanged() = 0;
};
