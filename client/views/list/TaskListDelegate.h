#pragma once

class TaskSeparator;
class ZeltoTask;

// What the task list's rows pass on to the controller of the list. Every operation has an
// empty default, so a delegate answers only what it needs; no delegate answers
// showCommentFor, whose effect is open.
class TaskListDelegate
{
public:
    virtual ~TaskListDelegate() = default;

    // Every mouse down on a task row.
    virtual void showInfoForItem(ZeltoTask& task) { (void)task; }
    // After showInfoForItem, for a double click.
    virtual void editSelectedTask(ZeltoTask& task) { (void)task; }
    // The done box was clicked and the task is not locked; the local task does not change.
    virtual void toggleTaskState(ZeltoTask& task) { (void)task; }
    virtual void showCommentFor(ZeltoTask& task) { (void)task; }
};
