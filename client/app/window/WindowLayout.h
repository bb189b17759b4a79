#pragma once

#include <QObject>
#include <QPointer>

class ClientMainWindow;
class QLabel;
class QWidget;

// The main window's panes: the sidebar keeps a width between 185 and 345 when the divider is
// dragged and keeps it when the window resizes; the inspector keeps 460 and its divider does
// not move; only the task pane follows the window. The task pane shows the list or the
// calendar, the inspector pane a view of someone else's, or, without one, what to do to see
// something there.
class WindowLayout : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSidebarMinimum = 185;
    static constexpr int kSidebarMaximum = 345;
    static constexpr int kInspectorWidth = 460;

    WindowLayout(ClientMainWindow& window, QWidget& listView, QWidget& calendarView,
                 QObject* parent = nullptr);
    ~WindowLayout() override;

    // Shows the view in the inspector area (none: empty). The view is not owned: one taken out
    // is hidden and left without parent.
    void setInspectorView(QWidget* view);
    QWidget* inspectorView() const { return m_inspectorView; }
    // What the empty inspector area says.
    QLabel& emptyInspectorLabel() const { return *m_emptyInspector; }
    // Shows the list or the calendar in the task area and empties the inspector area.
    void setListView(QWidget& view);
    bool isCalendarShown() const;
    // The list/calendar control's images follow the pane shown.
    void showSegmentImages(bool calendar);

private:
    ClientMainWindow& m_window;
    QWidget& m_listView;
    QWidget& m_calendarView;
    QPointer<QWidget> m_inspectorView;
    QLabel* m_emptyInspector;
};
