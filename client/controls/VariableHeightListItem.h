#pragma once

#include <QSize>
#include <QVariant>

#include <memory>

class QWidget;

// One entry of a VariableHeightListView: the view that shows a represented object, and the
// height it wants for a given width.
class VariableHeightListItem
{
public:
    // The item owns its view.
    VariableHeightListItem(std::unique_ptr<QWidget> view, const QVariant& representedObject);
    virtual ~VariableHeightListItem();

    QWidget* view() const { return m_view.get(); }
    const QVariant& representedObject() const { return m_representedObject; }

    // The list lays the view out as wide as itself and as high as this answers; the default
    // keeps the view's own height.
    virtual QSize sizeForViewWithProposedSize(const QSize& proposed) const;

    VariableHeightListItem(const VariableHeightListItem&) = delete;
    VariableHeightListItem& operator=(const VariableHeightListItem&) = delete;

private:
    std::unique_ptr<QWidget> m_view;
    QVariant m_representedObject;
};
