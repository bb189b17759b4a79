#pragma once

#include "CalendarEnvironment.h"
#include "CalendarViewDelegate.h"
#include "ShownTaskChange.h"
#include "TaskCalendarObject.h"

#include <QHash>
#include <QList>

#include <memory>

class CalendarControllerDelegate;
class CalendarView;
class TimelineView;
class ZeltoTask;

// Drives the calendar: the view mode and the current date give the days that the grid and the
// timeline show; the tasks given become one box each; what the user does in the grid goes on
// to the main controller. A box may be dragged only when the account may edit its task and no
// one, this client's editor included, is editing it. Main thread.
class CalendarController : public CalendarViewDelegate
{
public:
    explicit CalendarController(const CalendarEnvironment& environment = CalendarEnvironment());
    ~CalendarController() override;

    // Observed, not owned. Setting a view hands it the current days.
    void setCalendarView(CalendarView* view);
    void setTimelineView(TimelineView* view);
    CalendarView* calendarView() const { return m_calendarView; }
    TimelineView* timelineView() const { return m_timelineView; }
    void setDelegate(CalendarControllerDelegate* delegate) { m_delegate = delegate; }
    CalendarControllerDelegate* delegate() const { return m_delegate; }
    // The fill of boxes whose priority is not 0; the client's priority ramp unless set.
    void setPriorityColor(std::function<QColor(float priority)> priorityColor);

    int viewMode() const { return m_viewMode; }
    void setViewMode(int viewMode);
    const QDateTime& currentDate() const { return m_currentDate; }
    void setCurrentDate(const QDateTime& currentDate);
    void nextTimespan();
    void previousTimespan();
    // The navigation control: 0 steps back, 1 forwards, any other index stays.
    void changeTimespan(int selectedIndex);

    // One box per task that has a due date, done tasks included; the task of the selected box
    // stays selected when the list still holds it. Tasks are read, never kept.
    void setTasks(const QList<ZeltoTask*>& tasks);
    // The boxes of just these tasks follow: a box whose task stays on its day stays where it
    // stands; one that goes to another day, or is new, goes last on its day, as a dropped box
    // does.
    void updateTasks(const QList<ShownTaskChange>& changes);
    const std::shared_ptr<TaskCalendarObject>& selectedObject() const { return m_selectedObject; }
    void setSelectedObject(std::shared_ptr<TaskCalendarObject> box);
    // The identifiers of the tasks last given.
    const QList<quint64>& taskIDs() const { return m_taskIDs; }

    // Whether the account may drag the task now.
    bool mayMoveTask(const ZeltoTask& task) const;

    void calendarViewDidClickObject(CalendarView& view, CalendarObject* object) override;
    void calendarViewDidDoubleClickObject(CalendarView& view, CalendarObject& object) override;
    bool calendarViewWantsToMoveObject(CalendarView& view, CalendarObject& object) override;
    void calendarViewStartMovingObject(CalendarView& view, CalendarObject& object) override;
    void calendarViewMoveObjectToDate(CalendarView& view, CalendarObject& object,
                                      const QDateTime& date) override;

private:
    void updateCalendarView();
    ZeltoTask* taskForID(quint64 taskID) const;
    void addBox(const ZeltoTask& task);

    CalendarEnvironment m_environment;
    int m_viewMode = 0;
    std::shared_ptr<TaskCalendarObject> m_selectedObject;
    // The selected task stays selected over lists that lack it.
    quint64 m_selectedTaskID = 0;
    CalendarControllerDelegate* m_delegate = nullptr;
    TimelineView* m_timelineView = nullptr;
    CalendarView* m_calendarView = nullptr;
    QDateTime m_currentDate;
    QList<quint64> m_taskIDs;
    QHash<quint64, QList<std::shared_ptr<TaskCalendarObject>>> m_boxes;
    std::shared_ptr<TaskCalendarObject::Context> m_boxContext;
    // The task whose drag started: its lock is this client's until the drag ends.
    quint64 m_movingTaskID = 0;
};
