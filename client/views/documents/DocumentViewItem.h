#pragma once

#include "StoredDocumentName.h"

#include <QWidget>

#include <memory>

namespace Ui {
class DocumentViewItem;
}

// One attached document in the document lists of the task editor and the documents panel:
// its icon and shown name, a preview button for images, a download button, and an indicator
// while it is being uploaded or downloaded.
class DocumentViewItem : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentViewItem(QWidget* parent = nullptr);
    ~DocumentViewItem() override;

    // The stored name of the document.
    const QString& representedObject() const { return m_storedName; }
    void setRepresentedObject(const QString& storedName);
    const StoredDocumentName& name() const { return m_name; }

    bool uploading() const { return m_uploading; }
    void setUploading(bool uploading);
    // The indicator (a ZDProgressViewiPhone bar) shows the share done, 0 to 1, until the next
    // setUploading; before the first share it shows its empty ground.
    void setProgress(double fraction);
    double progress() const;
    // Where a preview points from.
    QWidget* previewButton() const;
    bool showPreviewButton() const { return m_name.showPreviewButton; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

signals:
    // The download button, or a double click on the item.
    void downLoadFileForItem(DocumentViewItem* item);
    void showPreviewForItem(DocumentViewItem* item);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<Ui::DocumentViewItem> m_ui;
    QString m_storedName;
    StoredDocumentName m_name;
    bool m_uploading = false;
    bool m_selected = false;
};
