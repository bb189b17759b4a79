#pragma once

#include <QScrollArea>
#include <QVariantList>

#include <memory>
#include <vector>

class VariableHeightListItem;

// A vertical list of item views of varying height: one item per represented object, made by
// newItemForRepresentedObject, laid out one under the other, each as wide as the list and as
// high as its item asks. Subclasses make the items.
class VariableHeightListView : public QScrollArea
{
    Q_OBJECT
public:
    explicit VariableHeightListView(QWidget* parent = nullptr);
    ~VariableHeightListView() override;

    // Makes the items afresh.
    void setContent(const QVariantList& representedObjects);
    const QVariantList& content() const { return m_content; }
    int count() const { return int(m_items.size()); }
    VariableHeightListItem* itemAt(int index) const;

    // The height of all items together.
    int contentHeight() const { return m_contentHeight; }
    void scrollToObject(const QVariant& representedObject);

protected:
    // None skips the object.
    virtual std::unique_ptr<VariableHeightListItem>
    newItemForRepresentedObject(const QVariant& representedObject) = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutItems();

    QWidget* m_canvas = nullptr;
    QVariantList m_content;
    std::vector<std::unique_ptr<VariableHeightListItem>> m_items;
    int m_contentHeight = 0;
};
