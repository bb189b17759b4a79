/*
 * Runs a complete client against a server on the local host and drives it as a user would. The
 * constructor fills a temporary settings store, launches the delegate with that store and with a
 * keychain, alerts and areas held by this object, and returns while the login still needs the
 * event loop. waitForLogin() therefore has to succeed before document() or a helper that reads it
 * is used. The accessors reach through the delegate to the concrete areas, and the row and click
 * helpers build on those.
 */
#include "MemberWindow.h"

#include "CalendarPane.h"
#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "DashboardView.h"
#include "EventLoopWait.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskCalendarArea.h"
#include "TaskCommandsArea.h"
#include "TaskListModel.h"
#include "TaskListView.h"
#include "ui_ClientMainWindow.h"
#include "ui_DashboardView.h"
#include "ZeltoDocument.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>
#include <QLabel>
#include <QTest>
#include <QTimer>

void MemberWindow::FixedKeychain::readPassword(const QString& name)
{
    // Answers on a later turn of the event loop, after the caller has returned. With `this` as the
    // timer's context, no answer comes once the keychain is destroyed.
    QTimer::singleShot(0, this,
                       [this, name] { emit readFinished(name, Outcome::Done, m_password); });
}

void MemberWindow::FixedKeychain::writePassword(const QString& name, const QString&)
{
    // Reports success but stores nothing: later reads still answer the constructor's password.
    QTimer::singleShot(0, this, [this, name] { emit writeFinished(name, Outcome::Done); });
}

MemberWindow::MemberWindow(quint16 port, const QString& email, const QString& password)
    : m_settings(m_dir.filePath(QStringLiteral("client.ini"))), m_keychain(password),
      m_uploader(HostedStorageAccount{}), m_accountSheet(&m_accountSheetView),
      m_composition(m_settings, m_uploader,
                    ClientComposition::StandIns{.accountSheet = &m_accountSheet,
                                                .ownTaskViews = true})
{
    m_settings.setValue(QStringLiteral("noFirstLaunch"), true);
    m_settings.setValue(QStringLiteral("connectAtLaunch"), true);
    m_settings.setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
    m_settings.setValue(QStringLiteral("serverIPPort"), QString::number(port));
    m_settings.setValue(QStringLiteral("userEmail"), email);
    ZeltoClientAppDelegate::Environment environment;
    environment.settings = &m_settings;
    environment.uploader = &m_uploader;
    environment.alerts = &alerts;
    environment.keychain = &m_keychain;
    environment.areas = &m_composition;
    environment.openUrl = [](const QUrl&) {
    };
    // The environment points at members of this object. m_delegate is declared last, so it is
    // destroyed before any of them.
    m_delegate = std::make_unique<ZeltoClientAppDelegate>(environment);
    m_delegate->applicationDidFinishLaunching();
}

MemberWindow::~MemberWindow() = default;

bool MemberWindow::waitForLogin()
{
    return waitUntil([this] { return m_delegate->session().document() != nullptr; });
}

Ui::ClientMainWindow& MemberWindow::ui()
{
    return m_delegate->window().ui();
}

TaskCommandsArea& MemberWindow::commands()
{
    // An unchecked cast: it holds only as long as the composition supplies a TaskCommandsArea
    // here.
    return static_cast<TaskCommandsArea&>(m_delegate->commands());
}

ZeltoSidebarArea& MemberWindow::sidebar()
{
    return static_cast<ZeltoSidebarArea&>(m_delegate->sidebar());
}

ZeltoTaskListArea& MemberWindow::taskList()
{
    return static_cast<ZeltoTaskListArea&>(m_delegate->taskList());
}

CalendarView& MemberWindow::calendarGrid()
{
    // Unlike the casts above, this one throws std::bad_cast if the area has another type.
    return dynamic_cast<TaskCalendarArea&>(m_delegate->calendar()).pane().calendarView();
}

ZeltoDocument& MemberWindow::document()
{
    // Null until the login has brought the document, so call waitForLogin() first.
    return *m_delegate->session().document();
}

QString MemberWindow::activityLine()
{
    QLabel* line = m_delegate->window().dashboard().ui().dashboardStatusField;
    // Visibility is asked relative to the window, so a window not yet shown does not count; a
    // hidden line reads as empty.
    return line->isVisibleTo(&m_delegate->window()) ? line->text() : QString();
}

void MemberWindow::selectSidebarRow(const QString& title)
{
    const QList<SidebarItem>& items = sidebar().pane().model()->items();
    for (int row = 0; row < items.size(); ++row) {
        // Rows that are not items are passed over even if the title matches; among equal titles
        // the first wins.
        if (items[row].isItem() && items[row].title == title) {
            sidebar().selectRow(row);
            return;
        }
    }
    ADD_FAILURE() << "no sidebar row " << title.toStdString();
}

bool MemberWindow::clickTask(quint64 taskID)
{
    const int row = taskList().indexForTask(document().taskForID(taskID));
    if (row < 0)
        return false;
    TaskListView& view = taskList().view();
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    // Left of the centre: on the title, clear of the done box and the comment badge.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.left() + rect.width() / 2, rect.center().y()));
    return true;
}

QList<quint64> MemberWindow::highlightedTasks()
{
    QList<quint64> identifiers;
    for (ZeltoTask* task : taskList().view().selectedTasks())
        identifiers.append(task->ID());
    return identifiers;
}
