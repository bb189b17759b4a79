// Notification mail end to end: real clients send commands to the real server, which mails
// through libcurl to an SMTP sink on 127.0.0.1.

#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "NotificationMailer.h"
#include "ServerFixture.h"
#include "SmtpMailSender.h"
#include "SmtpSink.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <functional>

namespace {

// Each test drives Ann's, Bob's and Carl's clients against a running server and compares what the
// SMTP sink received with the mails expected. The path is command, server, NotificationMailer,
// SmtpMailSender, sink; refusals come back as lines in a FailureRecorder. The base fixture builds
// the mailer and swaps relay settings at run time, so most tests copy the relay map, change one
// key, send an edit and wait for the sender to go idle before looking. The mailer must outlive the
// running server, and the recorder must outlive the mailer. Scenarios that differ just in action
// and expected mails are rows of one parameterized test.
const QString kRelayFrom = QStringLiteral("zelto@example.com");
const QString kLogin = QStringLiteral("login@example.com");
const QString kRelayPassword = QStringLiteral("relay-secret-pw");
// Compared as a whole list, names and order both, so a line break in a title that opened a new
// header would show up as an eighth entry.
const QStringList kHeaders{QStringLiteral("Date"),
                           QStringLiteral("From"),
                           QStringLiteral("To"),
                           QStringLiteral("Subject"),
                           QStringLiteral("MIME-Version"),
                           QStringLiteral("Content-Type"),
                           QStringLiteral("Content-Transfer-Encoding")};

// The failure lines of the sender, from its worker threads.
class FailureRecorder
{
public:
    // The returned function captures this recorder by pointer, so the recorder has to stay alive
    // and in place for as long as a sender may still call it.
    std::function<void(const QString&)> sink()
    {
        return [this](const QString& line) {
            QMutexLocker lock(&m_mutex);
            m_lines.append(line);
        };
    }
    // Returns a copy made under the lock, so a test can go through the lines while a worker is
    // still appending.
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    // Mutable because lines() is const and still has to lock.
    mutable QMutex m_mutex;
    QStringList m_lines;
};

struct Mail
{
    QString from;
    QString to;
    QString subject;
    QString body;

    // Orders by recipient and subject alone, while equality compares all four fields. Two mails
    // with the same recipient and subject would have no settled order after a sort, so a case
    // should not expect such a pair with different bodies.
    bool operator<(const Mail& other) const
    {
        return std::tie(to, subject) < std::tie(other.to, other.subject);
    }
    bool operator==(const Mail&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it to show readable mails when a
// comparison of lists fails.
void PrintTo(const Mail& mail, std::ostream* out)
{
    *out << "{" << mail.from.toStdString() << " -> " << mail.to.toStdString() << ": "
         << mail.subject.toStdString() << " / " << mail.body.toStdString() << "}";
}

// Ann (administrator), Bob and Carl; the task "Report" has Ann and Bob as members, "Other"
// has Bob. Mail is switched on once the task is set up, with the sink as relay.
class NotificationMailTest : public ServerFixture
{
public:
    // The order matters: the sink starts first because its port goes into the relay settings, the
    // accounts and tasks exist before the server starts, and the relay is set last so that
    // preparing the task sends no mail.
    void SetUp() override
    {
        ServerFixture::SetUp();
        // With no login and password given, the sink takes mail without authentication. A sink
        // that can't start skips the test instead of failing it.
        if (const std::optional<QString> error = sink.start({}, {}, sinkTls))
            GTEST_SKIP() << error->toStdString();
        addTeam();
        addAccount(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"));
        const QList<quint64> tasks = seedDocument({kAnnEmail, kBobEmail});
        task = tasks[0];
        otherTask = tasks[1];
        auto smtp = std::make_unique<SmtpMailSender>(failures.sink(), senderLimits);
        // Taken before the move below: the mailer then owns the sender, and this plain pointer is
        // what the tests use to wait for it.
        sender = smtp.get();
        // The document is passed as a function because the server isn't started yet here; it is
        // looked up when the mailer asks for it.
        mailer = std::make_unique<NotificationMailer>(
            settings(), accounts(),
            [this]() -> const ZeltoDocument& { return server().document(); }, std::move(smtp));
        // Handed over as a plain pointer while the fixture keeps ownership, hence the stop before
        // the reset in TearDown.
        setMail(mailer.get());
        startServer();
        ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
        bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
        carl = logIn(kCarlEmail, QStringLiteral("carl-pw"));
        update(*ann, [this](QVariantMap& form) { setMembers(form, {kAnnEmail, kBobEmail}); });
        setTitle(QStringLiteral("Report"));
        // Kept as a member so that a test can copy it and change a single key. The username and
        // password are filled in although authentication is off, which lets tests show that they
        // are not used for a login until asked.
        relay = {{QStringLiteral("useEmailService"), true},
                 {QStringLiteral("smtpServerAddress"), QStringLiteral("127.0.0.1")},
                 {QStringLiteral("smtpServerPort"), sink.port()},
                 {QStringLiteral("smtpServerFrom"), kRelayFrom},
                 {QStringLiteral("smtpServerUsername"), kLogin},
                 {QStringLiteral("smtpServerPassword"), kRelayPassword},
                 {QStringLiteral("smtpUseAuth"), false},
                 {QStringLiteral("smtpUseTLS"), false}};
        settings().setSmtpInfo(relay);
    }

    // The server stops first because it still points to the mailer. Resetting the mailer then
    // destroys the sender while the recorder it reports to is alive. A test may have done both
    // already; resetting an empty pointer does nothing.
    void TearDown() override
    {
        stopServer();
        mailer.reset();
        ServerFixture::TearDown();
    }

    // The ID of the user in the document, not of the account. The result is dereferenced
    // unchecked, so the email must belong to a user the document knows.
    quint64 member(const QString& email) { return server().document().userForEmail(email)->ID(); }
    // Names the task just added only if sendAndWait() has returned for the command that added it
    // and no other task came since.
    quint64 lastTask() { return server().document().tasks().back()->ID(); }
    // A reference, so cases change rights, attributes and settings in place, without a command and
    // without any client hearing of it.
    User& account(const QString& email) { return *accounts().userForEmail(email); }
    void setRelay(const QVariantMap& info) { settings().setSmtpInfo(info); }

    // Repeated emails are kept as repeated IDs on purpose: the cases about members listed many
    // times depend on the duplicates reaching the server.
    void setMembers(QVariantMap& form, const QStringList& emails)
    {
        QList<quint64> members;
        for (const QString& email : emails)
            members.append(member(email));
        form.insert(QStringLiteral("users"), DictionaryValues::fromUInt64List(members));
    }
    void setTitle(const QString& title)
    {
        // Mail is still off here, or the case wants this title's mail.
        update(*ann, [&](QVariantMap& form) { form.insert(QStringLiteral("title"), title); });
    }

    // Sends the command and waits until every client has it back.
    void sendAndWait(TestClient& from, const QString& command, const QVariant& object)
    {
        // The counts are taken before sending, otherwise a fast reply could already be included
        // and the wait would never end. A client that had 2 commands is waited for until it has 3.
        // Only the number is checked, not which command came, and all three clients must be
        // connected.
        QList<qsizetype> before;
        for (TestClient* client : {ann.get(), bob.get(), carl.get()})
            before.append(client->commands().size());
        from.sendCommand(command, object);
        // Steps through the counts in the same client order as the loop that filled them; the two
        // lists of clients have to stay alike.
        qsizetype n = 0;
        for (TestClient* client : {ann.get(), bob.get(), carl.get()}) {
            const qsizetype wanted = before[n++] + 1;
            ASSERT_TRUE(waitUntil([&] { return client->commands().size() >= wanted; }));
        }
    }
    // Sends the whole task as the server holds it now, with the change applied on top, so earlier
    // edits are kept. A zero ID stands for the fixture's own task.
    void update(TestClient& from, const std::function<void(QVariantMap&)>& change,
                quint64 which = 0)
    {
        QVariantMap form = server().document().taskForID(which ? which : task)->toDictionnary();
        change(form);
        sendAndWait(from, kZDZeltoProtocol_UpdateTask, form);
    }

    // Every mail the relay took once the sender is idle, in a fixed order.
    QList<Mail> delivered()
    {
        // An EXPECT and not an ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. After a timeout the mails that did arrive are still compared.
        EXPECT_TRUE(sender->waitForDone(30000));
        QList<Mail> mails;
        for (const QJsonObject& json : sink.mails()) {
            // One recipient per envelope: members are mailed separately, and the first address is
            // then the whole of it.
            EXPECT_EQ(json.value(QStringLiteral("to")).toArray().size(), 1);
            QStringList headers;
            for (const QJsonValue& header : json.value(QStringLiteral("headers")).toArray())
                headers.append(header.toString());
            EXPECT_EQ(headers, kHeaders);
            EXPECT_EQ(json.value(QStringLiteral("contentType")).toString(),
                      QStringLiteral("text/plain"));
            EXPECT_EQ(json.value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
            // This makes the function unfit for mails with very long lines, which come as
            // quoted-printable; the test for those reads the sink itself.
            EXPECT_EQ(json.value(QStringLiteral("transferEncoding")).toString(),
                      QStringLiteral("8bit"));
            QString body = json.value(QStringLiteral("body")).toString();
            // Drops only the line ends closing the message, so expected bodies are written without
            // them. Breaks inside the text stay and are compared.
            while (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r')))
                body.chop(1);
            mails.append({json.value(QStringLiteral("from")).toString(),
                          json.value(QStringLiteral("to")).toArray().at(0).toString(),
                          json.value(QStringLiteral("subject")).toString(), body});
        }
        // Arrival order says nothing when worker threads send the mails, so both sides of a
        // comparison are sorted.
        std::sort(mails.begin(), mails.end());
        return mails;
    }

    SmtpSink sink;
    // Set by a test's fixture before SetUp.
    SmtpSink::Tls sinkTls;
    // Read when SetUp builds the sender, so a derived fixture has to fill it in before calling the
    // base SetUp.
    SmtpMailSender::Limits senderLimits;
    // Declared before the mailer, so it is destroyed after it even if no one resets the mailer.
    FailureRecorder failures;
    // Not owned, and dangling once the mailer is reset or replaced; a test that installs another
    // mailer must point it to the new sender.
    SmtpMailSender* sender = nullptr;
    std::unique_ptr<NotificationMailer> mailer;
    QVariantMap relay;
    quint64 task = 0;
    quint64 otherTask = 0;
    std::unique_ptr<TestClient> ann;
    std::unique_ptr<TestClient> bob;
    std::unique_ptr<TestClient> carl;
};

// Takes the recipient first and the sender last, unlike the field order of Mail, so that the
// sender can default to the relay's configured address.
Mail mail(const QString& to, const QString& subject, const QString& body,
          const QString& from = kRelayFrom)
{
    return {from, to, subject, body};
}

// The action gets the fixture from outside the class, which is why the fixture's members are
// public. The expected mails may be listed in any order.
struct MailCase
{
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters and digits.
    const char* name;
    std::function<void(NotificationMailTest&)> act;
    QList<Mail> expected;
};

void PrintTo(const MailCase& test, std::ostream* out)
{
    *out << test.name;
}

class NotificationMailCases : public NotificationMailTest,
                              public ::testing::WithParamInterface<MailCase>
{
};

TEST_P(NotificationMailCases, EnvelopeSubjectAndBody)
{
    GetParam().act(*this);
    QList<Mail> expected = GetParam().expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(delivered(), expected);
    // A mail that failed would be missing above, but one that failed in addition to the expected
    // ones shows only here.
    EXPECT_EQ(failures.lines(), QStringList());
}

const QString kEdited = QStringLiteral("Zelto5 - \"Report\" task edited");
const QString kAnnEdited = QStringLiteral("Ann has edited the task \"Report\"");

// Ann sends the command and is a member herself. A new task mails her too, whereas an edit of hers
// mails just the others.
void addTask(NotificationMailTest& t)
{
    ZeltoTask fresh(0);
    fresh.setTitle(QStringLiteral("New"));
    QVariantMap form = fresh.toDictionnary();
    t.setMembers(form, {kAnnEmail, kBobEmail});
    t.sendAndWait(*t.ann, kZDZeltoProtocol_AddTasks, QVariantList{form});
}

void complete(NotificationMailTest& t)
{
    t.update(*t.ann, [](QVariantMap& form) { form.insert(QStringLiteral("done"), true); });
}

void editDescription(NotificationMailTest& t)
{
    t.update(*t.ann, [](QVariantMap& form) {
        form.insert(QStringLiteral("description"), QStringLiteral("changed"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, NotificationMailCases,
    ::testing::Values(
        MailCase{"NewTaskTellsEveryMemberTheSenderToo",
                 addTask,
                 {mail(kAnnEmail, QStringLiteral("Zelto5 - You've been assigned to task \"New\""),
                       QStringLiteral("Ann assigned you to task \"New\"")),
                  mail(kBobEmail, QStringLiteral("Zelto5 - You've been assigned to task \"New\""),
                       QStringLiteral("Ann assigned you to task \"New\""))}},
        MailCase{"MailOffSendsNothing",
                 [](NotificationMailTest& t) {
                     // Only the switch changes; the address still leads to the sink, so a mail
                     // sent in spite of it would arrive and fail the case.
                     QVariantMap off = t.relay;
                     off.insert(QStringLiteral("useEmailService"), false);
                     t.setRelay(off);
                     addTask(t);
                     complete(t);
                     t.sendAndWait(*t.ann, kZDZeltoProtocol_CommentTask,
                                   QVariantMap{{QStringLiteral("taskID"), t.task},
                                               {QStringLiteral("text"), QStringLiteral("hi")}});
                 },
                 {}},
        MailCase{"CompletionTellsBobAndTheAdministrators",
                 complete,
                 {mail(kBobEmail, QStringLiteral("Zelto5 - \"Report\" task completed"),
                       QStringLiteral("Ann has completed the task \"Report\"")),
                  mail(kAnnEmail, QStringLiteral("Zelto5 - \"Report\" task completed"),
                       QStringLiteral("Ann has completed the task \"Report\""))}},
        MailCase{"CompletionToldToAnAdministratorMemberOnly",
                 [](NotificationMailTest& t) {
                     // With Bob an administrator as well as a member, Ann's copy from the case
                     // above is no longer expected: she completed the task herself, and Bob gets a
                     // single mail.
                     t.account(kBobEmail).attributes().insert(kUserAttributesIsAdmin, true);
                     complete(t);
                 },
                 {mail(kBobEmail, QStringLiteral("Zelto5 - \"Report\" task completed"),
                       QStringLiteral("Ann has completed the task \"Report\""))}},
        MailCase{
            "AddedMemberIsToldOfTheAssignmentOnly",
            [](NotificationMailTest& t) {
                // Members and date change in one command. Bob, a member before and after, hears of
                // the new date; Carl, who joins with it, gets the assignment and no second mail
                // about the date.
                t.update(*t.ann, [&](QVariantMap& form) {
                    t.setMembers(form, {kAnnEmail, kBobEmail, kCarlEmail});
                    form.insert(QStringLiteral("noDueDate"), false);
                    form.insert(QStringLiteral("date"),
                                QDateTime(QDate(2030, 1, 2), QTime(9, 0), QTimeZone::utc()));
                });
            },
            {mail(kBobEmail, QStringLiteral("Zelto5 - \"Report\" task reschedule"),
                  QStringLiteral("Ann has rescheduled the task \"Report\"")),
             mail(kCarlEmail, QStringLiteral("Zelto5 - You've been assigned to task \"Report\""),
                  QStringLiteral("Ann assigned you to task \"Report\""))}},
        MailCase{
            "RemovedMemberIsToldOfTheRemovalOnly",
            [](NotificationMailTest& t) {
                t.update(*t.ann, [&](QVariantMap& form) { t.setMembers(form, {kAnnEmail}); });
            },
            {mail(kBobEmail, QStringLiteral("Zelto5 - You've been removed from task \"Report\""),
                  QStringLiteral("Ann removed you you from task \"Report\""))}},
        MailCase{"RemovalMailOff",
                 [](NotificationMailTest& t) {
                     // Bob's own setting is off, and the empty list also shows that no edit mail
                     // takes the place of the removal mail.
                     t.account(kBobEmail).settings().insert(kUserSettingsUnassignNotification,
                                                            false);
                     t.update(*t.ann, [&](QVariantMap& form) { t.setMembers(form, {kAnnEmail}); });
                 },
                 {}},
        MailCase{"CommentTellsTheOtherMembers",
                 [](NotificationMailTest& t) {
                     t.sendAndWait(*t.ann, kZDZeltoProtocol_CommentTask,
                                   QVariantMap{{QStringLiteral("taskID"), t.task},
                                               {QStringLiteral("text"), QStringLiteral("hi")}});
                 },
                 {mail(kBobEmail, QStringLiteral("Zelto5 - New comment on task \"Report\""),
                       QStringLiteral("Ann added a comment to the task \"Report\""))}},
        MailCase{"NoFromSendsFromTheLogin",
                 [](NotificationMailTest& t) {
                     // The key is removed here and set to an empty string in the next case, and
                     // the two differ: a missing sender falls back to the login, an empty one is
                     // used as it is.
                     QVariantMap info = t.relay;
                     info.remove(QStringLiteral("smtpServerFrom"));
                     t.setRelay(info);
                     editDescription(t);
                 },
                 {mail(kBobEmail, kEdited, kAnnEdited, kLogin)}},
        MailCase{"EmptyFromSendsFromTheEmptyAddress",
                 [](NotificationMailTest& t) {
                     QVariantMap info = t.relay;
                     info.insert(QStringLiteral("smtpServerFrom"), QString());
                     t.setRelay(info);
                     editDescription(t);
                 },
                 // The relay writes the empty reverse path as "<>".
                 {mail(kBobEmail, kEdited, kAnnEdited, QStringLiteral("<>"))}},
        MailCase{
            "LineBreaksNeverMakeAHeader",
            [](NotificationMailTest& t) {
                // The subject loses the line break, so the two parts run together as "ReportBcc:",
                // while the body keeps it. The header list checked in delivered() confirms that no
                // Bcc header came of it.
                t.setTitle(QStringLiteral("Report\r\nBcc: carl@example.com"));
            },
            {mail(kBobEmail, QStringLiteral("Zelto5 - \"ReportBcc: carl@example.com\" task edited"),
                  QStringLiteral("Ann has edited the task \"Report\r\nBcc: "
                                 "carl@example.com\""))}},
        MailCase{"AMemberListedManyTimesIsMailedOnce",
                 [](NotificationMailTest& t) {
                     t.update(*t.ann, [&](QVariantMap& form) {
                         t.setMembers(form, QStringList{kAnnEmail} + QStringList(1000, kBobEmail));
                         form.insert(QStringLiteral("description"), QStringLiteral("changed"));
                     });
                 },
                 {mail(kBobEmail, kEdited, kAnnEdited)}},
        MailCase{"ANewTaskWithRepeatedMembersMailsEachOnceAndSoDoItsComments",
                 [](NotificationMailTest& t) {
                     // Fifty entries for Bob must give two mails in all, one for the assignment
                     // and one for the comment. Ann isn't a member here, so nothing goes to her.
                     ZeltoTask fresh(0);
                     fresh.setTitle(QStringLiteral("Many"));
                     QVariantMap form = fresh.toDictionnary();
                     t.setMembers(form, QStringList(50, kBobEmail));
                     t.sendAndWait(*t.ann, kZDZeltoProtocol_AddTasks, QVariantList{form});
                     const quint64 added = t.lastTask();
                     t.sendAndWait(*t.ann, kZDZeltoProtocol_CommentTask,
                                   QVariantMap{{QStringLiteral("taskID"), added},
                                               {QStringLiteral("text"), QStringLiteral("hi")}});
                 },
                 {mail(kBobEmail, QStringLiteral("Zelto5 - You've been assigned to task \"Many\""),
                       QStringLiteral("Ann assigned you to task \"Many\"")),
                  mail(kBobEmail, QStringLiteral("Zelto5 - New comment on task \"Many\""),
                       QStringLiteral("Ann added a comment to the task \"Many\""))}},
        MailCase{"NonAsciiTitle",
                 [](NotificationMailTest& t) { t.setTitle(QStringLiteral("Café ✓ 日本語")); },
                 {mail(kBobEmail, QStringLiteral("Zelto5 - \"Café ✓ 日本語\" task edited"),
                       QStringLiteral("Ann has edited the task \"Café ✓ 日本語\""))}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationMailTest, LoginOnlyWhenAsked)
{
    // A second sink that demands a login. The first edit goes out with authentication off and must
    // fail even though the settings hold the right name and password; the second, with it on, must
    // get through.
    SmtpSink guarded;
    ASSERT_EQ(guarded.start(kLogin, kRelayPassword), std::nullopt);
    QVariantMap info = relay;
    info.insert(QStringLiteral("smtpServerPort"), guarded.port());
    settings().setSmtpInfo(info);
    editDescription(*this);
    ASSERT_TRUE(sender->waitForDone(30000));
    EXPECT_TRUE(guarded.mails().isEmpty());
    ASSERT_EQ(failures.lines().size(), 1);
    EXPECT_TRUE(failures.lines()[0].startsWith(QStringLiteral("Couldn't not send mail: ")));

    info.insert(QStringLiteral("smtpUseAuth"), true);
    settings().setSmtpInfo(info);
    update(*ann, [](QVariantMap& form) {
        form.insert(QStringLiteral("description"), QStringLiteral("again"));
    });
    ASSERT_TRUE(sender->waitForDone(30000));
    ASSERT_EQ(guarded.mails().size(), 1);
    EXPECT_EQ(guarded.mails()[0].value(QStringLiteral("login")).toString(), kLogin);
    // Still the one line from the first attempt, so the second mail went through without a
    // failure.
    EXPECT_EQ(failures.lines().size(), 1);
}

TEST_F(NotificationMailTest, AMailBombSendsOneMailPerMemberAndTheTeamIsServed)
{
    // Bob lists Carl ten thousand times; the mails are decided on sets.
    account(kBobEmail).rights().insert(kUserRightsCanAssignTask, true);
    // Bob sends 10002 entries that name three people. Ann gets the edit, Carl the assignment and
    // Bob, as the sender, nothing, which leaves two mails.
    update(*bob, [&](QVariantMap& form) {
        setMembers(form, QStringList{kAnnEmail, kBobEmail} + QStringList(10000, kCarlEmail));
    });
    ASSERT_TRUE(sender->waitForDone(30000));
    QStringList recipients;
    for (const Mail& sent : delivered())
        recipients.append(sent.to);
    recipients.sort();
    EXPECT_EQ(recipients, (QStringList{kAnnEmail, kCarlEmail}));
    EXPECT_EQ(server().document().taskForID(task)->users().size(), 3);

    // Both an open connection and a new login are tried afterwards, the latter with an answer that
    // carries the complete task list.
    ASSERT_TRUE(carl->request(kZDProtocolSetupServerRequest));
    const std::unique_ptr<TestClient> admin = connectClient();
    const std::optional<QVariantMap> reply = admin->logIn(kAnnEmail, QStringLiteral("ann-pw"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value(QStringLiteral("document"))
                  .toMap()
                  .value(QStringLiteral("tasks"))
                  .toList()
                  .size(),
              qsizetype(server().document().tasks().size()));
}

TEST_F(NotificationMailTest, ALineLongerThanAMailLineArrivesWhole)
{
    QString title;
    // Each round adds 11 characters, so the title ends at 5005. The text mixes non-ASCII
    // characters with "=", which quoted-printable has to escape, so a decoding slip would change
    // the body.
    while (title.size() < 5000)
        title += QStringLiteral("Långt ✓ =x ");
    setTitle(title);
    ASSERT_TRUE(sender->waitForDone(30000));
    ASSERT_EQ(sink.mails().size(), 1);
    const QJsonObject json = sink.mails().front();
    EXPECT_EQ(json.value(QStringLiteral("transferEncoding")).toString(),
              QStringLiteral("quoted-printable"));
    QString body = json.value(QStringLiteral("body")).toString();
    while (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r')))
        body.chop(1);
    EXPECT_EQ(body, QStringLiteral("Ann has edited the task \"%1\"").arg(title));
    // 998 bytes is the longest line the mail format allows, not counting its line end. The raw
    // text is measured in UTF-8 because the limit is on bytes, not characters.
    for (const QString& line :
         json.value(QStringLiteral("raw")).toString().split(QStringLiteral("\r\n")))
        EXPECT_LE(line.toUtf8().size(), 998);
    EXPECT_EQ(failures.lines(), QStringList());
}

TEST_F(NotificationMailTest, TlsIsRequiredWhenAsked)
{
    // The sink offers no STARTTLS: the mail fails rather than going in clear.
    QVariantMap info = relay;
    info.insert(QStringLiteral("smtpUseTLS"), true);
    settings().setSmtpInfo(info);
    editDescription(*this);
    ASSERT_TRUE(sender->waitForDone(30000));
    EXPECT_TRUE(sink.mails().isEmpty());
    ASSERT_EQ(failures.lines().size(), 1);
    EXPECT_TRUE(failures.lines()[0].startsWith(QStringLiteral("Couldn't not send mail: ")));
}

TEST_F(NotificationMailTest, CommandsFlowWhileTheRelayIsSilent)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // Keeps note of the accepted connections and never answers them. The sockets are children of
    // the server object, which deletes them.
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held.append(socket);
    });
    QVariantMap info = relay;
    info.insert(QStringLiteral("smtpServerPort"), silent.serverPort());
    settings().setSmtpInfo(info);

    editDescription(*this);
    // Makes sure a mail is really stuck at the relay before the further commands are sent; without
    // this they might all pass before the sender had even connected.
    ASSERT_TRUE(waitUntil([&] { return !held.isEmpty(); }));
    // The mail waits for a greeting that never comes; the commands go on meanwhile.
    for (int n = 0; n < 5; ++n) {
        update(*ann, [n](QVariantMap& form) {
            form.insert(QStringLiteral("description"), QStringLiteral("step %1").arg(n));
        });
    }
    EXPECT_EQ(server().document().taskForID(task)->description(), QStringLiteral("step 4"));
    // The stop gives the stuck mails up without reporting them.
    stopServer();
    // Destroys the sender before the lines are read, so nothing can be added after the check.
    mailer.reset();
    EXPECT_EQ(failures.lines(), QStringList());
}

// A relay that offers STARTTLS with a certificate the sender trusts.
class StartTlsMailTest : public NotificationMailTest
{
protected:
    // The certificate goes into the sink's and the sender's settings before the base SetUp, which
    // passes them on when it starts the one and builds the other. TLS is asked for afterwards,
    // because the base SetUp ends by storing a relay without it.
    void SetUp() override
    {
        ASSERT_TRUE(certificates.isValid());
        const std::optional<SmtpSink::Tls> tls = SmtpSink::makeCertificate(certificates.path());
        ASSERT_TRUE(tls);
        sinkTls = *tls;
        // The relay's own certificate serves as the list of authorities, which is what makes this
        // sender trust it.
        senderLimits.caBundlePath = tls->certificate;
        NotificationMailTest::SetUp();
        QVariantMap info = relay;
        info.insert(QStringLiteral("smtpUseTLS"), true);
        setRelay(info);
    }

    // Holds the certificate files for the life of the test; they are removed with the object.
    QTemporaryDir certificates;
};

TEST_F(StartTlsMailTest, MailGoesOverTlsToATrustedRelay)
{
    editDescription(*this);
    ASSERT_TRUE(sender->waitForDone(30000));
    EXPECT_EQ(failures.lines(), QStringList());
    ASSERT_EQ(sink.mails().size(), 1);
    EXPECT_TRUE(sink.mails().front().value(QStringLiteral("tls")).toBool());
    EXPECT_EQ(delivered(), QList<Mail>{mail(kBobEmail, kEdited, kAnnEdited)});
}

TEST_F(StartTlsMailTest, ARelayWhoseCertificateIsNotTrustedGetsNoMail)
{
    // The system's authorities, which never signed the relay's certificate.
    stopServer();
    // Built without the fixture's limits, so the bundle with the relay's certificate isn't passed
    // on.
    auto untrusting = std::make_unique<SmtpMailSender>(failures.sink());
    sender = untrusting.get();
    // This assignment destroys the old mailer and its sender, so the server that pointed to them
    // had to be stopped first.
    mailer = std::make_unique<NotificationMailer>(
        settings(), accounts(), [this]() -> const ZeltoDocument& { return server().document(); },
        std::move(untrusting));
    setMail(mailer.get());
    startServer();
    // All three clients log in anew, since sendAndWait() waits for each of them.
    ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    carl = logIn(kCarlEmail, QStringLiteral("carl-pw"));
    editDescription(*this);
    ASSERT_TRUE(sender->waitForDone(30000));
    EXPECT_TRUE(sink.mails().isEmpty());
    ASSERT_EQ(failures.lines().size(), 1);
    EXPECT_TRUE(failures.lines()[0].startsWith(QStringLiteral("Couldn't not send mail: ")));
}

// The server's own mailer, as the program runs it: a relay nobody listens on fails, and the
// failure line holds no password.
class OwnMailerTest : public ServerFixture
{
};

TEST_F(OwnMailerTest, RefusedRelayIsLoggedWithoutThePassword)
{
    FailureRecorder failures;
    // With no mailer given, the server makes its own and reports failures to the function passed
    // here.
    setMail(nullptr, failures.sink());
    addTeam();
    seedDocument({kBobEmail});
    // Authentication is on, so the password really is part of what the sender works with when the
    // connection is refused.
    settings().setSmtpInfo({{QStringLiteral("useEmailService"), true},
                            {QStringLiteral("smtpServerAddress"), QStringLiteral("127.0.0.1")},
                            {QStringLiteral("smtpServerPort"), freeLocalPort()},
                            {QStringLiteral("smtpServerUsername"), kLogin},
                            {QStringLiteral("smtpServerPassword"), kRelayPassword},
                            {QStringLiteral("smtpUseAuth"), true}});
    startServer();
    const std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    ZeltoTask fresh(0);
    QVariantMap form = fresh.toDictionnary();
    // Ann assigns the task to herself, which is enough for a mail because a new task also mails
    // its sender.
    form.insert(QStringLiteral("users"), DictionaryValues::fromUInt64List(
                                             {server().document().userForEmail(kAnnEmail)->ID()}));
    ann->sendCommand(kZDZeltoProtocol_AddTasks, QVariantList{form});
    // The test has no pointer to this sender to wait on, so the failure line itself is the sign
    // that the attempt is over.
    ASSERT_TRUE(waitUntil([&] { return !failures.lines().isEmpty(); }, 30000));
    const QString line = failures.lines()[0];
    EXPECT_TRUE(line.startsWith(QStringLiteral("Couldn't not send mail: "))) << line.toStdString();
    EXPECT_FALSE(line.contains(kRelayPassword));
    // The recorder is local to the test, so the server and its mailer have to stop before it goes
    // out of scope.
    stopServer();
}

} // namespace
