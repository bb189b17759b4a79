/*
 * Sets the pane widths and switches what the task and inspector panes show. The list and calendar
 * share a stacked widget, while the inspector's layout holds a placeholder label and at most one
 * borrowed view. Changing the task pane through setListView() also empties the inspector; the
 * segment images are a separate call.
 */
#include "WindowLayout.h"

#include "ClientMainWindow.h"

#include "ClientIcons.h"
#include "Localization.h"
#include "ui_ClientMainWindow.h"

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

WindowLayout::WindowLayout(ClientMainWindow& window, QWidget& listView, QWidget& calendarView,
                           QObject* parent)
    : QObject(parent), m_window(window), m_listView(listView), m_calendarView(calendarView)
{
    Ui::ClientMainWindow& ui = m_window.ui();
    ui.sourceListSplitSubView->setMinimumWidth(kSidebarMinimum);
    ui.sourceListSplitSubView->setMaximumWidth(kSidebarMaximum);
    ui.inspectorContainerView->setFixedWidth(kInspectorWidth);
    ui.mainSplitView->setStretchFactor(0, 0);
    ui.mainSplitView->setStretchFactor(1, 1);
    ui.secondSplitView->setStretchFactor(0, 1);
    ui.secondSplitView->setStretchFactor(1, 0);
    // Asks for 185 + 35 = 220 for the sidebar, which lies within its limits; the splitter fits
    // both sizes to its real width.
    ui.mainSplitView->setSizes({kSidebarMinimum + 35, 10000});
    m_emptyInspector =
        new QLabel(Localization::localizedString(QStringLiteral("Select a task to see it here")),
                   ui.inspectorContainerView);
    m_emptyInspector->setObjectName(QStringLiteral("emptyInspectorLabel"));
    m_emptyInspector->setAlignment(Qt::AlignCenter);
    m_emptyInspector->setWordWrap(true);
    m_emptyInspector->setForegroundRole(QPalette::PlaceholderText);
    ui.inspectorLayout->addWidget(m_emptyInspector);
    ui.taskSplitSubView->addWidget(&m_listView);
    ui.taskSplitSubView->addWidget(&m_calendarView);
    // No inspector view is set yet, so the inspector part of this call returns at once and the
    // label stays visible.
    setListView(m_listView);
}

WindowLayout::~WindowLayout()
{
    // The inspector's view belongs to someone else: the window must not delete it.
    setInspectorView(nullptr);
}

void WindowLayout::setInspectorView(QWidget* view)
{
    if (m_inspectorView == view)
        return;
    // The guarded pointer reads as null once the owner has deleted the view, so there is nothing
    // left to detach then.
    if (m_inspectorView) {
        m_inspectorView->hide();
        m_window.ui().inspectorLayout->removeWidget(m_inspectorView);
        // Leaving the layout does not change the parent. Without this the pane would still own the
        // view and delete it with itself.
        m_inspectorView->setParent(nullptr);
    }
    m_inspectorView = view;
    m_emptyInspector->setVisible(!view);
    if (view) {
        m_window.ui().inspectorLayout->addWidget(view);
        // A view taken out earlier was hidden explicitly and would stay hidden in the layout
        // without this.
        view->show();
    }
}

void WindowLayout::setListView(QWidget& view)
{
    m_window.ui().taskSplitSubView->setCurrentWidget(&view);
    setInspectorView(nullptr);
}

bool WindowLayout::isCalendarShown() const
{
    // Read from the stack itself, so no separate flag can fall out of step with the pane shown.
    return m_window.ui().taskSplitSubView->currentWidget() == &m_calendarView;
}

// Changes only the controls, not the pane. Setting the checked state does not emit triggered, so
// handlers of that signal do not run from here.
void WindowLayout::showSegmentImages(bool calendar)
{
    m_window.listSegment().setIcon(clientIcon(calendar ? "iconlistgrey" : "iconlistwhite"));
    m_window.calendarSegment().setIcon(clientIcon(calendar ? "iconcalwhite" : "iconcalgrey"));
    m_window.listSegment().setChecked(!calendar);
    m_window.calendarSegment().setChecked(calendar);
    m_window.ui().showListAction->setChecked(!calendar);
    m_window.ui().showCalendarAction->setChecked(calendar);
}
