/*
 * Checks how storage settings become the URLs, login and errors an upload works with. An uploader
 * starts from a hosted account, and setInfo() switches it to the user's own server unless the map
 * asks for the hosted one; the getters then answer from that choice. Path rules are also tested on
 * their own: which names are accepted, how folder and name are joined, and how a URL scheme writes
 * a path. Connection tests go to a recording tester, so no network is needed.
 */
#include "DocumentUploader.h"
#include "StoragePath.h"

#include <gtest/gtest.h>

namespace {
// Host, user and password all differ from those in ownServer(), so a value taken from the wrong
// source fails the comparison.
const HostedStorageAccount kHosted{QStringLiteral("storage.example.net"), QStringLiteral("team-42"),
                                   QStringLiteral("hosted-secret")};

// Settings for the user's own server. A null protocol leaves the key out of the map instead of
// storing an empty value, which lets a test see the default for an absent protocol.
QVariantMap ownServer(const QString& protocol = QString())
{
    QVariantMap info{{QStringLiteral("enableDocumentFiles"), true},
                     {QStringLiteral("ftpServerAddress"), QStringLiteral("files.example.org")},
                     {QStringLiteral("ftpServerPort"), 2222},
                     {QStringLiteral("ftpServerLogin"), QStringLiteral("ann@example.org")},
                     {QStringLiteral("ftpServerPassword"), QStringLiteral("p@ss word")},
                     {QStringLiteral("ftpServerRemoteDirectory"), QStringLiteral("Team/Docs")}};
    if (!protocol.isNull())
        info.insert(QStringLiteral("ftpServerProtocol"), protocol);
    return info;
}

// Keeps the arguments it was called with and reports success, since nullopt means no error. A
// testedUrl that is still empty therefore shows that no folder was handed over.
class RecordingTester : public StorageConnectionTester
{
public:
    std::optional<QString> testConnection(const QUrl& folderUrl,
                                          const Credential& credential) override
    {
        testedUrl = folderUrl;
        testedCredential = credential;
        return std::nullopt;
    }
    QUrl testedUrl;
    Credential testedCredential;
};
} // namespace

TEST(DocumentUploader, StartsWithTheHostedAccountEnabled)
{
    const DocumentUploader uploader(kHosted);
    EXPECT_TRUE(uploader.enable());
    EXPECT_EQ(uploader.protocol(), QStringLiteral("sftp"));
    EXPECT_EQ(uploader.port(), 22);
    EXPECT_EQ(uploader.remoteDirectory(), QStringLiteral("Documents"));
    EXPECT_EQ(uploader.serverURL().toString(),
              QStringLiteral("sftp://team-42@storage.example.net:22"));
    EXPECT_TRUE(uploader.info().isEmpty());
}

TEST(DocumentUploader, HostedChoiceIgnoresTheOwnServerKeys)
{
    DocumentUploader uploader(kHosted);
    QVariantMap info = ownServer(QStringLiteral("ftp"));
    // The map also says ftp, port 2222 and another host, yet the expected URL has sftp and 22:
    // this one flag outweighs them.
    info.insert(QStringLiteral("useVUZOFtpServer"), true);
    uploader.setInfo(info);
    EXPECT_EQ(uploader.server(), kHosted.server);
    EXPECT_EQ(uploader.credential().password, kHosted.password);
    EXPECT_EQ(uploader.urlForRemoteDocument(QStringLiteral("17_plan.pdf")).toString(),
              QStringLiteral("sftp://team-42@storage.example.net:22/~/Documents/17_plan.pdf"));
    EXPECT_EQ(uploader.info(), info);
}

TEST(DocumentUploader, UnconfiguredHostedAccountFailsWithAClearError)
{
    DocumentUploader uploader(HostedStorageAccount{});
    EXPECT_TRUE(uploader.serverURL().isEmpty());
    EXPECT_TRUE(uploader.urlForRemoteDocument(QStringLiteral("1_a.txt")).isEmpty());
    ASSERT_TRUE(uploader.configurationError().has_value());
    EXPECT_TRUE(uploader.configurationError()->contains(QStringLiteral("not configured")));
    RecordingTester tester;
    uploader.setConnectionTester(&tester);
    // A value here is an error, so the call has to fail on the configuration before it reaches the
    // tester.
    EXPECT_TRUE(uploader.testServer().has_value());
    EXPECT_TRUE(tester.testedUrl.isEmpty()); // nothing was tried
}

TEST(DocumentUploader, OwnServerSettings)
{
    DocumentUploader uploader(kHosted);
    uploader.setInfo(ownServer());
    EXPECT_EQ(uploader.protocol(), QStringLiteral("ftp")); // absent protocol
    EXPECT_EQ(uploader.port(), 2222);
    EXPECT_EQ(uploader.remoteDirectory(), QStringLiteral("Team/Docs"));
    // The login's "@" is escaped so that the host stays the host.
    const QUrl server = uploader.serverURL();
    EXPECT_EQ(server.host(), QStringLiteral("files.example.org"));
    EXPECT_EQ(server.userName(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(server.port(), 2222);
    // The password is handed over through credential() and stays out of the URL text.
    EXPECT_FALSE(server.toString().contains(QStringLiteral("p@ss")));
    EXPECT_EQ(uploader.credential().user, QStringLiteral("ann@example.org"));
    EXPECT_EQ(uploader.credential().password, QStringLiteral("p@ss word"));

    uploader.setInfo(ownServer(QStringLiteral("sftp")));
    EXPECT_EQ(uploader.serverURL().toString(),
              QStringLiteral("sftp://ann%40example.org@files.example.org:2222"));
    EXPECT_EQ(uploader.urlForRemoteDocument(QStringLiteral("9_a b.txt")).scheme(),
              QStringLiteral("sftp"));
    // Without a name the result is the folder itself, with "/~/" marking Team/Docs as relative to
    // the login's home directory.
    EXPECT_EQ(uploader.urlForRemoteDocument().toString(),
              QStringLiteral("sftp://ann%40example.org@files.example.org:2222/~/Team/Docs"));
}

TEST(DocumentUploader, MissingKeysGiveEmptyValues)
{
    DocumentUploader uploader(kHosted);
    // setInfo() replaces the settings and does not merge them with the hosted defaults: with just
    // a protocol given, enable is false, the port is 0 rather than 22 and there is no host to
    // build a URL from.
    uploader.setInfo({{QStringLiteral("ftpServerProtocol"), QStringLiteral("gopher")}});
    EXPECT_FALSE(uploader.enable());
    EXPECT_EQ(uploader.server(), QStringLiteral(""));
    EXPECT_EQ(uploader.port(), 0);
    EXPECT_EQ(uploader.protocol(), QStringLiteral("gopher")); // stays, fails at transfer
    EXPECT_TRUE(uploader.serverURL().isEmpty());
    EXPECT_TRUE(uploader.configurationError().has_value());
}

TEST(DocumentUploader, SameNameGivesTheSameUrlEverywhere)
{
    DocumentUploader server(kHosted), client(kHosted);
    server.setInfo(ownServer(QStringLiteral("sftp")));
    client.setInfo(ownServer(QStringLiteral("sftp")));
    const QString name = QStringLiteral("12_Report #3?.pdf");
    EXPECT_EQ(server.urlForRemoteDocument(name), client.urlForRemoteDocument(name));
    // The "#" and "?" stay inside the last path component.
    const QUrl url = server.urlForRemoteDocument(name);
    EXPECT_EQ(url.fileName(), name);
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
}

TEST(DocumentUploader, StoredNamesThatWouldLeaveTheFolderAreRefused)
{
    DocumentUploader uploader(kHosted);
    uploader.setInfo(ownServer());
    // A separator could lead out of the folder, and a line break could end an FTP command early
    // and start another, here "DELE y". The name check and the URL builder must agree, so each
    // name is put to both.
    for (const QString& name :
         {QStringLiteral(""), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
          QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("x\r\nDELE y"),
          QStringLiteral("tab\there")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(StoragePath::isValidStoredName(name));
        EXPECT_TRUE(uploader.urlForRemoteDocument(name).isEmpty());
    }
    // Two dots inside a longer name are accepted: ".." is refused as a whole name, not as a
    // substring.
    EXPECT_TRUE(StoragePath::isValidStoredName(QStringLiteral("3_..hidden")));
}

TEST(StoragePath, UploadNamesAreAnUpperCaseUuidAndAName)
{
    const QString uuid = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    // The uuid takes 36 characters, the next must be "_" and at least one more has to follow. So
    // left(35) puts the "_" one place early, and replacing index 8 loses the first hyphen; "_.."
    // passes because the whole name is not "..".
    const struct
    {
        QString name;
        bool upload;
    } cases[] = {
        {uuid + QStringLiteral("_report.pdf"), true},
        {uuid + QStringLiteral("_folder.zip"), true},
        {uuid + QStringLiteral("__"), true},
        {uuid + QStringLiteral("_"), false},
        {uuid, false},
        {uuid.toLower() + QStringLiteral("_report.pdf"), false},
        {uuid.left(35) + QStringLiteral("_report.pdf"), false},
        {QStringLiteral("{") + uuid + QStringLiteral("}_report.pdf"), false},
        {QString(uuid).replace(8, 1, QLatin1Char('_')) + QStringLiteral("_x"), false},
        {uuid + QStringLiteral("_a/b"), false},
        {uuid + QStringLiteral("_.."), true},
        {uuid + QStringLiteral("-report.pdf"), false},
        {QStringLiteral("1_a.txt"), false},
        {QStringLiteral("report.pdf"), false},
        {QString(), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_EQ(StoragePath::isUploadName(entry.name), entry.upload);
    }
}

TEST(DocumentUploader, TestServerHandsTheFolderAndLoginToTheTester)
{
    DocumentUploader uploader(kHosted);
    uploader.setInfo(ownServer(QStringLiteral("sftp")));
    RecordingTester tester;
    uploader.setConnectionTester(&tester);
    EXPECT_FALSE(uploader.testServer().has_value());
    EXPECT_EQ(tester.testedUrl, uploader.urlForRemoteDocument());
    EXPECT_EQ(tester.testedCredential.password, QStringLiteral("p@ss word"));
}

TEST(StoragePath, JoinsWithOneSlash)
{
    struct Case
    {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // One slash separates the parts only if both are present: "/srv/d//" loses its extra slashes,
    // and an empty folder or name adds none. A folder of "/" keeps its slash, so "/" and "a" give
    // the absolute "/a".
    const Case cases[] = {{"Docs", "a", "Docs/a"},      {"Docs/", "a", "Docs/a"},
                          {"Docs", "/a", "Docs/a"},     {"", "a", "a"},
                          {"Docs", "", "Docs"},         {"/", "a", "/a"},
                          {"/srv/d//", "a", "/srv/d/a"}};
    for (const Case& c : cases)
        EXPECT_EQ(StoragePath::joinedPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.joined))
            << c.folder << " + " << c.name;
}

TEST(StoragePath, EachSchemeKeepsItsOwnPathConvention)
{
    struct Case
    {
        const char* server;
        const char* path;
        const char* url;
    };
    // FTP paths start at the login directory, so an absolute path needs its slash escaped as %2F;
    // SFTP and SCP paths start at the root, so a relative one needs "/~/". HTTP has no login
    // directory, and both forms start at the root. Paths are plain text, not encoded: "%41"
    // becomes "%2541" and does not turn into "A".
    const Case cases[] = {
        {"ftp://u@h:21", "Docs/a.txt", "ftp://u@h:21/Docs/a.txt"},
        {"ftp://u@h:21", "/srv/a.txt", "ftp://u@h:21/%2Fsrv/a.txt"},
        {"ftp://u@h:21", "", "ftp://u@h:21/"},
        {"sftp://u@h:22", "Docs/a.txt", "sftp://u@h:22/~/Docs/a.txt"},
        {"sftp://u@h:22", "/srv/a.txt", "sftp://u@h:22/srv/a.txt"},
        {"sftp://u@h:22", "", "sftp://u@h:22/~/"},
        {"scp://u@h:22", "Docs/a.txt", "scp://u@h:22/~/Docs/a.txt"},
        {"scp://u@h:22", "/srv/a.txt", "scp://u@h:22/srv/a.txt"},
        {"https://h", "dav/a b.txt", "https://h/dav/a%20b.txt"},
        {"http://h:8080", "/dav/%41", "http://h:8080/dav/%2541"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            StoragePath::urlWithPath(QString::fromUtf8(c.path), QUrl(QString::fromUtf8(c.server)))
                .toString(QUrl::FullyEncoded),
            QString::fromUtf8(c.url))
            << c.server << " " << c.path;
    EXPECT_TRUE(
        StoragePath::urlWithPath(QStringLiteral("Docs/../etc"), QUrl(QStringLiteral("ftp://h")))
            .isEmpty());
    EXPECT_TRUE(StoragePath::urlWithPath(QStringLiteral("a"), QUrl()).isEmpty());
}
