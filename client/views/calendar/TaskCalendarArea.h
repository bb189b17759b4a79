#pragma once

#include "CalendarArea.h"
#include "CalendarControllerDelegate.h"
#include "CalendarEnvironment.h"

class CalendarPane;
class MainWindowHost;

// The calendar in the main window's task area: the pane with its controller, answering the
// controller for the main controller. It makes boxes only while the window shows it: tasks
// given meanwhile are kept by identifier and become boxes when it is shown again. The account, the
// document and the running edit come from the host; the information palette and the moves go
// through the host's task commands. A click elsewhere than on the task being edited ends that edit
// first, so that no editor leaves a task locked behind it.
class TaskCalendarArea : public CalendarArea, public CalendarControllerDelegate
{
    Q_OBJECT
public:
    // The host is observed and must outlive the area.
    explicit TaskCalendarArea(MainWindowHost& host,
                              const CalendarEnvironment& environment = CalendarEnvironment());
    ~TaskCalendarArea() override;

    CalendarPane& pane() { return *m_pane; }

    // CalendarArea
    void setTasks(const QList<ZeltoTask*>& tasks) override;
    void updateShownTasks(const QList<ShownTaskChange>& changes) override;
    void setViewMode(int mode) override;
    void clearSelectedObject() override;

    // CalendarControllerDelegate
    void calendarControllerDisplayInfoFor(CalendarController& controller,
                                          TaskCalendarObject* box) override;
    void calendarControllerStartMovingTask(CalendarController& controller,
                                           ZeltoTask& task) override;
    void calendarControllerMoveTaskToDate(CalendarController& controller, ZeltoTask& task,
                                          const QDateTime& date) override;
    void calendarControllerCancelMovingTask(CalendarController& controller,
                                            ZeltoTask& task) override;
    const User* calendarAccount() const override;
    ZeltoDocument* calendarDocument() const override;
    quint64 calendarEditedTaskID() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Makes the boxes of the tasks kept while hidden.
    void catchUp();

    MainWindowHost& m_host;
    CalendarPane* m_pane;
    // While hidden: the tasks given, by identifier, and whether the boxes lag behind them.
    QList<quint64> m_pendingTaskIDs;
    bool m_behind = false;
};
