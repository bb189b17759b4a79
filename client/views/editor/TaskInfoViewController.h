#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QTextEdit;
class ZeltoDocument;
class ZeltoTask;
namespace Ui {
class TaskInfoViewController;
}

// The read-only "Task" section of the information palette: categories, assignees, tags, due
// date, notes and who made, changed and completed the task. Texts are built when a task is set;
// the task is kept by identifier, since another member may delete it at any moment.
class TaskInfoViewController : public QWidget
{
    Q_OBJECT
public:
    static TaskInfoViewController& sharedInstance();
    TaskInfoViewController();
    ~TaskInfoViewController() override;

    // Set before the task; observed.
    void setDocument(const ZeltoDocument* document) { m_document = document; }
    // None empties every text.
    void setRepresentedTask(const ZeltoTask* task);
    quint64 representedTaskID() const { return m_representedTaskID; }
    // The task shown, looked up in the document; none once it has gone.
    const ZeltoTask* representedTask() const;
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QString categoryString() const;
    QString delegateString() const;
    QString tagsString() const;
    QString dueString() const;
    QString createdString() const;
    QString modifiedString() const;
    QString completedString() const;
    // The notes; the palette sizes the section by the text laid out here.
    QTextEdit* textView() const;
    QWidget* textContainer() const;

private:
    std::unique_ptr<Ui::TaskInfoViewController> m_ui;
    const ZeltoDocument* m_document = nullptr;
    quint64 m_representedTaskID = 0;
    std::function<QDateTime()> m_clock;
};
