/*
 * Lets the user attach files to the edited task and take them off again, by button or by drop.
 * Adding puts the stored name into the task at once and starts the upload; a failed upload takes
 * the name out again. The list is rebuilt from the task's own names after each such change, so the
 * task decides what is listed. m_added follows the uploads begun since the task was set, which
 * decides whether a removal also deletes the stored file.
 */
#include "TaskDocumentsSection.h"

#include "DocumentAttachmentRules.h"
#include "DocumentViewItem.h"
#include "Localization.h"
#include "ZeltoTask.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

TaskDocumentsSection::TaskDocumentsSection(Storage storage, QWidget* parent)
    : DocumentListView(std::move(storage), parent),
      m_add(new QPushButton(QStringLiteral("+"), this)),
      m_delete(new QPushButton(QStringLiteral("\u2212"), this))
{
    setObjectName(QStringLiteral("taskDocumentsSection"));
    setAcceptDrops(true);
    m_add->setObjectName(QStringLiteral("addDocumentButton"));
    m_add->setAccessibleName(tr("Add Document"));
    m_add->setToolTip(tr("Add Document"));
    m_delete->setObjectName(QStringLiteral("deleteDocumentButton"));
    m_delete->setAccessibleName(tr("Remove Document"));
    m_delete->setToolTip(tr("Remove Document"));
    // Narrow, and as high as the style's buttons are, so that their signs are not cut off.
    for (QPushButton* button : {m_add, m_delete})
        button->setFixedSize(44, button->sizeHint().height());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    contentLayout()->addLayout(buttons);
    // addDocumentFile() gets its path from this function; an empty path, as from a cancelled
    // dialog, adds nothing.
    m_openPanel = [this] {
        return QFileDialog::getOpenFileName(window());
    };
    connect(m_add, &QPushButton::clicked, this, &TaskDocumentsSection::addDocumentFile);
    connect(m_delete, &QPushButton::clicked, this, &TaskDocumentsSection::removeDocumentFile);
    connect(list(), &QListWidget::itemSelectionChanged, this, &TaskDocumentsSection::updateButtons);
    setEditedTask(nullptr);
}

void TaskDocumentsSection::setEditedTask(ZeltoTask* task)
{
    m_task = task;
    // The record of added files belongs to one edit and must not decide about removals in the
    // next.
    m_added.clear();
    showDocuments();
}

void TaskDocumentsSection::showDocuments()
{
    setDocuments(m_task ? m_task->documentsFile() : QStringList());
}

void TaskDocumentsSection::itemsMade()
{
    updateButtons();
}

void TaskDocumentsSection::updateButtons()
{
    m_add->setEnabled(m_task &&
                      DocumentAttachmentRules::mayAddMore(m_task->documentsFile().size()));
    const QList<QListWidgetItem*> selected = list()->selectedItems();
    m_delete->setEnabled(m_task && !selected.isEmpty() &&
                         !isTransferring(selected.first()->data(Qt::UserRole).toString()));
}

void TaskDocumentsSection::addDocumentFile()
{
    const QString path = m_openPanel ? m_openPanel() : QString();
    if (!path.isEmpty())
        addItem(path);
}

bool TaskDocumentsSection::addItem(const QString& path)
{
    if (!m_task)
        return false;
    const QFileInfo info(path);
    // Judged before the task or the list changes, so that a refused file leaves nothing to undo.
    if (!DocumentAttachmentRules::fitsLimit(DocumentAttachmentRules::itemSize(path))) {
        showAlert(DocumentAttachmentRules::kTooBigTitle,
                  DocumentAttachmentRules::filled(
                      Localization::localizedString(DocumentAttachmentRules::kTooBigText),
                      info.fileName()));
        return false;
    }
    const QString storedName =
        DocumentAttachmentRules::storedName(QUuid::createUuid(), path, info.isDir());
    m_task->addDocumentFile(storedName);
    m_added.uploadStarted(storedName);
    showDocuments();
    setTransferring(storedName, true);
    // Asked again because the mark just set can turn the remove button off.
    updateButtons();
    // Both callbacks hand their work to post instead of touching the view themselves. They carry
    // the stored name and not a row, because the rows may be rebuilt while the upload runs;
    // progress for a name without a row is dropped.
    const Post post = mainThread();
    transfers().upload(
        path, storedName,
        [this, post, storedName](double fraction) {
            post([this, storedName, fraction] {
                if (DocumentViewItem* item = itemFor(storedName))
                    item->setProgress(fraction);
            });
        },
        [this, post, storedName](std::optional<TransferError> error) {
            post([this, storedName, error] { uploadEnded(storedName, error); });
        });
    return true;
}

void TaskDocumentsSection::uploadEnded(const QString& storedName,
                                       const std::optional<TransferError>& error)
{
    // Cleared first, so that the rebuilt list and the buttons no longer see the document as in
    // transfer.
    setTransferring(storedName, false);
    if (error) {
        // The task edited now, if it still holds the name; a later edit's list is its own.
        if (m_task && m_task->documentsFile().contains(storedName))
            m_task->removeDocumentFile(storedName);
        m_added.uploadFailed(storedName);
        showDocuments();
        showAlert(DocumentAttachmentRules::kUploadErrorTitle,
                  DocumentAttachmentRules::filled(
                      Localization::localizedString(DocumentAttachmentRules::kUploadErrorText),
                      error->description));
    }
    updateButtons();
    // Comes last, when the task, the list and the buttons already reflect the outcome; the flag is
    // true on success.
    emit transferEnded(storedName, !error);
}

void TaskDocumentsSection::removeDocumentFile()
{
    const QList<QListWidgetItem*> selected = list()->selectedItems();
    if (!m_task || selected.isEmpty())
        return;
    const QString storedName = selected.first()->data(Qt::UserRole).toString();
    // Checked here as well as in updateButtons(), since the upload's end still has to deal with
    // this name.
    if (isTransferring(storedName))
        return;
    // Only a file that m_added counts as added in this edit is deleted from storage here; for any
    // other document just the name leaves the task.
    if (m_added.documentRemoved(storedName))
        transfers().remove(storedName);
    m_task->removeDocumentFile(storedName);
    showDocuments();
    list()->clearSelection();
    updateButtons();
}

void TaskDocumentsSection::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_task && DocumentAttachmentRules::droppedItem(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskDocumentsSection::dropEvent(QDropEvent* event)
{
    const auto path = DocumentAttachmentRules::droppedItem(event->mimeData()->urls());
    // addItem() can still refuse what dragEnterEvent() let in, for example an item over the size
    // limit; the drop is then ignored.
    if (path && addItem(*path))
        event->acceptProposedAction();
    else
        event->ignore();
}
