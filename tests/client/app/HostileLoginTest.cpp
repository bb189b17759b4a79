// ZeltoClient's window logging in to a hostile server whose answer holds millions of records
// that no index could reach: the client reads none of them, its memory stays proportional to
// what it inflated, and it stays usable.

#include "ClientService.h"
#include "ClientSession.h"
#include "ClientWindowFixture.h"
#include "ConnectionController.h"
#include "EventLoopWait.h"
#include "MessageConnection.h"
#include "MessageListener.h"
#include "PeakMemory.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerAnswerLimits.h"
#include "StoredValueBounds.h"
#include "ZeltoDocument.h"
#include "ZlibStream.h"

#include <gtest/gtest.h>

namespace {

// Answers every request with one body, already deflated, as a server would answer a login.
class HostileLoginPeer : public MessageListener
{
public:
    explicit HostileLoginPeer(QByteArray deflated) : m_deflated(std::move(deflated))
    {
        open(0, QHostAddress::LocalHost);
        connect(this, &MessageListener::accepted, this, [this](MessageConnection* connection) {
            connect(connection, &MessageConnection::receivedRequest, connection,
                    [this, connection](const ReceivedRequest& request) {
                        connection->respondWithPieces(request.number, {m_deflated},
                                                      QStringLiteral("application/xml"), true);
                    });
        });
    }

private:
    QByteArray m_deflated;
};

struct HostileCase
{
    const char* name;
    // The document's list the records stand in, and one record as the answer codes it.
    const char* list;
    QByteArray record;
    int count;
};

// A login answer for Ann whose document holds `count` copies of `record` in `list`.
QByteArray answerWith(const HostileCase& c, int count)
{
    User ann;
    ann.setName(QStringLiteral("Ann"));
    ann.setEmail(kAnnEmail);
    QVariantMap document{{QStringLiteral("categories"), QVariantList()},
                         {QStringLiteral("tasks"), QVariantList()},
                         {QStringLiteral("users"), QVariantList()},
                         {QStringLiteral("tags"), QVariantList()},
                         {QStringLiteral("comments"), QVariantList()}};
    document.insert(QString::fromLatin1(c.list), QVariantList{QStringLiteral("RECORDS")});
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("user"), ann.toDictionnaryWithPassword(false));
    reply.insert(QStringLiteral("userID"), kAnnEmail + QStringLiteral("_1"));
    reply.insert(QStringLiteral("document"), document);
    reply.insert(QStringLiteral("ftpInfo"), QVariantMap());
    const QByteArray coded = PropertyListCoder::serializeToXMLData(reply).value();
    // The stand-in's line, indentation included, becomes the records.
    const qsizetype at = coded.indexOf("<string>RECORDS</string>");
    const qsizetype lineStart = coded.lastIndexOf('\n', at) + 1;
    const qsizetype lineEnd = coded.indexOf('\n', at) + 1;
    const QByteArray line = coded.left(at).mid(lineStart) + c.record + '\n';
    QByteArray answer;
    answer.reserve(coded.size() + qsizetype(count) * line.size());
    answer.append(coded.left(lineStart));
    for (int n = 0; n < count; ++n)
        answer.append(line);
    answer.append(coded.mid(lineEnd));
    return answer;
}

class HostileLoginTest : public ClientWindowFixture,
                         public ::testing::WithParamInterface<HostileCase>
{
};

TEST(ServerAnswerLimits, AreWhatARealServerCanSend)
{
    EXPECT_EQ(ServerAnswerLimits::kMaxStoredBytes, StoredValueBounds::kMaxStoredBytes);
    const TransportLimits limits = ServerAnswerLimits::transportLimits();
    EXPECT_EQ(limits.maxFrameBytes, TransportLimits().maxFrameBytes)
        << "the frames a server sends are within its own limit";
    EXPECT_GE(limits.maxInflatedBytes, StoredValueBounds::kMaxStoredBytes * 9 / 8);
    EXPECT_LT(limits.maxInflatedBytes, TransportLimits().maxInflatedBytes);
}

TEST_P(HostileLoginTest, ReadsNoneOfTheRecordsAndStaysUsable)
{
    const HostileCase& c = GetParam();
    // The sanitizers' guard zones make any peak meaningless and every step slower: the
    // sanitized build reads fewer records and checks no bound.
    const int count = PeakMemory::kMeaningful ? c.count : c.count / 50;
    QByteArray answer = answerWith(c, count);
    const qint64 inflatedBytes = answer.size();
    ASSERT_LT(inflatedBytes, ServerAnswerLimits::kMaxAnswerBytes);
    HostileLoginPeer peer(ZlibStream::deflate(answer));
    answer = QByteArray();
    std::unique_ptr<ZeltoClientAppDelegate> client = makeClient();
    ASSERT_TRUE(PeakMemory::reset());
    const qint64 baselineKiB = PeakMemory::residentKiB();

    typeLogin(*client, kAnnEmail, QStringLiteral("ann-pw"), peer.port());
    ASSERT_TRUE(waitUntil([&] { return client->session().document() != nullptr; }, 240000));
    const qint64 grownKiB = PeakMemory::peakKiB() - baselineKiB;
    RecordProperty("InflatedMiB", int(inflatedBytes >> 20));
    RecordProperty("PeakGrowthMiB", int(grownKiB >> 10));
    if (PeakMemory::kMeaningful) {
        EXPECT_LT(grownKiB, (100ll * 1024 * 1024 + 8 * inflatedBytes) / 1024)
            << "inflated " << inflatedBytes / 1024 << " KiB";
    }

    const ZeltoDocument& document = *client->session().document();
    EXPECT_LE(document.tasks().size() + document.users().size() + document.tags().size() +
                  document.commentsArray().size() + document.categories().size(),
              2u)
        << "at most the first record of an identifier, and the uncategorized category";
    // Still usable: the sheet disconnects, and a later login to a real server goes through.
    client->connection().showConnectSheet();
    EXPECT_EQ(client->session().document(), nullptr);
    addTeam();
    seedDocument(1);
    startServer();
    EXPECT_TRUE(logIn(*client, kAnnEmail, QStringLiteral("ann-pw")));
    EXPECT_EQ(client->session().document()->tasks().size(), 1u);
}

const HostileCase kHostileCases[] = {
    {"EmptyTasks", "tasks", "<dict/>", 10'000'000},
    {"EmptyComments", "comments", "<dict/>", 10'000'000},
    {"EmptyTags", "tags", "<dict/>", 10'000'000},
    {"EmptyCategories", "categories", "<dict/>", 10'000'000},
    {"MembersOfOneIdentifier", "users", "<dict><key>ID</key><integer>5</integer></dict>",
     2'000'000},
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, HostileLoginTest, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
