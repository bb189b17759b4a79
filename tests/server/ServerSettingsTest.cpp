/*
 * Writes settings to a real file, reads them back through a second object, and checks the file's
 * mode along the way.
 */
#include "ServerSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// QFile::permissions also reports what the current user may do, in bits of its own. Masking down
// to these nine leaves the plain mode, which can be compared with kOwnerOnly.
constexpr QFileDevice::Permissions kOwnerBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QFileDevice::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & kOwnerBits;
}

TEST(ServerSettingsTest, FileIsPrivateAndDictionariesKeepTheirKinds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZeltoServer.conf"));
    const QVariantMap smtp{{QStringLiteral("useEmailService"), true},
                           {QStringLiteral("smtpServerPort"), 587},
                           {QStringLiteral("smtpServerPassword"), QStringLiteral("mail secret")}};
    {
        // The scope ends this object, so the one below has to get its values from the file.
        ServerSettings settings(path);
        settings.setSmtpInfo(smtp);
        settings.setServerPort(6000);
        EXPECT_EQ(modeOf(path), kOwnerOnly);
    }
    // A file made readable by others (by hand, by an older version) is mended on first use.
    QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    ServerSettings settings(path);
    // Checked before any value is read: constructing the object is enough to mend the mode.
    EXPECT_EQ(modeOf(path), kOwnerOnly);
    EXPECT_EQ(settings.serverPort(), 6000);
    const QVariantMap read = settings.smtpInfo();
    EXPECT_EQ(read, smtp);
    // QVariant treats numbers of different kinds as equal when their values match, so the
    // comparison above does not settle the kinds.
    EXPECT_EQ(read.value(QStringLiteral("useEmailService")).typeId(), QMetaType::Bool);
    EXPECT_EQ(read.value(QStringLiteral("smtpServerPort")).typeId(), QMetaType::Int);
    // Absent values read as the documented defaults.
    EXPECT_FALSE(settings.enableDebugLog());
    EXPECT_FALSE(settings.startAfterLaunch());
    EXPECT_TRUE(settings.enableQuitConfirmation());
    EXPECT_TRUE(settings.ftpInfo().isEmpty());
    // Reading the absent dictionary must not have created its key.
    EXPECT_FALSE(settings.contains(QStringLiteral("ftpInfo")));
}

} // namespace
