/*
 * Lets the user attach documents to the task being edited and remove them. Adding puts the new
 * stored name into the task first and then uploads; a failed upload takes it out again. The task's
 * own list is the source of the rows: a change is made there and the rows are rebuilt from it. The
 * task is looked up by its identifier each time it is needed, because an upload can end after the
 * edit has moved to another task.
 */
#include "TaskDocumentsSection.h"

#include "DocumentAttachmentRules.h"
#include "DocumentViewItem.h"
#include "Localization.h"
#include "ZeltoDocument.h"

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
    m_openPanel = [this] {
        return QFileDialog::getOpenFileName(window());
    };
    connect(m_add, &QPushButton::clicked, this, &TaskDocumentsSection::addDocumentFile);
    connect(m_delete, &QPushButton::clicked, this, &TaskDocumentsSection::removeDocumentFile);
    connect(list(), &QListWidget::itemSelectionChanged, this, &TaskDocumentsSection::updateButtons);
    // Comes last, since it reaches updateButtons() through itemsMade() and so needs both buttons;
    // without a task they start disabled.
    setEditedTask(nullptr, 0);
}

void TaskDocumentsSection::setEditedTask(ZeltoDocument* document, quint64 taskID)
{
    m_document = document;
    m_taskID = taskID;
    // Only the names are forgotten; uploads of the earlier edit go on and end in uploadEnded().
    m_added.clear();
    showDocuments();
}

ZeltoTask* TaskDocumentsSection::editedTask() const
{
    return m_document && m_taskID ? m_document->taskForID(m_taskID) : nullptr;
}

void TaskDocumentsSection::showTaskAgain()
{
    const ZeltoTask* task = editedTask();
    QStringList shown;
    for (int row = 0; row < list()->count(); ++row)
        shown.append(list()->item(row)->data(Qt::UserRole).toString());
    // Rebuilding loses the selection and resets running bars, so it is done only when the names or
    // their order differ, or when there is no task.
    if (!task || shown != task->documentsFile())
        showDocuments();
    updateButtons();
}

void TaskDocumentsSection::showDocuments()
{
    const ZeltoTask* task = editedTask();
    setDocuments(task ? task->documentsFile() : QStringList());
}

void TaskDocumentsSection::itemsMade()
{
    updateButtons();
}

void TaskDocumentsSection::updateButtons()
{
    const ZeltoTask* task = editedTask();
    m_add->setEnabled(task && DocumentAttachmentRules::mayAddMore(task->documentsFile().size()));
    const QList<QListWidgetItem*> selected = list()->selectedItems();
    // The list allows a single selection, so the first entry is the only one. Removal is barred
    // during a transfer, so that a name is not taken out here while its upload runs.
    m_delete->setEnabled(task && !selected.isEmpty() &&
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
    ZeltoTask* task = editedTask();
    if (!task)
        return false;
    const QFileInfo info(path);
    // Checked before the task is touched, so a refused item leaves nothing behind in it.
    if (!DocumentAttachmentRules::fitsLimit(DocumentAttachmentRules::itemSize(path))) {
        showAlert(DocumentAttachmentRules::kTooBigTitle,
                  DocumentAttachmentRules::filled(
                      Localization::localizedString(DocumentAttachmentRules::kTooBigText),
                      info.fileName()));
        return false;
    }
    const QString storedName =
        DocumentAttachmentRules::storedName(QUuid::createUuid(), path, info.isDir());
    task->addDocumentFile(storedName);
    m_added.uploadStarted(storedName);
    showDocuments();
    // The row has to exist before its indicator can be switched on. The buttons are updated again
    // afterwards, because the rebuild did so before this mark was set.
    setTransferring(storedName, true);
    updateButtons();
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
            // Queued even when zipping fails inside upload(), so uploadEnded() runs after
            // addItem() has returned.
            post([this, storedName, error] { uploadEnded(storedName, error); });
        });
    // True means that the upload was handed over, not that it succeeded.
    return true;
}

void TaskDocumentsSection::uploadEnded(const QString& storedName,
                                       const std::optional<TransferError>& error)
{
    // Unmarked first, so that a rebuild below does not show the name as busy. After a success the
    // name stays in m_added, and removing the document later in the same edit also deletes its
    // stored file.
    setTransferring(storedName, false);
    if (error) {
        // The task edited now, if it still holds the name; a later edit's list is its own.
        ZeltoTask* task = editedTask();
        if (task && task->documentsFile().contains(storedName))
            task->removeDocumentFile(storedName);
        m_added.uploadFailed(storedName);
        showDocuments();
        showAlert(DocumentAttachmentRules::kUploadErrorTitle,
                  DocumentAttachmentRules::filled(
                      Localization::localizedString(DocumentAttachmentRules::kUploadErrorText),
                      error->description));
    }
    updateButtons();
    emit transferEnded(storedName, !error);
}

void TaskDocumentsSection::removeDocumentFile()
{
    const QList<QListWidgetItem*> selected = list()->selectedItems();
    ZeltoTask* task = editedTask();
    if (!task || selected.isEmpty())
        return;
    // Copied, because rebuilding the list deletes the row it comes from.
    const QString storedName = selected.first()->data(Qt::UserRole).toString();
    if (isTransferring(storedName))
        return;
    // Asking also forgets the name. For a document that was there before this edit the answer is
    // false, and its stored file is left alone here.
    if (m_added.documentRemoved(storedName))
        transfers().remove(storedName);
    task->removeDocumentFile(storedName);
    showDocuments();
    list()->clearSelection();
    updateButtons();
}

void TaskDocumentsSection::dragEnterEvent(QDragEnterEvent* event)
{
    if (editedTask() && DocumentAttachmentRules::droppedItem(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskDocumentsSection::dropEvent(QDropEvent* event)
{
    const auto path = DocumentAttachmentRules::droppedItem(event->mimeData()->urls());
    // addItem() can still refuse, for instance an item over the size limit after its alert; the
    // drop is then ignored.
    if (path && addItem(*path))
        event->acceptProposedAction();
    else
        event->ignore();
}
