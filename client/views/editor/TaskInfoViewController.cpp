/*
 * Writes a task's summary into read-only fields at the moment the task is set. The fields are a
 * snapshot: a change to the task, the document or the clock shows only after setRepresentedTask()
 * is called again. Between calls just the identifier is kept, and representedTask() resolves it in
 * the document.
 */
#include "TaskInfoViewController.h"

#include "ProtocolConstants.h"
#include "TaskSummaryTexts.h"
#include "ui_TaskInfoViewController.h"
#include "ZeltoDocument.h"

using namespace TaskSummaryTexts;

TaskInfoViewController& TaskInfoViewController::sharedInstance()
{
    // Lives until the process ends; it is never deleted, so no widget outlasts the application
    // object.
    static auto* instance = new TaskInfoViewController;
    return *instance;
}

TaskInfoViewController::TaskInfoViewController()
    : m_ui(std::make_unique<Ui::TaskInfoViewController>()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    m_ui->setupUi(this);
    m_ui->textView->setReadOnly(true);
}

TaskInfoViewController::~TaskInfoViewController() = default;

const ZeltoTask* TaskInfoViewController::representedTask() const
{
    // Looked up on each call rather than cached, so the pointer is not kept beyond the task's
    // life; identifier 0 or no document gives null.
    return m_document && m_representedTaskID ? m_document->taskForID(m_representedTaskID) : nullptr;
}

void TaskInfoViewController::setRepresentedTask(const ZeltoTask* task)
{
    m_representedTaskID = task ? task->ID() : 0;
    // Categories, assignees and the history lines need the document to be resolved, so without it
    // they stay empty even for a given task. Tags, due date and notes come from the task alone and
    // are filled regardless.
    const bool shown = task && m_document;
    m_ui->categoryField->setText(shown ? TaskSummaryTexts::categoryString(*m_document, *task)
                                       : QString());
    m_ui->delegateField->setText(shown ? TaskSummaryTexts::delegateString(*m_document, *task)
                                       : QString());
    m_ui->tagsField->setText(task ? TaskSummaryTexts::tagsString(*task) : QString());
    // The clock is read here once, so the due text does not move on as time passes.
    m_ui->dueField->setText(task ? TaskSummaryTexts::dueString(*task, m_clock()) : QString());
    m_ui->createdField->setText(shown ? historyLine(*m_document, *task,
                                                    kZeltoTaskCreationDateAttribute,
                                                    kZeltoTaskCreationUserAttribute)
                                      : QString());
    m_ui->modifiedField->setText(shown ? historyLine(*m_document, *task,
                                                     kZeltoTaskModificationDateAttribute,
                                                     kZeltoTaskModificationUserAttribute)
                                       : QString());
    m_ui->completedField->setText(shown ? historyLine(*m_document, *task,
                                                      kZeltoTaskCompletedDateAttribute,
                                                      kZeltoTaskCompletedUserAttribute)
                                        : QString());
    m_ui->textView->setReadOnly(true);
    // Replaces the whole text, which also drops the notes of the previous task when there is none
    // now.
    m_ui->textView->setPlainText(task ? task->description() : QString());
}

QString TaskInfoViewController::categoryString() const
{
    // This getter and the ones below return the text on display, not a new computation, so they
    // can lag behind the document.
    return m_ui->categoryField->text();
}
QString TaskInfoViewController::delegateString() const
{
    return m_ui->delegateField->text();
}
QString TaskInfoViewController::tagsString() const
{
    return m_ui->tagsField->text();
}
QString TaskInfoViewController::dueString() const
{
    return m_ui->dueField->text();
}
QString TaskInfoViewController::createdString() const
{
    return m_ui->createdField->text();
}
QString TaskInfoViewController::modifiedString() const
{
    return m_ui->modifiedField->text();
}
QString TaskInfoViewController::completedString() const
{
    return m_ui->completedField->text();
}
QTextEdit* TaskInfoViewController::textView() const
{
    return m_ui->textView;
}
QWidget* TaskInfoViewController::textContainer() const
{
    // The palette fixes this view's height to fit the notes, or less once the section reaches its
    // limit and the notes have to scroll.
    return m_ui->notesContainer;
}
