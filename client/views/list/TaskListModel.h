#pragma once

#include "TaskListController.h"
#include "TaskRowState.h"

#include <QAbstractListModel>
#include <QPointer>

#include <memory>

class User;
class ZeltoDocument;

// The task list controller's displayed list as rows of a list view: section headers and
// tasks, with what each task row shows for the logged-in account. Task rows drag their tasks
// out under the task type; a drag that holds a locked task is refused. Main thread only.
class TaskListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        SeparatorRole = Qt::UserRole + 1, // TaskSeparator*
        TaskRole,                         // ZeltoTask*
        ExpandRole,
    };

    explicit TaskListModel(TaskListController& controller, QObject* parent = nullptr);
    ~TaskListModel() override;

    // The document and account rows are shown for; none before login. Both must outlive the
    // model or be replaced first.
    void setContext(const ZeltoDocument* document, const User* account);

    TaskListController::Row rowAt(int row) const;
    TaskRowState stateOf(const ZeltoTask& task) const;
    // Redraws the rows of the task (after "ZeltoTaskDidUpdateNotification").
    void taskDidUpdate(const ZeltoTask* task);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

private:
    void rebuild();

    TaskListController& m_controller;
    QList<TaskListController::Row> m_rows;
    const ZeltoDocument* m_document = nullptr;
    const User* m_account = nullptr;
};
