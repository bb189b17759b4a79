/*
 * Checks an autostart switch whose state lives in a desktop entry file inside the user's
 * configuration folder. The tests turn it on and off through the object, or write the file
 * directly as another program would, and then compare the reported state and the number of change
 * signals. An entry counts as on only if it is visible and runs this very program, so its command
 * line is decoded and not just searched. Changes from outside arrive through the event loop, which
 * the tests must run before they expect a signal.
 */
#include "AutostartEntry.h"
#include "DesktopEntryFile.h"
#include "DesktopExec.h"
#include "EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kId = QStringLiteral("zelto-server");

// Each test gets its own configuration home, so the real one is never touched.
class AutostartEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The environment belongs to the whole process, so the earlier value is kept for TearDown.
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        // The spaces in the folder and file name make correct quoting of the command line
        // necessary in every test that uses this path.
        m_program = m_home.filePath(QStringLiteral("My Apps/Zelto Server"));
        QDir().mkpath(QFileInfo(m_program).path());
        QFile program(m_program);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfigHome); }

    QString autostartFolder() const { return m_home.filePath(QStringLiteral("config/autostart")); }

    // Written the way another tool would: a new file moved into place.
    static void writeElsewhere(const QString& path, const QByteArray& contents)
    {
        // QSaveFile writes to a temporary file and renames it on commit. A watcher therefore sees
        // the entry replaced, not modified in place.
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        ASSERT_TRUE(file.commit());
    }

    // The extra lines follow Exec directly, so they still belong to the "[Desktop Entry]" group.
    QByteArray entryRunning(const QString& program, const QByteArray& extra = {}) const
    {
        return "[Desktop Entry]\nType=Application\nName=Zelto\nExec=" +
               DesktopExec::encode({program}).toUtf8() + "\n" + extra;
    }

    QTemporaryDir m_home;
    QByteArray m_oldConfigHome;
    QString m_program;
};

TEST_F(AutostartEntryTest, EnableWritesAnEntryAndDisableRemovesIt)
{
    AutostartEntry entry(kId, QStringLiteral("ZeltoServer"), m_program);
    EXPECT_EQ(entry.filePath(), autostartFolder() + QStringLiteral("/zelto-server.desktop"));
    // Constructing the object is enough to create the folder, although no entry has been written
    // yet.
    EXPECT_TRUE(QFileInfo(autostartFolder()).isDir());
    EXPECT_FALSE(entry.isEnabled());

    QSignalSpy changes(&entry, &AutostartEntry::changed);
    ASSERT_TRUE(entry.setEnabled(true));
    EXPECT_TRUE(entry.isEnabled());
    // The signal arrives during setEnabled itself, since the event loop has not run in between.
    EXPECT_EQ(changes.count(), 1);

    const DesktopEntryFile written = DesktopEntryFile::read(entry.filePath());
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(written.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(written.value(QStringLiteral("Name")), QStringLiteral("ZeltoServer"));
    EXPECT_EQ(written.value(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("true"));
    // The path with spaces comes back whole.
    EXPECT_EQ(DesktopExec::decode(written.value(QStringLiteral("Exec"))), QStringList{m_program});

    // The watcher's own echo of that write is not a second change.
    spinEventLoop(200);
    EXPECT_EQ(changes.count(), 1);

    ASSERT_TRUE(entry.setEnabled(false));
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_FALSE(QFileInfo::exists(entry.filePath()));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(AutostartEntryTest, EntryWrittenElsewhereIsSeenAndAnnounced)
{
    AutostartEntry entry(kId, QStringLiteral("ZeltoServer"), m_program);
    QSignalSpy changes(&entry, &AutostartEntry::changed);
    const QString path = entry.filePath();

    writeElsewhere(path, entryRunning(m_program));
    // At least one signal is awaited, not exactly one, because a single write can reach a watcher
    // as several events.
    ASSERT_TRUE(waitUntil([&] { return changes.count() >= 1; }));
    EXPECT_TRUE(entry.isEnabled());

    // Edited in place, as a text editor may.
    {
        const int before = changes.count();
        // Appending keeps the same file, in contrast to the replacement above, so the watch has to
        // notice both kinds of change and still work after the first.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
        file.close();
        ASSERT_TRUE(waitUntil([&] { return changes.count() > before; }));
        EXPECT_FALSE(entry.isEnabled());
    }

    const int before = changes.count();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(waitUntil([&] { return changes.count() > before; }));
    EXPECT_FALSE(entry.isEnabled());
}

TEST_F(AutostartEntryTest, OnlyAVisibleEntryForThisProgramCountsAsOn)
{
    // In the second case the replacement relies on the encoded path ending in a quote before the
    // line break, and puts the arguments after that quote. In the last case the path breaks at its
    // first space, so the first word ends in "My" and does not name this program.
    const struct
    {
        const char* name;
        QByteArray contents;
        bool enabled;
    } cases[] = {
        {"this program", entryRunning(m_program), true},
        {"with arguments", entryRunning(m_program).replace("\"\n", "\" --hidden %U\n"), true},
        {"hidden", entryRunning(m_program, "Hidden=true\n"), false},
        {"switched off for GNOME", entryRunning(m_program, "X-GNOME-Autostart-enabled=false\n"),
         false},
        {"another program", entryRunning(QStringLiteral("/usr/bin/true")), false},
        {"no desktop entry group", "Exec=" + m_program.toUtf8() + "\n", false},
        {"unquoted path with spaces", "[Desktop Entry]\nExec=" + m_program.toUtf8() + "\n", false},
    };
    AutostartEntry entry(kId, QStringLiteral("ZeltoServer"), m_program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeElsewhere(entry.filePath(), c.contents);
        // The event loop does not run between the write and this question, so the answer must come
        // from the file as it is now, not from a state kept since the last notification.
        EXPECT_EQ(entry.isEnabled(), c.enabled);
    }

    // Turning on rewrites a hidden entry; turning off leaves another program's alone.
    writeElsewhere(entry.filePath(), entryRunning(m_program, "Hidden=true\n"));
    ASSERT_TRUE(entry.setEnabled(true));
    EXPECT_TRUE(entry.isEnabled());
    writeElsewhere(entry.filePath(), entryRunning(QStringLiteral("/usr/bin/true")));
    // The call succeeds without touching the file: an entry that runs another program already
    // counts as off for this one.
    ASSERT_TRUE(entry.setEnabled(false));
    EXPECT_TRUE(QFileInfo::exists(entry.filePath()));
}

TEST_F(AutostartEntryTest, AbsentConfigHomeFallsBackToHome)
{
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartEntry::defaultFolder(),
              QDir::homePath() + QStringLiteral("/.config/autostart"));
    // The XDG base directory rules call for absolute paths, so a relative value is treated as if
    // the variable were not set.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(AutostartEntry::defaultFolder(),
              QDir::homePath() + QStringLiteral("/.config/autostart"));
}

} // namespace
