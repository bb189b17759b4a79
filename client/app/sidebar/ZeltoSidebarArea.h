/*
 * Declares a widget with two sides: the window uses it through the public SidebarArea, while the
 * pane inside calls back through SidebarHost. The second base is private, so code outside the
 * class cannot treat the area as a host; only the class itself can hand that interface to its
 * pane.
 */
#pragma once

#include "SidebarArea.h"
#include "SidebarHost.h"

class ClientSettings;
class MainWindowHost;
class SidebarPane;

// The main window's sidebar: a SidebarPane that reaches the window through MainWindowHost.
class ZeltoSidebarArea : public SidebarArea, private SidebarHost
{
    Q_OBJECT
public:
    // The host and settings are observed and must outlive the area.
    ZeltoSidebarArea(MainWindowHost& host, ClientSettings& settings);
    ~ZeltoSidebarArea() override;

    // The reference is valid only as long as the area lives.
    SidebarPane& pane() { return *m_pane; }
    // SidebarArea
    void refreshOutlineViewItem() override;
    void tasksChanged(const QList<quint64>& taskIDs) override;
    void outlineViewSelectionDidChange() override;
    void selectRow(int row) override;
    ZeltoCategory* sourceViewSelectedCategory() const override;
    ZeltoUser* sourceViewSelectedUser() const override;
    int focusRow(int index) const override;

private:
    // SidebarHost
    ZeltoDocument* document() const override;
    const User* account() const override;
    // Identifiers of the tasks this client has locked, built anew at each call.
    QList<quint64> heldLocks() const override;
    void endTaskEditing() override;
    void clearTaskSelection() override;
    void setShowDoneTasks(bool show) override;
    void setUseSeparator(bool use) override;
    void setTaskList(const QList<ZeltoTask*>& tasks) override;
    void setCalendarTasks(const QList<ZeltoTask*>& tasks) override;
    void setTaskSortingMode(int mode) override;
    void updateShownTasks(const QList<ShownTaskChange>& changes) override;
    bool isCalendarShown() const override;
    void setSortControlVisible(bool visible) override;
    void setAddTaskEnabled(bool enabled) override;
    void setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible) override;
    void revalidateToolbarSoon() override;
    void setDashboardCounts(qint64 open, qint64 done) override;
    void setOverallProgress(double fraction) override;
    void editCategory(const ZeltoCategory& category) override;
    bool moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category) override;
    bool moveTaskToMember(ZeltoTask& task, ZeltoUser& member) override;

    // Must stay declared before m_pane, whose construction is given this object as host.
    MainWindowHost& m_host;
    ClientSettings& m_settings;
    // Owned by Qt's parent-child tree through the area's layout, so the destructor does not delete
    // it.
    SidebarPane* m_pane;
};
