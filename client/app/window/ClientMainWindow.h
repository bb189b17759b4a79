#pragma once

#include <QHash>
#include <QMainWindow>

#include <memory>

namespace Ui {
class ClientMainWindow;
}
class DashboardView;
class QAction;
class QLineEdit;
class WhiteSpinningProgressIndicator;
class QToolButton;

// The client's main window: toolbar, sidebar, task area and inspector area, menus. It only
// shows and emits; the controllers of ZeltoClientAppDelegate decide.
class ClientMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ClientMainWindow(QWidget* parent = nullptr);
    ~ClientMainWindow() override;

    Ui::ClientMainWindow& ui() { return *m_ui; }
    DashboardView& dashboard() { return *m_dashboard; }

    // Every item the toolbar can hold, by identifier, and their order before any login.
    QAction* toolbarItem(const QString& identifier) const
    {
        return m_toolbarItems.value(identifier);
    }
    static const QStringList& defaultToolbarItems();
    // The identifiers of the toolbar's items as it shows them now.
    QStringList toolbarItemIdentifiers() const;
    // Shows exactly these items, in this order.
    void setToolbarItems(const QStringList& identifiers);

    QToolButton& listSegment() { return *m_listSegment; }
    QToolButton& calendarSegment() { return *m_calendarSegment; }
    QLineEdit& searchField() { return *m_searchField; }
    WhiteSpinningProgressIndicator& networkIndicator() { return *m_networkIndicator; }
    QToolButton& editTaskButton() { return *m_editTaskButton; }
    // The separator under the add-task menu item, shown and hidden with it.
    QAction* specialMenuAddTaskSeparator() const { return m_addTaskSeparator; }

signals:
    // The user asked to close the window, which quits.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbarItems();
    QAction* addWidgetItem(const QString& identifier, QWidget* widget, const QString& text);

    std::unique_ptr<Ui::ClientMainWindow> m_ui;
    DashboardView* m_dashboard = nullptr;
    QHash<QString, QAction*> m_toolbarItems;
    QToolButton* m_listSegment = nullptr;
    QToolButton* m_calendarSegment = nullptr;
    QToolButton* m_editTaskButton = nullptr;
    QLineEdit* m_searchField = nullptr;
    WhiteSpinningProgressIndicator* m_networkIndicator = nullptr;
    QAction* m_addTaskSeparator = nullptr;
};
