/*
 * Records the calendar's callbacks as lines of one log, so that a test can compare both the calls
 * and their order. The getters answer from public fields which the test fills in beforehand. Of
 * the callbacks, just the move one can change a task.
 */
#pragma once

#include "CalendarController.h"
#include "CalendarControllerDelegate.h"
#include "TaskCalendarObject.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QStringList>

// The main controller's side of the calendar, as a log of what the calendar told it:
// "info:<id>" ("info:none"), "inspector:<id>", "start:<id>", "move:<id>:<ISO date>",
// "cancel:<id>". It answers with its own account and document.
class RecordingCalendarDelegate : public CalendarControllerDelegate
{
public:
    void calendarControllerDisplayInfoFor(CalendarController&, TaskCalendarObject* box) override
    {
        log << (box ? QStringLiteral("info:%1").arg(box->taskID()) : QStringLiteral("info:none"));
    }
    void calendarControllerDisplayInspectorFor(CalendarController&,
                                               TaskCalendarObject& box) override
    {
        log << QStringLiteral("inspector:%1").arg(box.taskID());
    }
    void calendarControllerStartMovingTask(CalendarController&, ZeltoTask& task) override
    {
        log << QStringLiteral("start:%1").arg(task.ID());
    }
    void calendarControllerMoveTaskToDate(CalendarController&, ZeltoTask& task,
                                          const QDateTime& date) override
    {
        log << QStringLiteral("move:%1:%2").arg(task.ID()).arg(date.toString(Qt::ISODate));
        // With applyMoves off the request is logged but the task keeps its date, so a test can
        // tell what the calendar asked for from what became of it.
        if (applyMoves)
            task.setDate(date);
    }
    void calendarControllerCancelMovingTask(CalendarController&, ZeltoTask& task) override
    {
        log << QStringLiteral("cancel:%1").arg(task.ID());
    }
    // Null without an account; otherwise the pointer leads into the optional and goes stale once
    // that is reset.
    const User* calendarAccount() const override { return account ? &*account : nullptr; }
    ZeltoDocument* calendarDocument() const override { return document; }
    quint64 calendarEditedTaskID() const override { return editedTaskID; }

    QStringList log;
    std::optional<User> account;
    // Borrowed: the test must keep the document alive while the calendar may ask for it.
    ZeltoDocument* document = nullptr;
    quint64 editedTaskID = 0;
    bool applyMoves = true;
};
