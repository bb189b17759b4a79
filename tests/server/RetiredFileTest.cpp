// A save that holds the file it replaced: the new file is in place at once, the old one
// lingers only on its descriptor, and no descriptor is ever left behind.

#include "RetiredFile.h"
#include "DataFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RetiredFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Descriptors of this process open on files of the folder, named or not.
    qsizetype openInFolder() const
    {
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        qsizetype count = 0;
        for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
            if (QFile::symLinkTarget(descriptors.filePath(fd)).startsWith(m_folder.path()))
                ++count;
        }
        return count;
    }

    QTemporaryDir m_folder;
};

TEST_F(RetiredFileTest, TheReplacedFileIsHeldUntilReleasedAndOnlyOneAtATime)
{
    const QString target = path(QStringLiteral("document.xml"));
    const qsizetype before = openDescriptors();
    RetiredFile replaced;
    ASSERT_FALSE(DataFile::writeAtomically(target, QByteArray("first"), false, &replaced));
    EXPECT_FALSE(replaced.isHolding()) << "the first save replaced nothing";

    for (int save = 0; save < 20; ++save) {
        const QByteArray bytes = "save " + QByteArray::number(save);
        ASSERT_FALSE(DataFile::writeAtomically(target, bytes, false, &replaced));
        EXPECT_EQ(bytesOf(target), bytes);
        EXPECT_TRUE(replaced.isHolding());
        EXPECT_EQ(openDescriptors(), before + 1) << "after save " << save;
    }
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"document.xml"})
        << "the held file has no name";
    replaced.release();
    EXPECT_FALSE(replaced.isHolding());
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(RetiredFileTest, AReleaseInTheBackgroundLeavesNoDescriptorBehind)
{
    const QString target = path(QStringLiteral("document.xml"));
    RetiredFile replaced;
    for (int save = 0; save < 20; ++save) {
        ASSERT_FALSE(DataFile::writeAtomically(target, QByteArray(100000, 'a' + save % 26), false,
                                               &replaced));
        replaced.releaseInBackground();
        EXPECT_FALSE(replaced.isHolding());
    }
    RetiredFile::waitForBackgroundReleases();
    EXPECT_EQ(openInFolder(), 0);
    EXPECT_EQ(bytesOf(target), QByteArray(100000, 'a' + 19));
}

TEST_F(RetiredFileTest, AFailedReplaceHoldsNothing)
{
    // A folder where the file should be: the rename fails after the new bytes were written.
    const QString target = path(QStringLiteral("document.xml"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    const qsizetype before = openDescriptors();
    RetiredFile replaced;
    EXPECT_TRUE(DataFile::writeAtomically(target, QByteArray("new"), false, &replaced));
    EXPECT_FALSE(replaced.isHolding());
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".saving")));
}

TEST_F(RetiredFileTest, ANamedPipeWhereTheFileWasIsHeldWithoutBlocking)
{
    // Opened for reading, a pipe would wait for a writer forever; the save must not.
    const QString target = path(QStringLiteral("document.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    RetiredFile replaced;
    EXPECT_FALSE(DataFile::writeAtomically(target, QByteArray("new"), false, &replaced));
    EXPECT_EQ(bytesOf(target), QByteArray("new"));
    EXPECT_TRUE(replaced.isHolding());
}

} // namespace
