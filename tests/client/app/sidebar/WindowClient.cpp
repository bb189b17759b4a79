/*
 * Runs a complete client inside the test process and lets a test drive and read it by row titles.
 * The constructor wires settings, uploader, alerts, keychain and window areas into one environment
 * and launches the delegate with it. After that logIn has to succeed before the document and its
 * rows can be used. The reading methods go through the live sidebar model and task list, so their
 * answers change as updates come in.
 */
#include "WindowClient.h"

#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "EventLoopWait.h"
#include "PlaceholderPanes.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskListController.h"
#include "TaskListModel.h"
#include "TaskListView.h"
#include "ui_ConnectSheet.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"

#include <QLineEdit>
#include <QTimer>

void WindowClient::EmptyKeychain::readPassword(const QString& name)
{
    // Answers from the event loop, after the call has returned, so the caller has time to get
    // ready for the signal. With this object as context, a pending answer is dropped when the
    // keychain is destroyed.
    QTimer::singleShot(0, this, [this, name] { emit readFinished(name, Outcome::NotFound, {}); });
}

void WindowClient::EmptyKeychain::writePassword(const QString& name, const QString&)
{
    QTimer::singleShot(0, this, [this, name] { emit writeFinished(name, Outcome::Done); });
}

WindowClient::WindowClient()
    : m_settings(std::make_unique<ClientSettings>(m_dir.filePath(QStringLiteral("client.ini")))),
      m_uploader(HostedStorageAccount{})
{
    // The program's sidebar, task list and task commands.
    m_composition = std::make_unique<ClientComposition>(
        *m_settings, m_uploader,
        ClientComposition::StandIns{.calendar = PlaceholderPanes::calendar,
                                    .serverSettings = PlaceholderPanes::serverSettings,
                                    .setupAssistant = PlaceholderPanes::noSetupAssistant});
    // The delegate gets plain pointers to members of this object. It is declared last in the class
    // and so destroyed first, while what it points to still exists.
    ZeltoClientAppDelegate::Environment environment;
    environment.settings = m_settings.get();
    environment.uploader = &m_uploader;
    environment.alerts = &m_alerts;
    environment.keychain = &m_keychain;
    environment.areas = m_composition.get();
    // Does nothing, so a test run opens no browser.
    environment.openUrl = [](const QUrl&) {
    };
    m_delegate = std::make_unique<ZeltoClientAppDelegate>(environment);
    m_delegate->applicationDidFinishLaunching();
}

WindowClient::~WindowClient() = default;

bool WindowClient::logIn(quint16 port, const QString& email, const QString& password)
{
    m_settings->setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
    m_settings->setValue(QStringLiteral("serverIPPort"), QString::number(port));
    m_settings->setValue(QStringLiteral("userEmail"), email);
    // The connect sheet is filled in as well as the settings, since connectToServer is called
    // without arguments. The password goes into its field alone, as the keychain has none to
    // offer.
    Ui::ConnectSheet& sheet = m_delegate->connection().connectSheet().ui();
    sheet.serverAdressField->setText(QStringLiteral("127.0.0.1"));
    sheet.serverPortField->setText(QString::number(port));
    sheet.emailField->setText(email);
    sheet.passwordField->setText(password);
    m_delegate->connection().connectToServer();
    return waitUntil([this] { return document() != nullptr; });
}

ZeltoSidebarArea& WindowClient::sidebar()
{
    // The cast is unchecked and relies on the composition given to the delegate having created the
    // area, as does the one for the task list.
    return static_cast<ZeltoSidebarArea&>(m_delegate->sidebar());
}

SidebarPane& WindowClient::pane()
{
    return sidebar().pane();
}

ZeltoTaskListArea& WindowClient::taskList()
{
    return static_cast<ZeltoTaskListArea&>(m_delegate->taskList());
}

ZeltoDocument* WindowClient::document()
{
    return m_delegate->session().document();
}

int WindowClient::rowOf(const QString& title)
{
    const QList<SidebarItem>& items = pane().model()->items();
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (items[row].title == title)
            return int(row);
    }
    return -1;
}

int WindowClient::badgeOf(const QString& title)
{
    const int row = rowOf(title);
    // -1 stands for a missing row, so that it can be told from a row whose badge is 0.
    return row < 0 ? -1 : pane().model()->index(row).data(SidebarModel::BadgeRole).toInt();
}

void WindowClient::select(const QString& title)
{
    pane().selectRow(rowOf(title));
}

QStringList WindowClient::shownTasks()
{
    QStringList titles;
    // Section rows are put in brackets, giving for example "[Today]", "Task 0", so one list of
    // strings shows both the grouping and the order.
    for (const TaskListController::Row& row : taskList().controller().displayedTasks())
        titles.append(row.separator ? "[" + row.separator->title() + "]" : row.task->title());
    return titles;
}
