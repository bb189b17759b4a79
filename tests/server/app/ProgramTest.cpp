// The built ZeltoServer itself, started as a process with a settings and data folder of the
// test's own: what main() wires is what runs.

#include "EventLoopWait.h"
#include "PropertyListCoder.h"
#include "TestClient.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr int kTimeoutMs = 30000;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QVariantMap account(const QString& name, const QString& email, const QString& password)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(password);
    user.attributes().insert(kUserAttributesIsAdmin, true);
    return user.toDictionnaryWithPassword(true);
}

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_port = freePort();
        QSettings settings(m_dir.filePath(QStringLiteral("config/Zelto/ZeltoServer.conf")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("serverPort"), m_port);
        settings.setValue(QStringLiteral("enableQuitConfirmation"), false);
    }
    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kTimeoutMs);
        }
    }

    QString dataPath(const QString& name) const
    {
        return m_dir.filePath(QStringLiteral("data/com.zelto.ZeltoServer/") + name);
    }

    // Starts the program with the server running and waits until it takes connections.
    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::SeparateChannels);
        m_program.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_program.start(QStringLiteral(ZELTO_SERVER_PROGRAM), {QStringLiteral("--start")});
        return waitUntil(
                   [this] {
                       if (m_program.state() == QProcess::NotRunning)
                           return true;
                       TestClient probe(m_port);
                       return probe.open(1000);
                   },
                   kTimeoutMs) &&
               m_program.state() == QProcess::Running;
    }

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QProcess m_program;
};

TEST_F(ProgramTest, TerminationSignalsRunTheProgramsOwnStop)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(start());
        TestClient client(m_port);
        ASSERT_TRUE(client.open());
        if (signal == SIGTERM) {
            const std::optional<QVariantMap> setup = client.request(
                kZDProtocolUpdateServerConfigurationRequest,
                {{QStringLiteral("userList"),
                  QVariantList{account(QStringLiteral("Ann"), QStringLiteral("ann@example.com"),
                                       QStringLiteral("ann-pw"))}}});
            ASSERT_TRUE(setup);
            EXPECT_EQ(setup->value(QStringLiteral("error")), kZDProtocolNoError);
        }
        const std::optional<QVariantMap> login =
            client.logIn(QStringLiteral("ann@example.com"), QStringLiteral("ann-pw"));
        ASSERT_TRUE(login && login->value(QStringLiteral("error")) == kZDProtocolNoError);
        const QString title = QStringLiteral("Before signal %1").arg(signal);
        client.sendCommand(kZDZeltoProtocol_AddCategory, title);
        ASSERT_TRUE(client.waitForReceived(1));

        ::kill(pid_t(m_program.processId()), signal);
        ASSERT_TRUE(m_program.waitForFinished(kTimeoutMs));
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
        EXPECT_TRUE(client.waitClosed()) << "the stop closes the connections";
        EXPECT_TRUE(m_program.readAllStandardError().contains("stopping on signal"));

        QFile file(dataPath(QStringLiteral("document.xml")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::unique_ptr<ZeltoDocument> document = ZeltoDocument::initFromDictionnary(
            PropertyListCoder::dictionnaryFromXMLData(file.readAll()).value_or(QVariantMap()));
        bool found = false;
        for (const auto& category : document->categories())
            found = found || category->title() == title;
        EXPECT_TRUE(found);
    }
}

} // namespace
