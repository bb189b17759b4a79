#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class TaskListController;
class ZeltoTask;

// A section of the task list: its header row's title, its lower boundary and the tasks filed
// into it. Separators live in their controller and never enter the document.
class TaskSeparator
{
public:
    TaskSeparator(TaskListController* listController, const QDateTime& created);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // The section's lower boundary; the creation moment for sections without one.
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }

    bool expand() const { return m_expand; }
    // Stores the flag and has the controller rebuild its displayed list at once.
    void setExpand(bool expand);

    // The tasks filed here (the document owns them), sorted at each rebuild.
    QList<ZeltoTask*>& elements() { return m_elements; }
    const QList<ZeltoTask*>& elements() const { return m_elements; }
    TaskListController* listController() const { return m_listController; }

private:
    TaskListController* m_listController;
    QString m_title = QStringLiteral("");
    QDateTime m_date;
    bool m_expand = true;
    QList<ZeltoTask*> m_elements;
};
