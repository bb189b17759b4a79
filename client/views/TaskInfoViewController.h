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
// date, notes and who made, changed and completed the task. Texts are built when a task is set.
class TaskInfoViewController : public QWidget
{
    Q_OBJECT
public:
    static TaskInfoViewController& sharedInstance();
    TaskInfoViewController();
    ~TaskInfoViewController() override;

    // Set before the task; both observed.
    void setDocument(const ZeltoDocument* document) { m_document = document; }
    void setRepresentedTask(const ZeltoTask* task);
    const ZeltoTask* representedTask() const { return m_representedTask; }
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
    const ZeltoTask* m_representedTask = nullptr;
    std::function<QDateTime()> m_clock;
};
