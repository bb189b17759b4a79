// Every request against every kind of sender: the answer, whether the connection stays open,
// and what the request changed on the server.

#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "ServerFixture.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QFile>

#include <functional>

namespace {

// The sender decides both the data and the connection: EmptyStore is the one kind that skips
// seeding, and only Member and Administrator log in.
enum class Sender
{
    Anonymous,     // not logged in, while accounts exist
    Member,        // Bob
    Administrator, // Ann
    EmptyStore,    // not logged in, no account at all
};

// What a request may change, read before and after it.
struct ServerState
{
    // Accounts come from the account store and members from the document. They are kept apart
    // because adding, renaming or deleting an account has to show up in both.
    QStringList accounts; // "name <email> admin?"
    QStringList members;  // "name <email>"
    QVariantMap ftpInfo;
    QVariantMap smtpInfo;
    QList<quint64> lockedTasks;

    // Compares all five fields, and the order within the lists counts, so a change must put its
    // entry at the position where the server will have it.
    bool operator==(const ServerState&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it when a comparison
// fails. Settings are printed as key counts only, so two maps that differ just in a value look the
// same in the message.
void PrintTo(const ServerState& state, std::ostream* out)
{
    *out << "accounts " << state.accounts.join(", ").toStdString() << "; members "
         << state.members.join(", ").toStdString() << "; ftp " << state.ftpInfo.size()
         << " keys; smtp " << state.smtpInfo.size() << " keys; locks " << state.lockedTasks.size();
}

// Serves both as the request body and as the expected stored settings, so the server has to keep
// the keys and values as they were sent.
const QVariantMap kFtpInfo{{QStringLiteral("enableDocumentFiles"), true},
                           {QStringLiteral("useVUZOFtpServer"), false},
                           {QStringLiteral("ftpServerAddress"), QStringLiteral("files.example")},
                           {QStringLiteral("ftpServerPort"), 21}};
const QVariantMap kSmtpInfo{{QStringLiteral("useEmailService"), true},
                            {QStringLiteral("smtpServerAddress"), QStringLiteral("mail.example")}};

// One row of the table below. The defaults describe an anonymous request that gets no answer,
// leaves the connection open and changes nothing, so a row names only what differs. Designated
// initializers must follow the order in which the fields are declared here.
struct RequestCase
{
    const char* name = "";
    Sender sender = Sender::Anonymous;
    QString action = {};
    QVariantMap body = {};
    RequestProperties properties = {};
    QString version = kZDProtocolVersion;
    // The answer's "error"; empty: the request gets no answer.
    QString error = {};
    bool staysOpen = true;
    // Turns the state before into the state expected after; none: nothing changes.
    std::function<void(ServerState&, quint64 firstTask)> change = {};
};

// The account that the setup and add cases bring in. First setup passes true to make Carl an
// administrator, while the plain add cases leave him an ordinary member.
QVariantMap carl(bool admin = false)
{
    return accountInfo(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("c-pw"), admin);
}

// Task IDs exist only once the document is seeded, so this body cannot stand in the static table;
// the test builds it when it runs.
QVariantMap startEditingFirstTask(quint64 task)
{
    return makeUserCommand(kZDZeltoProtocol_StartTaskEditing, task);
}

class ClientRequestsTest : public ServerFixture, public ::testing::WithParamInterface<RequestCase>
{
protected:
    // Reads the server's own objects directly instead of asking over the connection, so a wrong
    // answer cannot hide a wrong change. Called once before the request and once after it.
    ServerState state()
    {
        ServerState state;
        // Passing all values in one arg() call fills the placeholders in a single pass, so a
        // percent sign in a name is not taken for another placeholder.
        for (const std::shared_ptr<User>& account : accounts().allUsers())
            state.accounts.append(QStringLiteral("%1 <%2> %3")
                                      .arg(account->name(), account->email(),
                                           account->isAdmin() ? "admin" : "member"));
        for (const std::unique_ptr<ZeltoUser>& member : server().document().users())
            state.members.append(QStringLiteral("%1 <%2>").arg(member->name(), member->email()));
        state.ftpInfo = settings().ftpInfo();
        state.smtpInfo = settings().smtpInfo();
        // A task counts as locked when its edited attribute reads as true. The IDs are listed in
        // the document's task order.
        for (const std::unique_ptr<ZeltoTask>& task : server().document().tasks()) {
            if (DictionaryValues::readBool(task->attributes(), kZeltoTaskEditedAttribute))
                state.lockedTasks.append(task->ID());
        }
        return state;
    }
};

// Seeds the data, connects as the given sender, predicts the state after the request, sends it,
// then checks the answer, the connection and the state in that order.
TEST_P(ClientRequestsTest, AnswerConnectionAndChange)
{
    const RequestCase& test = GetParam();
    // Stays 0 for EmptyStore, where no task is seeded; no case with that sender uses the ID.
    quint64 firstTask = 0;
    if (test.sender != Sender::EmptyStore) {
        addTeam();
        firstTask = seedDocument(2).first();
    }
    startServer();

    std::unique_ptr<TestClient> client;
    switch (test.sender) {
    case Sender::Member:
        client = logIn(kBobEmail, QStringLiteral("bob-pw"));
        break;
    case Sender::Administrator:
        client = logIn(kAnnEmail, QStringLiteral("ann-pw"));
        break;
    // Covers Anonymous and EmptyStore, which both connect without logging in and differ only in
    // whether accounts exist.
    default:
        client = connectClient();
    }
    // Taken after the login, so anything the login itself might alter is in both snapshots and
    // only the request's effect is compared. A case without a change expects this very snapshot
    // again, which is how refused requests are checked.
    ServerState expected = state();
    if (test.change)
        test.change(expected, firstTask);

    QVariantMap body = test.body;
    // Replaces the row's body for every user command, so a body written in such a row would have
    // no effect.
    if (test.action == kZDProtocolUserCommand)
        body = startEditingFirstTask(firstTask);

    // An empty error means silence is expected, so the request is sent without waiting for a
    // reply. The row's version is not passed on this path; version cases need an expected error.
    if (test.error.isEmpty()) {
        client->send(test.action, body, test.properties);
        // Requests of one connection are handled in order: once this one is answered, the
        // unanswered one has been handled too.
        if (test.staysOpen) {
            ASSERT_TRUE(client->request(kZDProtocolSetupServerRequest));
        }
    } else {
        const std::optional<QVariantMap> reply =
            client->request(test.action, body, test.properties, test.version);
        // Ends the test here when no reply came, since the checks below dereference it.
        ASSERT_TRUE(reply) << "no answer";
        EXPECT_EQ(reply->value(QStringLiteral("error")).toString(), test.error);
        // The answer carries no error in both setup cases; the accept flag tells them apart. It is
        // true when no account exists yet and false once the server is configured.
        if (test.action == kZDProtocolSetupServerRequest && test.error == kZDProtocolNoError) {
            EXPECT_EQ(reply->value(QStringLiteral("accept")).toBool(),
                      test.sender == Sender::EmptyStore);
        }
        if (test.action == kZDProtocolRequestUserList && test.error == kZDProtocolNoError) {
            const QVariantList list = reply->value(QStringLiteral("list")).toList();
            // The seeded team is Ann and Bob. The size is asserted first, because the loop below
            // would pass without checking anything on an empty list.
            ASSERT_EQ(list.size(), 2);
            for (const QVariant& entry : list)
                EXPECT_EQ(entry.toMap().value(QStringLiteral("password")), QString());
        }
    }

    if (test.staysOpen) {
        // A close by the server arrives through the event loop, so the loop runs for 50 ms before
        // the connection is taken to be still open.
        spinEventLoop(50);
        EXPECT_FALSE(client->isClosed());
    } else {
        EXPECT_TRUE(client->waitClosed());
    }
    // Compared last, when the reply, the follow-up request or the close has shown that the request
    // was handled.
    EXPECT_EQ(state(), expected);
}

// Delete and update requests name the account by its current email in the properties; the new data
// of an update travels separately in the body.
const RequestProperties kAboutBob{{QStringLiteral("email"), kBobEmail}};

// Changes name and email together, so the server can find Bob only through the email in the
// properties and not through the body.
QVariantMap bobRenamed()
{
    return accountInfo(QStringLiteral("Robert"), QStringLiteral("rob@example.com"), QString());
}

// Runs the test once for each row. The last argument turns the row's name into the test name, so
// names must be unique and made of letters, digits or underscores. Rows without an error, such as
// settings uploads and account edits, get no answer even when they succeed, so the state
// comparison is what separates an accepted request from an ignored one.
INSTANTIATE_TEST_SUITE_P(
    Requests, ClientRequestsTest,
    ::testing::Values(RequestCase{.name = "SetupWhileConfigured",
                                  .sender = Sender::Anonymous,
                                  .action = kZDProtocolSetupServerRequest,
                                  .error = kZDProtocolNoError},
                      RequestCase{.name = "SetupWhileEmpty",
                                  .sender = Sender::EmptyStore,
                                  .action = kZDProtocolSetupServerRequest,
                                  .error = kZDProtocolNoError},
                      RequestCase{.name = "FirstSetup",
                                  .sender = Sender::EmptyStore,
                                  .action = kZDProtocolUpdateServerConfigurationRequest,
                                  .body = {{"userList", QVariantList{carl(true)}},
                                           {"ftpInfo", kFtpInfo},
                                           {"smtpInfo", kSmtpInfo}},
                                  .error = kZDProtocolNoError,
                                  .change =
                                      [](ServerState& s, quint64) {
                                          // One request fills all four parts: Carl becomes both
                                          // the only account and the only document member, and
                                          // both settings maps are stored. The same upload is
                                          // refused once accounts exist, even when an
                                          // administrator sends it.
                                          s.accounts = QStringList{"Carl <carl@example.com> admin"};
                                          s.members = QStringList{"Carl <carl@example.com>"};
                                          s.ftpInfo = kFtpInfo;
                                          s.smtpInfo = kSmtpInfo;
                                      }},
                      RequestCase{.name = "SetupUploadWhileConfigured",
                                  .sender = Sender::Anonymous,
                                  .action = kZDProtocolUpdateServerConfigurationRequest,
                                  .body = {{"userList", QVariantList{carl(true)}}},
                                  .error = kZDProtocolWrongPrivilege},
                      RequestCase{.name = "SetupUploadByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolUpdateServerConfigurationRequest,
                                  .body = {{"userList", QVariantList{carl(true)}}},
                                  .error = kZDProtocolWrongPrivilege},
                      RequestCase{.name = "StorageSettingsByMember",
                                  .sender = Sender::Member,
                                  .action = kZDProtocolUpdateFtpSettings,
                                  .body = kFtpInfo},
                      RequestCase{.name = "StorageSettingsByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolUpdateFtpSettings,
                                  .body = kFtpInfo,
                                  .change =
                                      [](ServerState& s, quint64) {
                                          // Only the storage settings may change; the same body
                                          // sent by Bob leaves them as they were.
                                          s.ftpInfo = kFtpInfo;
                                      }},
                      RequestCase{.name = "MailSettingsWithoutLogin",
                                  .sender = Sender::Anonymous,
                                  .action = kZDProtocolUpdateSMTPSettings,
                                  .body = kSmtpInfo},
                      RequestCase{.name = "MailSettingsByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolUpdateSMTPSettings,
                                  .body = kSmtpInfo,
                                  .change =
                                      [](ServerState& s, quint64) {
                                          // The mail settings are replaced alone, so the
                                          // comparison also fails if this request touches the
                                          // storage settings.
                                          s.smtpInfo = kSmtpInfo;
                                      }},
                      RequestCase{.name = "ResetWithoutLogin",
                                  .sender = Sender::Anonymous,
                                  .action = kZDProtocolResetServer,
                                  .error = kZDProtocolWrongPrivilege},
                      RequestCase{.name = "ResetOfEmptyStore",
                                  .sender = Sender::EmptyStore,
                                  .action = kZDProtocolResetServer,
                                  .error = kZDProtocolWrongPrivilege},
                      RequestCase{.name = "ResetByMember",
                                  .sender = Sender::Member,
                                  .action = kZDProtocolResetServer,
                                  .error = kZDProtocolWrongPrivilege},
                      RequestCase{.name = "ResetByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolResetServer,
                                  .error = kZDProtocolNoError,
                                  .staysOpen = false,
                                  .change =
                                      [](ServerState& s, quint64) {
                                          // Both lists end up empty, while the settings and locks
                                          // are left out of the change and so must survive the
                                          // reset. The administrator still gets the answer before
                                          // the connection closes.
                                          s.accounts.clear();
                                          s.members.clear();
                                      }},
                      RequestCase{.name = "AccountListByMember",
                                  .sender = Sender::Member,
                                  .action = kZDProtocolRequestUserList,
                                  .error = kZDProtocolWrongPrivilege},
                      RequestCase{.name = "AccountListByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolRequestUserList,
                                  .error = kZDProtocolNoError},
                      RequestCase{.name = "AddAccountByMember",
                                  .sender = Sender::Member,
                                  .action = kZDProtocolAddUserList,
                                  .body = carl()},
                      RequestCase{.name = "AddAccountByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolAddUserList,
                                  .body = carl(),
                                  .change =
                                      [](ServerState& s, quint64) {
                                          // Carl goes to the end of both lists, and without the
                                          // admin flag his entry ends in "member". The next row
                                          // repeats the request with Bob's email and expects
                                          // neither list to grow.
                                          s.accounts.append("Carl <carl@example.com> member");
                                          s.members.append("Carl <carl@example.com>");
                                      }},
                      RequestCase{.name = "AddAccountWhoseEmailIsTaken",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolAddUserList,
                                  .body = accountInfo("Bobby", kBobEmail, "x")},
                      RequestCase{.name = "DeleteAccountByMember",
                                  .sender = Sender::Member,
                                  .action = kZDProtocolDeleteUserList,
                                  .properties = kAboutBob},
                      RequestCase{.name = "DeleteAccountByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolDeleteUserList,
                                  .properties = kAboutBob,
                                  .change =
                                      [](ServerState& s, quint64) {
                                          // Relies on Bob being the last entry of both lists, as
                                          // seeded. Adding someone after him in the team would
                                          // make this remove the wrong entry.
                                          s.accounts.removeLast();
                                          s.members.removeLast();
                                      }},
                      RequestCase{.name = "UpdateAccountByMember",
                                  .sender = Sender::Member,
                                  .action = kZDProtocolUpdateUserList,
                                  .body = bobRenamed(),
                                  .properties = kAboutBob},
                      RequestCase{.name = "UpdateAccountByAdministrator",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolUpdateUserList,
                                  .body = bobRenamed(),
                                  .properties = kAboutBob,
                                  .change =
                                      [](ServerState& s, quint64) {
                                          // The entry is rewritten in place: Bob keeps his
                                          // position and his member role while name and email
                                          // change in both lists.
                                          s.accounts.last() = "Robert <rob@example.com> member";
                                          s.members.last() = "Robert <rob@example.com>";
                                      }},
                      RequestCase{.name = "UpdateAccountToTakenEmail",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolUpdateUserList,
                                  .body = accountInfo("Bob", kAnnEmail, QString()),
                                  .properties = kAboutBob},
                      RequestCase{.name = "CommandWithoutLogin",
                                  .sender = Sender::Anonymous,
                                  .action = kZDProtocolUserCommand},
                      RequestCase{.name = "CommandOfMember",
                                  .sender = Sender::Member,
                                  .action = kZDProtocolUserCommand,
                                  .change =
                                      [](ServerState& s, quint64 firstTask) {
                                          // No task is locked before, so the list goes from empty
                                          // to just the first of the two seeded tasks. The row
                                          // above sends the same command without a login and
                                          // expects no lock.
                                          s.lockedTasks.append(firstTask);
                                      }},
                      RequestCase{.name = "UnknownRequest",
                                  .sender = Sender::Administrator,
                                  .action = "kZDProtocolMakeCoffee",
                                  .error = kZDProtocolUnknownRequestError,
                                  .staysOpen = false},
                      RequestCase{.name = "OldVersion",
                                  .sender = Sender::Administrator,
                                  .action = kZDProtocolRequestUserList,
                                  .version = "5.0",
                                  .error = kZDProtocolVersionError,
                                  .staysOpen = false},
                      RequestCase{.name = "NoVersion",
                                  .sender = Sender::EmptyStore,
                                  .action = kZDProtocolSetupServerRequest,
                                  .version = "",
                                  .error = kZDProtocolVersionError,
                                  .staysOpen = false}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

} // namespace
