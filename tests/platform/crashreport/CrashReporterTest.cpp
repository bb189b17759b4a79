/*
 * Drives CrashReporter on a temporary folder with a fake submitter, so no network takes part. The
 * tests write files into the folder, call submitPending and compare the returned status, the sends
 * the fake recorded and the files left on disk. The reporter takes the submitter over through a
 * unique_ptr, so the fake records into a vector the fixture owns and the test can still read.
 * Answers arrive through the event loop, so a test has to wait for submissionFinished before it
 * checks their effect.
 */
#include "CrashReporter.h"
#include "EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sent
{
    QUrl endpoint;
    QString name;
    QByteArray report;
};

// Accepts the reports whose text holds "accept"; answers later, as the network would.
class FakeSubmitter : public CrashReportSubmitter
{
public:
    // The vector is borrowed and has to outlive the submitter. The fixture's member does, since
    // the reporters are locals of the test bodies.
    explicit FakeSubmitter(std::vector<Sent>* sent) : m_sent(sent) {}
    void submit(const QUrl& endpoint, const QString& name, const QByteArray& report,
                Completion done) override
    {
        m_sent->push_back({endpoint, name, report});
        const bool accepted = report.contains("accept");
        // The zero timer runs done from the event loop, after submit has returned. Calling done
        // directly would end the submission inside submitPending, and the Busy check below could
        // not hold.
        QTimer::singleShot(0, [done, accepted] { done(accepted); });
    }

private:
    std::vector<Sent>* m_sent;
};

class CrashReporterTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void writeReport(const QString& name, const QByteArray& text)
    {
        // The file is flushed and closed when it goes out of scope, so the report is complete on
        // disk before a reporter looks for it.
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_dir;
    std::vector<Sent> m_sent;
};

TEST_F(CrashReporterTest, OnlyHttpsEndpointsAreUsedAndRefusalsKeepTheReports)
{
    writeReport(QStringLiteral("Zelto-1-1.crash"), "accept me");
    CrashReporter reporter(m_dir.path(), std::make_unique<FakeSubmitter>(&m_sent));
    const struct
    {
        const char* endpoint;
        CrashReporter::SubmitStatus status;
    } cases[] = {
        {"", CrashReporter::SubmitStatus::NoEndpoint},
        {"http://127.0.0.1/reports", CrashReporter::SubmitStatus::NotHttps},
        {"ftp://127.0.0.1/reports", CrashReporter::SubmitStatus::NotHttps},
        {"https:///reports", CrashReporter::SubmitStatus::NotHttps},
        {"127.0.0.1/reports", CrashReporter::SubmitStatus::NotHttps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        EXPECT_EQ(reporter.submitPending(QUrl(QString::fromLatin1(c.endpoint))), c.status);
    }
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(reporter.pendingReports().size(), 1);
}

TEST_F(CrashReporterTest, AcceptedReportsAreDeletedAndTheOthersKept)
{
    writeReport(QStringLiteral("Zelto-1-1.crash"), "accept me");
    writeReport(QStringLiteral("Zelto-2-2.crash"), "refused");
    // The fake would accept this text, so the name alone has to keep the file out of the
    // submission.
    writeReport(QStringLiteral("notes.txt"), "accept: not a report");
    CrashReporter reporter(m_dir.path(), std::make_unique<FakeSubmitter>(&m_sent));
    QSignalSpy finished(&reporter, &CrashReporter::submissionFinished);
    const QUrl endpoint(QStringLiteral("https://127.0.0.1/crash"));

    ASSERT_EQ(reporter.submitPending(endpoint), CrashReporter::SubmitStatus::Started);
    // The event loop has not run since the first call, so its answers are still outstanding.
    EXPECT_EQ(reporter.submitPending(endpoint), CrashReporter::SubmitStatus::Busy);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    // Both counts are 1 because one of the two reports was accepted and the other refused.
    EXPECT_EQ(finished.first().at(0).toInt(), 1);
    EXPECT_EQ(finished.first().at(1).toInt(), 1);

    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0].endpoint, endpoint);
    EXPECT_EQ(m_sent[0].name, QStringLiteral("Zelto-1-1.crash"));
    EXPECT_EQ(m_sent[0].report, "accept me");
    EXPECT_EQ(reporter.pendingReports(),
              QStringList{m_dir.filePath(QStringLiteral("Zelto-2-2.crash"))});
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("notes.txt"))));

    // The one kept goes again at the next launch.
    m_sent.clear();
    ASSERT_EQ(reporter.submitPending(endpoint), CrashReporter::SubmitStatus::Started);
    // The spy still holds the first round's signal, so the second round brings the count to 2.
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }));
    EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(CrashReporterTest, NothingToSend)
{
    CrashReporter reporter(m_dir.path(), std::make_unique<FakeSubmitter>(&m_sent));
    EXPECT_EQ(reporter.submitPending(QUrl(QStringLiteral("https://127.0.0.1/crash"))),
              CrashReporter::SubmitStatus::NothingPending);
    // A folder that does not exist gives an empty list, the same as a folder without reports.
    EXPECT_EQ(CrashReporter(m_dir.filePath(QStringLiteral("missing"))).pendingReports(),
              QStringList());
}

} // namespace
