// Documents that an update drops from a task are deleted from a real FTP server, unless
// another task still lists them or the name is not one a client gives an upload (an upper-case
// UUID, "_", a name), which could reach another file, folder or outside the storage folder.

#include "EventLoopWait.h"
#include "FtpPeer.h"
#include "ServerFixture.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kA = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E_a.txt");
const QString kB = QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7_b.txt");
const QString kShared = QStringLiteral("16FD2706-8BAF-433B-82EB-8C7FADA847DA_shared.txt");
const QString kGone = QStringLiteral("886313E1-3B8A-5372-9B90-0C9AEE199E5D_gone.txt");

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
    const QStringList names{kA, kB, kShared};
    for (const QString& name : names)
        putOnServer(stored(name));
    setDocuments(tasks[0], names);
    // Listed again in another case: on storage that ignores case it is the same file.
    setDocuments(tasks[1], {kShared.toLower()});

    setDocuments(tasks[0], {kB});
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(stored(kA)); }));
    // The other task still lists it; the kept one was not dropped.
    spinEventLoop(300);
    EXPECT_TRUE(QFileInfo::exists(stored(kShared)));
    EXPECT_TRUE(QFileInfo::exists(stored(kB)));

    // A deleted task leaves its documents on the server.
    bob->sendCommand(kZDZeltoProtocol_DeleteTask, tasks[0]);
    ASSERT_TRUE(bob->request(kZDProtocolSetupServerRequest));
    spinEventLoop(300);
    EXPECT_TRUE(QFileInfo::exists(stored(kB)));
}

TEST_F(StoredFileDeletionTest, OnlyNamesOfTheUploadFormAreDeleted)
{
    const QString outside = peer.diskPath(QStringLiteral("outside.txt"));
    putOnServer(outside);
    // Files and folders a member names without having uploaded them: another file of the
    // folder, the folder itself seen as a collection, a UUID in lower case (another task's
    // file on storage that ignores case), a UUID without a name.
    const QStringList notUploads{QStringLiteral("../outside.txt"), QStringLiteral("report.txt"),
                                 QStringLiteral("sub"), kA.toLower(),
                                 kA.left(36) + QLatin1Char('_')};
    for (const QString& name : {QStringLiteral("report.txt"), kA.toLower()})
        putOnServer(stored(name));
    QDir().mkpath(stored(QStringLiteral("sub")));
    setDocuments(tasks[0], notUploads + QStringList{kGone});
    const qsizetype linesBefore = log().debugLines().size();
    setDocuments(tasks[0], {});

    // Each refused name is a debug line; the missing upload fails on the server's side.
    ASSERT_TRUE(waitUntil(
        [&] { return log().debugLines().size() >= linesBefore + notUploads.size() + 1; }));
    EXPECT_EQ(log().count(QStringLiteral("Not deleting ../outside.txt")), 1);
    spinEventLoop(200);
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(stored(QStringLiteral("report.txt"))));
    EXPECT_TRUE(QFileInfo::exists(stored(kA.toLower())));
    EXPECT_TRUE(QFileInfo::exists(stored(QStringLiteral("sub"))));

    // The team goes on: an administrator reads the whole document.
    const std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    ASSERT_TRUE(ann->request(kZDProtocolSetupServerRequest));
    EXPECT_FALSE(bob->isClosed());
}

} // namespace
