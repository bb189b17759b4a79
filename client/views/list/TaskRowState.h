#pragma once

#include <QString>

class User;
class ZeltoDocument;
class ZeltoTask;

// What one task row shows of its task, for the account that is logged in.
struct TaskRowState
{
    QString title;
    bool done = false;
    // The done box shows where the account may change the task (locks aside: a locked task
    // keeps its box, which then refuses the click).
    bool doneBoxVisible = false;
    bool attachmentIconShown = false;
    int commentCount = 0;
    bool unreadComments = false;
    // "bt-bubble_red" while comments are unread, else "bt-bubble_blue".
    QString commentImage;

    static TaskRowState of(const ZeltoTask& task, const User& account,
                           const ZeltoDocument& document);

    // The task has comments the account has not read: no read date for it, or its last
    // comment is later than that date. Equal dates count as read.
    static bool hasUnreadComments(const ZeltoTask& task, const User& account,
                                  const ZeltoDocument& document);
    // A click on the done box leads to a change only for a task no other client is editing.
    static bool doneBoxClickSends(const ZeltoTask& task);
};
