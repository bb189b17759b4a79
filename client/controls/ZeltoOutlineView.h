#pragma once

#include <QModelIndex>
#include <QTreeView>

// A tree view that reports which row the pointer entered, moved over or left, over its whole
// area and whether or not the application is active. The item is invalid over the empty area
// below the last row.
class ZeltoOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit ZeltoOutlineView(QWidget* parent = nullptr);

    // The row under a point of the viewport; invalid where there is none.
    QModelIndex itemAt(const QPoint& viewportPoint) const;

signals:
    void mouseEnteredItem(const QModelIndex& item);
    void mouseMovedItem(const QModelIndex& item);
    void mouseExitedItem(const QModelIndex& item);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QPoint m_lastPoint{-1, -1};
};
