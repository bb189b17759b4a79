// Login answers share one coding of the document per version: logins of one version share it,
// a change is in every answer coded after it, a compressed answer carries the same document,
// and a login that races a stream of changes gets each change once: in its answer, or as a
// command after it.

#include "EventLoopWait.h"
#include "LoginAnswerCache.h"
#include "PropertyListCoder.h"
#include "ServerFixture.h"
#include "ZeltoDocument.h"

namespace {

const QString kTitle = QStringLiteral("title");

class LoginAnswerTest : public ServerFixture
{
protected:
    std::optional<QVariantMap> logInAgain(const QString& email, const QString& password)
    {
        late.push_back(connectClient());
        return late.back()->logIn(email, password);
    }

    static QVariantMap documentOf(const std::optional<QVariantMap>& answer)
    {
        return answer ? answer->value(QStringLiteral("document")).toMap() : QVariantMap();
    }

    // Bob logged in and Carl with an account, on a server whose answers are too large for a
    // plain frame and so go deflated, which keeps each coding under way for a while: changes
    // come meanwhile. Answers the identifier of Bob's first task.
    quint64 startWithSlowCodings()
    {
        setSetupAdjustment(
            [](DocumentServerSetup& setup) { setup.transportLimits.maxFrameBytes = 256 * 1024; });
        addTeam();
        addAccount(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"));
        const quint64 taskID = seedDocument(4000, false, kBobEmail).first();
        startServer();
        bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
        return taskID;
    }

    static std::shared_ptr<TestClient::Reply> startCarlsLogin(TestClient& carl)
    {
        return carl.start(kZDProtocolConnectionRequest,
                          {{QStringLiteral("email"), kCarlEmail},
                           {QStringLiteral("password"), QStringLiteral("carl-pw")}});
    }

    std::vector<std::unique_ptr<TestClient>> late;
    std::unique_ptr<TestClient> bob;
};

TEST_F(LoginAnswerTest, LoginsOfOneVersionShareOneCoding)
{
    addTeam();
    seedDocument(20, false, kBobEmail);
    startServer();
    const int before = server().loginAnswers().codingsMade();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(documentOf(logInAgain(kBobEmail, QStringLiteral("bob-pw"))),
                  server().document().toDictionnary());
    EXPECT_EQ(server().loginAnswers().codingsMade() - before, 1);

    ann->sendCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Ideas"));
    ASSERT_TRUE(
        waitUntil([&] { return ann->commandNames().contains(kZDZeltoProtocol_AddCategory); }));
    const QVariantMap after = documentOf(logInAgain(kBobEmail, QStringLiteral("bob-pw")));
    EXPECT_EQ(after, server().document().toDictionnary());
    EXPECT_EQ(server().document().categories().back()->title(), QStringLiteral("Ideas"));
    EXPECT_EQ(server().loginAnswers().codingsMade() - before, 2);
}

TEST_F(LoginAnswerTest, AnswersOnlyACompressedFrameHoldsCarryTheDocument)
{
    // A frame far smaller than the document: only a compressed answer fits.
    constexpr qint64 kFrameBytes = 64 * 1024;
    setSetupAdjustment(
        [](DocumentServerSetup& setup) { setup.transportLimits.maxFrameBytes = kFrameBytes; });
    addTeam();
    seedDocument(400, false, kBobEmail);
    startServer();
    ASSERT_GT(PropertyListCoder::serializeToXMLData(server().document().toDictionnary())->size(),
              kFrameBytes);
    for (const auto& [email, password] : {std::pair{kAnnEmail, QStringLiteral("ann-pw")},
                                          std::pair{kBobEmail, QStringLiteral("bob-pw")}}) {
        SCOPED_TRACE(email.toStdString());
        const std::optional<QVariantMap> answer = logInAgain(email, password);
        ASSERT_TRUE(answer);
        EXPECT_EQ(documentOf(answer), server().document().toDictionnary());
        EXPECT_EQ(answer->contains(QStringLiteral("users")), email == kAnnEmail);
    }
}

// Bob retitles his task again and again without waiting, while others log in: each of them
// sees every title from its answer's on, once and in order, and nothing before its answer.
TEST_F(LoginAnswerTest, LoginsRacingChangesSeeEachChangeOnce)
{
    constexpr int kUpdates = 60;
    constexpr int kLogins = 6;
    const quint64 taskID = startWithSlowCodings();
    QVariantMap task = server().document().taskForID(taskID)->toDictionnary();
    const QString firstTitle = task.value(kTitle).toString();

    std::vector<std::unique_ptr<TestClient>> carls;
    std::vector<std::shared_ptr<TestClient::Reply>> answers;
    for (int update = 0; update < kUpdates; ++update) {
        if (update % (kUpdates / kLogins) == 0) {
            carls.push_back(connectClient());
            answers.push_back(startCarlsLogin(*carls.back()));
        }
        task.insert(kTitle, QStringLiteral("Round %1").arg(update));
        bob->sendCommand(kZDZeltoProtocol_UpdateTask, task);
        // A turn of the loop now and then, so that the logins' checks come back in between.
        if (update % 4 == 0)
            spinEventLoop(1);
    }
    const QString lastTitle = QStringLiteral("Round %1").arg(kUpdates - 1);
    ASSERT_TRUE(
        waitUntil([&] { return server().document().taskForID(taskID)->title() == lastTitle; }));

    for (size_t i = 0; i < carls.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(waitUntil([&] { return answers[i]->done; }));
        ASSERT_TRUE(answers[i]->body);
        const std::unique_ptr<ZeltoDocument> answered =
            ZeltoDocument::initFromDictionnary(documentOf(answers[i]->body));
        ASSERT_TRUE(answered->taskForID(taskID));
        QStringList seen{answered->taskForID(taskID)->title()};
        ASSERT_TRUE(waitUntil([&] {
            const QList<TestClient::Received>& received = carls[i]->received();
            return seen.constFirst() == lastTitle ||
                   std::any_of(received.begin(), received.end(), [&](const auto& r) {
                       return r.body.value(QStringLiteral("object"))
                                  .toMap()
                                  .value(QStringLiteral("task"))
                                  .toMap()
                                  .value(kTitle) == lastTitle;
                   });
        }));
        for (const TestClient::Received& received : carls[i]->received()) {
            EXPECT_GT(received.order, answers[i]->order) << "a command before the answer";
            const QVariantMap command = received.body;
            if (command.value(QStringLiteral("command")) == kZDZeltoProtocol_UpdateTask)
                seen.append(command.value(QStringLiteral("object"))
                                .toMap()
                                .value(QStringLiteral("task"))
                                .toMap()
                                .value(kTitle)
                                .toString());
        }
        // The titles from the answer's on: consecutive rounds up to the last.
        const int from = seen.constFirst() == firstTitle
                             ? 0
                             : seen.constFirst().section(QLatin1Char(' '), 1).toInt() + 1;
        QStringList expected{seen.constFirst()};
        for (int round = from; round < kUpdates; ++round)
            expected.append(QStringLiteral("Round %1").arg(round));
        EXPECT_EQ(seen.join(QStringLiteral(", ")).toStdString(),
                  expected.join(QStringLiteral(", ")).toStdString());
    }
}

// Carl's clients go at every stage of their logins (password check, coding of the answer,
// sending it) while Bob keeps changing the document, so that codings start and end around
// them: the server drops what was meant for them and goes on serving everyone else.
TEST_F(LoginAnswerTest, ClientsThatGoDuringTheirLoginLeaveTheOthersServed)
{
    constexpr int kClients = 16;
    const quint64 taskID = startWithSlowCodings();
    QVariantMap task = server().document().taskForID(taskID)->toDictionnary();
    for (int n = 0; n < kClients; ++n) {
        std::unique_ptr<TestClient> carl = connectClient();
        startCarlsLogin(*carl);
        task.insert(kTitle, QStringLiteral("Round %1").arg(n));
        bob->sendCommand(kZDZeltoProtocol_UpdateTask, task);
        spinEventLoop(4 * n);
    }
    const QString lastTitle = QStringLiteral("Round %1").arg(kClients - 1);
    ASSERT_TRUE(
        waitUntil([&] { return server().document().taskForID(taskID)->title() == lastTitle; }));
    const std::optional<QVariantMap> answer = logInAgain(kCarlEmail, QStringLiteral("carl-pw"));
    EXPECT_EQ(documentOf(answer), server().document().toDictionnary());
    EXPECT_TRUE(waitUntil([&] { return server().clients().size() == 2; }))
        << "Bob and the last Carl, not " << server().clients().size();
}

} // namespace
