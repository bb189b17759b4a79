/*
 * Makes the comment list's rows on demand: the list passes a comment identifier, the document
 * resolves it, and the new row is dated by the clock at that moment.
 */
#include "TaskCommentCollectionView.h"

#include "TaskCommentCollectionViewItem.h"
#include "ZeltoDocument.h"

TaskCommentCollectionView::TaskCommentCollectionView(QWidget* parent)
    : VariableHeightListView(parent), m_clock([] { return QDateTime::currentDateTime(); })
{}

std::unique_ptr<VariableHeightListItem>
TaskCommentCollectionView::newItemForRepresentedObject(const QVariant& commentID)
{
    const ZeltoTaskComment* comment =
        m_document ? m_document->commentForID(commentID.toULongLong()) : nullptr;
    // An identifier the document no longer knows gives no row.
    if (!comment)
        return nullptr;
    return std::make_unique<TaskCommentCollectionViewItem>(*m_document, *comment, m_clock());
}
