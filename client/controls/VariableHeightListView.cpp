/*
 * Stacks item views on one canvas widget inside a scroll area. New content replaces the items
 * through the subclass's factory and lays them out; a change of width lays them out again, since
 * an item's height may depend on it. Skipped objects leave no gap, so an item's index can be lower
 * than its object's in the content.
 */
#include "VariableHeightListView.h"

#include "VariableHeightListItem.h"

#include <QResizeEvent>
#include <QScrollBar>

VariableHeightListView::VariableHeightListView(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutItems() sizes the canvas itself, so the scroll area must not stretch it.
    setWidgetResizable(false);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("variableHeightListCanvas"));
    setWidget(m_canvas);
}

VariableHeightListView::~VariableHeightListView()
{
    // The items own their views, which sit on the canvas.
    m_items.clear();
}

void VariableHeightListView::setContent(const QVariantList& representedObjects)
{
    m_items.clear();
    m_content = representedObjects;
    for (const QVariant& object : representedObjects) {
        std::unique_ptr<VariableHeightListItem> item = newItemForRepresentedObject(object);
        if (!item)
            continue;
        item->view()->setParent(m_canvas);
        // A widget added to a parent that is already visible stays hidden until it is shown.
        item->view()->show();
        m_items.push_back(std::move(item));
    }
    layoutItems();
}

VariableHeightListItem* VariableHeightListView::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)].get() : nullptr;
}

void VariableHeightListView::layoutItems()
{
    const int width = viewport()->width();
    int y = 0;
    for (const auto& item : m_items) {
        // At width 200, items 30 and 50 high start at y 0 and 30, and the canvas becomes 200 by
        // 80.
        const QSize size = item->sizeForViewWithProposedSize(QSize(width, item->view()->height()));
        item->view()->setGeometry(0, y, width, size.height());
        y += size.height();
    }
    m_contentHeight = y;
    m_canvas->resize(width, y);
}

void VariableHeightListView::scrollToObject(const QVariant& representedObject)
{
    for (const auto& item : m_items) {
        // Among equal objects the first one is scrolled to; an unknown object scrolls nothing.
        if (item->representedObject() == representedObject) {
            ensureWidgetVisible(item->view(), 0, 0);
            return;
        }
    }
}

void VariableHeightListView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        layoutItems();
}
