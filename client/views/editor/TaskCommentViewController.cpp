/*
 * Shows the comments of one task and passes a typed comment to the delegate. Document and task
 * arrive separately, and each change rebuilds the list and discards what was typed. The task is
 * resolved from its identifier on each rebuild, so a deleted one simply leaves the list empty.
 */
#include "TaskCommentViewController.h"

#include "TaskCommentCollectionView.h"
#include "TaskCommentViewControllerDelegate.h"
#include "ui_TaskCommentViewController.h"
#include "ZeltoDocument.h"

TaskCommentViewController& TaskCommentViewController::sharedInstance()
{
    // Never deleted, so no widget is destroyed after the application object at program end.
    static auto* instance = new TaskCommentViewController;
    return *instance;
}

TaskCommentViewController::TaskCommentViewController()
    : m_ui(std::make_unique<Ui::TaskCommentViewController>())
{
    m_ui->setupUi(this);
    connect(m_ui->commentButton, &QPushButton::clicked, this, &TaskCommentViewController::comment);
    connect(m_ui->commentField, &QPlainTextEdit::textChanged, this, [this] {
        m_ui->commentButton->setEnabled(!m_ui->commentField->toPlainText().isEmpty());
    });
    resetEntry();
}

TaskCommentViewController::~TaskCommentViewController() = default;

void TaskCommentViewController::setDocument(const ZeltoDocument* document)
{
    m_document = document;
    m_ui->commentsCollectionView->setDocument(document);
    createCommentList();
    resetEntry();
}

void TaskCommentViewController::setTask(const ZeltoTask* task)
{
    // 0 stands for no task.
    m_taskID = task ? task->ID() : 0;
    createCommentList();
    resetEntry();
}

const ZeltoTask* TaskCommentViewController::task() const
{
    return m_document && m_taskID ? m_document->taskForID(m_taskID) : nullptr;
}

TaskCommentCollectionView* TaskCommentViewController::commentsCollectionView() const
{
    return m_ui->commentsCollectionView;
}

QWidget* TaskCommentViewController::commentsContainer() const
{
    return m_ui->commentsContainer;
}

void TaskCommentViewController::resetEntry()
{
    m_ui->commentField->clear();
    // Set here directly, so the button's state does not depend on whether clearing the field
    // signals a change.
    m_ui->commentButton->setEnabled(false);
}

void TaskCommentViewController::createCommentList()
{
    QVariantList identifiers;
    if (const ZeltoTask* shown = task()) {
        // Identifiers without a comment in the document are left out, so the last one kept is a
        // row that can be scrolled to.
        for (quint64 identifier : shown->comments()) {
            if (m_document->commentForID(identifier))
                identifiers.append(identifier);
        }
    }
    m_ui->commentsCollectionView->setContent(identifiers);
    if (!identifiers.isEmpty())
        m_ui->commentsCollectionView->scrollToObject(identifiers.last());
}

void TaskCommentViewController::comment()
{
    const QString text = m_ui->commentField->toPlainText();
    // The button can stay enabled over an empty field after a send, so the text is checked here
    // again.
    if (text.isEmpty())
        return;
    if (m_delegate)
        m_delegate->taskCommentViewControllerSendComment(*this, text);
    // Emptying the field leaves the button as it is; a press with nothing typed does nothing.
    const QSignalBlocker blocker(m_ui->commentField);
    // With signals blocked the textChanged handler does not run, which would otherwise disable the
    // button.
    m_ui->commentField->clear();
}
