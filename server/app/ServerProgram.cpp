/*
 * Gathers the process-wide objects, data file paths and callbacks the window's controller runs on
 * into one Environment, and can name those still unset. Settings, uploader and accounts come from
 * shared instances, while the alerts and file panels belong to the caller and are held by pointer,
 * so both must outlive the result and its copies. The two functions mirror each other: a
 * collaborator added to one needs its line in the other.
 */
#include "ServerProgram.h"

#include "DocumentUploader.h"
#include "Ipv4AddressChoice.h"
#include "ServerSettings.h"
#include "UserManager.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace ServerProgram {

ZeltoServerAppDelegate::Environment environment(AlertPresenter& alerts, FileChooser& files)
{
    ZeltoServerAppDelegate::Environment environment;
    environment.settings = &ServerSettings::sharedInstance();
    environment.uploader = &DocumentUploader::sharedInstance();
    environment.alerts = &alerts;
    environment.serverSetup = [] {
        return DocumentServerSetup::standard();
    };
    environment.ipv4Text = Ipv4AddressChoice::hostAddressText;
    environment.openUrl = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    // Needs the application object to exist already: without one Qt has no path to give, and an
    // empty path makes the delegate hide its launch-at-login box.
    environment.programPath = QCoreApplication::applicationFilePath();
    environment.accounts = &UserManager::sharedInstance();
    environment.documentPath = DocumentServer::documentFilePath();
    environment.usersPath = UserManager::usersFilePath();
    environment.files = &files;
    ServerSettings& settings = ServerSettings::sharedInstance();
    // Both callbacks refer to the shared settings object itself, not to a local of this function,
    // so they stay valid after it returns.
    environment.updater = ZDAutoUpdater::Environment::standard(
        &alerts, [&settings](const QString& key) { return settings.value(key); },
        [&settings](const QString& key, const QVariant& value) { settings.setValue(key, value); });
    return environment;
}

QStringList unset(const ZeltoServerAppDelegate::Environment& environment)
{
    QStringList names;
    const auto check = [&names](bool isSet, const char* name) {
        if (!isSet)
            names.append(QString::fromLatin1(name));
    };
    check(environment.settings, "settings");
    check(environment.uploader, "uploader");
    check(environment.alerts, "alerts");
    // A std::function turns into bool only explicitly, hence the casts here; the plain pointers
    // convert by themselves.
    check(bool(environment.serverSetup), "serverSetup");
    check(bool(environment.ipv4Text), "ipv4Text");
    check(bool(environment.openUrl), "openUrl");
    check(!environment.programPath.isEmpty(), "programPath");
    check(environment.accounts, "accounts");
    check(!environment.documentPath.isEmpty(), "documentPath");
    check(!environment.usersPath.isEmpty(), "usersPath");
    check(environment.files, "files");
    // The updater's privileged runner stays empty on a machine without pkexec or the helper.
    check(environment.updater.alerts && environment.updater.value && environment.updater.setValue &&
              bool(environment.updater.quit),
          "updater");
    return names;
}

} // namespace ServerProgram
