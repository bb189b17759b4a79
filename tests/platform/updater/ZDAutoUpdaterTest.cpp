#include "ZDAutoUpdater.h"
#include "AlertPresenter.h"
#include "EventLoopWait.h"
#include "NeededProgram.h"
#include "PeerProcess.h"
#include "UpdatePackages.h"
#include "ZDPrivilegedOperationContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One recorded alert, from either a question or a notice. The fourth argument of confirm is not
// kept.
struct Alert
{
    QString title;
    QString text;
    QString button;
};

// Answers every question with `accept` and notes what was shown.
class RecordingAlerts : public AlertPresenter
{
public:
    bool confirm(const QString& title, const QString& text, const QString& defaultButton,
                 const QString&) override
    {
        shown.append({title, text, defaultButton});
        return accept;
    }
    void inform(const QString& title, const QString& text, const QString& button) override
    {
        shown.append({title, text, button});
    }

    // Set to false before a check to decline; the same answer goes to every question until it is
    // changed.
    bool accept = true;
    QList<Alert> shown;
};

// An update server on 127.0.0.1 (https, the test CA) with one update text per program name:
//   Good     5.2, a signed package of ZeltoServer "version 2"
//   Forged   5.2, the same package signed with another key
//   Empty    5.2, a signed package that holds no ZeltoServer
//   Redirect 5.2, the good package behind a redirect to http
//   Plain    5.2, the good package at an http address
//   Same     5.1
//   Short    two parts only
//   Huge     5.2 and a good package, in a text longer than any update text may be
// and an installed ZeltoServer "version 1" (5.1) in a temporary prefix.
class UpdaterAgainstServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates.isValid() && served.isValid() && prefix.isValid() &&
                    work.isValid());
        QProcess make;
        make.start(QStringLiteral("bash"),
                   {QStringLiteral(ZELTO_MAKE_CERTIFICATES), certificates.path()});
        ASSERT_TRUE(NeededProgram::ranToSuccess(make));
        ASSERT_TRUE(
            server.start(QStringLiteral("python3"),
                         {QStringLiteral(ZELTO_UPDATE_SERVER),
                          certificates.filePath(QStringLiteral("server.pem")),
                          certificates.filePath(QStringLiteral("server.key")), served.path()}));
        const QString line = server.waitForLine(QStringLiteral("PORT "));
        ASSERT_FALSE(line.isEmpty()) << server.output().toStdString();
        port = line.section(QLatin1Char(' '), 1).trimmed().toInt();

        ASSERT_TRUE(writeProgram(served.filePath(QStringLiteral("ZeltoServer")),
                                 QStringLiteral("version 2")));
        ASSERT_TRUE(makeTgz(served.path(), {QStringLiteral("ZeltoServer")},
                            served.filePath(QStringLiteral("ZeltoServer.tgz"))));
        ASSERT_TRUE(writeSignature(served.filePath(QStringLiteral("ZeltoServer.tgz")), key));
        ASSERT_TRUE(QFile::copy(served.filePath(QStringLiteral("ZeltoServer.tgz")),
                                served.filePath(QStringLiteral("Forged.tgz"))));
        ASSERT_TRUE(
            writeSignature(served.filePath(QStringLiteral("Forged.tgz")), SigningKey::make()));
        ASSERT_TRUE(
            writeProgram(served.filePath(QStringLiteral("Other")), QStringLiteral("other")));
        ASSERT_TRUE(makeTgz(served.path(), {QStringLiteral("Other")},
                            served.filePath(QStringLiteral("Empty.tgz"))));
        ASSERT_TRUE(writeSignature(served.filePath(QStringLiteral("Empty.tgz")), key));
        const QString base = QStringLiteral("https://127.0.0.1:%1/").arg(port);
        const auto text = [&](const QString& name, const QString& content) {
            ASSERT_TRUE(
                writeFile(served.filePath(name + QStringLiteral(".txt")), content.toUtf8()));
        };
        const QString title = QStringLiteral("<br>Zelto 5.2 is out");
        text(QStringLiteral("Good"),
             QStringLiteral("5.2<br>") + base + QStringLiteral("ZeltoServer.tgz") + title);
        text(QStringLiteral("Forged"),
             QStringLiteral("5.2<br>") + base + QStringLiteral("Forged.tgz") + title);
        text(QStringLiteral("Empty"),
             QStringLiteral("5.2<br>") + base + QStringLiteral("Empty.tgz") + title);
        text(QStringLiteral("Redirect"),
             QStringLiteral("5.2<br>") + base + QStringLiteral("redirect/ZeltoServer.tgz") + title);
        text(QStringLiteral("Plain"),
             QStringLiteral("5.2<br>http://127.0.0.1:%1/ZeltoServer.tgz").arg(port) + title);
        text(QStringLiteral("Same"),
             QStringLiteral("5.1<br>") + base + QStringLiteral("ZeltoServer.tgz") + title);
        text(QStringLiteral("Huge"), QStringLiteral("5.2<br>") + base +
                                         QStringLiteral("ZeltoServer.tgz") + title +
                                         QString(70000, QLatin1Char(' ')));
        text(QStringLiteral("Short"),
             QStringLiteral("5.2<br>") + base + QStringLiteral("ZeltoServer.tgz"));

        ASSERT_TRUE(writeProgram(installed(), QStringLiteral("version 1")));
        oldProgram = contentOf(installed());
    }

    QString installed() const { return prefix.filePath(QStringLiteral("ZeltoServer")); }

    // The callbacks capture the fixture and the alerts are passed by address, so an updater must
    // not use them after the fixture is gone. Settings written by one updater are visible to the
    // next in the same test. Tests may change the returned value before they build an updater from
    // it, as those for the key and the helper do.
    ZDAutoUpdater::Environment environment(const QString& name)
    {
        ZDAutoUpdater::Environment e;
        e.value = [this](const QString& k) {
            return settings.value(k);
        };
        e.setValue = [this](const QString& k, const QVariant& v) {
            settings.insert(k, v);
        };
        e.alerts = &alerts;
        e.name = name;
        e.runningVersion = QStringLiteral("5.1");
        e.baseUrl = QStringLiteral("https://127.0.0.1:%1").arg(port);
        // Only the public half is handed over; SetUp signed the good package with the secret half
        // of the same pair.
        e.publicKey = key.publicKey;
        e.installedProgramPath = installed();
        e.caFile = certificates.filePath(QStringLiteral("ca.pem"));
        e.workFolderParent = work.path();
        // Counts the request instead of ending the test process.
        e.quit = [this] {
            ++quits;
        };
        return e;
    }

    // Runs one check to its end.
    void check(ZDAutoUpdater& updater, bool silent)
    {
        // The spy is connected before the start, so an end signalled during the call itself would
        // be counted too.
        QSignalSpy ended(&updater, &ZDAutoUpdater::checkEnded);
        silent ? updater.performSilentCheck() : updater.checkForUpdates();
        ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, 60000));
        EXPECT_FALSE(updater.checkInProgress());
    }
    // Builds a new updater for the check and destroys it afterwards. Tests that need its signals
    // or a changed environment build their own and call check.
    void run(const QString& name, bool silent = false)
    {
        ZDAutoUpdater updater(environment(name));
        check(updater, silent);
    }
    QStringList titles() const
    {
        QStringList result;
        for (const Alert& alert : alerts.shown)
            result << alert.title;
        return result;
    }
    // For checks that must change nothing. work is the parent of the updater's work folder, so an
    // entry left in it means that folder was not removed.
    void expectOldProgramAndNoWorkFiles()
    {
        EXPECT_EQ(contentOf(installed()), oldProgram);
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(QDir(work.path()).isEmpty())
            << QDir(work.path()).entryList().join(' ').toStdString();
    }

    QTemporaryDir certificates;
    QTemporaryDir served;
    QTemporaryDir prefix;
    QTemporaryDir work;
    // Declared after the folders, so it is destroyed before the certificates and the served files
    // are deleted.
    PeerProcess server;
    int port = 0;
    // A new pair for each test, made with the fixture and so ready when SetUp signs the packages.
    SigningKey key = SigningKey::make();
    QByteArray oldProgram;
    QVariantMap settings;
    RecordingAlerts alerts;
    int quits = 0;
};

TEST_F(UpdaterAgainstServer, OnlyAnInteractiveCheckSaysTheProgramIsUpToDate)
{
    // The titles are the whole list expected from one check, so an empty list also rules out an
    // error alert. Short, Huge and Missing must stay quiet even though their checks are
    // interactive.
    const struct
    {
        const char* name;
        bool silent;
        QStringList titles;
    } cases[] = {
        {"Same", false, {QStringLiteral("The application is up to date.")}},
        {"Same", true, {}},
        {"Short", false, {}},
        {"Huge", false, {}},
        {"Missing", false, {}}, // 404: logged only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.silent ? " silent" : " interactive"));
        // Alerts and settings belong to the fixture and would otherwise carry over from the case
        // before. With the settings emptied, a stored last check date must come from this run,
        // even when the text was unusable or not found.
        alerts.shown.clear();
        settings.clear();
        run(QString::fromLatin1(c.name), c.silent);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_TRUE(settings.contains(QStringLiteral("ZDAutoUpdater_LastCheckDate")));
        expectOldProgramAndNoWorkFiles();
    }
    // The last case must have shown nothing, so the alert at index 0 below can come only from the
    // run that follows.
    ASSERT_EQ(alerts.shown.size(), 0);
    run(QStringLiteral("Same"));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].text, QStringLiteral("You can check again later"));
    EXPECT_EQ(alerts.shown[0].button, QStringLiteral("OK"));
}

TEST_F(UpdaterAgainstServer, ASignedUpdateReplacesTheProgramAndQuits)
{
    ZDAutoUpdater updater(environment(QStringLiteral("Good")));
    QSignalSpy downloaded(&updater, &ZDAutoUpdater::autoUpdaterDidFinishDownloading);
    QSignalSpy installedSpy(&updater, &ZDAutoUpdater::autoUpdaterDidFinishInstalling);
    // While it is there, the work folder is its owner's only.
    QStringList workFolders;
    QFileDevice::Permissions workPermissions;
    // The work folder is gone by the time the check ends, so it has to be looked at while this
    // signal is being delivered. value(0) gives an empty string if no folder is found, and the
    // size check below then reports it.
    QObject::connect(&updater, &ZDAutoUpdater::autoUpdaterDidFinishDownloading, [&] {
        workFolders = QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        workPermissions = QFileInfo(work.filePath(workFolders.value(0))).permissions();
    });
    // A silent check still asks before it installs, as the first of the two alerts below shows.
    check(updater, true);
    ASSERT_EQ(workFolders.size(), 1);
    EXPECT_TRUE(workFolders[0].startsWith(QStringLiteral("ZDAutoUpdater-")));
    // Keeps Qt's bits for owner (0x7000), group (0x0070) and others (0x0007) and drops 0x0700, the
    // bits for the current user. What remains must be 0x7000, so neither group nor others have a
    // right to the folder.
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(workPermissions & ownerGroupOther,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(alerts.shown.size(), 2);
    EXPECT_EQ(alerts.shown[0].title, QStringLiteral("Zelto 5.2 is out"));
    EXPECT_EQ(alerts.shown[0].text,
              QStringLiteral("Click 'Download and Install' to update the current version"));
    EXPECT_EQ(alerts.shown[0].button, QStringLiteral("Download and Install"));
    EXPECT_EQ(alerts.shown[1].title,
              QStringLiteral("The application has been successfully updated."));
    EXPECT_EQ(alerts.shown[1].button, QStringLiteral("Terminate"));
    // The served script has not changed since it was packed, so it is the content the update must
    // bring.
    EXPECT_EQ(contentOf(installed()), contentOf(served.filePath(QStringLiteral("ZeltoServer"))));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(downloaded.count(), 1);
    EXPECT_EQ(installedSpy.count(), 1);
    EXPECT_TRUE(QDir(work.path()).isEmpty());
}

TEST_F(UpdaterAgainstServer, LaterInstallsNothing)
{
    // Declines the offer, whose title must then be the only one: neither a success nor an error
    // alert may follow.
    alerts.accept = false;
    run(QStringLiteral("Good"));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Zelto 5.2 is out")});
    expectOldProgramAndNoWorkFiles();
}

TEST_F(UpdaterAgainstServer, RefusedUpdatesLeaveTheOldProgram)
{
    // The four texts are well formed and offer 5.2, so each case gets past the question and fails
    // afterwards. That gives two alerts, the offer and then the error.
    const struct
    {
        const char* name;
        const char* why;
    } cases[] = {
        {"Forged", "a bad signature is refused and the package removed"},
        {"Redirect", "a redirect to http is not followed"},
        {"Plain", "an http download is not started"},
        {"Empty", "a package without the program installs nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        alerts.shown.clear();
        run(QString::fromLatin1(c.name));
        ASSERT_EQ(titles(), (QStringList{QStringLiteral("Zelto 5.2 is out"),
                                         QStringLiteral("An Error Occured")}));
        EXPECT_FALSE(alerts.shown[1].text.isEmpty());
        EXPECT_EQ(alerts.shown[1].button, QStringLiteral("OK"));
        expectOldProgramAndNoWorkFiles();
    }
}

TEST_F(UpdaterAgainstServer, WithoutAKeyNothingIsDownloaded)
{
    ZDAutoUpdater::Environment e = environment(QStringLiteral("Good"));
    // Everything but the key is as in the successful update. The offer is still made, and the
    // error follows once it is accepted.
    e.publicKey.clear();
    ZDAutoUpdater updater(e);
    check(updater, false);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Zelto 5.2 is out"),
                                     QStringLiteral("An Error Occured")}));
    expectOldProgramAndNoWorkFiles();
}

TEST_F(UpdaterAgainstServer, AnInstallationNotOursGoesThroughTheHelperAndItsStatusCounts)
{
    // Declared before the updaters, because the callback below refers to it and the scripts must
    // exist while a check runs.
    QTemporaryDir tools;
    ASSERT_TRUE(writeFile(tools.filePath(QStringLiteral("grant")), "#!/bin/sh\nexec \"$@\"\n"));
    // The helper notes its arguments; "replace" fails the way a full disk would.
    ASSERT_TRUE(writeFile(tools.filePath(QStringLiteral("helper")),
                          "#!/bin/sh\n[ \"$1\" = check ] && exit 0\n"
                          "echo \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                          "echo 'No space left on device'; exit 1\n"));
    for (const char* name : {"grant", "helper"})
        ASSERT_TRUE(QFile::setPermissions(tools.filePath(QString::fromLatin1(name)),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ZDAutoUpdater::Environment e = environment(QStringLiteral("Good"));
    // A folder that does not exist is nobody's to write.
    e.installedProgramPath = QStringLiteral("/nonexistent-zelto-prefix/ZeltoServer");
    // This callback gives a working context; further down come one that returns null and no
    // callback at all. The three lead to three different endings.
    e.privilegedContext = [&] {
        return ZDPrivilegedOperationContext::privilegedOperationContextWithIconPath(
            {}, {},
            {tools.filePath(QStringLiteral("grant")), tools.filePath(QStringLiteral("helper"))});
    };
    {
        ZDAutoUpdater updater(e);
        check(updater, false);
    }
    ASSERT_EQ(titles(), (QStringList{QStringLiteral("Zelto 5.2 is out"),
                                     QStringLiteral("An Error Occured")}));
    // The line printed by the helper reaches the user as the error text, without its line end.
    EXPECT_EQ(alerts.shown[1].text, QStringLiteral("No space left on device"));
    // The helper receives the command first and then the bare program name, not the configured
    // path. Only this beginning is compared.
    EXPECT_TRUE(
        contentOf(tools.filePath(QStringLiteral("arguments"))).startsWith("replace ZeltoServer "));
    expectOldProgramAndNoWorkFiles();

    // Rights refused: the check ends without a word.
    alerts.shown.clear();
    // A null context counts as a refusal, not an error, so the offer stays the only alert.
    e.privilegedContext = [] {
        return std::unique_ptr<ZDPrivilegedOperationContext>();
    };
    {
        ZDAutoUpdater updater(e);
        check(updater, false);
    }
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Zelto 5.2 is out")});
    expectOldProgramAndNoWorkFiles();

    // No way to get rights: the privilege alert.
    alerts.shown.clear();
    // Without a callback there is no way to ask for rights, and unlike in the case above the user
    // is told so.
    e.privilegedContext = nullptr;
    {
        ZDAutoUpdater updater(e);
        check(updater, false);
    }
    ASSERT_EQ(titles(), (QStringList{QStringLiteral("Zelto 5.2 is out"),
                                     QStringLiteral("You do not have sufficient privileges")}));
    EXPECT_EQ(alerts.shown[1].text,
              QStringLiteral("You must have the right to remove the current version"));
    EXPECT_EQ(alerts.shown[1].button, QStringLiteral("Abort"));
}

// The program's own environment on a machine where nothing can get administrator rights: the
// installed helper is missing, or pkexec is. An installation that is not ours to write is
// refused with the privilege alert before anything is downloaded.
TEST_F(UpdaterAgainstServer, WithoutTheHelperTheProgramsOwnEnvironmentRefusesBeforeDownloading)
{
    QTemporaryDir tools;
    // A pkexec that is there but never runs: without the helper there is nothing to run.
    ASSERT_TRUE(writeFile(tools.filePath(QStringLiteral("pkexec")), "#!/bin/sh\nexit 1\n"));
    ASSERT_TRUE(QFile::setPermissions(tools.filePath(QStringLiteral("pkexec")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QTemporaryDir empty;
    struct Case
    {
        const char* what;
        // Where pkexec is looked for.
        QString path;
    };
    const Case cases[] = {
        {"no helper", tools.path()},
        {"no pkexec", empty.path()},
    };
    // A machine where ZeltoServer was installed has the helper: only a missing pkexec is shown.
    const bool helperInstalled = QFileInfo::exists(QStringLiteral(ZELTO_UPDATE_HELPER));
    const QByteArray path = qgetenv("PATH");
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        if (helperInstalled && entry.path == tools.path())
            continue;
        qputenv("PATH", entry.path.toUtf8());
        ZDAutoUpdater::Environment e = ZDAutoUpdater::Environment::standard(
            &alerts, [this](const QString& k) { return settings.value(k); },
            [this](const QString& k, const QVariant& v) { settings.insert(k, v); });
        qputenv("PATH", path);
        EXPECT_FALSE(e.privilegedContext) << "no runner without pkexec and the helper";
        // The test's server and a folder nobody may write, in place of this test program's.
        const ZDAutoUpdater::Environment served = environment(QStringLiteral("Good"));
        e.name = served.name;
        e.runningVersion = served.runningVersion;
        e.baseUrl = served.baseUrl;
        e.publicKey = served.publicKey;
        e.caFile = served.caFile;
        e.workFolderParent = served.workFolderParent;
        e.quit = served.quit;
        e.installedProgramPath = QStringLiteral("/nonexistent-zelto-prefix/ZeltoServer");
        alerts.shown.clear();
        {
            ZDAutoUpdater updater(e);
            QSignalSpy ended(&updater, &ZDAutoUpdater::checkEnded);
            updater.checkForUpdates();
            ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, 60000));
            EXPECT_FALSE(updater.downloadWindow()) << "nothing was downloaded";
        }
        ASSERT_EQ(titles(), (QStringList{QStringLiteral("Zelto 5.2 is out"),
                                         QStringLiteral("You do not have sufficient privileges")}));
        EXPECT_EQ(alerts.shown[1].text,
                  QStringLiteral("You must have the right to remove the current version"));
        EXPECT_EQ(alerts.shown[1].button, QStringLiteral("Abort"));
        expectOldProgramAndNoWorkFiles();
    }
}

TEST_F(UpdaterAgainstServer, ASecondCheckWhileOneRunsIsDropped)
{
    ZDAutoUpdater updater(environment(QStringLiteral("Same")));
    QSignalSpy ended(&updater, &ZDAutoUpdater::checkEnded);
    updater.checkForUpdates();
    // The flag must already be set when checkForUpdates returns, with no wait in between.
    EXPECT_TRUE(updater.checkInProgress());
    // Dropped at once: it neither starts a request nor ends the running check.
    updater.checkForUpdates();
    EXPECT_EQ(ended.count(), 0);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, 60000));
    // One notice for two calls; a second check of the same text would have added its own.
    EXPECT_EQ(alerts.shown.size(), 1);
}

} // namespace

namespace {

TEST_F(UpdaterAgainstServer, TheLaunchCheckIsSilentAndUsesTheSharedUpdater)
{
    settings.insert(QStringLiteral("ZDAutoUpdater_CheckAtLaunch"), true);
    // A date of zero lies far in the past, so together with the launch setting a check is due.
    settings.insert(QStringLiteral("ZDAutoUpdater_LastCheckDate"), 0.0);
    ZDAutoUpdater::load(environment(QStringLiteral("Same")));
    // The stored date serves as the sign that the check has run. It starts at 0, so a greater
    // value was written through setValue.
    ASSERT_TRUE(waitUntil(
        [&] {
            return settings.value(QStringLiteral("ZDAutoUpdater_LastCheckDate")).toDouble() > 0;
        },
        30000));
    ZDAutoUpdater& shared = ZDAutoUpdater::sharedInstance();
    // The date may be stored before the check is over. The callbacks refer to this fixture, so the
    // test must not finish while the check still runs.
    ASSERT_TRUE(waitUntil([&] { return !shared.checkInProgress(); }, 30000));
    // The same text brings up a notice in an interactive check, so an empty list shows that the
    // launch check was silent.
    EXPECT_TRUE(alerts.shown.isEmpty());
    expectOldProgramAndNoWorkFiles();
}

} // namespace
