#pragma once

#include "CalendarArea.h"
#include "CalendarControllerDelegate.h"
#include "CalendarEnvironment.h"
#include "CalendarMoveSender.h"

#include <functional>
#include <memory>

class CalendarPane;
class MainWindowHost;

// The calendar in the main window's task area: the pane with its controller, answering the
// controller for the main controller. The account, the document and the running edit come from
// the host; moves go out through the move sender. A click elsewhere than on the task being
// edited ends that edit first, so that no editor leaves a task locked behind it.
class TaskCalendarArea : public CalendarArea, public CalendarControllerDelegate
{
    Q_OBJECT
public:
    using ShowInfo = std::function<void(ZeltoTask& task)>;

    // The host is observed and must outlive the area; without a sender the moves go straight
    // over the session's connection.
    explicit TaskCalendarArea(MainWindowHost& host,
                              const CalendarEnvironment& environment = CalendarEnvironment(),
                              std::unique_ptr<CalendarMoveSender> sender = nullptr);
    ~TaskCalendarArea() override;

    CalendarPane& pane() { return *m_pane; }
    // Shows a task's information palette in the inspector area (none: the area is emptied).
    void setShowInfo(ShowInfo showInfo) { m_showInfo = std::move(showInfo); }
    void setMoveSender(std::unique_ptr<CalendarMoveSender> sender);

    // CalendarArea
    void setTasks(const QList<ZeltoTask*>& tasks) override;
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

private:
    MainWindowHost& m_host;
    CalendarPane* m_pane;
    std::unique_ptr<CalendarMoveSender> m_sender;
    ShowInfo m_showInfo;
};
