/*
 * Writes launch defaults for settings whose keys are absent, in two functions that can be called
 * at different points of the launch. The test is contains(), not the value, so a stored false, 0
 * or empty text counts as the user's choice and stays.
 */
#include "ServerDefaults.h"

#include "ServerSettings.h"

#include <QVariantMap>

namespace ServerDefaults {

void writeSettingsDefaults(ServerSettings& settings)
{
    // The map is stored whole under one key: with no "smtpInfo", seven entries are written
    // together, with the mail service off.
    if (!settings.contains(QStringLiteral("smtpInfo")))
        settings.setSmtpInfo({{QStringLiteral("useEmailService"), false},
                              {QStringLiteral("smtpServerAddress"), QStringLiteral("")},
                              {QStringLiteral("smtpServerPort"), 0},
                              {QStringLiteral("smtpServerUsername"), QStringLiteral("")},
                              {QStringLiteral("smtpServerPassword"), QStringLiteral("")},
                              {QStringLiteral("smtpUseTLS"), false},
                              {QStringLiteral("smtpUseAuth"), false}});
    if (!settings.contains(QStringLiteral("ftpInfo")))
        settings.setFtpInfo({{QStringLiteral("enableDocumentFiles"), false},
                             {QStringLiteral("useVUZOFtpServer"), true},
                             {QStringLiteral("ftpServerAddress"), QStringLiteral("")},
                             {QStringLiteral("ftpServerPort"), 0},
                             {QStringLiteral("ftpServerLogin"), QStringLiteral("")},
                             {QStringLiteral("ftpServerPassword"), QStringLiteral("")},
                             {QStringLiteral("ftpServerRemoteDirectory"), QStringLiteral("")}});
    if (!settings.contains(QStringLiteral("enableQuitConfirmation")))
        settings.setEnableQuitConfirmation(true);
}

void writePortDefault(ServerSettings& settings)
{
    // A stored port of 7000 stays 7000; 6000 is written just when the key is missing.
    if (!settings.contains(QStringLiteral("serverPort")))
        settings.setServerPort(6000);
}

} // namespace ServerDefaults
