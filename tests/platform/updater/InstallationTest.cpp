/*
 * Checks how an installed program is swapped for one out of a tar package, first through
 * InstallationReplacer::replace directly, then through UpdateHelperOperation, which also takes a
 * signature and a list of permitted programs. The tests pack scripts in the publisher folder, hand
 * the archive over and compare the prefix with the bytes saved in SetUp. replace answers with an
 * empty string on success and with some text on failure, while the helper answers with an exit
 * status and a report. After a refusal the prefix must hold the old script and nothing else.
 */
#include "InstallationReplacer.h"
#include "UpdateHelperOperation.h"
#include "UpdatePackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An installed ZeltoServer in a prefix of its own, and a publisher's folder for packages.
class Installation : public ::testing::Test
{
protected:
    // Runs before each test on a fresh fixture, so the tests share no folders. oldProgram is read
    // back after the script is written, and the later comparisons depend on it.
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid() && publisher.isValid() && work.isValid());
        ASSERT_TRUE(writeProgram(installed(), QStringLiteral("version 1")));
        oldProgram = contentOf(installed());
    }

    QString installed() const { return prefix.filePath(QStringLiteral("ZeltoServer")); }
    // A package holding the given entries, made in the publisher's folder.
    QString package(const QString& name, const QStringList& entries)
    {
        const QString archive = publisher.filePath(name);
        EXPECT_TRUE(makeTgz(publisher.path(), entries, archive));
        return archive;
    }
    // Equal bytes alone would not show a half-made copy left beside the program, so the folder
    // listing is compared too. QDir::Hidden brings in dot files, which a temporary name could use.
    void expectOldProgramAlone()
    {
        EXPECT_EQ(contentOf(installed()), oldProgram);
        EXPECT_EQ(
            QDir(prefix.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("ZeltoServer")});
    }

    QTemporaryDir prefix;
    QTemporaryDir publisher;
    QTemporaryDir work;
    QByteArray oldProgram;
};

TEST_F(Installation, ANewProgramReplacesTheOldOneWhole)
{
    ASSERT_TRUE(writeProgram(publisher.filePath(QStringLiteral("ZeltoServer")),
                             QStringLiteral("version 2")));
    // The suffix is in upper case here, so a case-sensitive test of it would make this replacement
    // fail.
    const QString archive =
        package(QStringLiteral("ZeltoServer.TGZ"), {QStringLiteral("ZeltoServer")});
    EXPECT_EQ(
        InstallationReplacer::replace(archive, work.filePath(QStringLiteral("u")), installed()),
        QString());
    // The packed script is still in the publisher folder and serves as the expected content, byte
    // for byte.
    EXPECT_EQ(contentOf(installed()), contentOf(publisher.filePath(QStringLiteral("ZeltoServer"))));
    EXPECT_TRUE(QFileInfo(installed()).isExecutable());
    EXPECT_EQ(QDir(prefix.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ZeltoServer")});
}

TEST_F(Installation, AFailedReplacementLeavesTheOldProgram)
{
    ASSERT_TRUE(writeProgram(publisher.filePath(QStringLiteral("Other")), QStringLiteral("x")));
    // tar is run without an option to follow links, so the archive entry has the right name but is
    // a symbolic link to /bin/sh. Accepting it by name alone would put a link in place of the
    // program.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/bin/sh"), publisher.filePath(QStringLiteral("ZeltoServer"))));
    // Starts with the two gzip magic bytes and then goes wrong, so a look at the start of the file
    // is not enough to turn it down.
    ASSERT_TRUE(writeFile(publisher.filePath(QStringLiteral("Broken.tgz")), "\x1f\x8b not gzip"));
    ASSERT_TRUE(writeFile(publisher.filePath(QStringLiteral("ZeltoServer.txt")), "text"));
    const struct
    {
        const char* name;
        QString archive;
    } cases[] = {
        {"no program inside", package(QStringLiteral("Other.tgz"), {QStringLiteral("Other")})},
        {"the program is a link",
         package(QStringLiteral("Link.tgz"), {QStringLiteral("ZeltoServer")})},
        {"not an archive", publisher.filePath(QStringLiteral("Broken.tgz"))},
        {"not a package", publisher.filePath(QStringLiteral("ZeltoServer.txt"))},
        {"missing", publisher.filePath(QStringLiteral("Gone.tgz"))},
    };
    // Gives each case a work path of its own, u0 to u4, so leftovers of one case cannot affect the
    // next.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(InstallationReplacer::replace(
                      c.archive, work.filePath(QStringLiteral("u%1").arg(n++)), installed()),
                  QString());
        expectOldProgramAlone();
    }
}

TEST_F(Installation, TheHelperReplacesOnlyItsProgramsFromSignedPackages)
{
    const SigningKey publisherKey = SigningKey::make();
    const SigningKey otherKey = SigningKey::make();
    ASSERT_TRUE(writeProgram(publisher.filePath(QStringLiteral("ZeltoServer")),
                             QStringLiteral("version 2")));
    // Packed and signed before the script is overwritten below, so this archive keeps "version 2"
    // although the publisher folder moves on to "version 666".
    const QString good =
        package(QStringLiteral("ZeltoServer.tgz"), {QStringLiteral("ZeltoServer")});
    ASSERT_TRUE(writeSignature(good, publisherKey));
    ASSERT_TRUE(writeProgram(publisher.filePath(QStringLiteral("ZeltoServer")),
                             QStringLiteral("version 666")));
    const QString forged = package(QStringLiteral("Forged.tgz"), {QStringLiteral("ZeltoServer")});
    // The forged package is well formed and its signature is valid, but under a key the helper is
    // not given.
    ASSERT_TRUE(writeSignature(forged, otherKey));
    ASSERT_TRUE(writeFile(publisher.filePath(QStringLiteral("garbage.sig")), "not base64 !"));

    UpdateHelperOperation::Installation installation;
    installation.prefix = prefix.path();
    // ZeltoClient is permitted here but absent from the prefix, which separates the "not
    // installed" case from a name that is not on the list.
    installation.programs = {QStringLiteral("ZeltoServer"), QStringLiteral("ZeltoClient")};
    installation.publicKey = [&](const QString&) {
        return publisherKey.publicKey;
    };
    const UpdateHelperOperation helper(installation);

    const auto args = [](const QString& program, const QString& archive, const QString& sig) {
        return QStringList{QStringLiteral("replace"), program, archive, sig};
    };
    // The replace rows are variations on the good request made after the loop. The good signature
    // paired with the forged archive is genuine but covers other bytes. Status 2 is expected for
    // an unknown command, 1 for a replace request that is understood but refused.
    const struct
    {
        const char* name;
        QStringList arguments;
        int status;
    } refused[] = {
        {"any other command",
         {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("id")},
         2},
        {"a program it does not update", args(QStringLiteral("passwd"), good, good + ".sig"), 1},
        {"a path for a program", args(QStringLiteral("../ZeltoServer"), good, good + ".sig"), 1},
        {"a program not installed", args(QStringLiteral("ZeltoClient"), good, good + ".sig"), 1},
        {"signed by someone else", args(QStringLiteral("ZeltoServer"), forged, forged + ".sig"), 1},
        {"another package's signature", args(QStringLiteral("ZeltoServer"), forged, good + ".sig"),
         1},
        {"a malformed signature",
         args(QStringLiteral("ZeltoServer"), good,
              publisher.filePath(QStringLiteral("garbage.sig"))),
         1},
        {"no signature", args(QStringLiteral("ZeltoServer"), good, good + ".none"), 1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QString report;
        EXPECT_EQ(helper.run(c.arguments, &report), c.status);
        EXPECT_FALSE(report.isEmpty());
        expectOldProgramAlone();
    }

    QString report;
    EXPECT_EQ(helper.run({QStringLiteral("check")}, &report), 0);
    // Uses the same helper that has just refused eight requests, so a refusal must not spoil a
    // valid request that follows.
    EXPECT_EQ(helper.run(args(QStringLiteral("ZeltoServer"), good, good + ".sig"), &report), 0)
        << report.toStdString();
    EXPECT_TRUE(contentOf(installed()).contains("version 2"));

    // Without a configured key nothing is installed.
    installation.publicKey = [](const QString&) {
        return QByteArray();
    };
    // Writes the same bytes as SetUp did, so oldProgram is again the right expectation after the
    // successful update above.
    ASSERT_TRUE(writeProgram(installed(), QStringLiteral("version 1")));
    EXPECT_EQ(UpdateHelperOperation(installation)
                  .run(args(QStringLiteral("ZeltoServer"), good, good + ".sig"), &report),
              1);
    expectOldProgramAlone();
}

} // namespace
