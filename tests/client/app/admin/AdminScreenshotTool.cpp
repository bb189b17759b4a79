// Draws the setup assistant and the server settings window with sample values and saves them
// as PNGs: the pictures in docs/. Run it on a real display or under Xvfb
// (docs/make-admin-screenshots.sh).

#include "AccountSheet.h"
#include "BlackStyle.h"
#include "DocumentUploader.h"
#include "MailSettingsFields.h"
#include "ServerSettingsWindowController.h"
#include "ServerSetupAssistantWindowController.h"
#include "StorageSettingsFields.h"
#include "ui_MailSettingsFields.h"
#include "ui_ServerSettingsWindowController.h"
#include "ui_ServerSetupAssistantWindowController.h"
#include "ui_StorageSettingsFields.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// The two windows cannot be built without an account sheet, but no picture shows one. Both
// overrides are therefore empty: an edit request would simply be dropped, and the client would get
// no answer.
class NoSheet : public AccountSheet
{
public:
    void edit(const User&, bool, bool, QWidget*, AccountSheetClient&) override {}
    void close() override {}
};

User member(const QString& name, const QString& email)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    return user;
}

// Lets the window draw, then saves it.
bool save(QWidget& window, const QString& path)
{
    // main() never calls exec() on the application, so this local loop is where pending layout and
    // paint events get handled. The timer ends it after 300 ms.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    // QPixmap takes the image format from the file suffix, so path has to end in .png. Saving into
    // a folder that does not exist returns false; nothing here creates it.
    const bool saved = window.grab().save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qUtf8Printable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    // The look ZeltoClient's start-up gives every window.
    QApplication::setStyle(new BlackStyle);
    QApplication application(argc, argv);
    // The first argument names the output folder; without one the pictures go to the current
    // directory.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    DocumentUploader uploader{HostedStorageAccount{}};
    // Documents on with the hosted server off is the combination that leaves the server's own
    // address fields enabled, so the storage pane shows them filled and active.
    uploader.setInfo({{"enableDocumentFiles", true},
                      {"useVUZOFtpServer", false},
                      {"ftpServerAddress", "files.example.com"},
                      {"ftpServerPort", 22},
                      {"ftpServerLogin", "team"},
                      {"ftpServerPassword", "secret"},
                      {"ftpServerRemoteDirectory", "Documents"},
                      {"ftpServerProtocol", "sftp"}});
    NoSheet sheet;
    // Collected with &= so that one failed picture does not stop the later ones, yet still turns
    // the exit code into 1.
    bool ok = true;

    ServerSetupAssistantWindowController assistant(uploader, sheet);
    // Must come before selectPage(): showing the assistant puts it back on its first page.
    assistant.show();
    // The administrator page lets nobody on to the next page without an e-mail, a password and an
    // equal confirmation, so all of them are filled in first.
    assistant.ui().nameField->setText(QStringLiteral("Ann Example"));
    assistant.ui().emailField->setText(QStringLiteral("ann@example.com"));
    assistant.ui().passwordField->setText(QStringLiteral("secret"));
    assistant.ui().confirmPasswordField->setText(QStringLiteral("secret"));
    assistant.selectPage(AssistantPages::Admin);
    ok &= save(assistant, out.filePath(QStringLiteral("setup-assistant.png")));
    assistant.selectPage(AssistantPages::Users);
    assistant.selectPage(AssistantPages::Setup);
    ok &= save(assistant, out.filePath(QStringLiteral("setup-assistant-storage.png")));
    assistant.close();

    ServerSettingsWindowController settings(uploader, sheet);
    // Each key repeats the e-mail of its account, as the list is keyed by e-mail.
    settings.setUserManagerList({{"bob@example.com", member("Bob Builder", "bob@example.com")},
                                 {"cy@example.com", member("Cy Young", "cy@example.com")},
                                 {"dee@example.com", member("Dee Dee", "dee@example.com")}});
    settings.setSmtpSettingsInfo({{"useEmailService", true},
                                  {"smtpServerAddress", "mail.example.com"},
                                  {"smtpServerPort", 587},
                                  {"smtpServerFrom", "tasks@example.com"},
                                  {"smtpUseTLS", true}});
    settings.show();
    // Called directly, so that the accounts pane comes up even where no window manager activates
    // the window, as under a bare Xvfb.
    settings.windowDidBecomeKey();
    ok &= save(settings, out.filePath(QStringLiteral("server-settings.png")));
    settings.showDocumentSettings();
    ok &= save(settings, out.filePath(QStringLiteral("server-settings-storage.png")));
    settings.showSMTPSettings();
    ok &= save(settings, out.filePath(QStringLiteral("server-settings-mail.png")));
    return ok ? 0 : 1;
}
