// Which version of the document each login's answer holds: logins of the version being coded
// share that coding, a login after a change waits for a coding of its own version, and those
// that came during an older coding share the next one.

#include "LoginAnswerCache.h"
#include "EventLoopWait.h"
#include "PropertyListCoder.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The "document" of a test is a dictionary that only says its version.
class LoginAnswerCacheTest : public ::testing::Test
{
protected:
    struct Login
    {
        std::unique_ptr<QObject> context = std::make_unique<QObject>();
        bool admitted = false;
        int version = 0; // the version its answer holds, once ready
    };

    void request(Login& login)
    {
        cache.request(
            login.context.get(), [&login] { login.admitted = true; },
            [&login](const std::shared_ptr<const LoginAnswerCoding>& coding) {
                const std::optional<LoginAnswerCoding::Body> body =
                    coding->bodyFor({{QStringLiteral("error"), QStringLiteral("none")}});
                ASSERT_TRUE(body && !body->compressed);
                const QVariantMap answer =
                    PropertyListCoder::dictionnaryFromXMLData(body->pieces.join()).value();
                login.version = answer.value(QStringLiteral("document"))
                                    .toMap()
                                    .value(QStringLiteral("version"))
                                    .toInt();
            });
    }

    void change()
    {
        ++version;
        cache.documentChanged();
    }

    int version = 1;
    LoginAnswerCache cache{
        [this] {
            return std::optional<QVariant>(QVariantMap{{QStringLiteral("version"), version}});
        },
        1 << 30};
};

TEST_F(LoginAnswerCacheTest, EachLoginGetsTheVersionItWasAdmittedTo)
{
    Login first;
    request(first);
    EXPECT_TRUE(first.admitted) << "nothing under way: admitted to a coding of its own";
    Login alongside;
    request(alongside);
    EXPECT_TRUE(alongside.admitted) << "the version under way is still the document's";

    // The codings' results arrive from the event loop only, so the order below is fixed.
    change();
    Login afterChange, afterTwoChanges;
    request(afterChange);
    change();
    request(afterTwoChanges);
    EXPECT_FALSE(afterChange.admitted) << "an older version is under way: it waits";
    EXPECT_FALSE(afterTwoChanges.admitted);
    EXPECT_EQ(cache.codingsMade(), 1);

    ASSERT_TRUE(waitUntil([&] { return first.version != 0 && alongside.version != 0; }));
    EXPECT_EQ(first.version, 1);
    EXPECT_EQ(alongside.version, 1);
    // Both waiting ones go to one coding, of the version the document is at when it starts.
    EXPECT_TRUE(afterChange.admitted && afterTwoChanges.admitted);
    EXPECT_EQ(cache.codingsMade(), 2);
    ASSERT_TRUE(waitUntil([&] { return afterChange.version != 0 && afterTwoChanges.version; }));
    EXPECT_EQ(afterChange.version, 3);
    EXPECT_EQ(afterTwoChanges.version, 3);

    // A coded version is given at once, and shared.
    Login late;
    request(late);
    EXPECT_TRUE(late.admitted);
    EXPECT_EQ(late.version, 3);
    EXPECT_EQ(cache.codingsMade(), 2);
}

TEST_F(LoginAnswerCacheTest, ALoginThatGoesHearsNothing)
{
    Login gone, stays;
    request(gone);
    request(stays);
    gone.context.reset();
    ASSERT_TRUE(waitUntil([&] { return stays.version != 0; }));
    EXPECT_EQ(gone.version, 0);

    // One that goes while it waits for the next coding is never admitted.
    change();
    Login underWay;
    request(underWay);
    change();
    Login waiting, next;
    request(waiting);
    request(next);
    waiting.context.reset();
    ASSERT_TRUE(waitUntil([&] { return next.version != 0; }));
    EXPECT_EQ(underWay.version, 2);
    EXPECT_EQ(next.version, 3);
    EXPECT_FALSE(waiting.admitted);
}

} // namespace
