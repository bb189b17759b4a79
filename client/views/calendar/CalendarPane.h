#pragma once

#include "CalendarController.h"

#include <QWidget>

#include <memory>

namespace Ui {
class CalendarPane;
}

// The calendar as the task area shows it: the mode and navigation controls, the timeline and
// the grid in their scroll areas, the timeline following the grid sideways, and the controller
// that drives them.
class CalendarPane : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarPane(QWidget* parent = nullptr,
                          const CalendarEnvironment& environment = CalendarEnvironment());
    ~CalendarPane() override;

    CalendarController& calendarController() { return m_controller; }
    CalendarView& calendarView();
    TimelineView& timelineView();

    // Sets the controller's mode and checks its button.
    void setViewMode(int viewMode);

private:
    void showMode(int viewMode);

    std::unique_ptr<Ui::CalendarPane> m_ui;
    CalendarController m_controller;
};
