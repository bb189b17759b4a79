// Export and import of the server's data: a round trip through a real server, every refused
// file, and a failed write that leaves the old pair.

#include "ServerDataFile.h"

#include "DictionaryValues.h"
#include "PropertyListCoder.h"
#include "ServerFixture.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>

namespace {

// A missing or unreadable file gives an empty array, the same as an empty file. Two equal results
// therefore prove nothing unless one is known to hold bytes.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper; the failure is recorded but the calling test runs on.
// WriteOnly truncates, so a shorter file written over a longer one keeps no tail, and the bytes
// are flushed when QFile closes on return.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The result is taken with no check, so pass only dictionaries the coder can write.
QByteArray plist(const QVariantMap& dictionary)
{
    return PropertyListCoder::serializeToXMLData(dictionary).value();
}

class ServerDataFileTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because it makes the folder that the accounts and the document live
        // in. The team comes before the seed, which makes one member per account and looks Bob up
        // by e-mail.
        ServerFixture::SetUp();
        addTeam();
        seedDocument(3, false, kBobEmail);
    }
    // Imports into the fixture's own live account manager, so a test can look at the reloaded
    // accounts through accounts() straight after the call.
    ServerDataFile::ImportResult import(const QString& source)
    {
        return ServerDataFile::importFrom(source, accounts(), documentPath(), usersPath());
    }
};

TEST_F(ServerDataFileTest, ExportThenImportBringsEverythingBack)
{
    startServer();
    {
        // The block waits until the client has received something, so that the export does not
        // race the command, and then drops the client.
        std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
        bob->sendCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Moved along"));
        ASSERT_TRUE(bob->waitForReceived(1));
    }
    const QString exported = path(QStringLiteral("zeltoServer5_data.xml"));
    // The server is still running here. The category found at the end thus shows that the export
    // holds a change made through the server, not just the seed.
    ASSERT_EQ(ServerDataFile::exportTo(exported, accounts(), documentPath()),
              ServerDataFile::ExportResult::Written);
    // The file carries the password hashes, so neither the group nor others may read it.
    EXPECT_EQ(QFile::permissions(exported) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    const QVariantMap data = PropertyListCoder::dictionnaryFromXMLData(bytesOf(exported)).value();
    EXPECT_EQ(data.value("version"), QStringLiteral("5.0"));
    EXPECT_EQ(data.value("users").toList().size(), 2);
    // The hash travels, not the password. The login with "bob-pw" after the import shows that the
    // hash still works.
    EXPECT_TRUE(data.value("users")
                    .toList()[0]
                    .toMap()
                    .value("password")
                    .toString()
                    .startsWith(QStringLiteral("$argon2")));

    // Somewhere else: the data are gone, then the file brings them back.
    stopServer();
    // The server is stopped before this, so it cannot write the document again after the removal.
    // What the new server serves must then come from the import.
    accounts().clearAllUsers();
    QFile::remove(documentPath());
    ASSERT_EQ(import(exported), ServerDataFile::ImportResult::Imported);
    EXPECT_EQ(accounts().allUsers().size(), 2) << "the store reloads at once";
    startServer();
    std::unique_ptr<TestClient> bob = connectClient();
    const std::optional<QVariantMap> reply = bob->logIn(kBobEmail, QStringLiteral("bob-pw"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value("error"), kZDProtocolNoError);
    // The document is rebuilt from the login reply, so the check covers what a client gets and not
    // just what lies on disk.
    const std::unique_ptr<ZeltoDocument> document =
        ZeltoDocument::initFromDictionnary(reply->value("document").toMap());
    EXPECT_EQ(document->tasks().size(), 3u);
    bool found = false;
    for (const auto& category : document->categories())
        found = found || category->title() == QStringLiteral("Moved along");
    EXPECT_TRUE(found);
}

TEST_F(ServerDataFileTest, ExportWithoutDocumentWritesNothing)
{
    // The fixture has seeded a document, which must go before the NoDocument answer can be
    // reached.
    QFile::remove(documentPath());
    const QString exported = path(QStringLiteral("out.xml"));
    EXPECT_EQ(ServerDataFile::exportTo(exported, accounts(), documentPath()),
              ServerDataFile::ExportResult::NoDocument);
    EXPECT_FALSE(QFile::exists(exported));
}

TEST_F(ServerDataFileTest, ExportThatCannotHoldTheDocumentFailsWithItsReason)
{
    // XML cut off in the middle of a key: the file exists, so the answer is not NoDocument, but it
    // cannot be parsed.
    write(documentPath(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>tas");
    const QString exported = path(QStringLiteral("out.xml"));
    QString error;
    EXPECT_EQ(ServerDataFile::exportTo(exported, accounts(), documentPath(), &error),
              ServerDataFile::ExportResult::Failed);
    EXPECT_TRUE(error.contains(documentPath())) << error.toStdString();
    EXPECT_FALSE(QFile::exists(exported)) << "never exported as an empty document";
}

TEST_F(ServerDataFileTest, RefusedFilesChangeNothing)
{
    // A valid account and a valid document, so that a row is refused for the fault it names. Rows
    // that leave out "document" are no exception: a missing key alone is accepted, as the next
    // test shows.
    const QVariantList users{accountInfo("Eve", "eve@example.com", "x")};
    const QVariantMap document{{"tasks", QVariantList()}};
    const struct
    {
        const char* name;
        QByteArray bytes;
        // Rows without a third value expect NotServerData; the row with an empty user list sets
        // its own result.
        ServerDataFile::ImportResult result = ServerDataFile::ImportResult::NotServerData;
    } cases[] = {
        {"not a property list", "hello"},
        {"top level not a dictionary",
         PropertyListCoder::serializeValueToXMLData(QVariantList{1}).value()},
        {"no version", plist({{"users", users}, {"document", document}})},
        {"another version", plist({{"version", "5.1"}, {"users", users}, {"document", document}})},
        {"version as a number", plist({{"version", 5.0}, {"users", users}})},
        {"users not a list", plist({{"version", "5.0"}, {"users", QVariantMap()}})},
        {"users with a stray entry",
         plist({{"version", "5.0"}, {"users", QVariantList{users[0], "admin"}}})},
        {"document not a dictionary",
         plist({{"version", "5.0"}, {"users", users}, {"document", "tasks"}})},
        // An empty store would open the first setup to anybody.
        {"no account",
         plist({{"version", "5.0"}, {"users", QVariantList()}, {"document", document}}),
         ServerDataFile::ImportResult::NoAccounts},
    };
    const QByteArray usersBefore = bytesOf(usersPath());
    const QByteArray documentBefore = bytesOf(documentPath());
    // bytesOf gives an empty array for a missing file, so without this the comparisons in the loop
    // could pass on two missing files.
    ASSERT_FALSE(usersBefore.isEmpty());
    for (const auto& test : cases) {
        const QString source = path(QStringLiteral("refused.xml"));
        write(source, test.bytes);
        EXPECT_EQ(import(source), test.result) << test.name;
        EXPECT_EQ(bytesOf(usersPath()), usersBefore) << test.name;
        EXPECT_EQ(bytesOf(documentPath()), documentBefore) << test.name;
    }
    // The file comparisons say nothing about memory: this catches a refused import that still
    // swapped the loaded accounts for Eve.
    EXPECT_EQ(accounts().allUsers().size(), 2);
}

TEST_F(ServerDataFileTest, MissingKeyLeavesItsFileAndAFailedWriteLeavesThePair)
{
    const QByteArray usersBefore = bytesOf(usersPath());
    const QByteArray documentBefore = bytesOf(documentPath());
    const QString source = path(QStringLiteral("document-only.xml"));
    // With no "users" key the accounts file must keep its bytes, while the document is replaced by
    // one with an empty task list.
    write(source,
          plist({{"version", "5.0"}, {"document", QVariantMap{{"tasks", QVariantList()}}}}));
    ASSERT_EQ(import(source), ServerDataFile::ImportResult::Imported);
    EXPECT_EQ(bytesOf(usersPath()), usersBefore);
    EXPECT_NE(bytesOf(documentPath()), documentBefore);

    // The accounts cannot be put in place (a folder stands where the file should go): the
    // document that was already in place goes back.
    const QByteArray documentNow = bytesOf(documentPath());
    // This path is made as a folder, so no file can take its place. The import then fails on the
    // accounts, after the document has been handled.
    const QString blockedUsers = path(QStringLiteral("blocked/users.xml"));
    ASSERT_TRUE(QDir().mkpath(blockedUsers));
    write(source, plist({{"version", "5.0"},
                         {"users", QVariantList{accountInfo("Eve", "eve@example.com", "x")}},
                         {"document", QVariantMap()}}));
    EXPECT_EQ(ServerDataFile::importFrom(source, accounts(), documentPath(), blockedUsers),
              ServerDataFile::ImportResult::Failed);
    EXPECT_EQ(bytesOf(documentPath()), documentNow);
    // Neither the saved old document nor the prepared new one may stay behind after the failure.
    EXPECT_FALSE(QFile::exists(documentPath() + QStringLiteral(".import-old")));
    EXPECT_FALSE(QFile::exists(documentPath() + QStringLiteral(".import-new")));
}

} // namespace
