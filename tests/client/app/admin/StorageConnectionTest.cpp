#include "AuthenticationChallenge.h"
#include "DocumentUploader.h"
#include "FtpPeer.h"
#include "LogCapture.h"
#include "RecordingAccountSheet.h"
#include "RemoteConnectionTester.h"
#include "ServerSettingsWindowController.h"
#include "SshPeer.h"
#include "StorageSettingsFields.h"
#include "ui_ServerSettingsWindowController.h"
#include "ui_StorageSettingsFields.h"
#include "WhiteSpinningProgressIndicator.h"

#include <QDir>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The settings window's storage test against real FTP and SFTP servers: the candidate
// settings are tested, the settings in force come back after, the outcome is shown.

namespace {

using Trust = AuthenticationChallenge::HostKeyTrust;

// Answers host-key questions as told, from the transfer's thread, and counts them.
class HostKeyAnswers
{
public:
    RemoteConnectionTester::HostKeyHandler handler()
    {
        return [this](std::shared_ptr<AuthenticationChallenge> challenge) {
            if (hold)
                hold();
            QMutexLocker lock(&m_mutex);
            m_fingerprints.append(challenge->hostKey().fingerprint);
            if (m_trust)
                challenge->trustHostKey(*m_trust);
            else
                challenge->cancel();
        };
    }
    void setTrust(Trust trust) { m_trust = trust; }
    // Runs on the transfer's thread before each answer.
    std::function<void()> hold;
    QStringList fingerprints() const
    {
        QMutexLocker lock(&m_mutex);
        return m_fingerprints;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_fingerprints;
    std::optional<Trust> m_trust;
};

class StorageConnectionTest : public ::testing::Test
{
protected:
    void startWindow(TestPeer& peer, const QString& knownHosts = QString())
    {
        if (const auto reason = peer.start())
            GTEST_SKIP() << qPrintable(*reason);
        RemoteFileOptions options;
        options.knownHostsPath = knownHosts;
        options.connectTimeoutMs = 10000;
        tester = std::make_unique<RemoteConnectionTester>(options, answers.handler());
        uploader.setConnectionTester(tester.get());
        uploader.setInfo(inForce);
        window = std::make_unique<ServerSettingsWindowController>(uploader, sheet);
        window->show();
        window->showDocumentSettings();
    }

    // Types the peer's settings into the storage pane and presses the test button; the
    // result line afterwards.
    QString testThroughThePane(TestPeer& peer, bool sftp, const QString& password)
    {
        Ui::StorageSettingsFields& fields = window->ui().storageFields->ui();
        if (!fields.useDocumentButton->isChecked())
            clickBox(fields.useDocumentButton);
        clickBox(fields.ownServerButton);
        fields.ftpServerAddressField->setText(peer.serverUrl().host());
        fields.ftpServerPortField->setText(QString::number(peer.serverUrl().port()));
        fields.ftpServerLoginField->setText(peer.credential().user);
        fields.ftpServerPasswordField->setText(password);
        fields.ftpServerRemoteDirectoryField->setText(peer.scratchFolder());
        fields.ftpServerProtocolButton->setCurrentIndex(sftp ? 1 : 0);
        QTest::mouseClick(fields.ftpServerTestButton, Qt::LeftButton);
        EXPECT_TRUE(fields.ftpServerTestButton->isEnabled());
        EXPECT_FALSE(fields.ftpServerTestIndicator->isVisible());
        EXPECT_EQ(uploader.info(), inForce);
        return fields.ftpServerTestResultField->text();
    }

    const QVariantMap inForce{{"enableDocumentFiles", true},
                              {"useVUZOFtpServer", false},
                              {"ftpServerAddress", "storage.invalid"},
                              {"ftpServerPort", 21}};
    DocumentUploader uploader{HostedStorageAccount{}};
    HostKeyAnswers answers;
    std::unique_ptr<RemoteConnectionTester> tester;
    RecordingAccountSheet sheet;
    std::unique_ptr<ServerSettingsWindowController> window;
};

const QString kWorks = QStringLiteral("The connection works.");

} // namespace

TEST_F(StorageConnectionTest, FtpServerWithTheRightAndAWrongPassword)
{
    LogCapture log("zelto.client");
    FtpPeer peer;
    startWindow(peer);
    QDir().mkpath(peer.diskPath(peer.scratchFolder()));
    EXPECT_EQ(testThroughThePane(peer, false, peer.credential().password), kWorks);

    const QString refused = testThroughThePane(peer, false, QStringLiteral("wrong password"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("The connection failed: ")))
        << qPrintable(refused);
    EXPECT_FALSE(refused.contains(QStringLiteral("wrong password")));
    EXPECT_TRUE(answers.fingerprints().isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("wrong password")), 0);
    EXPECT_EQ(log.count(peer.credential().password), 0);
}

TEST_F(StorageConnectionTest, SftpServerAsksAboutItsUnknownKey)
{
    SshPeer peer;
    QTemporaryDir client;
    startWindow(peer, client.filePath(QStringLiteral("known_hosts")));

    // Refused: the test fails; trusted for this connection: it works, and is asked again.
    EXPECT_NE(testThroughThePane(peer, true, peer.credential().password), kWorks);
    answers.setTrust(Trust::ForThisConnection);
    EXPECT_EQ(testThroughThePane(peer, true, peer.credential().password), kWorks);
    const QStringList asked = answers.fingerprints();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], SshPeer::fingerprintOf(peer.publicKeyLine()));

    const QString refused = testThroughThePane(peer, true, QStringLiteral("wrong password"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("The connection failed: ")))
        << qPrintable(refused);
}

// The test waits for the storage server in an event loop of its own, where the spinner's
// timer keeps turning it: here the question about the server's key holds the test until the
// window has shown the spinner turn.
TEST_F(StorageConnectionTest, TheSpinnerTurnsWhileTheTestWaits)
{
    SshPeer peer;
    QTemporaryDir client;
    std::mutex mutex;
    std::condition_variable turned;
    int steps = 0;
    std::atomic<bool> asked = false;
    answers.hold = [&] {
        asked = true;
        std::unique_lock lock(mutex);
        turned.wait_for(lock, std::chrono::seconds(20), [&] { return steps >= 3; });
    };
    startWindow(peer, client.filePath(QStringLiteral("known_hosts")));
    // Becoming key shows the accounts pane: the storage pane comes after.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->showDocumentSettings();
    answers.setTrust(Trust::ForThisConnection);
    Ui::StorageSettingsFields& fields = window->ui().storageFields->ui();
    WhiteSpinningProgressIndicator* spinner = fields.ftpServerTestIndicator;
    EXPECT_STREQ(spinner->metaObject()->className(), "WhiteSpinningProgressIndicator");

    // Watches the spinner from the main thread while the test runs there.
    QTimer watch;
    double last = spinner->doubleValue();
    bool spunVisibly = true;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!asked || spinner->doubleValue() == last)
            return;
        last = spinner->doubleValue();
        spunVisibly = spunVisibly && spinner->isVisible() && spinner->isAnimating();
        const std::lock_guard lock(mutex);
        ++steps;
        turned.notify_all();
    });
    watch.start(20);
    EXPECT_EQ(testThroughThePane(peer, true, peer.credential().password), kWorks);
    watch.stop();
    EXPECT_TRUE(asked);
    EXPECT_GE(steps, 3);
    EXPECT_TRUE(spunVisibly);
    EXPECT_FALSE(spinner->isAnimating()) << "stopped once the test ended";
}
