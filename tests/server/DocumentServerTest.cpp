// The document server with several real clients over TCP: logins and their notices, the
// disconnect sequence, the reset, restarts and the document file.

#include "Client.h"
#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "ServerFixture.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using DictionaryValues::readBool;

const QString kUserName = QStringLiteral("userName");

// A file that cannot be opened gives the same empty array as an empty file. Comparing bytes from
// before and after a step shows whether the server wrote in between.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The payload of a command. A missing or differently typed entry gives an empty map, so a lookup
// in it yields an invalid value.
QVariantMap objectOf(const QVariantMap& command)
{
    return command.value(QStringLiteral("object")).toMap();
}

class DocumentServerTest : public ServerFixture
{
};

TEST_F(DocumentServerTest, LoginAnswersDependOnRights)
{
    addTeam();
    startServer();
    // Set before the logins, so that the administrator's answer has mail settings to carry.
    settings().setSmtpInfo({{QStringLiteral("smtpServerAddress"), QStringLiteral("mail.example")}});

    std::unique_ptr<TestClient> ann = connectClient();
    const std::optional<QVariantMap> admin = ann->logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = connectClient();
    const std::optional<QVariantMap> member = bob->logIn(kBobEmail, QStringLiteral("bob-pw"));
    ASSERT_TRUE(admin && member);

    // Both answers must pass these checks whatever the rights: no password text, the current
    // document and the storage settings. Only what follows the loop depends on the administrator
    // flag.
    for (const QVariantMap* reply : {&*admin, &*member}) {
        EXPECT_EQ(reply->value(QStringLiteral("error")), kZDProtocolNoError);
        EXPECT_EQ(reply->value(QStringLiteral("user")).toMap().value(QStringLiteral("password")),
                  QString());
        // Comparing with the live document works because no command has changed it since the two
        // logins.
        EXPECT_EQ(reply->value(QStringLiteral("document")).toMap(),
                  server().document().toDictionnary());
        EXPECT_TRUE(reply->contains(QStringLiteral("ftpInfo")));
    }
    // The identifier is the email, an underscore and digits. The anchors at both ends reject
    // anything before or after that form.
    EXPECT_TRUE(admin->value(QStringLiteral("userID"))
                    .toString()
                    .contains(QRegularExpression(QStringLiteral("^ann@example\\.com_[0-9]+$"))));
    EXPECT_EQ(admin->value(QStringLiteral("smtpInfo")).toMap(), settings().smtpInfo());
    const QVariantList users = admin->value(QStringLiteral("users")).toList();
    ASSERT_EQ(users.size(), 2);
    for (const QVariant& user : users)
        EXPECT_EQ(user.toMap().value(QStringLiteral("password")), QString());
    // The keys must be absent altogether; an empty value under them would fail here too.
    EXPECT_FALSE(member->contains(QStringLiteral("smtpInfo")));
    EXPECT_FALSE(member->contains(QStringLiteral("users")));

    // Bob's login is announced to Ann, not to Bob himself.
    ASSERT_TRUE(
        waitUntil([&] { return ann->commandNames().contains(kZDZeltoProtocol_UserLoggedIn); }));
    EXPECT_EQ(objectOf(ann->commands().constFirst()).value(kUserName), QStringLiteral("Bob"));
    // That nothing arrives cannot be waited for, so the event loop runs a little longer to give a
    // wrong notice time to show up. Ann's notice has already come by then, so Bob's copy would be
    // due as well.
    spinEventLoop(50);
    EXPECT_TRUE(bob->received().isEmpty());
}

TEST_F(DocumentServerTest, WrongPasswordIsRefusedAndClosesQuietly)
{
    addTeam();
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));

    std::unique_ptr<TestClient> intruder = connectClient();
    const std::optional<QVariantMap> reply = intruder->logIn(kBobEmail, QStringLiteral("guess"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value(QStringLiteral("error")), kZDProtocolWrongLoginError);
    // The refusal is an answer first and a closed connection second: the reply was read above, and
    // only then is the close awaited.
    EXPECT_TRUE(intruder->waitClosed());
    EXPECT_EQ(log().count(QStringLiteral("User bob@example.com failed to log in")), 1);
    spinEventLoop(50);
    EXPECT_TRUE(ann->received().isEmpty());
    // The debug lines are searched as well as the ordinary ones, so the tried password must not
    // appear at either level.
    for (const QString& line : log().lines() + log().debugLines())
        EXPECT_FALSE(line.contains(QStringLiteral("guess")));
}

TEST_F(DocumentServerTest, PeerTextCannotForgeLogLines)
{
    addTeam();
    startServer();
    std::unique_ptr<TestClient> client = connectClient();
    // The email carries a real line break, which could start a second log line that looks genuine,
    // and percent sequences that a formatting step might replace.
    client->logIn(QStringLiteral("eve\nUser Ann has logged in %1%n"), QStringLiteral("x"));
    ASSERT_TRUE(client->waitClosed());
    // In the expected text the peer's line break has become a backslash and the letter n, and %1%n
    // is unchanged. Only the last line break is real, so the whole attempt stays on one line.
    EXPECT_EQ(
        log().count(QStringLiteral("User eve\\nUser Ann has logged in %1%n failed to log in\n")),
        1);
}

TEST_F(DocumentServerTest, DisconnectReleasesLocksThenAnnouncesTheLogout)
{
    addTeam();
    addAccount(QStringLiteral("Carl"), QStringLiteral("carl@example.com"), QStringLiteral("c"));
    const QList<quint64> tasks = seedDocument(3, false, kBobEmail);
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    std::unique_ptr<TestClient> assistant = connectClient(); // never logs in
    // Bob connected second, so he has index 1. His identifier is read now because his entry goes
    // away with the connection.
    const QString bobID = server().clients()[1]->userID();

    // Tasks 0 and 2 are locked and task 1 is left free, so the later checks show that a release
    // follows the locks held and not simply every task.
    bob->sendCommand(kZDZeltoProtocol_StartTaskEditing, tasks[0]);
    bob->sendCommand(kZDZeltoProtocol_StartTaskEditing, tasks[2]);
    // All three must have arrived before the list is cleared below; a late one would be counted
    // among the notices of the disconnect.
    ASSERT_TRUE(waitUntil([&] { return ann->commands().size() == 3; })); // logged in, 2 locks
    const QByteArray documentBefore = fileBytes(documentPath());
    ann->clearReceived();

    bob->close();
    ASSERT_TRUE(ann->waitForReceived(3));
    spinEventLoop(50);
    // The order matters as well as the content: both locks are released before the logout is
    // announced. The extra time above would have brought in a fourth notice.
    ASSERT_EQ(ann->commandNames(),
              (QStringList{kZDZeltoProtocol_EndTaskEditing, kZDZeltoProtocol_EndTaskEditing,
                           kZDZeltoProtocol_UserLoggedOut}));
    const QList<QVariantMap> commands = ann->commands();
    for (int n = 0; n < 2; ++n) {
        const QVariantMap object = objectOf(commands[n]);
        EXPECT_EQ(object.value(kUserName), QStringLiteral("Bob"));
        EXPECT_EQ(object.value(QStringLiteral("userID")), bobID);
        // The releases come in task order: n = 0 is checked against tasks[0] and n = 1 against
        // tasks[2].
        EXPECT_EQ(DictionaryValues::readUInt64(object.value(QStringLiteral("task")).toMap(),
                                               QStringLiteral("ID")),
                  tasks[n * 2]);
    }
    // The whole map is compared, so the logout notice holds the name and nothing else, unlike the
    // releases, which also carry the user's identifier.
    EXPECT_EQ(objectOf(commands[2]), (QVariantMap{{kUserName, QStringLiteral("Bob")}}));
    for (const std::unique_ptr<ZeltoTask>& task : server().document().tasks())
        EXPECT_FALSE(readBool(task->attributes(), kZeltoTaskEditedAttribute));
    // Releasing locks must not write the file, so its bytes are the same as while the locks were
    // held.
    EXPECT_EQ(fileBytes(documentPath()), documentBefore);
    EXPECT_TRUE(assistant->received().isEmpty());
    EXPECT_EQ(log().count(QStringLiteral("User Bob has logged out\n")), 1);

    // A connection that never logged in goes without a word to anybody.
    ann->clearReceived();
    assistant->close();
    // Bob has already gone, so a count of 1 means that the server has handled this close and only
    // Ann is left.
    ASSERT_TRUE(waitUntil([&] { return server().clients().size() == 1; }));
    spinEventLoop(50);
    EXPECT_TRUE(ann->received().isEmpty());
}

TEST_F(DocumentServerTest, ResetAnswersThenDropsEveryConnection)
{
    addTeam();
    seedDocument(2);
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    std::unique_ptr<TestClient> assistant = connectClient();

    // start() hands back the reply object at once instead of waiting for the answer. The test can
    // then wait for the close and compare afterwards which of the two came first.
    const std::shared_ptr<TestClient::Reply> reply = ann->start(kZDProtocolResetServer);
    ASSERT_TRUE(ann->waitClosed());
    ASSERT_TRUE(bob->waitClosed() && assistant->waitClosed());
    ASSERT_TRUE(reply->done && reply->body);
    EXPECT_EQ(reply->body->value(QStringLiteral("error")), kZDProtocolNoError);
    // The answer must arrive before the connection ends; the order numbers prove it even though
    // both are looked at only now.
    EXPECT_LT(reply->order, ann->closedOrder());
    EXPECT_EQ(log().count(QStringLiteral("Client ann@example.com request server reset\n")), 1);

    // The file must exist and hold an empty list: an optional without a value would not equal the
    // one given here.
    EXPECT_EQ(usersOnDisk(), QVariant(QVariantList()));
    const std::optional<QVariantMap> document = documentOnDisk();
    ASSERT_TRUE(document);
    const std::unique_ptr<ZeltoDocument> read = ZeltoDocument::initFromDictionnary(*document);
    EXPECT_TRUE(read->users().empty());
    EXPECT_TRUE(read->tasks().empty());
    // Nobody learnt of it by a command: the connections just went.
    EXPECT_FALSE(bob->commandNames().contains(kZDZeltoProtocol_UserLoggedOut));

    // The listener stayed open: the first setup is offered again.
    std::unique_ptr<TestClient> next = connectClient();
    const std::optional<QVariantMap> setup = next->request(kZDProtocolSetupServerRequest);
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->value(QStringLiteral("accept")).toBool());
}

TEST_F(DocumentServerTest, FirstStartMakesOneMemberPerAccount)
{
    QVariantMap ann = accountInfo(QStringLiteral("Ann"), kAnnEmail, QStringLiteral("a"), true);
    // value() gives a copy of the nested map, so the icon is added to the copy and the copy put
    // back under its key.
    QVariantMap attributes = ann.value(QStringLiteral("attributes")).toMap();
    attributes.insert(kUserAttributesBase64Icon, QStringLiteral("iVBORw0K"));
    ann.insert(QStringLiteral("attributes"), attributes);
    accounts().addUser(ann);
    addAccount(QStringLiteral("Bob"), kBobEmail, QStringLiteral("b"));
    // The accounts exist but no document has been seeded, so the one read below comes from this
    // start.
    startServer();

    const std::optional<QVariantMap> onDisk = documentOnDisk();
    ASSERT_TRUE(onDisk);
    const std::unique_ptr<ZeltoDocument> document = ZeltoDocument::initFromDictionnary(*onDisk);
    // The size is asserted before the elements are indexed. Members are expected in the order in
    // which the accounts were added.
    ASSERT_EQ(document->users().size(), 2u);
    EXPECT_EQ(document->users()[0]->name(), QStringLiteral("Ann"));
    EXPECT_EQ(document->users()[0]->email(), kAnnEmail);
    EXPECT_EQ(document->users()[0]->iconBase64(), QStringLiteral("iVBORw0K"));
    EXPECT_EQ(document->users()[1]->email(), kBobEmail);
    EXPECT_TRUE(document->users()[1]->iconBase64().isEmpty());
    // Both members are made during the same start, and their identifiers must still differ.
    EXPECT_NE(document->users()[0]->ID(), document->users()[1]->ID());
}

TEST_F(DocumentServerTest, RestartKeepsTheDocumentWithoutItsLocks)
{
    addTeam();
    seedDocument(2, true);
    // Read before the start, so that any write by the server shows as a difference below.
    const QByteArray written = fileBytes(documentPath());
    startServer();
    // The key itself must be gone; an edited mark that is merely set to false would fail.
    for (const std::unique_ptr<ZeltoTask>& task : server().document().tasks())
        EXPECT_FALSE(task->attributes().contains(kZeltoTaskEditedAttribute));
    // Nothing is saved by the start itself.
    EXPECT_EQ(fileBytes(documentPath()), written);

    // A lock taken now is in memory only; the next start clears it again.
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    bob->sendCommand(kZDZeltoProtocol_StartTaskEditing, server().document().tasks()[0]->ID());
    // A command brings no answer to wait for, so the server's own list of locks shows when it has
    // been handled. Restarting earlier could leave no lock to clear.
    ASSERT_TRUE(waitUntil([&] { return !server().clients()[0]->lockedTasks().isEmpty(); }));
    bob.reset();
    restartServer();
    EXPECT_EQ(server().document().tasks().size(), 2u);
    for (const std::unique_ptr<ZeltoTask>& task : server().document().tasks())
        EXPECT_FALSE(task->attributes().contains(kZeltoTaskEditedAttribute));
    EXPECT_EQ(server().document().users().size(), 2u);
    // Tasks, members and categories are all counted, so clearing the locks must not cost any other
    // record.
    EXPECT_EQ(server().document().categories().size(), 2u);
}

TEST_F(DocumentServerTest, DamagedDocumentIsKeptAside)
{
    addTeam();
    {
        // The inner block closes the file, which writes the bytes out before the server reads
        // them.
        QFile file(documentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text breaks off inside a key, as a half-written file would.
        file.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>tas");
    }
    startServer();
    // An empty name gives the data folder itself. The asterisk stands for whatever ending the
    // server adds to the name.
    const QStringList aside =
        QDir(path(QString())).entryList({QStringLiteral("document.xml.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(log().count(QStringLiteral("moved it to")), 1);
    EXPECT_TRUE(server().document().tasks().empty());

    // The next change saves a new file; the damaged one stays as it was.
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    // Adding an account also adds a member to the document, which is what makes the server save
    // it.
    ann->send(kZDProtocolAddUserList,
              accountInfo(QStringLiteral("Carl"), QStringLiteral("carl@example.com"),
                          QStringLiteral("c")));
    ASSERT_TRUE(waitUntil([&] { return documentOnDisk().has_value(); }));
    // The 20 bytes reach up to the last question mark of the XML declaration that was written
    // above.
    EXPECT_EQ(fileBytes(path(aside.first())).left(20), QByteArray("<?xml version=\"1.0\"?"));
}

TEST_F(DocumentServerTest, UnreadableAccountFileKeepsTheFirstSetupClosed)
{
    // Two kinds of damage: a file with no bytes at all and one that stops after its first tags.
    // Neither may be taken for a server that has no accounts yet.
    for (const QByteArray& damaged : {QByteArray(), QByteArray("<?xml version=\"1.0\"?><plist>")}) {
        SCOPED_TRACE(damaged.toStdString());
        {
            QFile file(usersPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        // Read at the start, and at the next start, when only the file moved aside is left.
        for (int start = 0; start < 2; ++start) {
            // A new account store for each pass, so that it reads what is on disk at that moment.
            // The minimum limits keep password hashing cheap.
            UserManager store(usersPath(), path(QStringLiteral("none.storedata")),
                              PasswordHasher::Limits::minimum());
            DocumentServerSetup setup;
            setup.settings = &settings();
            setup.accounts = &store;
            setup.uploader = &uploader();
            setup.documentFilePath = documentPath();
            setup.listenAddress = QHostAddress::LocalHost;
            // Declared after the store and the setup, the server is destroyed before them at the
            // end of each pass, and the client before the server. The next pass therefore begins
            // as a real second start.
            DocumentServer running(setup);
            TestClient assistant(running.port());
            ASSERT_TRUE(assistant.open());
            const std::optional<QVariantMap> question =
                assistant.request(kZDProtocolSetupServerRequest);
            ASSERT_TRUE(question);
            EXPECT_EQ(question->value(QStringLiteral("accept")), false) << start;
            // The upload is sent although the question was answered with no, since a client could
            // skip the question. The server must refuse it on its own account.
            const std::optional<QVariantMap> upload = assistant.request(
                kZDProtocolUpdateServerConfigurationRequest,
                {{QStringLiteral("userList"),
                  QVariantList{accountInfo(QStringLiteral("Eve"), QStringLiteral("eve@example.com"),
                                           QStringLiteral("e"), true)}}});
            ASSERT_TRUE(upload);
            EXPECT_EQ(upload->value(QStringLiteral("error")), kZDProtocolWrongPrivilege) << start;
            // The refused list must leave no trace in the store, or its administrator would be
            // able to log in.
            EXPECT_TRUE(store.isEmpty());
        }
        // One message per start, so two for each kind of damage.
        EXPECT_EQ(log().count(QStringLiteral("Restore the file or import a data file")), 2);
        // The files set aside are removed so that the second kind of damage does not start with
        // those of the first.
        for (const QString& aside : QDir(dataFolder()).entryList({QStringLiteral("users.xml.*")}))
            QFile::remove(path(aside));
        // Without this the second round would count four messages instead of two.
        log().clear();
    }
}

TEST_F(DocumentServerTest, ClientIdentifiersCountAcrossRestarts)
{
    addTeam();
    startServer();
    const quint64 first = DocumentServer::generateNewClientID();
    const quint64 second = DocumentServer::generateNewClientID();
    restartServer();
    const quint64 third = DocumentServer::generateNewClientID();
    // The upper 32 bits count the calls. If the first identifier has 5 there, the second has 6 and
    // the third, made after the restart, has 7; starting again from the beginning would fail.
    EXPECT_EQ((second >> 32), (first >> 32) + 1);
    EXPECT_EQ((third >> 32), (second >> 32) + 1);
    // The casts to a signed type keep a smaller second value from wrapping round to a huge number.
    // The lower half may grow by at most 1 between two calls in a row.
    EXPECT_LE(qint64(second & 0xffffffffu) - qint64(first & 0xffffffffu), 1);

    std::unique_ptr<TestClient> one = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> two = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    // Two connections of one account need different identifiers, because the email part is the
    // same for both.
    EXPECT_NE(server().clients()[0]->userID(), server().clients()[1]->userID());
}

TEST_F(DocumentServerTest, DeletedAccountIsLoggedOutAndClosed)
{
    addTeam();
    seedDocument(1);
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    // Bob's login notice has to arrive before the list is cleared, or it would be counted among
    // the commands checked below.
    ASSERT_TRUE(ann->waitForReceived(1));
    ann->clearReceived();

    // The account to delete is named in the last argument; the body stays empty.
    ann->send(kZDProtocolDeleteUserList, {}, {{QStringLiteral("email"), kBobEmail}});
    ASSERT_TRUE(bob->waitClosed());
    ASSERT_TRUE(ann->waitForReceived(2));
    // Ann hears of the deletion first and of the logout it causes second.
    EXPECT_EQ(ann->commandNames(),
              (QStringList{kZDZeltoProtocol_DeleteUser, kZDZeltoProtocol_UserLoggedOut}));
    // Bob's connection has already closed, so everything that was sent to him has been read by
    // now.
    EXPECT_FALSE(bob->commandNames().contains(kZDZeltoProtocol_DeleteUser));

    // A new connection shows that the account itself is gone and not just the session.
    std::unique_ptr<TestClient> again = connectClient();
    const std::optional<QVariantMap> reply = again->logIn(kBobEmail, QStringLiteral("bob-pw"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value(QStringLiteral("error")), kZDProtocolWrongLoginError);
}

TEST_F(DocumentServerTest, AdministratorRightEndsWithTheFlag)
{
    addTeam();
    addAccount(QStringLiteral("Carl"), QStringLiteral("carl@example.com"), QStringLiteral("c"),
               true);
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> carl =
        logIn(QStringLiteral("carl@example.com"), QStringLiteral("c"));
    // Carl's right is shown to work first; otherwise the refusal further down could have another
    // cause.
    ASSERT_EQ(carl->request(kZDProtocolRequestUserList)->value(QStringLiteral("error")),
              kZDProtocolNoError);

    // The last argument names the account and the body holds its new values. This time no
    // administrator flag is passed and the password is empty.
    ann->send(kZDProtocolUpdateUserList,
              accountInfo(QStringLiteral("Carl"), QStringLiteral("carl@example.com"), QString()),
              {{QStringLiteral("email"), QStringLiteral("carl@example.com")}});
    // The update brings no answer to wait for. This request goes over the same connection after
    // it, so once it is answered the update has been handled too.
    ASSERT_TRUE(ann->request(kZDProtocolSetupServerRequest));
    // Carl has not logged in again, so the right must be looked up at the time of the request and
    // not remembered from the login.
    EXPECT_EQ(carl->request(kZDProtocolRequestUserList)->value(QStringLiteral("error")),
              kZDProtocolWrongPrivilege);
    // The account keeps its password: the update left it empty.
    std::unique_ptr<TestClient> later =
        logIn(QStringLiteral("carl@example.com"), QStringLiteral("c"));
}

TEST_F(DocumentServerTest, EmailChangeReindexesTheMember)
{
    addTeam();
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    ann->clearReceived();

    // The old email goes in the last argument to find the account, and the new one is in the body.
    ann->send(kZDProtocolUpdateUserList,
              accountInfo(QStringLiteral("Bob"), QStringLiteral("robert@example.com"), QString()),
              {{QStringLiteral("email"), kBobEmail}});
    ASSERT_TRUE(ann->waitForReceived(1) && bob->waitForReceived(1));
    // Unlike a login notice, this command also goes to the member it is about.
    for (TestClient* client : {ann.get(), bob.get()}) {
        ASSERT_EQ(client->commandNames(), QStringList{kZDZeltoProtocol_UpdateUser});
        EXPECT_EQ(objectOf(client->commands().constFirst()).value(QStringLiteral("email")),
                  QStringLiteral("robert@example.com"));
    }
    // Finding the new email is not enough: the old one must stop leading to the member, or it
    // would still resolve after the change.
    EXPECT_TRUE(server().document().userForEmail(QStringLiteral("robert@example.com")));
    EXPECT_FALSE(server().document().userForEmail(kBobEmail));
}

TEST_F(DocumentServerTest, SettingsPushesReachTheirReceivers)
{
    addTeam();
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    std::unique_ptr<TestClient> assistant = connectClient();
    ann->clearReceived();

    const QVariantMap storage{{QStringLiteral("useVUZOFtpServer"), false},
                              {QStringLiteral("ftpServerAddress"), QStringLiteral("files.example")},
                              {QStringLiteral("ftpServerProtocol"), QStringLiteral("ftp")},
                              {QStringLiteral("ftpServerLogin"), QStringLiteral("team")}};
    const QVariantMap mail{{QStringLiteral("smtpServerAddress"), QStringLiteral("mail.example")}};
    ann->send(kZDProtocolUpdateFtpSettings, storage);
    ann->send(kZDProtocolUpdateSMTPSettings, mail);
    // Ann is due both pushes and Bob only the storage settings. The time after this lets a wrong
    // third message arrive before the counts are checked.
    ASSERT_TRUE(ann->waitForReceived(2) && bob->waitForReceived(1));
    spinEventLoop(50);

    // An assertion, because the elements are indexed right after it. The order is that of Ann's
    // two requests.
    ASSERT_EQ(ann->received().size(), 2);
    EXPECT_EQ(ann->received()[0].action, kZDProtocolUpdateFtpSettings);
    EXPECT_EQ(ann->received()[0].body, storage);
    EXPECT_EQ(ann->received()[1].action, kZDProtocolUpdateSMTPSettings);
    EXPECT_EQ(ann->received()[1].body, mail);
    ASSERT_EQ(bob->received().size(), 1);
    EXPECT_EQ(bob->received()[0].action, kZDProtocolUpdateFtpSettings);
    EXPECT_TRUE(assistant->received().isEmpty());
    // The running uploader must have taken over the new server as well, not only the stored
    // settings.
    EXPECT_EQ(uploader().server(), QStringLiteral("files.example"));
    EXPECT_EQ(settings().ftpInfo(), storage);
    EXPECT_EQ(settings().smtpInfo(), mail);
}

TEST_F(DocumentServerTest, DuplicateEmailsOfTheFirstSetupAreRefused)
{
    startServer();
    std::unique_ptr<TestClient> assistant = connectClient();
    // The third entry repeats the first one's email under another name and with the administrator
    // flag, so it would show if a later entry replaced an earlier one.
    const QVariantList list{
        accountInfo(QStringLiteral("Ann"), kAnnEmail, QStringLiteral("a")),
        accountInfo(QStringLiteral("Bob"), kBobEmail, QStringLiteral("b")),
        accountInfo(QStringLiteral("Ann Two"), kAnnEmail, QStringLiteral("c"), true)};
    const std::optional<QVariantMap> reply = assistant->request(
        kZDProtocolUpdateServerConfigurationRequest, {{QStringLiteral("userList"), list}});
    ASSERT_TRUE(reply);
    // A refused entry does not fail the whole setup: the answer reports no error, and only the log
    // tells of the entry left out.
    EXPECT_EQ(reply->value(QStringLiteral("error")), kZDProtocolNoError);
    ASSERT_EQ(accounts().allUsers().size(), 2);
    // The first entry with the email wins, so neither the name nor the flag of the third is taken
    // over.
    EXPECT_EQ(accounts().userForEmail(kAnnEmail)->name(), QStringLiteral("Ann"));
    EXPECT_EQ(server().document().users().size(), 2u);
    EXPECT_EQ(log().count(QStringLiteral("Not adding user ann@example.com")), 1);

    // The same count of 2 is expected in memory and in both files, so the refused account must not
    // reach either of them.
    const std::optional<QVariant> users = usersOnDisk();
    ASSERT_TRUE(users);
    EXPECT_EQ(users->toList().size(), 2);
    const std::optional<QVariantMap> document = documentOnDisk();
    ASSERT_TRUE(document);
    EXPECT_EQ(ZeltoDocument::initFromDictionnary(*document)->users().size(), 2u);
}

} // namespace

namespace {

// Reads the lock from the document inside a login answer, as a client would see it. An answer
// without tasks also gives false, so a false result alone does not prove that there is an unlocked
// task.
bool firstTaskLockedIn(const QVariantMap& loginAnswer)
{
    const std::unique_ptr<ZeltoDocument> document =
        ZeltoDocument::initFromDictionnary(loginAnswer.value(QStringLiteral("document")).toMap());
    return !document->tasks().empty() &&
           readBool(document->tasks()[0]->attributes(), kZeltoTaskEditedAttribute);
}

TEST_F(DocumentServerTest, EachLoginSeesTheDocumentAsItIsNow)
{
    addTeam();
    const quint64 task = seedDocument(1, false, kBobEmail).first();
    startServer();
    std::unique_ptr<TestClient> ann = connectClient();
    // Ann logs in by hand here because the test needs the answer itself. value() throws if no
    // answer came, which fails the test.
    ASSERT_FALSE(firstTaskLockedIn(ann->logIn(kAnnEmail, QStringLiteral("ann-pw")).value()));

    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    bob->sendCommand(kZDZeltoProtocol_StartTaskEditing, task);
    // Ann's notice shows that the server has applied the lock, so the login below cannot overtake
    // it.
    ASSERT_TRUE(
        waitUntil([&] { return ann->commandNames().contains(kZDZeltoProtocol_StartTaskEditing); }));
    // A new connection is needed, since the document comes with the login answer. It uses the same
    // account, so only the time of the login differs.
    std::unique_ptr<TestClient> second = connectClient();
    EXPECT_TRUE(firstTaskLockedIn(second->logIn(kAnnEmail, QStringLiteral("ann-pw")).value()));

    // The lock released by a disconnect is seen too.
    bob->close();
    // The logout is announced after the locks are released, so waiting for it makes sure that the
    // third login comes after the release.
    ASSERT_TRUE(
        waitUntil([&] { return ann->commandNames().contains(kZDZeltoProtocol_UserLoggedOut); }));
    std::unique_ptr<TestClient> third = connectClient();
    EXPECT_FALSE(firstTaskLockedIn(third->logIn(kAnnEmail, QStringLiteral("ann-pw")).value()));
}

} // namespace
