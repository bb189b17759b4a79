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

    // The task whose documents are listed (not owned); none empties the list.
    void setTask(ZeltoTask* task);
    ZeltoTask* task() const { return m_task; }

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

    ZeltoTask* m_task = nullptr;
    QPointer<AttachedPopupWindow> m_previewWindow;
    // The downloaded image, kept while its preview may show.
    std::unique_ptr<TemporaryDownloadFile> m_previewFile;
};
