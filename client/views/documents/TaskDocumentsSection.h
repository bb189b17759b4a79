#pragma once

#include "DocumentListView.h"
#include "DocumentsAddedInEdit.h"

class QPushButton;
class ZeltoDocument;
class ZeltoTask;

// The task editor's attached documents: add one file with the add button (up to the
// document limit) or drop one file or folder on the list, each within the size limit; new
// documents are uploaded under a fresh stored name and join the edited task at once. Removing
// a document deletes its stored file only when it was uploaded during this edit. The task is
// kept by identifier: a panel or an upload that ends after another member deleted it changes
// nothing.
class TaskDocumentsSection : public DocumentListView
{
    Q_OBJECT
public:
    // The chosen file, or empty when the user cancelled.
    using OpenPanel = std::function<QString()>;

    explicit TaskDocumentsSection(Storage storage = Storage::program(), QWidget* parent = nullptr);

    // The edited task of the document (0 when the edit ended; the document is observed); a
    // new edit starts with no added documents.
    void setEditedTask(ZeltoDocument* document, quint64 taskID);
    void setOpenPanel(OpenPanel panel) { m_openPanel = std::move(panel); }
    // The edited task changed under the edit (a received update): its list is shown again
    // when it differs, with the documents added in this edit and the transfers kept.
    void showTaskAgain();

    // The add button's action: one file from the open panel.
    void addDocumentFile();
    // Checks the size, then uploads the file or folder; false when it was refused.
    bool addItem(const QString& path);
    // The delete button's action, for the first selected document.
    void removeDocumentFile();

    QPushButton* addDocumentButton() const { return m_add; }
    QPushButton* deleteDocumentButton() const { return m_delete; }
    const DocumentsAddedInEdit& documentAdded() const { return m_added; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void itemsMade() override;

private:
    void showDocuments();
    void updateButtons();
    void uploadEnded(const QString& storedName, const std::optional<TransferError>& error);
    ZeltoTask* editedTask() const;

    ZeltoDocument* m_document = nullptr;
    quint64 m_taskID = 0;
    DocumentsAddedInEdit m_added;
    OpenPanel m_openPanel;
    QPushButton* m_add;
    QPushButton* m_delete;
};
