/*
 * Checks the account store against real files in a temporary folder: what a start loads, takes
 * over from the legacy store or moves aside, and what a change writes back. A test plants its
 * files first, because the store loads while it is being constructed. It then compares the records
 * in memory with the file, often through a second store opened on the same path. Messages are
 * collected in two logs, and after each test both are searched for the passwords used.
 */
#include "UserManager.h"

#include "LogCapture.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ServerFixture.h"
#include "ServerLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The folder comes from a macro set by the build, which must be a string literal to be joined with
// the file name. Tests copy the fixture instead of opening it, since a takeover renames the file
// it reads.
const QString kFixture = QStringLiteral(ZELTO_SERVER_FIXTURES "/Zelto.storedata");
const QString kAnn = QStringLiteral("ann@example.com");

// Every password the tests use; none may reach the log.
const QStringList kSecrets{QStringLiteral("secret"),     QStringLiteral("zoe pass"),
                           QStringLiteral("m<a>x & co"), QStringLiteral("plain-pw"),
                           QStringLiteral("bob-pw"),     QStringLiteral("churn-pw"),
                           QStringLiteral("new-pw"),     QStringLiteral("$argon2")};

// Builds an account's dictionary with the password included. It serves as the argument for adding
// and updating and, through writeUsers, as an entry of a planted file. With an empty password an
// update keeps the stored one.
QVariantMap account(const QString& name, const QString& email, const QString& password)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(password);
    return user.toDictionnaryWithPassword(true);
}

// A missing file and an empty one both give an empty array, so tests that care about the
// difference also ask whether the file exists.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders, as the fixture itself makes only the temporary root. The bytes are
// on disk when the function returns, because the QFile closes on leaving scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Gives the permission bits alone, without the file type. On failure it returns -1, which can
// equal no real mode, so a missing file cannot pass as owner-only.
int mode(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

class UserManagerTest : public ::testing::Test
{
protected:
    // The account changes go to the server log; the store's own troubles to its category.
    void SetUp() override { ServerLog::setReceiver(&serverLog); }
    void TearDown() override
    {
        // The receiver points at a member of this fixture, so it has to be unset before the
        // fixture is destroyed.
        ServerLog::setReceiver(nullptr);
        // Covers both logs, debug lines included. The list of secrets also holds the text every
        // Argon2 hash starts with, so a logged hash fails the test just like a clear password.
        for (const QString& line : log.lines() + serverLog.lines() + serverLog.debugLines()) {
            for (const QString& secret : kSecrets)
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }

    QString dataPath() const { return dir.filePath(QStringLiteral("com.zelto.ZeltoServer")); }
    QString usersPath() const { return dataPath() + QStringLiteral("/users.xml"); }
    QString legacyPath() const { return dataPath() + QStringLiteral("/Zelto.storedata"); }

    // Each call builds a new store that reads the files afresh, which is how the tests imitate a
    // restart. The minimum limits go to the password hasher.
    std::unique_ptr<UserManager> open(const QString& users, const QString& legacy) const
    {
        return std::make_unique<UserManager>(users, legacy, PasswordHasher::Limits::minimum());
    }
    std::unique_ptr<UserManager> open() const { return open(usersPath(), legacyPath()); }

    // Bypasses the store, so passwords reach the file exactly as given. This is how tests get
    // clear-text entries that the store itself would have hashed on saving.
    void writeUsers(const QVariantList& accounts) const
    {
        writeBytes(usersPath(), PropertyListCoder::serializeValueToXMLData(accounts).value());
    }
    // Parses the file without going through a store, so it shows what was really written. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QVariantList fileAccounts() const
    {
        const std::optional<QVariant> value =
            PropertyListCoder::valueFromXMLData(readBytes(usersPath()), {});
        EXPECT_TRUE(value && value->typeId() == QMetaType::QVariantList);
        return value ? value->toList() : QVariantList();
    }
    // One text for each entry, in file order. An entry without the key gives an empty text, so
    // positions still match the accounts.
    QStringList fileValues(const QString& key) const
    {
        QStringList values;
        for (const QVariant& entry : fileAccounts())
            values.append(entry.toMap().value(key).toString());
        return values;
    }
    // Finds the copies an unreadable users.xml is moved to. The end of the name varies, hence the
    // pattern.
    QStringList asideFiles() const
    {
        return QDir(dataPath()).entryList({QStringLiteral("users.xml.unreadable-*")}, QDir::Files);
    }

    QTemporaryDir dir;
    LogCapture log{"zelto.accounts"};
    RecordingLog serverLog;
};

} // namespace

TEST_F(UserManagerTest, LegacyStoreIsTakenOverOnceInNameOrderDescending)
{
    writeBytes(legacyPath(), readBytes(kFixture));
    const auto store = open();

    // The file order is part of the expectation, not just the set of names: Zoe, Max, Ann.
    EXPECT_EQ(fileValues(QStringLiteral("name")),
              (QStringList{QStringLiteral("Zoe"), QStringLiteral("Max"), QStringLiteral("Ann")}));
    for (const QVariant& entry : fileAccounts()) {
        const QVariantMap form = entry.toMap();
        EXPECT_EQ(form.value(QStringLiteral("rights")).toMap().value(kUserRightsCanEditAllTask),
                  QVariant(false));
        EXPECT_TRUE(PasswordHasher::isHash(form.value(QStringLiteral("password")).toString()))
            << "clear-text legacy passwords are hashed by the takeover's save";
    }
    // The old store is renamed and not deleted, and its bytes stay as they were.
    EXPECT_FALSE(QFileInfo::exists(legacyPath()));
    EXPECT_EQ(readBytes(legacyPath() + QStringLiteral(".old")), readBytes(kFixture));

    // The fixture's clear password still logs in after the save has replaced it with a hash.
    EXPECT_TRUE(store->acceptLogin(kAnn, QStringLiteral("secret")));
    EXPECT_TRUE(
        store->acceptLogin(QStringLiteral("max@example.com"), QStringLiteral("m<a>x & co")));
    // Being an administrator does not imply the single rights: Ann is one and still may not add
    // tasks.
    EXPECT_TRUE(store->userForEmail(kAnn)->isAdmin());
    EXPECT_FALSE(store->userForEmail(kAnn)->canAddTask());
    EXPECT_FALSE(store->userForEmail(QStringLiteral("max@example.com"))
                     ->attributes()
                     .contains(kUserAttributesBase64Icon));

    // The next start reads users.xml and leaves the old store alone.
    const QByteArray saved = readBytes(usersPath());
    const auto again = open();
    EXPECT_EQ(again->allUsers().size(), 3);
    // Loading alone must not write, so the bytes stay identical across the second start.
    EXPECT_EQ(readBytes(usersPath()), saved);
    EXPECT_TRUE(QFileInfo::exists(legacyPath() + QStringLiteral(".old")));
}

TEST_F(UserManagerTest, LegacyStoreWithNothingToTakeOverIsLeftInPlace)
{
    // One file parses but holds no accounts, the other breaks off before its closing tags. Both
    // must leave things as if no takeover had been tried.
    const QByteArray cases[] = {
        // No USER object.
        "<?xml version=\"1.0\"?><database><object type=\"TASK\" id=\"z1\"/></database>",
        // Unreadable.
        "<?xml version=\"1.0\"?><database><object type=\"USER\" id=\"z1\">",
    };
    for (const QByteArray& contents : cases) {
        SCOPED_TRACE(contents.toStdString());
        writeBytes(legacyPath(), contents);
        const auto store = open();
        EXPECT_TRUE(store->isEmpty());
        // An empty users.xml written here would count as an existing accounts file and keep a
        // later start from taking over the legacy store.
        EXPECT_FALSE(QFileInfo::exists(usersPath()));
        EXPECT_EQ(readBytes(legacyPath()), contents);
        EXPECT_FALSE(QFileInfo::exists(legacyPath() + QStringLiteral(".old")));
    }
}

// Opening the store is enough to create the folders, before there is an account to save.
TEST_F(UserManagerTest, MissingDataFolderIsCreatedWithItsParents)
{
    const QString users = dir.filePath(QStringLiteral("a/b/c/users.xml"));
    const auto store = open(users, dir.filePath(QStringLiteral("a/b/c/Zelto.storedata")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    EXPECT_TRUE(store->isEmpty());
    EXPECT_FALSE(QFileInfo::exists(users)) << "nothing to save yet";
}

TEST_F(UserManagerTest, FileWhereTheDataFolderShouldBeTakesOverNothingAndSavesFailSafely)
{
    // An ordinary file sits where the folder should be, so no users.xml can be made beneath it.
    // The legacy store has to lie elsewhere for the same reason.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    writeBytes(blocker, "a file");
    const QString legacy = dir.filePath(QStringLiteral("Zelto.storedata"));
    writeBytes(legacy, readBytes(kFixture));

    const auto store = open(blocker + QStringLiteral("/users.xml"), legacy);
    // The legacy store is readable here and is still not taken over, because its accounts could
    // not be saved.
    EXPECT_TRUE(store->isEmpty());
    EXPECT_EQ(log.count(QtCriticalMsg), 1);
    EXPECT_EQ(
        log.count(QStringLiteral("Expected a folder to store application data, found a file (%1).")
                      .arg(blocker)),
        1);
    EXPECT_EQ(readBytes(legacy), readBytes(kFixture)) << "left for a later start";

    // The accounts live on in memory when they cannot be written.
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    EXPECT_GE(log.count(QtWarningMsg), 1);
    // Adding an account reports a failed save only in the log, while calling save directly returns
    // the failure.
    EXPECT_FALSE(store->save());
    ASSERT_TRUE(store->userForEmail(kAnn));
    EXPECT_EQ(store->acceptLogin(kAnn, QStringLiteral("secret")), store->userForEmail(kAnn));
    EXPECT_EQ(store->allUsers().size(), 1);
    EXPECT_EQ(readBytes(blocker), QByteArray("a file"));
}

// Follows one new account through memory, file, client form and restart. Adding it saves at once;
// no call to save is needed.
TEST_F(UserManagerTest, AddedAccountIsSavedHashedOwnerOnlyAndLoggedByName)
{
    auto store = open();
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    EXPECT_EQ(serverLog.count(QStringLiteral("Added new user : Ann")), 1);

    EXPECT_EQ(mode(usersPath()), 0600);
    const QString stored = fileValues(QStringLiteral("password")).value(0);
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$")));
    EXPECT_EQ(store->userForEmail(kAnn)->password(), stored) << "memory keeps what was written";

    const QVariantList forClients = store->allUsersAsDictionnary(false);
    ASSERT_EQ(forClients.size(), 1);
    // The form for clients keeps the password key but empties its value, so a hash does not leave
    // by this way.
    EXPECT_EQ(forClients[0].toMap().value(QStringLiteral("password")), QVariant(QString()));
    EXPECT_EQ(store->allUsersAsDictionnary(true)[0].toMap().value(QStringLiteral("password")),
              QVariant(stored));

    // From here on the store knows only what the file holds, so the login is checked against the
    // written hash.
    store = open();
    EXPECT_TRUE(store->acceptLogin(kAnn, QStringLiteral("secret")));
}

TEST_F(UserManagerTest, SaveMakesAnExistingFileOwnerOnly)
{
    writeUsers({account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret"))});
    // Starts the file at 0644, readable by group and others, so the 0600 found afterwards must
    // come from the save.
    ASSERT_TRUE(QFile::setPermissions(usersPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadGroup | QFile::ReadOther));
    const auto store = open();
    ASSERT_TRUE(store->save());
    EXPECT_EQ(mode(usersPath()), 0600);
}

TEST_F(UserManagerTest, ClearTextPasswordInTheFileLogsInAndIsHashedByTheNextChange)
{
    // Written by hand to have an entry with three keys and no rights or attributes, which must
    // still load and log in.
    writeBytes(usersPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<plist version=\"1.0\"><array><dict>"
                            "<key>email</key><string>ann@example.com</string>"
                            "<key>name</key><string>Ann</string>"
                            "<key>password</key><string>plain-pw</string>"
                            "</dict></array></plist>\n");
    const auto store = open();
    EXPECT_TRUE(store->acceptLogin(kAnn, QStringLiteral("plain-pw")));
    EXPECT_FALSE(store->acceptLogin(kAnn, QStringLiteral("Plain-pw")));

    // Adding Bob writes the whole list, which is why Ann's clear password is hashed although
    // nothing about her changed.
    store->addUser(account(QStringLiteral("Bob"), QStringLiteral("bob@example.com"),
                           QStringLiteral("bob-pw")));
    const QStringList passwords = fileValues(QStringLiteral("password"));
    ASSERT_EQ(passwords.size(), 2);
    EXPECT_TRUE(PasswordHasher::isHash(passwords[0]));
    EXPECT_FALSE(readBytes(usersPath()).contains("plain-pw"));
    // Ann is tried twice, in the store that did the hashing and in one that has just read the
    // file, so memory and disk must both fit the old password.
    EXPECT_TRUE(store->acceptLogin(kAnn, QStringLiteral("plain-pw")));
    EXPECT_TRUE(open()->acceptLogin(kAnn, QStringLiteral("plain-pw")));
}

TEST_F(UserManagerTest, LoginNeedsTheExactEmailAndPassword)
{
    writeUsers({account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")),
                account(QStringLiteral("Nobody"), QStringLiteral("empty@example.com"), QString()),
                account(QStringLiteral("Clear"), QStringLiteral("clear@example.com"),
                        QStringLiteral("plain-pw"))});
    const auto store = open();
    // After this save the first store holds hashes. The file is then replaced under it with a
    // clear-text entry for the second store, so the table can try both kinds of comparison.
    ASSERT_TRUE(store->save()) << "Ann's password is hashed, Clear's too";
    writeUsers({account(QStringLiteral("Clear"), QStringLiteral("clear@example.com"),
                        QStringLiteral("plain-pw"))});
    const auto clearStore = open();

    struct Case
    {
        UserManager* store;
        QString email;
        QString password;
        bool accepted;
    };
    // Wrong case in the password or the e-mail, a trailing space and an empty password must all
    // fail. The account with no password admits nobody, not even with an empty one.
    const Case cases[] = {
        {store.get(), kAnn, QStringLiteral("secret"), true},
        {store.get(), kAnn, QStringLiteral("Secret"), false},
        {store.get(), kAnn, QString(), false},
        {store.get(), QStringLiteral("ANN@example.com"), QStringLiteral("secret"), false},
        {store.get(), QStringLiteral("nobody@example.com"), QStringLiteral("secret"), false},
        {store.get(), QStringLiteral("empty@example.com"), QString(), false},
        {store.get(), QStringLiteral("empty@example.com"), QStringLiteral("x"), false},
        {store.get(), QStringLiteral("clear@example.com"), QStringLiteral("plain-pw"), true},
        {clearStore.get(), QStringLiteral("clear@example.com"), QStringLiteral("plain-pw"), true},
        {clearStore.get(), QStringLiteral("clear@example.com"), QStringLiteral("plain-pw "), false},
        {clearStore.get(), QStringLiteral("clear@example.com"), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.email + QLatin1Char(' ') + c.password).toStdString());
        const std::shared_ptr<User> user = c.store->acceptLogin(c.email, c.password);
        EXPECT_EQ(bool(user), c.accepted);
        if (user) {
            // Compares pointers, not contents: a login returns the same shared record that the
            // lookup by e-mail gives.
            EXPECT_EQ(user, c.store->userForEmail(c.email)) << "the store's own record";
        }
    }
}

TEST_F(UserManagerTest, UpdateWithoutPasswordKeepsTheStoredOne)
{
    const auto store = open();
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    QVariantMap change = account(QStringLiteral("Ann B."), kAnn, QString());
    // There are two ways to leave the password alone, an empty value here and no key at all in the
    // second call. Both must keep the stored hash.
    store->updateUser(kAnn, change);
    change.remove(QStringLiteral("password"));
    store->updateUser(kAnn, change);

    EXPECT_EQ(serverLog.count(QStringLiteral("Updated user : ann@example.com")), 2);
    EXPECT_EQ(store->userForEmail(kAnn)->name(), QStringLiteral("Ann B."));
    EXPECT_TRUE(store->acceptLogin(kAnn, QStringLiteral("secret")));
    EXPECT_TRUE(open()->acceptLogin(kAnn, QStringLiteral("secret")));

    // A password that is not empty does replace the old one, in memory and in the file.
    store->updateUser(kAnn, account(QStringLiteral("Ann"), kAnn, QStringLiteral("new-pw")));
    EXPECT_FALSE(store->acceptLogin(kAnn, QStringLiteral("secret")));
    EXPECT_TRUE(open()->acceptLogin(kAnn, QStringLiteral("new-pw")));
}

TEST_F(UserManagerTest, UpdateMovesTheAccountToItsNewEmail)
{
    const QString moved = QStringLiteral("ann@elsewhere.org");
    const auto store = open();
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    // Held across the update to show that the same object moves to the new e-mail and is not
    // replaced by a copy.
    const std::shared_ptr<User> record = store->userForEmail(kAnn);
    store->updateUser(kAnn, account(QStringLiteral("Ann"), moved, QString()));

    EXPECT_EQ(store->userForEmail(moved), record);
    EXPECT_FALSE(store->userForEmail(kAnn));
    EXPECT_FALSE(store->acceptLogin(kAnn, QStringLiteral("secret")));
    EXPECT_TRUE(store->acceptLogin(moved, QStringLiteral("secret")));
    EXPECT_EQ(fileValues(QStringLiteral("email")), QStringList{moved});
}

TEST_F(UserManagerTest, UpdateOfAnUnknownEmailChangesNothing)
{
    const auto store = open();
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    const QByteArray before = readBytes(usersPath());
    // The form carries Ann's e-mail while the first argument names nobody. The account is looked
    // up by the argument, so Ann must stay as she is and the file must not be written.
    store->updateUser(QStringLiteral("nobody@example.com"),
                      account(QStringLiteral("Eve"), kAnn, QStringLiteral("new-pw")));
    EXPECT_EQ(readBytes(usersPath()), before);
    EXPECT_EQ(store->userForEmail(kAnn)->name(), QStringLiteral("Ann"));
    EXPECT_EQ(serverLog.count(QStringLiteral("Updated user")), 0);
}

TEST_F(UserManagerTest, DuplicateEmailsAllStayAndTheLaterOneIsFound)
{
    const QString twice = QStringLiteral("twice@example.com");
    // Four entries, one of them a plain text, load as three accounts. First and Second share an
    // e-mail, and the lookup gives the later one.
    QVariantList accounts{
        account(QStringLiteral("First"), twice, QStringLiteral("secret")),
        account(QStringLiteral("Bob"), QStringLiteral("bob@example.com"), QStringLiteral("bob-pw")),
        QStringLiteral("not an account"),
        account(QStringLiteral("Second"), twice, QStringLiteral("new-pw"))};
    writeUsers(accounts);
    auto store = open();
    EXPECT_EQ(store->allUsers().size(), 3) << "an entry that is no dictionary is skipped";
    EXPECT_EQ(store->userForEmail(twice)->name(), QStringLiteral("Second"));
    EXPECT_TRUE(store->acceptLogin(twice, QStringLiteral("new-pw")));

    // Moving the later one away leaves the earlier one reachable under the old e-mail.
    store->updateUser(
        twice, account(QStringLiteral("Second"), QStringLiteral("second@example.com"), QString()));
    EXPECT_EQ(store->userForEmail(twice)->name(), QStringLiteral("First"));

    // Removes the plain text at index 2, leaving First, Bob and Second. The file is written again
    // because the update above has saved over it.
    accounts.removeAt(2);
    writeUsers(accounts);
    store = open();
    // Deletes both accounts with this e-mail, not just the one the lookup finds. Only Bob is left,
    // and the log has a single line for it.
    store->deleteUser(twice);
    EXPECT_EQ(serverLog.count(QStringLiteral("Deleted user : twice@example.com")), 1);
    EXPECT_FALSE(store->userForEmail(twice));
    EXPECT_EQ(store->allUsers().size(), 1);
    EXPECT_EQ(fileValues(QStringLiteral("name")), QStringList{QStringLiteral("Bob")});
}

TEST_F(UserManagerTest, UnreadableUsersFileIsMovedAsideAndNeverOverwritten)
{
    // The cases are an empty file, plain text, a document cut short, and a valid one whose top
    // level is a dictionary where a list of accounts is expected.
    const QByteArray cases[] = {
        "",
        "garbage",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict>",
        PropertyListCoder::serializeToXMLData(
            account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")))
            .value(),
    };
    for (const QByteArray& contents : cases) {
        SCOPED_TRACE(contents.toStdString());
        // Clears what the round before left behind, so exactly one file moved aside can be
        // expected in each round.
        QDir(dataPath()).removeRecursively();
        writeBytes(usersPath(), contents);
        writeBytes(legacyPath(), readBytes(kFixture));
        // The log keeps growing over the rounds, so each one counts from its own starting point.
        const int warnings = log.count(QtWarningMsg);

        const auto store = open();
        EXPECT_TRUE(store->isEmpty());
        EXPECT_EQ(log.count(QtWarningMsg), warnings + 1);
        EXPECT_TRUE(QFileInfo::exists(legacyPath())) << "users.xml existed: no takeover";
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(usersPath()) == false);

        // This first save after the trouble writes a new users.xml. The file moved aside must keep
        // its bytes so that its accounts can still be recovered by hand.
        store->addUser(account(QStringLiteral("Bob"), QStringLiteral("bob@example.com"),
                               QStringLiteral("bob-pw")));
        EXPECT_EQ(readBytes(QDir(dataPath()).filePath(aside[0])), contents);
        EXPECT_EQ(fileValues(QStringLiteral("name")), QStringList{QStringLiteral("Bob")});
    }
}

TEST_F(UserManagerTest, ClearAllUsersLeavesAnEmptyArray)
{
    const auto store = open();
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    // The file stays, holding an empty list. As users.xml then exists, a later start does not fall
    // back on a legacy store.
    store->clearAllUsers();
    EXPECT_TRUE(store->isEmpty());
    EXPECT_FALSE(store->acceptLogin(kAnn, QStringLiteral("secret")));
    EXPECT_EQ(PropertyListCoder::valueFromXMLData(readBytes(usersPath()), {}),
              QVariant(QVariantList()));
    EXPECT_TRUE(open()->isEmpty());
}

TEST_F(UserManagerTest, ReloadReadsTheFileAgainAndNeverTakesOverTheLegacyStore)
{
    const auto store = open();
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    // Replaces the file behind the store's back. After the reload Bob is there and Ann is gone, so
    // the accounts in memory are replaced and not merged.
    writeUsers({account(QStringLiteral("Bob"), QStringLiteral("bob@example.com"),
                        QStringLiteral("bob-pw"))});
    store->reloadUsers();
    EXPECT_FALSE(store->userForEmail(kAnn));
    EXPECT_TRUE(store->acceptLogin(QStringLiteral("bob@example.com"), QStringLiteral("bob-pw")));
    EXPECT_EQ(store->allUsers().size(), 1);

    // With users.xml gone and a legacy store in place, a fresh start would take it over. A reload
    // must end up empty instead, and write nothing.
    QFile::remove(usersPath());
    writeBytes(legacyPath(), readBytes(kFixture));
    store->reloadUsers();
    EXPECT_TRUE(store->isEmpty());
    EXPECT_TRUE(QFileInfo::exists(legacyPath()));
    EXPECT_FALSE(QFileInfo::exists(usersPath()));
}

// Four threads log in while the main thread adds, renames and deletes accounts. Ann is never
// changed, so her logins must give the same answer throughout.
TEST_F(UserManagerTest, LoginsFromWorkerThreadsWhileTheMainThreadChangesTheStore)
{
    const QString churn = QStringLiteral("churn@example.com");
    const QString other = QStringLiteral("other@example.com");
    const auto store = open();
    store->addUser(account(QStringLiteral("Ann"), kAnn, QStringLiteral("secret")));
    store->addUser(account(QStringLiteral("Other"), other, QStringLiteral("bob-pw")));

    std::atomic<bool> done = false;
    // The workers count mismatches here instead of using test macros, and the main thread checks
    // the total once they have ended.
    std::atomic<int> wrong = 0;
    // How often this rises depends on whether a login falls between adding and deleting the
    // account, so no fixed value is expected.
    std::atomic<int> churnAccepted = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            // Bounded by the main thread's loop below, with a few rounds after it.
            for (int round = 0; !done || round < 20; ++round) {
                const std::shared_ptr<User> ann =
                    store->acceptLogin(kAnn, QStringLiteral("secret"));
                if (!ann || ann->email() != kAnn)
                    ++wrong;
                if (store->acceptLogin(kAnn, QStringLiteral("wrong")))
                    ++wrong;
                // Deleted while this runs or not, the record it returns stays valid.
                if (store->acceptLogin(churn, QStringLiteral("churn-pw")))
                    ++churnAccepted;
                if (store->acceptLogin(churn, QStringLiteral("secret")))
                    ++wrong;
            }
        });
    }
    // Each round leaves the store as it found it except for the other account's name. Its update
    // has an empty password, so the old one must still log in at the end.
    for (int i = 0; i < 25; ++i) {
        store->addUser(account(QStringLiteral("Churn"), churn, QStringLiteral("churn-pw")));
        store->updateUser(other, account(QStringLiteral("Other %1").arg(i), other, QString()));
        store->deleteUser(churn);
    }
    // A worker goes on until it has done at least 20 rounds, so each gets some work even if the
    // main loop ends early.
    done = true;
    // The threads use this function's variables by reference and must have ended before those go
    // out of scope.
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(store->allUsers().size(), 2);
    EXPECT_FALSE(store->userForEmail(churn));
    EXPECT_TRUE(store->acceptLogin(other, QStringLiteral("bob-pw")));
}

TEST_F(UserManagerTest, LegacyStoreStaysWhenTheTakeoverCannotBeSaved)
{
    // users.xml is a link into a folder that does not exist: no file to read, none to write.
    writeBytes(legacyPath(), readBytes(kFixture));
    // Planting the legacy store has already created the data folder this link goes into. The
    // link's target cannot be opened, so the start finds no accounts file and tries the takeover.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("missing/users.xml")), usersPath()));
    const auto store = open();

    EXPECT_EQ(readBytes(legacyPath()), readBytes(kFixture));
    // The rename to .old must wait for a successful save. Otherwise these accounts would live in
    // memory alone and the next start would not find them.
    EXPECT_FALSE(QFileInfo::exists(legacyPath() + QStringLiteral(".old")));
    EXPECT_GE(log.count(QtWarningMsg), 1);
    EXPECT_EQ(store->allUsers().size(), 3) << "the server goes on with the accounts in memory";
    EXPECT_TRUE(store->acceptLogin(kAnn, QStringLiteral("secret")));
}
