// The keychain for real: on a private session bus with an unlocked gnome-keyring-daemon, the
// password is stored, read and replaced; without one, nothing is kept anywhere. Run through
// run-with-keyring.sh, which says which of the two this run has.

#include "SecretServiceKeychain.h"

#include "EventLoopWait.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

namespace {

const QString kName = QStringLiteral("userPassword");

// Any value but "1", and an unset variable too, means no service. The two tests check this in
// opposite ways, so in a given run one of them is skipped.
bool keyringExpected()
{
    return qEnvironmentVariable("ZELTO_KEYCHAIN_EXPECTED") == QLatin1String("1");
}

// When no service answers, the password is expected to be empty, so the outcome has to be looked
// at first.
struct ReadResult
{
    PasswordKeychain::Outcome outcome;
    QString password;
};

// Turns the asynchronous read into a blocking one by running the event loop until the answer
// comes. The connection is made before the request, so an answer given at once is not missed.
// After 20 seconds without one the result is empty.
std::optional<ReadResult> read(PasswordKeychain& keychain, const QString& name)
{
    std::optional<ReadResult> result;
    const auto connection = QObject::connect(
        &keychain, &PasswordKeychain::readFinished,
        [&](const QString& read, PasswordKeychain::Outcome outcome, const QString& password) {
            // Answers for other entries are passed over, so the wait ends only with the one asked
            // for.
            if (read == name)
                result = ReadResult{outcome, password};
        });
    keychain.readPassword(name);
    waitUntil([&] { return result.has_value(); }, 20000);
    // The lambda refers to locals of this function, so it must not stay connected after the
    // return.
    QObject::disconnect(connection);
    return result;
}

// Works like read(), with the outcome as the whole result. An empty optional equals no outcome, so
// a timeout fails the callers' ASSERT_EQ.
std::optional<PasswordKeychain::Outcome> write(PasswordKeychain& keychain, const QString& name,
                                               const QString& password)
{
    std::optional<PasswordKeychain::Outcome> result;
    const auto connection =
        QObject::connect(&keychain, &PasswordKeychain::writeFinished,
                         [&](const QString& written, PasswordKeychain::Outcome outcome) {
                             if (written == name)
                                 result = outcome;
                         });
    keychain.writePassword(name, password);
    waitUntil([&] { return result.has_value(); }, 20000);
    QObject::disconnect(connection);
    return result;
}

// Whether any file under the test's home holds the text in clear.
bool anyFileHolds(const QByteArray& text)
{
    // Hidden takes in dot files and dot folders such as .local, where desktop programs commonly
    // keep their data.
    QDirIterator files(qEnvironmentVariable("ZELTO_KEYCHAIN_HOME"), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is passed over. The search is for the exact bytes, so an
        // encrypted copy does not match.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

TEST(SecretServiceKeychainTest, StoresReadsAndReplacesThePassword)
{
    if (!keyringExpected())
        GTEST_SKIP() << "this run has no Secret Service";
    // A service name of this run's own, so two runs never share an entry.
    SecretServiceKeychain keychain(QStringLiteral("ZeltoClientTest-%1").arg(getpid()));
    // The name is new to this service, so the answer has to be NotFound, which also shows that the
    // service is reachable: without one it would be Unavailable.
    const auto missing = read(keychain, kName);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->outcome, PasswordKeychain::Outcome::NotFound);

    ASSERT_EQ(write(keychain, kName, QStringLiteral("first-Secret-1")),
              PasswordKeychain::Outcome::Done);
    const auto first = read(keychain, kName);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->outcome, PasswordKeychain::Outcome::Done);
    EXPECT_EQ(first->password, QStringLiteral("first-Secret-1"));

    // The same name is written again, so the next read must give the new password and not the
    // first one.
    ASSERT_EQ(write(keychain, kName, QStringLiteral("second-Secret-2")),
              PasswordKeychain::Outcome::Done);
    const auto second = read(keychain, kName);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->password, QStringLiteral("second-Secret-2"));

    // Another program's entries are apart.
    SecretServiceKeychain other(QStringLiteral("ZeltoOtherTest-%1").arg(getpid()));
    // The entry name is the same as above and only the service name differs, so a hit here would
    // mean that the service name is ignored.
    EXPECT_EQ(read(other, kName)->outcome, PasswordKeychain::Outcome::NotFound);
    EXPECT_FALSE(anyFileHolds("second-Secret-2")) << "the keyring keeps it encrypted";
}

TEST(SecretServiceKeychainTest, WithoutAServiceNothingIsKeptAnywhere)
{
    if (keyringExpected())
        GTEST_SKIP() << "this run has a Secret Service";
    SecretServiceKeychain keychain(QStringLiteral("ZeltoClientTest-%1").arg(getpid()));
    // The write has to report that it could not store the password. The file search at the end
    // checks that it was not put in a file instead.
    EXPECT_EQ(write(keychain, kName, QStringLiteral("clear-Secret-3")),
              PasswordKeychain::Outcome::Unavailable);
    const auto result = read(keychain, kName);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, PasswordKeychain::Outcome::Unavailable);
    EXPECT_TRUE(result->password.isEmpty());
    EXPECT_FALSE(anyFileHolds("clear-Secret-3"));
}

} // namespace
