/*
 * Adds image previews and download progress to the document list of one shown task. A click on a
 * row's preview button downloads the image to a temporary file, and once that has succeeded a
 * popup opens at the button, which is found again by stored name. The popup is detached when
 * another window of the program becomes active, while the file stays until the next preview
 * replaces it.
 */
#include "TaskDocumentViewController.h"

#include "AttachedPopupWindow.h"
#include "DocumentAttachmentRules.h"
#include "DocumentViewItem.h"
#include "Localization.h"
#include "TemporaryDownloadFile.h"
#include "ZeltoTask.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QToolButton>
#include <QWindow>

TaskDocumentViewController& TaskDocumentViewController::sharedInstance()
{
    // Never deleted, so the destructor does not run for it at program exit, when the application
    // object may be gone.
    static auto* panel = new TaskDocumentViewController;
    return *panel;
}

TaskDocumentViewController::TaskDocumentViewController(Storage storage, QWidget* parent)
    : DocumentListView(std::move(storage), parent)
{
    setObjectName(QStringLiteral("taskDocumentViewController"));
    setShowsDownloadProgress(true);
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &TaskDocumentViewController::windowBecameKey);
}

TaskDocumentViewController::~TaskDocumentViewController()
{
    hidePreview();
    delete m_previewWindow.data();
}

void TaskDocumentViewController::setTask(const ZeltoTask* task)
{
    m_taskID = task ? task->ID() : 0;
    setDocuments(task ? task->documentsFile() : QStringList());
}

void TaskDocumentViewController::itemsMade()
{
    // setDocuments() has just made these rows anew, so each gets the connection once.
    for (int row = 0; row < list()->count(); ++row) {
        auto* item = qobject_cast<DocumentViewItem*>(list()->itemWidget(list()->item(row)));
        if (item)
            connect(item, &DocumentViewItem::showPreviewForItem, this,
                    &TaskDocumentViewController::showPreviewForItem);
    }
}

void TaskDocumentViewController::showPreviewForItem(DocumentViewItem* item)
{
    if (!item || isTransferring(item->representedObject()) ||
        !DocumentAttachmentRules::isPreviewable(item->representedObject()))
        return;
    const QString storedName = item->representedObject();
    auto file = std::make_unique<TemporaryDownloadFile>(storedName);
    if (file->error()) {
        showAlert(DocumentAttachmentRules::kDownloadErrorTitle,
                  DocumentAttachmentRules::filled(
                      Localization::localizedString(DocumentAttachmentRules::kDownloadErrorText),
                      file->error()->description));
        return;
    }
    const QString path = file->path();
    m_previewFile = std::move(file);
    downloadTo(storedName, path, [this, storedName, path](bool ok) {
        // The list may have been rebuilt during the download. Without a row for this name there is
        // nothing to point at, and no preview opens.
        DocumentViewItem* shown = itemFor(storedName);
        if (!ok || !shown)
            return;
        QWidget* button = shown->previewButton();
        const QRect rect(button->mapTo(window(), QPoint(0, 0)), button->size());
        showPreviewForFile(path, rect);
    });
}

void TaskDocumentViewController::showPreviewForFile(const QString& path, const QRect& rect)
{
    if (!window() || !window()->isVisible())
        return;
    if (m_previewWindow) {
        hidePreview();
        m_previewWindow->deleteLater();
    }
    auto* previewView = new QLabel;
    previewView->setObjectName(QStringLiteral("previewView"));
    previewView->setAccessibleName(tr("Preview"));
    QPixmap image(path);
    // Larger images shrink in proportion: 1920 × 1080 becomes 480 × 270. Smaller ones keep their
    // size.
    if (image.width() > 480 || image.height() > 480)
        image = image.scaled(480, 480, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    previewView->setPixmap(image);
    // An image that could not be read has the size 0 × 0 and gives an empty 16 × 16 view.
    previewView->setFixedSize(image.size().expandedTo(QSize(16, 16)));
    m_previewWindow =
        new AttachedPopupWindow(previewView, rect.center(), window(),
                                AttachedPopupLook::client(AttachedPopupLook::Background::Window));
    m_previewWindow->setObjectName(QStringLiteral("previewWindow"));
    m_previewWindow->addToParentWindow();
    m_previewWindow->setPoint(rect.center(), AttachedPopupSide::Automatic);
    m_previewWindow->show();
    m_previewWindow->raise();
    m_previewWindow->activateWindow();
}

void TaskDocumentViewController::hidePreview()
{
    // A popup already detached is left alone, so this can be called on each change of focus. The
    // object itself stays until the next preview or the destructor deletes it.
    if (m_previewWindow && m_previewWindow->isAttachedToParent()) {
        m_previewWindow->removeFromParentWindow();
        m_previewWindow->set_Window(nullptr);
        m_previewWindow->orderOut();
    }
}

void TaskDocumentViewController::windowBecameKey()
{
    QWidget* key = QApplication::activeWindow();
    // No active window means that the focus is outside this program: the preview stays then, as it
    // does when a popup itself is activated.
    if (!key || key == m_previewWindow || qobject_cast<AttachedPopupWindow*>(key))
        return;
    hidePreview();
}
