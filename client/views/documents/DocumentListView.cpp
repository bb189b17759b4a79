/*
 * Fills a list with one row widget per stored name and runs the downloads started from those rows.
 * A download marks its name in a set, hands the work to the transfers object and gets its reports
 * back on transfer threads; these are posted to the main thread, where the row is looked up again
 * by name. The set does not depend on the rows, so a rebuilt list shows the same marks. Subclasses
 * are called after each rebuild and use the same marking and posting for their own transfers.
 */
#include "DocumentListView.h"

#include "DocumentAttachmentRules.h"
#include "DocumentViewItem.h"
#include "DownloadProgress.h"
#include "HostKeyQuestion.h"
#include "Localization.h"
#include "PeerFileName.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

DocumentListView::Storage DocumentListView::Storage::program()
{
    return {DocumentTransfers::storageUrl(), RemoteFileOptions::fromSettings(),
            StorageTransferDelegate::storageCredential()};
}

DocumentListView::DocumentListView(Storage storage, QWidget* parent)
    : QWidget(parent), m_list(new QListWidget(this)), m_layout(new QVBoxLayout(this)),
      m_progress(std::make_shared<DownloadProgress>())
{
    m_life->view = this;
    m_list->setObjectName(QStringLiteral("documentsCollectionView"));
    m_list->setAccessibleName(tr("Documents"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_list, 1);
    m_alert = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, window());
        box.exec();
    };
    m_savePanel = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(window(), QString(), QDir::home().filePath(proposed));
    };
    // Made before the transfers, which get its raw pointer. The transcript callback captures the
    // shared meter and not the view, so a line touches no widget, whichever thread brings it.
    m_delegate = std::make_unique<StorageTransferDelegate>(
        this, std::move(storage.credential), HostKeyQuestion::asker(this),
        [progress = m_progress](const QString& line, TranscriptType) {
            progress->readTranscriptLine(line);
        });
    m_transfers = std::make_unique<DocumentTransfers>(m_delegate.get(), std::move(storage.url),
                                                      storage.options);
}

DocumentListView::~DocumentListView()
{
    // The transfers end here, while the delegate and the fields they report to still exist.
    {
        // The lock is released before the transfers are reset. That reset waits for running
        // downloads, whose last callbacks take this mutex in mainThread(), so holding it would
        // deadlock. From here on they find null and post nothing.
        const std::lock_guard lock(m_life->mutex);
        m_life->view = nullptr;
    }
    m_transfers.reset();
}

void DocumentListView::setDocuments(const QStringList& storedNames)
{
    m_list->clear();
    for (const QString& name : storedNames) {
        auto* item = new DocumentViewItem;
        item->setRepresentedObject(name);
        // A row built during a transfer is marked again, with its bar back at zero until the next
        // report.
        item->setUploading(m_transferring.contains(name));
        connect(item, &DocumentViewItem::downLoadFileForItem, this,
                &DocumentListView::downLoadFileForItem);
        auto* row = new QListWidgetItem(m_list);
        row->setData(Qt::UserRole, name);
        row->setSizeHint(item->sizeHint());
        m_list->setItemWidget(row, item);
    }
    itemsMade();
}

DocumentViewItem* DocumentListView::itemFor(const QString& storedName) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* entry = m_list->item(row);
        if (entry->data(Qt::UserRole).toString() == storedName)
            return qobject_cast<DocumentViewItem*>(m_list->itemWidget(entry));
    }
    return nullptr;
}

bool DocumentListView::isTransferring(const QString& storedName) const
{
    return m_transferring.contains(storedName);
}

void DocumentListView::setTransferring(const QString& storedName, bool transferring)
{
    if (transferring)
        m_transferring.insert(storedName);
    else
        m_transferring.remove(storedName);
    // The row may be missing when the list was rebuilt without this name; the set above still
    // records the transfer.
    if (DocumentViewItem* item = itemFor(storedName))
        item->setUploading(transferring);
}

void DocumentListView::showAlert(const QString& title, const QString& text)
{
    if (m_alert)
        m_alert(Localization::localizedString(title), text);
}

DocumentListView::Post DocumentListView::mainThread() const
{
    // Captures the shared Life and not the view. The mutex is held while the work is queued, so
    // the view cannot go between the test and the call. Work still queued when the view is
    // destroyed is dropped by Qt, since the view is its context object.
    return [life = m_life](std::function<void()> work) {
        const std::lock_guard lock(life->mutex);
        if (life->view)
            QMetaObject::invokeMethod(life->view, std::move(work), Qt::QueuedConnection);
    };
}

void DocumentListView::downLoadFileForItem(DocumentViewItem* item)
{
    if (!item || isTransferring(item->representedObject()))
        return;
    // Copied before the panel opens: its event loop may run a setDocuments() that deletes the
    // item.
    const QString storedName = item->representedObject();
    const QString destination =
        m_savePanel ? m_savePanel(PeerFileName::displayName(storedName)) : QString();
    if (destination.isEmpty())
        return;
    downloadTo(storedName, destination);
}

void DocumentListView::downloadTo(const QString& storedName, const QString& destination,
                                  std::function<void(bool ok)> ended)
{
    setTransferring(storedName, true);
    RemoteFileManager::Progress progress;
    if (m_showsDownloadProgress) {
        // Runs on a transfer thread, so the view pointer is only passed on here and used in the
        // posted work. When the meter gives no fraction, nothing is posted and the bar stays as it
        // is.
        progress = [this, post = mainThread(), storedName,
                    meter = m_progress](qint64, qint64 received, qint64 total) {
            if (const auto fraction = meter->fractionFor(received, total))
                post([this, storedName, value = *fraction] {
                    if (DocumentViewItem* item = itemFor(storedName))
                        item->setProgress(value);
                });
        };
    }
    m_transfers->download(storedName, destination, std::move(progress),
                          [this, post = mainThread(), storedName,
                           ended = std::move(ended)](std::optional<TransferError> error) {
                              post([this, storedName, ended, error] {
                                  // The mark goes first, so that ended() and the receivers of the
                                  // signal find the document idle and can start another transfer
                                  // of it.
                                  setTransferring(storedName, false);
                                  if (error)
                                      showAlert(
                                          DocumentAttachmentRules::kDownloadErrorTitle,
                                          DocumentAttachmentRules::filled(
                                              Localization::localizedString(
                                                  DocumentAttachmentRules::kDownloadErrorText),
                                              error->description));
                                  if (ended)
                                      ended(!error);
                                  emit transferEnded(storedName, !error);
                              });
                          });
}
