#pragma once

#include <QWidget>

#include <memory>

class TaskCommentCollectionView;
class TaskCommentViewControllerDelegate;
class ZeltoDocument;
class ZeltoTask;
namespace Ui {
class TaskCommentViewController;
}

// The "Comments" section of the information palette: the task's comments, oldest first, and
// an entry field whose text goes to the delegate. The task is kept by identifier and looked
// up at each use.
class TaskCommentViewController : public QWidget
{
    Q_OBJECT
public:
    static TaskCommentViewController& sharedInstance();
    TaskCommentViewController();
    ~TaskCommentViewController() override;

    // Each rebuilds the list, empties the entry field and disables the send button.
    void setDocument(const ZeltoDocument* document);
    void setTask(const ZeltoTask* task);
    quint64 taskID() const { return m_taskID; }
    // The task shown, looked up in the document; none once it has gone.
    const ZeltoTask* task() const;
    void setDelegate(TaskCommentViewControllerDelegate* delegate) { m_delegate = delegate; }

    TaskCommentCollectionView* commentsCollectionView() const;
    // The view that encloses the list; the palette sizes the section by the two.
    QWidget* commentsContainer() const;

    void comment();

private:
    void createCommentList();
    void resetEntry();

    std::unique_ptr<Ui::TaskCommentViewController> m_ui;
    const ZeltoDocument* m_document = nullptr;
    quint64 m_taskID = 0;
    TaskCommentViewControllerDelegate* m_delegate = nullptr;
};
