#include "RemoteConnectionTester.h"
#include "DocumentUploader.h"
#include "FtpPeer.h"

#include <QDir>

#include <gtest/gtest.h>

// The storage settings' connection test, end to end: DocumentUploader's settings, the tester
// and a real FTP server.

namespace {

class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = peer.start())
            GTEST_SKIP() << qPrintable(*reason);
        uploader.setConnectionTester(&tester);
    }

    void useSettings(const QString& folder, const QString& password)
    {
        const QUrl server = peer.serverUrl();
        uploader.setInfo({{QStringLiteral("enableDocumentFiles"), true},
                          {QStringLiteral("ftpServerAddress"), server.host()},
                          {QStringLiteral("ftpServerPort"), server.port()},
                          {QStringLiteral("ftpServerLogin"), peer.credential().user},
                          {QStringLiteral("ftpServerPassword"), password},
                          {QStringLiteral("ftpServerRemoteDirectory"), folder},
                          {QStringLiteral("ftpServerProtocol"), QStringLiteral("ftp")}});
    }

    FtpPeer peer;
    RemoteConnectionTester tester{RemoteFileOptions{}};
    DocumentUploader uploader{HostedStorageAccount{}};
};

} // namespace

TEST_F(ConnectionTest, ReportsWhetherTheSettingsReachTheFolder)
{
    QDir().mkpath(peer.diskPath(QStringLiteral("scratch/Team Docs")));
    useSettings(QStringLiteral("scratch/Team Docs"), peer.credential().password);
    const std::optional<QString> working = uploader.testServer();
    EXPECT_FALSE(working) << qPrintable(working.value_or(QString()));

    useSettings(QStringLiteral("scratch/missing"), peer.credential().password);
    EXPECT_TRUE(uploader.testServer().has_value());

    useSettings(QStringLiteral("scratch/Team Docs"), QStringLiteral("wrong password"));
    const std::optional<QString> refused = uploader.testServer();
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(QStringLiteral("login refused"))) << qPrintable(*refused);
    EXPECT_FALSE(refused->contains(QStringLiteral("wrong password")));
}
