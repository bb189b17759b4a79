/*
 * Checks the rules for finding, offering and downloading an update, with fixed inputs in place of
 * a network or a clock. Version texts become numbers, the decision compares these numbers, and
 * further rules build the URL, judge when a check is due, name the saved file and format sizes and
 * speeds. Times are passed in as seconds, so the interval and progress tests give the same result
 * on each run.
 */
#include "UpdateRules.h"
#include "DownloadProgressMeter.h"

#include <gtest/gtest.h>

using namespace UpdateRules;

namespace {

TEST(UpdateRulesTest, VersionTextsBecomeNumbers)
{
    // The first three parts weigh 10000, 100 and 1, so "5.1" is 50000 + 100 and a fourth part is
    // ignored. Parts are not capped at 99: "5.1.100" is 50000 + 100 + 100 = 50200, the same as
    // "5.2". An empty part counts as 0, and text after the leading digits is dropped. 429497 *
    // 10000 is 4294970000, which less 2^32 leaves 2704.
    const struct
    {
        const char* text;
        quint32 number;
    } cases[] = {
        {"5.1", 50100},     {"5.0.12", 50012},  {"5.10", 51000}, {"5", 50000},
        {"5.1.100", 50200}, {"5.2", 50200},     {"", 0},         {"x.y", 0},
        {"5b3.1rc", 50100}, {"1.2.3.4", 10203}, {"0.0.0", 0},    {"5..7", 50007},
        {"429497.0", 2704}, // wraps at 2^32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(versionStringToInt(QString::fromLatin1(c.text)), c.number);
    }
}

TEST(UpdateRulesTest, OnlyANewerVersionIsOffered)
{
    // A running "5.10" is 51000 and beats the offered 50200, which a comparison as text would get
    // wrong. The silent flag changes only the answer when no newer version exists. The separator
    // is matched with its case, so "<BR>" leaves a single part, and a body that is not valid UTF-8
    // gives Nothing.
    const struct
    {
        const char* body;
        const char* running;
        bool silent;
        Decision decision;
    } cases[] = {
        {"5.2<br>https://u.example/Z.tgz<br>Zelto 5.2", "5.1", false, Decision::Offer},
        {"5.2<br>https://u.example/Z.tgz<br>Zelto 5.2", "5.1", true, Decision::Offer},
        {"5.2<br>https://u.example/Z.tgz<br>Zelto 5.2", "5.2", false, Decision::UpToDate},
        {"5.2<br>https://u.example/Z.tgz<br>Zelto 5.2", "5.2", true, Decision::Nothing},
        {"5.2<br>https://u.example/Z.tgz<br>Zelto 5.2", "5.10", false, Decision::UpToDate},
        {"5.2<br>https://u.example/Z.tgz<br>t<br>more", "5.1", false, Decision::Offer},
        // Two parts end silently, also in an interactive check.
        {"5.2<br>https://u.example/Z.tgz", "5.1", false, Decision::Nothing},
        {"", "5.1", false, Decision::Nothing},
        {"5.2<BR>https://u.example/Z.tgz<BR>t", "5.1", false, Decision::Nothing},
        {"5.2<br>u<br>\xff\xfe", "5.1", false, Decision::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(decide(QByteArray(c.body), QString::fromLatin1(c.running), c.silent), c.decision);
    }
    const auto text = parseUpdateText("5.2<br>https://u.example/Z%20a.tgz<br>Zelto <b>5.2</b>");
    ASSERT_TRUE(text);
    // The escape %20 stays encoded here, and the title below keeps its markup, so whoever shows or
    // uses them gets the raw text.
    EXPECT_EQ(text->downloadUrl, QStringLiteral("https://u.example/Z%20a.tgz"));
    EXPECT_EQ(text->title, QStringLiteral("Zelto <b>5.2</b>"));
}

TEST(UpdateRulesTest, TheUpdateTextIsNamedAfterTheProgram)
{
    EXPECT_EQ(
        updateTextUrl(QStringLiteral("https://u.example/zelto"), QStringLiteral("ZeltoServer")),
        QUrl(QStringLiteral("https://u.example/zelto/ZeltoServer.txt")));
    // A base that already ends in a slash gets no second one. An empty base, below, gives an empty
    // URL rather than a relative one.
    EXPECT_EQ(updateTextUrl(QStringLiteral("https://u.example/"), QStringLiteral("ZeltoClient")),
              QUrl(QStringLiteral("https://u.example/ZeltoClient.txt")));
    EXPECT_TRUE(updateTextUrl(QString(), QStringLiteral("ZeltoClient")).isEmpty());
}

TEST(UpdateRulesTest, TheLaunchCheckWaitsForItsInterval)
{
    const double day = 86400;
    const double now = 800000000;
    // Intervals of 0 and 0.5 days are both replaced by 7 days, while 1 and 14 are used as given.
    // The check is due as soon as the full interval has passed, so exactly 7 days is enough.
    const struct
    {
        const char* name;
        bool on;
        double last;
        double intervalDays;
        bool due;
    } cases[] = {
        {"off", false, 0, 0, false},
        {"never checked", true, 0, 0, true},
        {"6 days ago, default interval", true, now - 6 * day, 0, false},
        {"7 days ago, default interval", true, now - 7 * day, 0, true},
        {"half a day counts as 7 days", true, now - 6 * day, 0.5, false},
        {"2 days ago, 1-day interval", true, now - 2 * day, 1, true},
        {"12 hours ago, 1-day interval", true, now - day / 2, 1, false},
        {"10 days ago, 14-day interval", true, now - 10 * day, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(launchCheckDue(c.on, c.last, c.intervalDays, now), c.due);
    }
}

TEST(UpdateRulesTest, TheSavedNameIsOnlyTheLastComponent)
{
    // Escapes are decoded before the name is cut: "..%2F..%2Fetc%2Fpasswd" becomes
    // "../../etc/passwd" and leaves "passwd". A backslash separates components as well. When
    // nothing usable is left, as with "..", the name is empty, and callers must be ready for that.
    const struct
    {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://u.example/d/ZeltoServer.tgz", "ZeltoServer.tgz"},
        {"https://u.example/d/Zelto%20Server.tgz", "Zelto Server.tgz"},
        {"https://u.example/d/..%2F..%2Fetc%2Fpasswd", "passwd"},
        {"https://u.example/d/x%5C..%5Cevil.tgz", "evil.tgz"},
        {"https://u.example/d/..", ""},
        {"https://u.example/d/", ""},
        {"https://u.example", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(savedFileName(QUrl::fromEncoded(c.url)), QString::fromUtf8(c.name));
    }
}

TEST(UpdateRulesTest, SizesAreBinaryAndSpeedsDecimal)
{
    // The first argument is the number of decimals. Sizes divide by 1024, so 1536 gives 1.5, while
    // speeds divide by 1000, so 1500 gives 1.5 as well.
    EXPECT_EQ(byteSizeString(1, 1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(byteSizeString(0, 1023), QStringLiteral("1023 B"));
    EXPECT_EQ(byteSizeString(0, 1024), QStringLiteral("1 KB"));
    EXPECT_EQ(byteSizeString(1, 1048576), QStringLiteral("1.0 MB"));
    EXPECT_EQ(byteSizeString(2, 3ull * 1073741824ull / 2), QStringLiteral("1.50 GB"));
    EXPECT_EQ(transferSpeedString(1500), QStringLiteral("1.5 KB/s"));
    EXPECT_EQ(transferSpeedString(999), QStringLiteral("999.0 B/s"));
    EXPECT_EQ(transferSpeedString(2500000), QStringLiteral("2.5 MB/s"));
}

TEST(UpdateRulesTest, TheProgressLineChangesAtMostEveryHalfSecond)
{
    DownloadProgressMeter meter(100.0);
    meter.setExpectedSize(4096);
    // 0.3 s after the start: only the bar moves.
    EXPECT_FALSE(meter.addChunk(1024, 100.3));
    // The first chunk produced no text but was still counted: 1024 of 4096 bytes is 0.25.
    EXPECT_DOUBLE_EQ(*meter.fraction(), 0.25);
    // 1.0 s after the start: 2,048 bytes in that second.
    EXPECT_EQ(meter.addChunk(1024, 101.0), QStringLiteral("2 KB of 4.0 KB (2.0 KB/s)"));
    // Only 0.2 s have passed since the last text, so none is returned. The bytes still count
    // towards the 4 KB reported at 102.0.
    EXPECT_FALSE(meter.addChunk(1024, 101.2));
    EXPECT_EQ(meter.addChunk(1024, 102.0), QStringLiteral("4 KB of 4.0 KB (2.0 KB/s)"));

    DownloadProgressMeter unknown(0.0);
    // Without an expected size there is no fraction, so the optional must be checked before use.
    EXPECT_FALSE(unknown.fraction());
    EXPECT_EQ(unknown.addChunk(500, 1.0), QStringLiteral("500 B of unknown size (500.0 B/s)"));
}

} // namespace
