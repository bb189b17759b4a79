/*
 * Builds the client's main window from its form and keeps a table of toolbar items by identifier.
 * The constructor registers the resources, sets up the form, fills the table and then lays out the
 * default toolbar, and each of these steps relies on the ones before it. Later changes go through
 * setToolbarItems, which looks identifiers up in the same table, so an item taken off the toolbar
 * still exists and can return. Closing is only reported by signal.
 */
#include "ClientMainWindow.h"

#include "AccessibleClickButton.h"
#include "ClientIcons.h"
#include "DashboardView.h"
#include "ui_ClientMainWindow.h"
#include "WhiteSpinningProgressIndicator.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The widget has no parent here; the QWidgetAction that addWidgetItem makes for it takes
// ownership.
QWidget* spacer(bool flexible)
{
    auto* widget = new QWidget;
    if (flexible)
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        widget->setFixedWidth(12);
    return widget;
}

} // namespace

ClientMainWindow::ClientMainWindow(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::ClientMainWindow>())
{
    // Must run before the first clientIcon call below: if the resources are linked in from a
    // static library, their files cannot be found until this has registered them.
    Q_INIT_RESOURCE(ClientResources);
    // The program's first window: before assistive tools ask any button for its interface, so
    // that their Toggle and Press are clicks in every window.
    AccessibleClickButton::install();
    m_ui->setupUi(this);
    setWindowIcon(clientIcon("zelto-client"));
    m_ui->connectItem->setIcon(clientIcon("bt_connect"));
    m_ui->addTaskItem->setIcon(clientIcon("bt_add"));
    m_ui->deleteTaskItem->setIcon(clientIcon("bt_delete"));
    m_ui->showListAction->setCheckable(true);
    m_ui->showCalendarAction->setCheckable(true);
    m_ui->showListAction->setChecked(true);
    // Inserted before the edit entry, so it sits directly above it. The pointer is kept because
    // the separator is shown and hidden along with the add-task entry.
    m_addTaskSeparator = m_ui->taskMenu->insertSeparator(m_ui->editTaskMenuItem);
    m_addTaskSeparator->setObjectName(QStringLiteral("specialMenuAddTaskSeparator"));
    // Fills m_toolbarItems, which setToolbarItems reads; in the other order every lookup would
    // give null and the toolbar would stay empty.
    buildToolbarItems();
    setToolbarItems(defaultToolbarItems());
}

// Defined here, where ui_ClientMainWindow.h makes the form's type complete; the unique_ptr in the
// header cannot delete a type that is only declared.
ClientMainWindow::~ClientMainWindow() = default;

const QStringList& ClientMainWindow::defaultToolbarItems()
{
    // The two flexible spaces need identifiers of their own, because a toolbar holds a given
    // action only once. Each name must match a key that buildToolbarItems inserts.
    static const QStringList items{
        QStringLiteral("connectItem"),         QStringLiteral("spaceItem"),
        QStringLiteral("editTaskItem"),        QStringLiteral("addTaskItem"),
        QStringLiteral("deleteTaskItem"),      QStringLiteral("flexibleSpaceItem"),
        QStringLiteral("dashboardItem"),       QStringLiteral("flexibleSpaceEndItem"),
        QStringLiteral("listCalendarItem"),    QStringLiteral("searchItem"),
        QStringLiteral("networkIndicatorItem")};
    return items;
}

// Wraps a widget so that the toolbar can hold it like an action. The window owns the action and
// the action owns the widget. The identifier serves as both object name and table key, which lets
// toolbarItemIdentifiers read back what setToolbarItems was given.
QAction* ClientMainWindow::addWidgetItem(const QString& identifier, QWidget* widget,
                                         const QString& text)
{
    auto* action = new QWidgetAction(this);
    action->setObjectName(identifier);
    action->setText(text);
    action->setDefaultWidget(widget);
    m_toolbarItems.insert(identifier, action);
    return action;
}

void ClientMainWindow::buildToolbarItems()
{
    // These come from the form as plain actions, so their object names there are their
    // identifiers.
    for (QAction* action : {m_ui->connectItem, m_ui->addTaskItem, m_ui->deleteTaskItem})
        m_toolbarItems.insert(action->objectName(), action);

    // The edit item is a button of its own: its image says whether an edit runs.
    m_editTaskButton = new QToolButton;
    m_editTaskButton->setObjectName(QStringLiteral("editTaskButton"));
    m_editTaskButton->setDefaultAction(m_ui->editTaskItem);
    m_editTaskButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_editTaskButton->setIconSize(QSize(24, 24));
    m_editTaskButton->setAutoRaise(true);
    // Set on the action, not the button: the button follows its default action and takes over
    // later changes of its icon.
    m_ui->editTaskItem->setIcon(clientIcon("bt_inspector"));
    addWidgetItem(QStringLiteral("editTaskItem"), m_editTaskButton, m_ui->editTaskItem->text());

    addWidgetItem(QStringLiteral("spaceItem"), spacer(false), tr("Space"));
    addWidgetItem(QStringLiteral("flexibleSpaceItem"), spacer(true), tr("Flexible space"));
    addWidgetItem(QStringLiteral("flexibleSpaceEndItem"), spacer(true), tr("Flexible space"));

    m_dashboard = new DashboardView;
    m_dashboard->setObjectName(QStringLiteral("dashboardView"));
    addWidgetItem(QStringLiteral("dashboardItem"), m_dashboard, tr("Dashboard"));

    auto* segments = new QWidget;
    segments->setObjectName(QStringLiteral("listCalendarControl"));
    segments->setAccessibleName(tr("Show list or calendar"));
    auto* layout = new QHBoxLayout(segments);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A button group is exclusive by default: checking one segment unchecks the other.
    auto* group = new QButtonGroup(segments);
    for (QToolButton** button : {&m_listSegment, &m_calendarSegment}) {
        *button = new QToolButton(segments);
        (*button)->setCheckable(true);
        (*button)->setAutoRaise(true);
        (*button)->setIconSize(QSize(24, 24));
        group->addButton(*button);
        layout->addWidget(*button);
    }
    m_listSegment->setObjectName(QStringLiteral("listSegment"));
    m_listSegment->setAccessibleName(tr("Task list"));
    m_listSegment->setToolTip(tr("Task list"));
    m_calendarSegment->setObjectName(QStringLiteral("calendarSegment"));
    m_calendarSegment->setAccessibleName(tr("Calendar"));
    m_calendarSegment->setToolTip(tr("Calendar"));
    // Agrees with showListAction, which the constructor checks: the window starts with the list,
    // its segment carrying the white image and the calendar's the grey one.
    m_listSegment->setChecked(true);
    m_listSegment->setIcon(clientIcon("iconlistwhite"));
    m_calendarSegment->setIcon(clientIcon("iconcalgrey"));
    addWidgetItem(QStringLiteral("listCalendarItem"), segments, tr("View"));

    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setAccessibleName(tr("Search"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(180);
    addWidgetItem(QStringLiteral("searchItem"), m_searchField, tr("Search"));

    m_networkIndicator = new WhiteSpinningProgressIndicator;
    m_networkIndicator->setObjectName(QStringLiteral("networkIndicator"));
    m_networkIndicator->setAccessibleName(tr("Network activity"));
    m_networkIndicator->setFixedSize(16, 16);
    m_networkIndicator->setDisplayedWhenStopped(false);
    addWidgetItem(QStringLiteral("networkIndicatorItem"), m_networkIndicator, tr("Network"));
}

QStringList ClientMainWindow::toolbarItemIdentifiers() const
{
    QStringList identifiers;
    for (const QAction* action : m_ui->mainToolBar->actions())
        identifiers.append(action->objectName());
    return identifiers;
}

void ClientMainWindow::setToolbarItems(const QStringList& identifiers)
{
    // An unchanged list leaves the toolbar alone, so its widgets are not taken out and put back
    // for nothing.
    if (identifiers == toolbarItemIdentifiers())
        return;
    // actions() returns a list of its own, so removing while looping does not disturb the loop.
    // Removed actions are not deleted; m_toolbarItems still points to them.
    for (QAction* action : m_ui->mainToolBar->actions())
        m_ui->mainToolBar->removeAction(action);
    // An unknown identifier is skipped. A repeated one ends at its last place, since adding an
    // action again moves it: searchItem, spaceItem, searchItem shows the space and then the search
    // field.
    for (const QString& identifier : identifiers)
        if (QAction* action = m_toolbarItems.value(identifier))
            m_ui->mainToolBar->addAction(action);
}

void ClientMainWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; whoever receives closeRequested decides what
    // happens next.
    event->ignore();
    emit closeRequested();
}
