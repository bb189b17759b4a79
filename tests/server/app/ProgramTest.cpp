// The built ZeltoServer itself, started as a process with a settings and data folder of the
// test's own: what main() wires is what runs.

#include "EventLoopWait.h"
#include "FreePort.h"
#include "NeededProgram.h"
#include "PropertyListCoder.h"
#include "TestClient.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace {

// An upper limit and not a delay: the waits end as soon as their condition holds. The window
// driver gets four times as much.
constexpr int kTimeoutMs = 30000;

quint16 freePort()
{
    return portForALaterServer();
}

// Gives the dictionary form, password included, that both the user list request and the import
// file take.
QVariantMap account(const QString& name, const QString& email, const QString& password)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(password);
    user.attributes().insert(kUserAttributesIsAdmin, true);
    return user.toDictionnaryWithPassword(true);
}

// Each test runs the program on its own port, with its own settings and data folders. The settings
// file written in SetUp has to lie where the program looks for it below XDG_CONFIG_HOME.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_port = freePort();
        // The object ends with SetUp, and its destructor writes the values to disk. The program, a
        // separate process, finds them there when it starts.
        QSettings settings(m_dir.filePath(QStringLiteral("config/Zelto/ZeltoServer.conf")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("serverPort"), m_port);
        settings.setValue(QStringLiteral("enableQuitConfirmation"), false);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves the program running. It is killed and waited
        // for here, before the temporary folder beneath it is removed.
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
        // Starts from the inherited environment, so the program keeps what it needs to run, and
        // replaces only the platform and the two folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::SeparateChannels);
        // Runs in the child process before the program is loaded. If the test process dies without
        // reaching TearDown, the kernel kills the server as well.
        m_program.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_program.start(QStringLiteral(ZELTO_SERVER_PROGRAM), {QStringLiteral("--start")});
        // The wait also ends when the program has exited, so a failed start doesn't use up the
        // whole timeout. The state check after it then turns that case into false.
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
    // Both rounds use the same data folder, and the order matters. The SIGTERM round creates Ann's
    // account, and the SIGINT round logs in with it, which works only if the first stop kept the
    // accounts.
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
        // The signal number makes the title differ per round, for example "Before signal 15" and
        // then "Before signal 2" on Linux. The category saved in the first round can't pass for
        // the second one.
        const QString title = QStringLiteral("Before signal %1").arg(signal);
        client.sendCommand(kZDZeltoProtocol_AddCategory, title);
        // Without this wait the signal could arrive before the server has handled the command, and
        // the check of the saved file would depend on timing.
        ASSERT_TRUE(client.waitForReceived(1));

        ::kill(pid_t(m_program.processId()), signal);
        ASSERT_TRUE(m_program.waitForFinished(kTimeoutMs));
        // An unhandled signal would end the process at once and count as a crash exit. A normal
        // exit with code 0 shows that the program handled it.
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

bool canDriveWindows()
{
    for (const char* tool : {"Xvfb", "xdotool", "dbus-run-session"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    // pyatspi is a Python module and not a program, so only a trial import shows whether it is
    // there. The interpreter is the same one that later runs the driver.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    // waitForFinished() also returns false if Python could not be started, so a missing
    // interpreter counts as "can't drive".
    return python.waitForFinished(kTimeoutMs) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

TEST_F(ProgramTest, WindowExportsImportsLaunchesAtLoginAndQuitsAfterOneQuestion)
{
    if (!canDriveWindows())
        GTEST_SKIP() << "needs Xvfb, xdotool, dbus-run-session and python3-pyatspi";
    // The temporary object is destroyed at the end of this statement, which writes the change out
    // before the program reads it. It overrides the value from SetUp, as this test wants the
    // question asked.
    QSettings(m_dir.filePath(QStringLiteral("config/Zelto/ZeltoServer.conf")), QSettings::IniFormat)
        .setValue(QStringLiteral("enableQuitConfirmation"), true);
    const QString exported = m_dir.filePath(QStringLiteral("exported.xml"));
    const QString imported = m_dir.filePath(QStringLiteral("imported.xml"));
    {
        // The import file holds one account, Zed, which is set up nowhere else. A login as Zed at
        // the end can only come from this import.
        QFile file(imported);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            PropertyListCoder::serializeToXMLData(
                {{QStringLiteral("version"), QStringLiteral("5.0")},
                 {QStringLiteral("users"),
                  QVariantList{account(QStringLiteral("Zed"), QStringLiteral("zed@example.com"),
                                       QStringLiteral("zed-pw"))}},
                 {QStringLiteral("document"), QVariantMap()}})
                .value());
    }

    // start() is not used here. The driver script gets the program's path along with the files to
    // export and import, and m_program stays idle.
    QProcess driver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("run")));
    // A runtime folder must be accessible to its owner alone, so the permissions are narrowed
    // after the folder has been created.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    driver.setProcessEnvironment(environment);
    // Standard output is read as the driver's list of steps, so error output must not be mixed
    // into it.
    driver.setProcessChannelMode(QProcess::SeparateChannels);
    driver.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    driver.start(QStringLiteral("dbus-run-session"),
                 {QStringLiteral("--"), QStringLiteral("/usr/bin/python3"),
                  QStringLiteral(ZELTO_WINDOW_DRIVER), QStringLiteral(ZELTO_SERVER_PROGRAM),
                  exported, imported});
    ASSERT_TRUE(NeededProgram::started(driver));
    ASSERT_TRUE(driver.waitForFinished(4 * kTimeoutMs));
    const QByteArray steps = driver.readAllStandardOutput();
    EXPECT_EQ(driver.exitCode(), 0) << steps.toStdString();
    EXPECT_TRUE(steps.contains("exit 0\n")) << steps.toStdString();

    QFile exportedFile(exported);
    ASSERT_TRUE(exportedFile.open(QIODevice::ReadOnly)) << steps.toStdString();
    const std::optional<QVariantMap> data =
        PropertyListCoder::dictionnaryFromXMLData(exportedFile.readAll());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->value(QStringLiteral("version")), QStringLiteral("5.0"));
    EXPECT_TRUE(data->value(QStringLiteral("document")).canConvert<QVariantMap>());

    // Read from disk after the driver has finished, so this tests what was saved and not what the
    // program held in memory.
    UserManager accounts(dataPath(QStringLiteral("users.xml")), dataPath(QStringLiteral("none")),
                         PasswordHasher::Limits::minimum());
    EXPECT_TRUE(accounts.acceptLogin(QStringLiteral("zed@example.com"), QStringLiteral("zed-pw")));

    QFile autostart(m_dir.filePath(QStringLiteral("config/autostart/ZeltoServer.desktop")));
    ASSERT_TRUE(autostart.open(QIODevice::ReadOnly));
    // Compares bytes in the encoding used for file names, since the entry is read as raw bytes.
    EXPECT_TRUE(
        autostart.readAll().contains(QFile::encodeName(QStringLiteral(ZELTO_SERVER_PROGRAM))));
}

} // namespace
