/*
 * Checks that writing the defaults fills in what is absent and leaves present values alone. One
 * settings object starts with two values that must survive, while a second, empty one shows what
 * is written from nothing.
 */
#include "ServerDefaults.h"

#include "ServerSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ServerDefaultsTest, WrittenOnlyWhereAbsent)
{
    QTemporaryDir dir;
    ServerSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    // Set by an older version with keys missing: kept as it is.
    const QVariantMap smtp{{QStringLiteral("smtpServerAddress"), QStringLiteral("mail.example")}};
    settings.setSmtpInfo(smtp);
    settings.setEnableQuitConfirmation(false);

    ServerDefaults::writeSettingsDefaults(settings);
    ServerDefaults::writePortDefault(settings);
    // The whole map is compared: a stored map with one key must not be topped up with the others.
    EXPECT_EQ(settings.smtpInfo(), smtp);
    EXPECT_FALSE(settings.enableQuitConfirmation());
    EXPECT_EQ(settings.serverPort(), 6000);
    const QVariantMap ftp = settings.ftpInfo();
    // An absent key would give an invalid QVariant, which equals none of these, so each line also
    // shows that the key was written.
    EXPECT_EQ(ftp.value(QStringLiteral("useVUZOFtpServer")), QVariant(true));
    EXPECT_EQ(ftp.value(QStringLiteral("enableDocumentFiles")), QVariant(false));
    EXPECT_EQ(ftp.value(QStringLiteral("ftpServerPort")), QVariant(0));
    EXPECT_EQ(ftp.value(QStringLiteral("ftpServerAddress")), QVariant(QStringLiteral("")));
    EXPECT_FALSE(ftp.contains(QStringLiteral("ftpServerProtocol")));
    EXPECT_EQ(ftp.size(), 7);
    EXPECT_FALSE(settings.contains(QStringLiteral("startAfterLaunch")));
    EXPECT_FALSE(settings.contains(QStringLiteral("enableDebugLog")));

    ServerSettings fresh(dir.filePath(QStringLiteral("fresh.ini")));
    ServerDefaults::writeSettingsDefaults(fresh);
    const QVariantMap mail = fresh.smtpInfo();
    EXPECT_EQ(mail.size(), 7);
    EXPECT_FALSE(mail.contains(QStringLiteral("smtpServerFrom")));
    EXPECT_EQ(mail.value(QStringLiteral("useEmailService")), QVariant(false));
    EXPECT_TRUE(fresh.enableQuitConfirmation());
    // The getter alone could be answering with a fallback; this shows that the value is stored.
    EXPECT_TRUE(fresh.contains(QStringLiteral("enableQuitConfirmation")));
}

} // namespace
