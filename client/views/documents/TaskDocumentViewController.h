#pragma once

#include "AttachedPopupWindow.h"
#include "DocumentListView.h"

#include <QPointer>

#include <memory>

class QLabel;
class TemporaryDownloadFile;
class ZeltoTask;

// The information palette's "Documents" section: the shown task's documents, downloads with
// their progress (FTP's size comes from the transcript), zipped folders unpacked again, and
// PNG and JPEG previews in a popup attached beside the document. It changes nothing in the
// task. Main thread only.
class TaskDocumentViewController : public DocumentListView
{
    Q_OBJECT
public:
    static TaskDocumentViewController& sharedInstance();
    explicit TaskDocumentViewController(Storage storage = Storage::program(),
                                        QWidget* parent = nullptr);
    ~TaskDocumentViewController() override;

    // Lists the task's documents as they are now; none empties the list. Only the task's
    // identifier is kept.
    void setTask(const ZeltoTask* task);
    quint64 taskID() const { return m_taskID; }

    // Fetches a PNG or JPEG document into a private folder and shows it; others: nothing.
    void showPreviewForItem(DocumentViewItem* item);
    // Shows the image file in a new popup pointing at the centre of rect (window
    // coordinates); an earlier preview goes first.
    void showPreviewForFile(const QString& path, const QRect& rect);
    void hidePreview();
    AttachedPopupWindow* previewWindow() const { return m_previewWindow; }

protected:
    void itemsMade() override;

private:
    void windowBecameKey();

    quint64 m_taskID = 0;
    QPointer<AttachedPopupWindow> m_previewWindow;
    // The downloaded image, kept while its preview may show.
    std::unique_ptr<TemporaryDownloadFile> m_previewFile;
};
