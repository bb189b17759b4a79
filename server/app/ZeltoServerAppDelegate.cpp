/*
 * Turns the window's buttons, menus and port field into starting, stopping, resetting, exporting
 * and importing, and carries out the launch and the quit. Whether a server runs is held in
 * m_documentServer alone: non-null means running, and startServer and stopServer change it
 * together with the window's look. Construction only wires the widgets;
 * applicationDidFinishLaunching has to follow, since it writes the default settings, fills the
 * fields and attaches the log. Quitting ends the event loop, whose aboutToQuit signal leads to
 * shutDown, where the server is flushed and destroyed.
 */
#include "ZeltoServerAppDelegate.h"

#include "AboutWindow.h"
#include "AlertPresenter.h"
#include "DocumentUploader.h"
#include "FileChooser.h"
#include "HelpPageMenu.h"
#include "Localization.h"
#include "LoginItemsController.h"
#include "ServerDataFile.h"
#include "ServerDefaults.h"
#include "ServerLog.h"
#include "ServerMainWindow.h"
#include "ServerSettings.h"
#include "ui_ServerMainWindow.h"
#include "UserManager.h"
#include "WindowLogReceiver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

using Localization::localizedFormat;
using Localization::localizedString;

namespace {

// The port a text of the port field names, or none when it names no port.
std::optional<int> portOfText(const QString& text)
{
    // toInt leaves this false for an empty text, for trailing letters and for a number too large
    // for an int. So " 6000 " gives 6000, while "", "6000x", "0" and "65536" give none.
    bool number = false;
    const int port = text.trimmed().toInt(&number);
    if (!number || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

// The parameter is moved into m_environment, so the body has to read the member; the parameter is
// spent by then.
ZeltoServerAppDelegate::ZeltoServerAppDelegate(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)),
      m_window(std::make_unique<ServerMainWindow>())
{
    Ui::ServerMainWindow& ui = m_window->ui();
    connect(ui.startButton, &QPushButton::clicked, this,
            &ZeltoServerAppDelegate::toggleServerStatus);
    // Return restarts (or starts) the server whatever the port; leaving the field does only
    // when the port changed. Return comes first, so the two never both restart.
    connect(ui.portField, &QLineEdit::returnPressed, this, [this] { portEntered(true); });
    // Return emits this signal too, after returnPressed. With 7000 typed over 6000, the first call
    // stores 7000 and restarts; the second finds 7000 already stored and does nothing.
    connect(ui.portField, &QLineEdit::editingFinished, this, [this] { portEntered(false); });
    connect(ui.resetAction, &QAction::triggered, this, &ZeltoServerAppDelegate::resetServer);
    connect(ui.quitAction, &QAction::triggered, this, &ZeltoServerAppDelegate::quit);
    connect(m_window.get(), &ServerMainWindow::closeRequested, this, &ZeltoServerAppDelegate::quit);
    connect(ui.aboutAction, &QAction::triggered, this, &ZeltoServerAppDelegate::about);
    connect(ui.checkForUpdateItem, &QAction::triggered, this,
            &ZeltoServerAppDelegate::checkForUpdate);
    connect(ui.exportAction, &QAction::triggered, this,
            &ZeltoServerAppDelegate::exportDocumentToFile);
    connect(ui.importAction, &QAction::triggered, this,
            &ZeltoServerAppDelegate::importDocumentFromFile);
    // Export needs a document to export.
    connect(ui.serverMenu, &QMenu::aboutToShow, this, [this] {
        m_window->ui().exportAction->setEnabled(QFileInfo::exists(m_environment.documentPath));
    });
    // Paired by position with helpPageKeys(): the order and the length of both lists must stay the
    // same, or a menu item opens another item's address.
    const QList<QAction*> helpActions{ui.zeltoServerPageAction, ui.documentationAction,
                                      ui.siblingProductAction, ui.faqAction, ui.communityAction};
    QList<HelpPageMenu::Item> helpItems;
    for (int n = 0; n < helpActions.size(); ++n)
        helpItems.append({helpActions[n], helpPageKeys()[n]});
    // Null is allowed here and checked in the callback, which then gives an empty address;
    // applicationDidFinishLaunching, in contrast, needs the settings.
    ServerSettings* settings = m_environment.settings;
    m_helpMenu = std::make_unique<HelpPageMenu>(
        *ui.helpMenu, helpItems,
        [settings](const QString& key) {
            return settings ? settings->value(key).toString() : QString();
        },
        m_environment.openUrl);
    if (!m_environment.programPath.isEmpty()) {
        m_loginItems = std::make_unique<LoginItemsController>(m_environment.programPath);
        // Set before toggled is connected, so that showing the present state does not write it
        // back as if the user had chosen it.
        ui.launchAtLoginBox->setChecked(m_loginItems->launchAtLogin());
        connect(ui.launchAtLoginBox, &QCheckBox::toggled, m_loginItems.get(),
                &LoginItemsController::setLaunchAtLogin);
        // The two connections do not chase each other: setChecked with the state the box already
        // has emits no toggled.
        connect(m_loginItems.get(), &LoginItemsController::launchAtLoginChanged,
                ui.launchAtLoginBox, &QCheckBox::setChecked);
    } else {
        ui.launchAtLoginBox->hide();
    }
    showRunning(false);
    // Emitted as the event loop ends, so it covers quit() as well as an exit() called from outside
    // this class, and the window still exists when shutDown runs.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &ZeltoServerAppDelegate::shutDown);
}

ZeltoServerAppDelegate::~ZeltoServerAppDelegate()
{
    // The server goes first, while the receiver is still there for what it logs as it stops. The
    // receiver is then detached before the members are destroyed, because the log was given a bare
    // pointer to m_logReceiver.
    m_documentServer.reset();
    ServerLog::setReceiver(nullptr);
}

const QStringList& ZeltoServerAppDelegate::helpPageKeys()
{
    static const QStringList keys{QStringLiteral("helpZeltoServerURL"),
                                  QStringLiteral("helpDocumentationURL"),
                                  QStringLiteral("helpSiblingProductURL"),
                                  QStringLiteral("helpFAQURL"), QStringLiteral("helpCommunityURL")};
    return keys;
}

// The order matters: defaults are written before the values are read, and the log receiver and the
// uploader's settings are in place before a server may start, so its first lines reach the window.
void ZeltoServerAppDelegate::applicationDidFinishLaunching(bool startServer)
{
    ServerSettings& settings = *m_environment.settings;
    ServerDefaults::writeSettingsDefaults(settings);

    m_helpMenu->refresh();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->setFocus();
    tellOfMisplacedDataFolder();

    // Has to come before the next line, which shows the stored port; with no port set before, the
    // field reads 6000.
    ServerDefaults::writePortDefault(settings);
    m_window->ui().portField->setText(QString::number(settings.serverPort()));

    // The fallback text stands in for a callback that is not set; whatever a set callback returns
    // is shown as it is.
    m_window->ui().ipAddressField->setText(
        m_environment.ipv4Text ? m_environment.ipv4Text()
                               : localizedString(QStringLiteral("No ipV4 address available")));

    m_logReceiver = std::make_unique<WindowLogReceiver>(m_window->ui().logView, settings);
    ServerLog::setReceiver(m_logReceiver.get());

    m_environment.uploader->setInfo(settings.ftpInfo());

    if (startServer || settings.startAfterLaunch())
        this->startServer();
}

void ZeltoServerAppDelegate::tellOfMisplacedDataFolder()
{
    // A non-empty path means a file sits where the data folder belongs. The user is told, and the
    // launch goes on afterwards.
    if (!m_environment.accounts || m_environment.accounts->fileInPlaceOfDataFolder().isEmpty())
        return;
    m_environment.alerts->inform(
        localizedString(QStringLiteral("ZeltoServer")),
        localizedFormat(
            QStringLiteral("Expected a folder to store application data, found a file (%@)."),
            {m_environment.accounts->fileInPlaceOfDataFolder()}),
        localizedString(QStringLiteral("OK")));
}

// Reading the port can change the field: with 6000 stored, "70000" gives none and the field shows
// 6000 again. Callers must therefore treat none as already dealt with.
std::optional<int> ZeltoServerAppDelegate::editedPort()
{
    QLineEdit* field = m_window->ui().portField;
    const std::optional<int> port = portOfText(field->text());
    // Refused: the field shows the port in use again.
    if (!port)
        field->setText(QString::number(m_environment.settings->serverPort()));
    return port;
}

void ZeltoServerAppDelegate::portEntered(bool returnPressed)
{
    const std::optional<int> port = editedPort();
    // Leaving the field with 6000 unchanged stops here, so moving the focus about never interrupts
    // a running server; Return passes with the same port and forces a restart.
    if (!port || (!returnPressed && *port == m_environment.settings->serverPort()))
        return;
    // The field is left for a press on the start button: that click starts or stops the server
    // on the typed port; starting it here as well would make the click stop it again.
    if (!returnPressed && m_window->ui().startButton->hasFocus() &&
        QGuiApplication::mouseButtons() != Qt::NoButton) {
        // Only stored: if the server is stopped, the coming click starts it; if it runs, the click
        // stops it and the new port waits in the settings.
        storeEditedPort();
        return;
    }
    changeServerPort();
}

void ZeltoServerAppDelegate::storeEditedPort()
{
    if (const std::optional<int> port = editedPort())
        m_environment.settings->setServerPort(*port);
}

void ZeltoServerAppDelegate::startServer()
{
    // An edited port counts before the server takes it.
    storeEditedPort();
    // The setup is asked for anew at each start. The new server is constructed before the
    // assignment lets go of an earlier one, so a running server must be stopped first, as
    // changeServerPort does; otherwise both would exist for a moment.
    m_documentServer = std::make_unique<DocumentServer>(m_environment.serverSetup());
    showRunning(true);
}

// Harmless when no server runs, which changeServerPort and shutDown rely on: the reset does
// nothing and the window shows the stopped state again.
void ZeltoServerAppDelegate::stopServer()
{
    m_documentServer.reset();
    showRunning(false);
}

void ZeltoServerAppDelegate::showRunning(bool running)
{
    Ui::ServerMainWindow& ui = m_window->ui();
    ui.startButton->setText(
        localizedString(running ? QStringLiteral("Stop Server") : QStringLiteral("Start Server")));
    ui.adminMenu->menuAction()->setVisible(running);
}

void ZeltoServerAppDelegate::toggleServerStatus()
{
    if (m_documentServer)
        stopServer();
    else
        startServer();
}

void ZeltoServerAppDelegate::changeServerPort()
{
    stopServer();
    startServer();
}

void ZeltoServerAppDelegate::resetServer()
{
    if (!m_documentServer)
        return;
    const bool confirmed = m_environment.alerts->confirm(
        localizedString(QStringLiteral("Server Reset")),
        localizedString(QStringLiteral("Are you sure to reset the server? the content and all "
                                       "settings (users, parameters) will be erased.")),
        localizedString(QStringLiteral("OK")), localizedString(QStringLiteral("Cancel")));
    // Checked again because the server may have been stopped while the question was open.
    if (confirmed && m_documentServer)
        m_documentServer->resetServer();
}

// True means the quit was requested, not that the server has stopped: that follows in shutDown.
// With the confirmation switched off, the alerts are not consulted at all.
bool ZeltoServerAppDelegate::quit()
{
    if (m_environment.settings->enableQuitConfirmation() &&
        !m_environment.alerts->confirm(
            localizedString(QStringLiteral("Quit ZeltoServer?")),
            localizedString(QStringLiteral("Do you really want to quit ZeltoServer?")),
            localizedString(QStringLiteral("Yes")), localizedString(QStringLiteral("No"))))
        return false;
    // The window closes without asking again; the stop saves what is held.
    m_window->setCloseAllowed(true);
    // The close permission has to be given before this call. A close event arriving without it
    // would be ignored and would emit closeRequested, which leads back here and asks the user a
    // second time.
    QCoreApplication::quit();
    return true;
}

void ZeltoServerAppDelegate::shutDown()
{
    // Flushing comes before the wait, so that mail for the changes just saved falls within it, and
    // both come before stopServer, which destroys the object they are called on. The wait is at
    // most 10000 ms, or ten seconds.
    if (m_documentServer) {
        // The mails of saved changes get a little time to reach the relay.
        m_documentServer->flushCommands();
        m_documentServer->finishMail(kMailGraceMs);
    }
    stopServer();
}

void ZeltoServerAppDelegate::about()
{
    // Each call makes a window of its own. It deletes itself when closed, and one still open is
    // deleted with the main window, its parent; nothing here keeps a pointer to it.
    auto* window = new AboutWindow(m_window.get());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
}

void ZeltoServerAppDelegate::checkForUpdate()
{
    if (!m_autoUpdater) {
        // A copy, since the updater takes its environment over by move while m_environment should
        // stay whole. The parent window is added here because it belongs to the delegate and is
        // unknown to whoever built the environment.
        ZDAutoUpdater::Environment environment = m_environment.updater;
        environment.parentWindow = m_window.get();
        m_autoUpdater = std::make_unique<ZDAutoUpdater>(std::move(environment));
    }
    m_autoUpdater->checkForUpdates();
}

void ZeltoServerAppDelegate::exportDocumentToFile()
{
    if (!m_environment.files || !m_environment.accounts)
        return;
    // An empty path means that no file was chosen, and the export ends without a message.
    const QString path = m_environment.files->chooseFileToSave(ServerDataFile::kProposedName);
    if (path.isEmpty())
        return;
    QString error;
    // Failed is the one result reported, both in the log and in an alert, with the text exportTo
    // left in error; any other result passes silently.
    if (ServerDataFile::exportTo(path, *m_environment.accounts, m_environment.documentPath,
                                 &error) == ServerDataFile::ExportResult::Failed) {
        ServerLog::printLog(QStringLiteral("The data were not exported. %1\n").arg(error));
        m_environment.alerts->inform(localizedString(QStringLiteral("Export error")), error,
                                     localizedString(QStringLiteral("Ok")));
    }
}

void ZeltoServerAppDelegate::importDocumentFromFile()
{
    if (!m_environment.files || !m_environment.accounts)
        return;
    // Remembered now, because stopServer clears the pointer this is read from and the end of the
    // method needs the answer.
    const bool wasRunning = m_documentServer != nullptr;
    if (wasRunning) {
        // Asked before a file is chosen; declining returns with the server still running and
        // nothing touched.
        if (!m_environment.alerts->confirm(
                localizedString(QStringLiteral("Import data")),
                localizedString(QStringLiteral("In order to import document data, the server has "
                                               "to be stopped. Do you want to continue?")),
                localizedString(QStringLiteral("Continue")),
                localizedString(QStringLiteral("Cancel"))))
            return;
        stopServer();
    }
    const QString path = m_environment.files->chooseFileToOpen();
    // No early return for an empty path: by now the server may have been stopped, and a cancelled
    // choice must still reach the restart below.
    if (!path.isEmpty()) {
        QString error;
        const ServerDataFile::ImportResult result =
            ServerDataFile::importFrom(path, *m_environment.accounts, m_environment.documentPath,
                                       m_environment.usersPath, &error);
        // NotServerData and NoAccounts are explained in an alert that names the file without its
        // folder; Failed goes to the log with its error text.
        if (result == ServerDataFile::ImportResult::NotServerData)
            m_environment.alerts->inform(
                localizedString(QStringLiteral("Import error")),
                localizedString(QStringLiteral("The file %@ does not contains a valid version of "
                                               "ZeltoServer data."))
                    .replace(QStringLiteral("%@"), QFileInfo(path).fileName()),
                localizedString(QStringLiteral("Ok")));
        else if (result == ServerDataFile::ImportResult::NoAccounts)
            m_environment.alerts->inform(
                localizedString(QStringLiteral("Import error")),
                localizedString(QStringLiteral("The file %@ holds no account. Importing it would "
                                               "leave the server open to a first setup by "
                                               "anybody."))
                    .replace(QStringLiteral("%@"), QFileInfo(path).fileName()),
                localizedString(QStringLiteral("Ok")));
        else if (result == ServerDataFile::ImportResult::Failed)
            ServerLog::printLog(QStringLiteral("The data were not imported. %1\n").arg(error));
    }
    // Runs whatever the import gave, so a refused or failed file does not leave the server down. A
    // server that was stopped before the import stays stopped.
    if (wasRunning)
        startServer();
}
