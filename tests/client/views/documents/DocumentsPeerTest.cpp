/*
 * Sends documents through the editor's section and fetches them through the panel, with a storage
 * server started anew for each test and scheme. The section puts a stored name on the shared task,
 * the panel finds its item by that name, and the bytes are compared with the source or with the
 * file on the server's disk. Transfers run while a spy waits for transferEnded, whose second
 * argument tells success. Both lists write their alerts to one list, which failing checks print.
 */
#include "DocumentTestFiles.h"
#include "DocumentViewItem.h"
#include "RemoteFileManager.h"
#include "SshPeer.h"
#include "StoragePath.h"
#include "TaskDocumentsSection.h"
#include "TaskDocumentViewController.h"
#include "TestPeer.h"
#include "ZDProgressView.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

// Attached documents through the editor and the panel against a real storage server of each
// kind: what is uploaded comes back byte for byte, folders included; the size limit; removal.

namespace {

using namespace DocumentTestFiles;

// The test parameter is the scheme. Member order matters: the section and the panel are declared
// last and so destroyed first, while the task, the alerts and the folders that their callbacks use
// still exist.
class DocumentsPeer : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        peer = TestPeer::forScheme(GetParam());
        // A returned reason means that the server cannot run here. The skip leaves SetUp() at
        // once, so the section and the panel stay null, and the test body does not run.
        if (const auto reason = peer->start())
            GTEST_SKIP() << qPrintable(*reason);
        ASSERT_TRUE(dir.isValid() && home.isValid());
        // The options have to be complete before storage() is called below, since it passes them
        // on to both lists.
        options.knownHostsPath = dir.filePath(QStringLiteral("known_hosts"));
        options.connectTimeoutMs = 10000;
        options.caBundlePath = peer->caPath();
        if (auto* ssh = dynamic_cast<SshPeer*>(peer.get())) {
            QFile known(options.knownHostsPath);
            ASSERT_TRUE(known.open(QIODevice::WriteOnly));
            known.write(QStringLiteral("[127.0.0.1]:%1 %2\n")
                            .arg(ssh->port())
                            .arg(ssh->publicKeyLine())
                            .toUtf8());
        }
        section = std::make_unique<TaskDocumentsSection>(storage());
        section->setAlert(alert());
        section->setEditedTask(&document, task.ID());
        panel = std::make_unique<TaskDocumentViewController>(storage());
        panel->setAlert(alert());
        panel->setSavePanel([this](const QString& proposed) { return home.filePath(proposed); });
    }

    DocumentListView::Storage storage() const
    {
        const QUrl server = peer->serverUrl();
        const QString folder = peer->scratchFolder();
        const Credential credential = peer->credential();
        return {[server, folder](const QString& name) {
                    // An invalid stored name gets an empty URL, so no address is ever built from
                    // it. The lambdas hold copies of the server, folder and credential and do not
                    // reach back into the fixture.
                    if (!StoragePath::isValidStoredName(name))
                        return QUrl();
                    return RemoteFileManager::urlWithPath(folder + QLatin1Char('/') + name, server);
                },
                options,
                [credential] {
                    return credential;
                }};
    }
    DocumentListView::Alert alert()
    {
        return [this](const QString& title, const QString& text) {
            alerts << title + " / " + text;
        };
    }
    QString onServer(const QString& name) const
    {
        // The document's place on the local disk, which lets a test check or plant a file without
        // going through the protocol.
        return peer->diskPath(peer->scratchFolder() + QLatin1Char('/') + name);
    }

    // Adds the item through the add button and waits for its upload; its stored name.
    QString upload(const QString& path)
    {
        section->setOpenPanel([path] { return path; });
        QSignalSpy ended(section.get(), &DocumentListView::transferEnded);
        QTest::mouseClick(section->addDocumentButton(), Qt::LeftButton);
        // The wait runs the event loop in which the upload proceeds. EXPECT is used because ASSERT
        // cannot return from a function that has a result.
        EXPECT_TRUE(ended.wait(60000));
        EXPECT_TRUE(!ended.isEmpty() && ended.first().at(1).toBool())
            << qPrintable(alerts.join('\n'));
        // A new upload is appended to the task's names, so the last one is the name just stored.
        return task.documentsFile().isEmpty() ? QString() : task.documentsFile().last();
    }
    // Downloads through the panel's download button; true when it succeeded.
    bool download(const QString& storedName)
    {
        // The task is set again so that the panel has items for names added since the last
        // download.
        panel->setTask(&task);
        DocumentViewItem* item = panel->itemFor(storedName);
        if (!item)
            return false;
        QSignalSpy ended(panel.get(), &DocumentListView::transferEnded);
        QTest::mouseClick(item->findChild<QToolButton*>(QStringLiteral("downloadButton")),
                          Qt::LeftButton);
        return ended.wait(60000) && ended.first().at(1).toBool();
    }

    std::unique_ptr<TestPeer> peer;
    // Sources are written to dir and downloads are saved to home, so a file found in home can only
    // have come from a download.
    QTemporaryDir dir, home;
    RemoteFileOptions options;
    ZeltoDocument document;
    // The document owns the task; the reference is good for as long as the task stays in it. It is
    // initialized from document and must be declared after it.
    ZeltoTask& task = *document.addTask(std::make_unique<ZeltoTask>(7));
    QStringList alerts;
    std::unique_ptr<TaskDocumentsSection> section;
    std::unique_ptr<TaskDocumentViewController> panel;
};

// Watches the bar of one document's item while its transfer runs, from the main thread.
class BarWatch
{
public:
    BarWatch(const DocumentListView& list, const QString& storedName)
    {
        // The timer fires only while an event loop runs, that is during a spy's wait. It is a
        // member, so destroying the watch ends the connection before this can dangle; the list is
        // held by reference and must outlive the watch.
        QObject::connect(&m_timer, &QTimer::timeout, [this, &list, storedName] {
            const DocumentViewItem* item = list.itemFor(storedName);
            const auto* bar = item ? item->findChild<ZDProgressView*>("uploadIndicator") : nullptr;
            // Polls before and after the transfer are ignored, so the values describe the busy
            // time only.
            if (!bar || !item->uploading())
                return;
            className = bar->metaObject()->className();
            // The lists are not shown in these tests, so isVisible() would be false throughout;
            // isVisibleTo() tells whether the bar would be seen once its item is.
            shownWhileBusy = shownWhileBusy && bar->isVisibleTo(item);
            largest = std::max(largest, item->progress());
        });
        m_timer.start(1);
    }

    QString className;
    // Starts as true and would pass without a single poll during the transfer. The check of
    // className covers that case, since the name is still empty then.
    bool shownWhileBusy = true;
    double largest = 0;

private:
    QTimer m_timer;
};

} // namespace

// Both lists show a transfer in the document's own image bar, growing with the bytes.
TEST_P(DocumentsPeer, TheDocumentsBarFollowsTheUploadAndTheDownload)
{
    const QString big = dir.filePath("Big.bin");
    // 4194304 bytes stay below the limit of 10485760 and give the bar some growth to show.
    writeFile(big, randomBytes(4 * 1024 * 1024));
    section->setOpenPanel([big] { return big; });
    QSignalSpy uploaded(section.get(), &DocumentListView::transferEnded);
    // The upload() helper is not used here because it returns after the transfer, while the watch
    // needs the stored name before it.
    QTest::mouseClick(section->addDocumentButton(), Qt::LeftButton);
    ASSERT_FALSE(task.documentsFile().isEmpty()) << "the name is on the task at once";
    const QString storedName = task.documentsFile().last();
    {
        // No event loop has run since the click, so the watch is in place before the first
        // progress can be delivered.
        BarWatch watch(*section, storedName);
        ASSERT_TRUE(uploaded.wait(60000));
        ASSERT_TRUE(uploaded.first().at(1).toBool()) << qPrintable(alerts.join('\n'));
        EXPECT_EQ(watch.className, QStringLiteral("ZDProgressViewiPhone"));
        EXPECT_TRUE(watch.shownWhileBusy);
        EXPECT_GT(watch.largest, 0.0) << "the share sent so far";
    }
    EXPECT_FALSE(section->itemFor(storedName)->findChild<QWidget*>("uploadIndicator")->isVisible());

    panel->setTask(&task);
    QSignalSpy downloaded(panel.get(), &DocumentListView::transferEnded);
    // The item already exists for a download, so this watch can start before the click.
    BarWatch watch(*panel, storedName);
    QTest::mouseClick(
        panel->itemFor(storedName)->findChild<QToolButton*>(QStringLiteral("downloadButton")),
        Qt::LeftButton);
    ASSERT_TRUE(downloaded.wait(60000));
    ASSERT_TRUE(downloaded.first().at(1).toBool()) << qPrintable(alerts.join('\n'));
    EXPECT_EQ(watch.className, QStringLiteral("ZDProgressViewiPhone"));
    EXPECT_TRUE(watch.shownWhileBusy);
    // An SFTP download tells no size: its bar keeps its empty ground.
    if (GetParam() == "sftp")
        EXPECT_EQ(watch.largest, 0.0);
    else
        EXPECT_GT(watch.largest, 0.0) << "the share received so far";
    EXPECT_EQ(readFile(home.filePath("Big.bin")), readFile(big));
}

TEST_P(DocumentsPeer, FilesUpToTheLimitComeBackByteForByte)
{
    const QByteArray bytes = randomBytes(1000);
    writeFile(dir.filePath("Notes.txt"), bytes);
    const QString limit = dir.filePath("Limit.bin");
    {
        // Leaving the block closes the file, so its last byte is written out before the upload
        // reads it.
        QFile file(limit);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(10485760));
        // The last byte, at offset 10485759 of 10485760, differs from the zeros before it, so a
        // copy with a lost or blank end does not compare equal.
        file.seek(10485759);
        file.write("!");
    }
    const QString notes = upload(dir.filePath("Notes.txt"));
    const QString atLimit = upload(limit);
    ASSERT_TRUE(notes.endsWith("_Notes.txt") && atLimit.endsWith("_Limit.bin"));
    // Looking at the server's disk as well catches a change that the upload makes and the download
    // undoes.
    EXPECT_EQ(readFile(onServer(notes)), bytes);

    ASSERT_TRUE(download(notes)) << qPrintable(alerts.join('\n'));
    ASSERT_TRUE(download(atLimit)) << qPrintable(alerts.join('\n'));
    EXPECT_EQ(readFile(home.filePath("Notes.txt")), bytes);
    EXPECT_EQ(readFile(home.filePath("Limit.bin")), readFile(limit));
    EXPECT_TRUE(alerts.isEmpty()) << qPrintable(alerts.join('\n'));
}

TEST_P(DocumentsPeer, OneByteOverTheLimitIsNeverSent)
{
    const QString over = dir.filePath("Over.bin");
    QFile file(over);
    // 10485761 bytes, one more than the size that FilesUpToTheLimitComeBackByteForByte uploads.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(10485761));
    file.close();
    section->setOpenPanel([over] { return over; });
    // There is no wait, because the refusal has to happen within the click itself.
    QTest::mouseClick(section->addDocumentButton(), Qt::LeftButton);
    EXPECT_EQ(alerts, QStringList{"File size exceed 10Mb limit / Over.bin is too big to be "
                                  "uploaded as a document."});
    EXPECT_TRUE(task.documentsFile().isEmpty());
}

TEST_P(DocumentsPeer, FoldersGoZippedAndComeBackUnpacked)
{
    const QByteArray a = randomBytes(3000), b = randomBytes(10);
    writeFile(dir.filePath("Plans/a.bin"), a);
    // The folder deep holds no file of its own, so unpacking has to create parents that lead only
    // to other folders.
    writeFile(dir.filePath("Plans/deep/er/b.bin"), b);
    const QString stored = upload(dir.filePath("Plans"));
    ASSERT_TRUE(stored.endsWith("_Plans.zip")) << qPrintable(stored);
    EXPECT_TRUE(QFileInfo::exists(onServer(stored)));

    ASSERT_TRUE(download(stored)) << qPrintable(alerts.join('\n'));
    EXPECT_EQ(readFile(home.filePath("Plans/a.bin")), a);
    EXPECT_EQ(readFile(home.filePath("Plans/deep/er/b.bin")), b);
    // The archive is kept beside the folder unpacked from it.
    EXPECT_TRUE(QFileInfo::exists(home.filePath("Plans.zip")));
}

TEST_P(DocumentsPeer, RemovalDeletesOnlyWhatThisEditUploaded)
{
    writeFile(onServer("U0_earlier.txt"), "earlier");
    task.addDocumentFile("U0_earlier.txt");
    // Taking up the task again starts the edit with U0_earlier.txt already on it, so that name
    // does not count as an upload of this edit.
    section->setEditedTask(&document, task.ID());
    writeFile(dir.filePath("new.txt"), "new");
    const QString added = upload(dir.filePath("new.txt"));
    ASSERT_TRUE(QFileInfo::exists(onServer(added)));

    for (const QString& name : {added, QStringLiteral("U0_earlier.txt")}) {
        // Rows follow the order of the task's names: the new file is row 1 and U0_earlier.txt is
        // row 0. The row is looked up on each pass because a deletion can move the others.
        section->list()->setCurrentRow(int(task.documentsFile().indexOf(name)));
        QTest::mouseClick(section->deleteDocumentButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(task.documentsFile().isEmpty());
    // The name leaves the task at once, but the file on the server is deleted in the background
    // and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(onServer(added)); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(onServer("U0_earlier.txt")))
        << "the server deletes it once the task without it arrives";
}

TEST_P(DocumentsPeer, AStoredNameWithDotsNeverLeavesTheDownloadFolder)
{
    writeFile(onServer("secret.txt"), "secret");
    task.setDocumentsFile({"U1_../secret.txt", "U2_../../../escape.txt"});
    for (const QString& name : task.documentsFile())
        EXPECT_FALSE(download(name)) << qPrintable(name);
    // One alert for each name proves that both downloads were tried and refused; download() also
    // returns false for a missing item, but without an alert.
    EXPECT_EQ(alerts.size(), 2);
    // Hidden entries count too, so a leftover dot file would be noticed.
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(home.path()).absolutePath() + "/escape.txt"));
}

// Each test runs once for each scheme, and the last lambda puts the scheme into the test's name.
// Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Schemes, DocumentsPeer,
                         ::testing::Values("ftp", "ftpes", "sftp", "webdav"),
                         [](const auto& info) { return info.param; });
