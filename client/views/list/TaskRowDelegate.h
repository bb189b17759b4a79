#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the task list: section headers with their disclosure triangle, and tasks
// with the done box, title, due date, attachment icon and comment badge.
class TaskRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const;
    void paintTask(QPainter& painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
};
