/*
 * Joins the form's buttons, grid and timeline to the controller. The constructor builds the
 * widgets, ties the two scroll areas together, hands both views to the controller and then
 * connects the buttons; a click goes to the controller, which drives the views. The destructor
 * undoes the hand-over.
 */
#include "CalendarPane.h"

#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "TimelineView.h"
#include "ui_CalendarPane.h"

#include <QScrollBar>
#include <QStyle>

CalendarPane::CalendarPane(QWidget* parent, const CalendarEnvironment& environment)
    : QWidget(parent), m_ui(std::make_unique<Ui::CalendarPane>()), m_controller(environment)
{
    // Creates the widgets behind m_ui, so it must come before any use of them.
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("calendarPane"));
    // The grid shows its vertical scroller always: the timeline leaves the same room, so both
    // viewports are equally wide.
    m_ui->timelineScrollView->reserveRightMargin(
        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_ui->gridScrollView));
    m_ui->timelineScrollView->setSynchronizedScrollView(m_ui->gridScrollView);
    m_controller.setCalendarView(m_ui->calendarView);
    m_controller.setTimelineView(m_ui->timelineView);

    connect(m_ui->previousButton, &QToolButton::clicked, this,
            [this] { m_controller.changeTimespan(0); });
    connect(m_ui->nextButton, &QToolButton::clicked, this,
            [this] { m_controller.changeTimespan(1); });
    connect(m_ui->dayModeButton, &QToolButton::clicked, this,
            [this] { setViewMode(CalendarViewMode::Day); });
    connect(m_ui->weekModeButton, &QToolButton::clicked, this,
            [this] { setViewMode(CalendarViewMode::Week); });
    connect(m_ui->monthModeButton, &QToolButton::clicked, this,
            [this] { setViewMode(CalendarViewMode::Month); });
    // No button has been clicked yet, so the checked state is taken from the controller's starting
    // mode.
    showMode(m_controller.viewMode());
}

CalendarPane::~CalendarPane()
{
    // The controller holds plain pointers to the views, which as child widgets go only in
    // QWidget's destructor, after the members; it lets go of them while all are still alive.
    m_controller.setCalendarView(nullptr);
    m_controller.setTimelineView(nullptr);
}

CalendarView& CalendarPane::calendarView()
{
    return *m_ui->calendarView;
}

TimelineView& CalendarPane::timelineView()
{
    return *m_ui->timelineView;
}

void CalendarPane::setViewMode(int viewMode)
{
    m_controller.setViewMode(viewMode);
    // A mode set from code thus shows on the buttons just as a clicked one does.
    showMode(viewMode);
}

void CalendarPane::showMode(int viewMode)
{
    // setChecked does not emit clicked, so this cannot lead back into setViewMode.
    m_ui->dayModeButton->setChecked(viewMode == CalendarViewMode::Day);
    m_ui->weekModeButton->setChecked(viewMode == CalendarViewMode::Week);
    m_ui->monthModeButton->setChecked(viewMode == CalendarViewMode::Month);
}
