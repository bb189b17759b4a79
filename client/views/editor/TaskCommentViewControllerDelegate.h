#pragma once

#include <QString>

class TaskCommentViewController;

// Receives the comments that the panel collects; it sends them on.
class TaskCommentViewControllerDelegate
{
public:
    virtual ~TaskCommentViewControllerDelegate() = default;
    virtual void taskCommentViewControllerSendComment(TaskCommentViewController& panel,
                                                      const QString& text) = 0;
};
