/*
 * Pairs an owned view with its object; the default size takes the proposed width and ignores the
 * proposed height.
 */
#include "VariableHeightListItem.h"

#include <QWidget>

VariableHeightListItem::VariableHeightListItem(std::unique_ptr<QWidget> view,
                                               const QVariant& representedObject)
    : m_view(std::move(view)), m_representedObject(representedObject)
{}

// QWidget must be a complete type here for the view to be deleted.
VariableHeightListItem::~VariableHeightListItem() = default;

QSize VariableHeightListItem::sizeForViewWithProposedSize(const QSize& proposed) const
{
    return QSize(proposed.width(), m_view->height());
}
