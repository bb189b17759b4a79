#pragma once

#include "DocumentTransfers.h"
#include "StorageTransferDelegate.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

class DocumentViewItem;
class DownloadProgress;
class QListWidget;
class QVBoxLayout;

// A list of attached documents with their downloads: the save panel proposes the shown name,
// a zipped folder is unpacked beside its archive, and a failure is told in an alert. The task
// editor adds uploads and removal, the documents panel progress and previews. Main thread
// only; transfer reports are taken over to it.
class DocumentListView : public QWidget
{
    Q_OBJECT
public:
    using Alert = std::function<void(const QString& title, const QString& text)>;
    // The chosen path, or empty when the user cancelled.
    using SavePanel = std::function<QString(const QString& proposedName)>;

    // Where the stored documents are and how transfers log in.
    struct Storage
    {
        DocumentTransfers::UrlForName url;
        RemoteFileOptions options;
        StorageTransferDelegate::CredentialSource credential;
        // The program's storage settings.
        static Storage program();
    };

    explicit DocumentListView(Storage storage, QWidget* parent = nullptr);
    ~DocumentListView() override;

    void setAlert(Alert alert) { m_alert = std::move(alert); }
    void setSavePanel(SavePanel panel) { m_savePanel = std::move(panel); }

    // One item per stored name, in order; items transferring stay marked.
    void setDocuments(const QStringList& storedNames);
    QListWidget* list() const { return m_list; }
    DocumentViewItem* itemFor(const QString& storedName) const;
    bool isTransferring(const QString& storedName) const;

    // Asks where to and downloads; nothing while the item transfers.
    void downLoadFileForItem(DocumentViewItem* item);

signals:
    // A transfer of the document ended (after its alert, if any).
    void transferEnded(const QString& storedName, bool succeeded);

protected:
    DocumentTransfers& transfers() { return *m_transfers; }
    QVBoxLayout* contentLayout() const { return m_layout; }
    void setTransferring(const QString& storedName, bool transferring);
    void showAlert(const QString& title, const QString& text);
    // Runs work on the main thread, unless this view is gone by then. Callable from any
    // thread, also once the view is gone: give it to transfer callbacks instead of `this`.
    using Post = std::function<void(std::function<void()> work)>;
    Post mainThread() const;
    // Shows the download's progress from what the transcript announced (the panel does).
    void setShowsDownloadProgress(bool shows) { m_showsDownloadProgress = shows; }
    // Fetches without asking; ended() on the main thread.
    void downloadTo(const QString& storedName, const QString& destination,
                    std::function<void(bool ok)> ended = {});
    virtual void itemsMade() {}

private:
    // Lets reports from transfer threads reach the view only while it exists.
    struct Life
    {
        std::mutex mutex;
        DocumentListView* view = nullptr;
    };

    std::shared_ptr<Life> m_life = std::make_shared<Life>();
    QListWidget* m_list;
    QVBoxLayout* m_layout;
    QSet<QString> m_transferring;
    Alert m_alert;
    SavePanel m_savePanel;
    bool m_showsDownloadProgress = false;
    std::shared_ptr<DownloadProgress> m_progress;
    std::unique_ptr<StorageTransferDelegate> m_delegate;
    std::unique_ptr<DocumentTransfers> m_transfers; // last: its transfers end first
};
