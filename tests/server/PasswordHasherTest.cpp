/*
 * Checks how passwords are hashed, recognised as hashes and compared. verify takes the stored text
 * first and the typed password second, and these tests expect it to handle two kinds of stored
 * text: a readable Argon2 string, checked as a hash, and other text, compared as the password
 * itself. isHash tells the kinds apart, so the strings it must refuse are tested along with the
 * comparisons.
 */
#include "PasswordHasher.h"

#include <gtest/gtest.h>

namespace {
// Const and shared by the tests here, which works because hash() keeps no state between calls that
// they depend on.
const PasswordHasher fast(PasswordHasher::Limits::minimum());
} // namespace

TEST(PasswordHasher, HashIsArgon2idWithAFreshSaltAndVerifiesOnlyItsPassword)
{
    const std::optional<QString> first = fast.hash(QStringLiteral("secret"));
    const std::optional<QString> second = fast.hash(QStringLiteral("secret"));
    // Stops the test when either hash failed, since the lines below dereference both optionals.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(*first, *second) << "each hash has its own salt";
    EXPECT_TRUE(PasswordHasher::isHash(*first));

    struct Case
    {
        const char* typed;
        bool accepted;
    };
    // Near misses of "secret": another case, a trailing space, one letter short, and nothing
    // typed.
    const Case cases[] = {
        {"secret", true}, {"Secret", false}, {"secret ", false}, {"secre", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(PasswordHasher::verify(*first, QString::fromUtf8(c.typed)), c.accepted);
    }
}

TEST(PasswordHasher, StoredHashesVerifyWhateverTheCurrentLimits)
{
    // A hash carries its own cost, so one made at the interactive cost checks with any hasher.
    const std::optional<QString> stored =
        PasswordHasher(PasswordHasher::Limits::interactive()).hash(QStringLiteral("pässwörd"));
    ASSERT_TRUE(stored);
    // verify is static and is given no limits, so the cost can only come from the stored text.
    EXPECT_TRUE(PasswordHasher::verify(*stored, QStringLiteral("pässwörd")));
    EXPECT_FALSE(PasswordHasher::verify(*stored, QStringLiteral("passwörd")));
}

TEST(PasswordHasher, OnlyReadableArgon2StringsCountAsHashes)
{
    // value() throws when hashing failed, which ends the test as a failure instead of building
    // cases from an empty hash.
    const QString hash = fast.hash(QStringLiteral("x")).value();
    const QString cases[] = {
        QString(),
        QStringLiteral("secret"),
        QStringLiteral("$argon2"),
        QStringLiteral("$argon2id$not-a-hash"),
        QStringLiteral("$2y$10$abcdefghijklmnopqrstuv"),
        hash.left(hash.lastIndexOf(QLatin1Char('$'))),
        // Text past a NUL would be ignored by libsodium.
        hash + QChar(0) + QStringLiteral("tail"),
        hash + QString(200, QLatin1Char('A')),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(PasswordHasher::isHash(text));
    }
}

TEST(PasswordHasher, ClearTextComparesExactlyAndEmptyNeverMatches)
{
    struct Case
    {
        QString stored;
        QString typed;
        bool accepted;
    };
    // A null QString and an empty one are different values in Qt, so both are tried as the stored
    // text; neither may match, even when the typed text is equal to it.
    const Case cases[] = {
        {QStringLiteral("secret"), QStringLiteral("secret"), true},
        {QStringLiteral("pässwörd"), QStringLiteral("pässwörd"), true},
        {QStringLiteral("secret"), QStringLiteral("Secret"), false},
        {QStringLiteral("secret"), QStringLiteral("secret2"), false},
        {QStringLiteral("secret"), QStringLiteral("secre"), false},
        {QStringLiteral("secret"), QString(), false},
        {QString(), QString(), false},
        {QStringLiteral(""), QStringLiteral(""), false},
        {QString(), QStringLiteral("anything"), false},
        // Not a readable hash, so the text itself is the password.
        {QStringLiteral("$argon2id$junk"), QStringLiteral("$argon2id$junk"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + QStringLiteral(" / ") + c.typed).toStdString());
        EXPECT_EQ(PasswordHasher::verify(c.stored, c.typed), c.accepted);
    }
}
