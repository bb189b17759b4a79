// Documents that an update drops from a task are deleted from a real FTP server, unless
// another task still lists them or the name could reach outside the storage folder.

#include "EventLoopWait.h"
#include "FtpPeer.h"
#include "ServerFixture.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class StoredFileDeletionTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (const std::optional<QString> reason = peer.start())
            GTEST_SKIP() << reason->toStdString();
        settings().setFtpInfo({{"enableDocumentFiles", true},
                               {"useVUZOFtpServer", false},
                               {"ftpServerProtocol", "ftp"},
                               {"ftpServerAddress", "127.0.0.1"},
                               {"ftpServerPort", peer.serverUrl().port()},
                               {"ftpServerLogin", peer.credential().user},
                               {"ftpServerPassword", peer.credential().password},
                               {"ftpServerRemoteDirectory", "scratch"}});
        addTeam();
        tasks = seedDocument(2, false, kBobEmail);
        startServer();
        bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    }

    QString stored(const QString& name) const
    {
        return peer.diskPath(QStringLiteral("scratch/") + name);
    }
    void putOnServer(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("attached");
    }
    // Bob's update giving the task exactly these documents.
    void setDocuments(quint64 task, const QStringList& names)
    {
        QVariantMap form = server().document().taskForID(task)->toDictionnary();
        form.insert(QStringLiteral("documentsFile"), names);
        bob->sendCommand(kZDZeltoProtocol_UpdateTask, form);
        ASSERT_TRUE(bob->request(kZDProtocolSetupServerRequest));
    }

    FtpPeer peer;
    QList<quint64> tasks;
    std::unique_ptr<TestClient> bob;
};

TEST_F(StoredFileDeletionTest, DroppedDocumentIsDeletedUnlessStillListed)
{
    const QStringList names{"1_a.txt", "2_b.txt", "3_shared.txt"};
    for (const QString& name : names)
        putOnServer(stored(name));
    setDocuments(tasks[0], names);
    setDocuments(tasks[1], {"3_shared.txt"});

    setDocuments(tasks[0], {"2_b.txt"});
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(stored("1_a.txt")); }));
    // The other task still lists it; the kept one was not dropped.
    spinEventLoop(300);
    EXPECT_TRUE(QFileInfo::exists(stored("3_shared.txt")));
    EXPECT_TRUE(QFileInfo::exists(stored("2_b.txt")));

    // A deleted task leaves its documents on the server.
    bob->sendCommand(kZDZeltoProtocol_DeleteTask, tasks[0]);
    ASSERT_TRUE(bob->request(kZDProtocolSetupServerRequest));
    spinEventLoop(300);
    EXPECT_TRUE(QFileInfo::exists(stored("2_b.txt")));
}

TEST_F(StoredFileDeletionTest, NamesThatLeaveTheFolderAreNeverDeleted)
{
    const QString outside = peer.diskPath(QStringLiteral("outside.txt"));
    putOnServer(outside);
    setDocuments(tasks[0], {"../outside.txt", "4_gone.txt"});
    const qsizetype linesBefore = log().debugLines().size();
    setDocuments(tasks[0], {});

    // The missing one fails on the server's side: only a debug line says so.
    ASSERT_TRUE(waitUntil([&] { return log().debugLines().size() >= linesBefore + 2; }));
    EXPECT_EQ(log().count(QStringLiteral("Not deleting ../outside.txt")), 1);
    spinEventLoop(200);
    EXPECT_TRUE(QFileInfo::exists(outside));
}

} // namespace
