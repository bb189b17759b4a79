/*
 * Supplies simple panes for a client window, so tests can run it without the real ones. The
 * sidebar does real work: it lists the document's categories and the own member and maps the
 * current row back to them. The task list keeps the tasks it is given, while the calendar,
 * commands and server settings accept calls and do nothing. everyPane bundles the maker functions
 * for ClientComposition.
 */
#include "PlaceholderPanes.h"

#include "CalendarArea.h"
#include "ClientSession.h"
#include "Localization.h"
#include "MainWindowHost.h"
#include "ServerSettingsPanel.h"
#include "ServerSetupAssistant.h"
#include "SidebarArea.h"
#include "TaskCommands.h"
#include "TaskListArea.h"
#include "TitleRowList.h"
#include "ZeltoCategory.h"
#include "ZeltoDocument.h"
#include "ZeltoUser.h"

#include <QListWidget>
#include <QVBoxLayout>

using Localization::localizedString;

namespace {

// A flat list in place of the outline. It stores row numbers with IDs and looks the objects up in
// the current document each time, so it keeps no pointers that a changed document could leave
// dangling. The host is held by reference and must outlive the pane.
class PlaceholderSidebar : public SidebarArea
{
public:
    explicit PlaceholderSidebar(MainWindowHost& host) : m_host(host)
    {
        setObjectName(QStringLiteral("sidebar"));
        setAccessibleName(localizedString(QStringLiteral("Sidebar")));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_rows = new QListWidget(this);
        m_rows->setObjectName(QStringLiteral("outlineView"));
        m_rows->setAccessibleName(localizedString(QStringLiteral("Sidebar")));
        layout->addWidget(m_rows);
    }

    // Rebuilds the list and both row maps together, since each key is a row number. With two
    // categories the rows are 0 CATEGORIES, 1 and 2 the categories, 3 TEAM and 4 Me. Without a
    // document the list stays empty.
    void refreshOutlineViewItem() override
    {
        // Read before clear(), which resets the current row to -1.
        const int selected = m_rows->currentRow();
        m_rows->clear();
        m_categories.clear();
        m_members.clear();
        const ZeltoDocument* document = m_host.session().document();
        if (!document)
            return;
        addHeader(QStringLiteral("CATEGORIES"));
        for (const auto& category : document->categories()) {
            // The count before adding is the row the new item will get, so the map entry has to be
            // made first.
            m_categories.insert(m_rows->count(), category->ID());
            m_rows->addItem(localizedString(category->title()));
        }
        addHeader(QStringLiteral("TEAM"));
        if (const ZeltoUser* own = m_host.session().ownMember()) {
            m_members.insert(m_rows->count(), own->ID());
            m_rows->addItem(localizedString(QStringLiteral("Me")));
        }
        // The selection comes back by position, not by ID, and is dropped when the list has become
        // shorter than that row.
        if (selected >= 0 && selected < m_rows->count())
            m_rows->setCurrentRow(selected);
    }
    void outlineViewSelectionDidChange() override {}
    int focusRow(int) const override { return -1; }
    void selectRow(int row) override
    {
        // Rows out of range and headers are ignored, leaving the current selection as it is.
        if (row >= 0 && row < m_rows->count() &&
            (m_rows->item(row)->flags() & Qt::ItemIsSelectable))
            m_rows->setCurrentRow(row);
    }
    ZeltoCategory* sourceViewSelectedCategory() const override
    {
        const ZeltoDocument* document = m_host.session().document();
        // Headers, member rows and -1 for no selection are not keys of this map, so they give
        // null; so does a missing document.
        const auto found = m_categories.constFind(m_rows->currentRow());
        return document && found != m_categories.constEnd() ? document->categoryForID(*found)
                                                            : nullptr;
    }
    ZeltoUser* sourceViewSelectedUser() const override
    {
        const ZeltoDocument* document = m_host.session().document();
        const auto found = m_members.constFind(m_rows->currentRow());
        return document && found != m_members.constEnd() ? document->userForID(*found) : nullptr;
    }

private:
    void addHeader(const QString& title)
    {
        // Giving the list as parent appends the item to it, so no addItem call follows.
        auto* item = new QListWidgetItem(localizedString(title), m_rows);
        // Leaving out ItemIsSelectable is what makes selectRow pass over headers.
        item->setFlags(Qt::ItemIsEnabled);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }

    MainWindowHost& m_host;
    QListWidget* m_rows = nullptr;
    // From row number to category ID, and below from row number to user ID. A row is in at most
    // one of the two.
    QHash<int, quint64> m_categories;
    QHash<int, quint64> m_members;
};

// Keeps the tasks in the order given, and that order is the row numbering. Sorting, separators and
// selection have no effect here.
class PlaceholderTaskList : public TaskListArea
{
public:
    PlaceholderTaskList()
    {
        setObjectName(QStringLiteral("taskListView"));
        setAccessibleName(localizedString(QStringLiteral("Tasks")));
    }
    void setTaskList(const QList<ZeltoTask*>& tasks) override { m_tasks = tasks; }
    void setShowDoneTasks(bool) override {}
    void setUseSeparator(bool) override {}
    void setTaskSortingMode(int) override {}
    void setSortControlVisible(bool) override {}
    // A row outside the list gives null instead of an assertion.
    ZeltoTask* taskAtRow(int row) const override { return m_tasks.value(row, nullptr); }
    int indexForTask(const ZeltoTask* task) const override
    {
        // The list holds non-const pointers, so the const is cast away for the comparison only;
        // the task is not changed. An unknown task gives -1.
        return int(m_tasks.indexOf(const_cast<ZeltoTask*>(task)));
    }
    void selectRows(const QList<int>&) override {}
    void scrollToRow(int) override {}
    QList<TaskListSection> displayedSections() const override { return {}; }
    std::unique_ptr<TaskRowList> createRowList(QWidget* parent) override
    {
        return std::make_unique<TitleRowList>(parent);
    }

private:
    // Borrowed pointers: this pane never deletes them, and they are good only as long as their
    // tasks exist.
    QList<ZeltoTask*> m_tasks;
};

class PlaceholderCalendar : public CalendarArea
{
public:
    PlaceholderCalendar()
    {
        setObjectName(QStringLiteral("taskCalendarView"));
        setAccessibleName(localizedString(QStringLiteral("Calendar")));
    }
    void setTasks(const QList<ZeltoTask*>&) override {}
    void setViewMode(int) override {}
    void clearSelectedObject() override {}
};

class PlaceholderCommands : public TaskCommands
{
public:
    void addTask() override {}
    void removeSelectedTask() override {}
    void editSelectedTask() override {}
    // 0 reports that no task is being edited, which holds because editSelectedTask does nothing.
    quint64 editedTaskID() const override { return 0; }
    void endTaskEditing() override {}
    void addCategory() override {}
    void deleteCategory() override {}
    void print() override {}
    void storageSettingsChanged() override {}
};

class PlaceholderServerSettings : public ServerSettingsPanel
{
public:
    void setSmtpSettingsInfo(const QVariantMap&) override {}
    void setUserManagerList(const QMap<QString, User>&) override {}
    void showForService(ClientService&) override {}
    void close() override {}
};

} // namespace

namespace PlaceholderPanes {

std::unique_ptr<SidebarArea> sidebar(MainWindowHost& host)
{
    return std::make_unique<PlaceholderSidebar>(host);
}

std::unique_ptr<TaskListArea> taskList(MainWindowHost&)
{
    return std::make_unique<PlaceholderTaskList>();
}

std::unique_ptr<CalendarArea> calendar(MainWindowHost&)
{
    return std::make_unique<PlaceholderCalendar>();
}

std::unique_ptr<TaskCommands> commands(MainWindowHost&)
{
    return std::make_unique<PlaceholderCommands>();
}

std::unique_ptr<ServerSettingsPanel> serverSettings(MainWindowHost&)
{
    return std::make_unique<PlaceholderServerSettings>();
}

// Returns null instead of an empty pane, so there is no assistant object to call.
std::unique_ptr<ServerSetupAssistant> noSetupAssistant(MainWindowHost&)
{
    return nullptr;
}

ClientComposition::StandIns everyPane()
{
    // Designated initializers must follow the order in which StandIns declares its members.
    return {.sidebar = sidebar,
            .taskList = taskList,
            .calendar = calendar,
            .commands = commands,
            .serverSettings = serverSettings,
            .setupAssistant = noSetupAssistant};
}

} // namespace PlaceholderPanes
