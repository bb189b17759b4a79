/*
 * Holds the server's accounts as shared records in a list, which sets the saved order, with an
 * index by e-mail for lookups, and mirrors them to an XML property list on disk. Construction
 * fills the store from that file or, when none exists and none was moved aside, from the legacy
 * store. Adding, updating, deleting and clearing edit under the mutex, release it, then go through
 * changed() to the installed handler or to save(). The release has to come first because saving
 * takes the same non-recursive mutex again. Password hashing and checking are slow and run outside
 * the lock.
 */
#include "UserManager.h"

#include "AccountsLogging.h"
#include "DataFile.h"
#include "PropertyListCoder.h"
#include "ServerLog.h"
#include "UserManager_CoreData.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

// The dictionary entry that trySave overwrites with the hash, so clear text does not reach the
// file.
const QString kPassword = QStringLiteral("password");

// A local static is built on first call, so it is ready even for callers that run during static
// initialisation. The reference lets the setter assign to it.
QString& bundleIdentifierStorage()
{
    static QString identifier = QStringLiteral("com.zelto.ZeltoServer");
    return identifier;
}

} // namespace

// The paths are worked out once, on the first call. A bundle identifier set later changes what the
// static path functions return, but not the file this instance reads and writes.
UserManager& UserManager::sharedInstance()
{
    // Never freed: connections may still hold records while the program exits.
    static UserManager* const instance = new UserManager(usersFilePath(), legacyStorePath());
    return *instance;
}

void UserManager::setBundleIdentifier(const QString& identifier)
{
    bundleIdentifierStorage() = identifier;
}

QString UserManager::bundleIdentifier()
{
    return bundleIdentifierStorage();
}

// The generic data location carries no application name, so the identifier is appended here to
// keep the server's files in a folder of their own.
QString UserManager::applicationDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + bundleIdentifier();
}

QString UserManager::usersFilePath()
{
    return applicationDataPath() + QStringLiteral("/users.xml");
}

QString UserManager::legacyStorePath()
{
    return applicationDataPath() + QStringLiteral("/Zelto.storedata");
}

// The hasher has to be ready before load(): taking over legacy accounts saves them at once, and
// that save hashes their clear-text passwords.
UserManager::UserManager(const QString& usersFilePath, const QString& legacyStorePath,
                         PasswordHasher::Limits limits)
    : m_usersFilePath(usersFilePath), m_legacyStorePath(legacyStorePath), m_hasher(limits)
{
    load();
}

// The order of the cases matters. After a start that moved users.xml aside, the next start finds
// no file; without the second case it would go on to the legacy store and bring back outdated
// accounts.
void UserManager::load()
{
    if (QFileInfo::exists(m_usersFilePath))
        readUsersFile();
    else if (DataFile::wasMovedAside(m_usersFilePath))
        // An earlier start found it unreadable: still no account file to trust.
        m_unreadableFile = true;
    else
        takeOverLegacyStore();
}

// Call this with m_mutex released, since save() locks it. With a handler installed nothing is
// written here, and a failed save is only logged: the change stays in memory either way.
void UserManager::changed()
{
    if (m_changeHandler)
        m_changeHandler();
    else
        save();
}

bool UserManager::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_users.isEmpty();
}

// The caller holds m_mutex.
void UserManager::appendLocked(std::shared_ptr<User> user)
{
    // A later account of the same e-mail is the one the index finds.
    m_usersByEmail.insert(user->email(), user);
    // Comes last because the move empties the pointer that the index line above still reads.
    m_users.append(std::move(user));
}

void UserManager::addUser(const QVariantMap& info)
{
    // The record is built before locking, and its name is copied because the pointer is moved into
    // the list before the log line needs it.
    auto user = std::make_shared<User>(User::initFromDictionnary(info));
    const QString name = user->name();
    {
        QMutexLocker lock(&m_mutex);
        appendLocked(std::move(user));
    }
    ServerLog::printDebugLog(QStringLiteral("Added new user : %1\n").arg(ServerLog::plain(name)));
    changed();
}

void UserManager::deleteUser(const QString& email)
{
    {
        QMutexLocker lock(&m_mutex);
        // Removes duplicates as well, so no listed account is left that the index entry dropped
        // below should still find.
        const qsizetype removed = m_users.removeIf(
            [&](const std::shared_ptr<User>& user) { return user->email() == email; });
        m_usersByEmail.remove(email);
        // An unknown e-mail ends here, without a log line or a save.
        if (removed == 0)
            return;
    }
    ServerLog::printDebugLog(QStringLiteral("Deleted user : %1\n").arg(ServerLog::plain(email)));
    changed();
}

// The record is changed in place, so connections already holding it see the new values. The index
// is then rebuilt around it: with accounts A and B under one e-mail, the index finds B; once B
// gets a new e-mail, the old one leads to A and the new one to B.
void UserManager::updateUser(const QString& oldEmail, const QVariantMap& info)
{
    {
        QMutexLocker lock(&m_mutex);
        const std::shared_ptr<User> user = m_usersByEmail.value(oldEmail);
        if (!user)
            return;
        user->updateWithDictionnary(info);
        m_usersByEmail.remove(oldEmail);
        // Another account of the old e-mail (a duplicate from the file) keeps it reachable.
        for (auto it = m_users.crbegin(); it != m_users.crend(); ++it) {
            // Searching from the end picks the latest duplicate, the same one appendLocked would
            // have left in the index.
            if (*it != user && (*it)->email() == oldEmail) {
                m_usersByEmail.insert(oldEmail, *it);
                break;
            }
        }
        // Comes after the loop so that, when the e-mail did not change, the updated record wins
        // over a duplicate the loop has just put there.
        m_usersByEmail.insert(user->email(), user);
    }
    ServerLog::printDebugLog(QStringLiteral("Updated user : %1\n").arg(ServerLog::plain(oldEmail)));
    changed();
}

// The record pointer and a copy of its password are taken under one lock, so the check works on a
// consistent pair even if the main thread changes the password while it runs.
std::shared_ptr<User> UserManager::acceptLogin(const QString& email, const QString& password) const
{
    std::shared_ptr<User> user;
    QString stored;
    {
        QMutexLocker lock(&m_mutex);
        user = m_usersByEmail.value(email);
        if (user)
            stored = user->password();
    }
    if (!user) {
        // As slow as a real check, so that timing tells no one which e-mails have accounts.
        PasswordHasher::verify(unknownAccountHash(), password);
        return nullptr;
    }
    // The slow part runs unlocked; the record stays valid through its shared pointer even if
    // the account is deleted meanwhile.
    if (!PasswordHasher::verify(stored, password))
        return nullptr;
    return user;
}

const QString& UserManager::unknownAccountHash() const
{
    // Several workers may get here first at the same time: one makes the hash while the others
    // wait. It is not written again afterwards, so the reference can be read without the lock.
    // Using m_hasher gives it the cost of the store's own hashes.
    std::call_once(m_unknownAccountHashMade, [this] {
        m_unknownAccountHash = m_hasher.hash(QStringLiteral("no account has this password"))
                                   .value_or(QStringLiteral(""));
    });
    return m_unknownAccountHash;
}

std::shared_ptr<User> UserManager::userForEmail(const QString& email) const
{
    QMutexLocker lock(&m_mutex);
    return m_usersByEmail.value(email);
}

// The list is a copy that later additions and deletions do not touch, but its records are the
// store's own, so updates show through.
QList<std::shared_ptr<User>> UserManager::allUsers() const
{
    QMutexLocker lock(&m_mutex);
    return m_users;
}

QVariantList UserManager::allUsersAsDictionnary(bool withPassword) const
{
    QMutexLocker lock(&m_mutex);
    QVariantList dictionaries;
    dictionaries.reserve(m_users.size());
    for (const std::shared_ptr<User>& user : m_users)
        dictionaries.append(user->toDictionnaryWithPassword(withPassword));
    return dictionaries;
}

void UserManager::clearAllUsers()
{
    {
        QMutexLocker lock(&m_mutex);
        m_users.clear();
        m_usersByEmail.clear();
    }
    changed();
}

void UserManager::reloadUsers()
{
    {
        // Locked in a block of its own because readUsersFile() takes the mutex again to add the
        // accounts.
        QMutexLocker lock(&m_mutex);
        m_users.clear();
        m_usersByEmail.clear();
    }
    // Decided afresh: the unreadable file may have been mended or removed meanwhile.
    m_saveRefused = false;
    m_unreadableFile = false;
    if (QFileInfo::exists(m_usersFilePath))
        readUsersFile();
    else
        m_unreadableFile = DataFile::wasMovedAside(m_usersFilePath);
}

// A file that cannot be opened, does not parse or has no array at the top is handled as unreadable
// as a whole. A single entry that is not a dictionary is only skipped: two dictionaries and a
// string give two accounts and a warning counting one.
void UserManager::readUsersFile()
{
    QFile file(m_usersFilePath);
    std::optional<QVariant> value;
    if (file.open(QIODevice::ReadOnly))
        value = PropertyListCoder::valueFromXMLData(file.readAll(), PropertyListCoder::Limits());
    if (!value || value->typeId() != QMetaType::QVariantList) {
        m_unreadableFile = true;
        moveUnreadableFileAside();
        return;
    }
    m_saveRefused = false;
    m_unreadableFile = false;

    QList<std::shared_ptr<User>> loaded;
    int skipped = 0;
    for (const QVariant& entry : value->toList()) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            ++skipped;
            continue;
        }
        loaded.append(std::make_shared<User>(User::initFromDictionnary(entry.toMap())));
    }
    if (skipped > 0)
        qCWarning(lcAccounts).noquote()
            << QStringLiteral("%1 entries of %2 are not accounts and were skipped.")
                   .arg(skipped)
                   .arg(m_usersFilePath);

    // Parsing is done by now, so the lock is short and a login on another thread does not see a
    // half-filled list.
    QMutexLocker lock(&m_mutex);
    for (std::shared_ptr<User>& user : loaded)
        appendLocked(std::move(user));
}

void UserManager::moveUnreadableFileAside()
{
    // Kept for whoever can mend it; starting empty must not mean overwriting it at the next
    // save.
    if (const std::optional<QString> aside = DataFile::moveAside(m_usersFilePath)) {
        // The path is free again, so saving may create a new file. m_unreadableFile stays set by
        // the caller, which keeps first setup refused until a save succeeds.
        m_saveRefused = false;
        qCWarning(lcAccounts).noquote()
            << QStringLiteral("%1 is not a readable account list; moved it to %2 and starting "
                              "with no account.")
                   .arg(m_usersFilePath, *aside);
    } else {
        m_saveRefused = true;
        qCWarning(lcAccounts).noquote()
            << QStringLiteral("%1 is not a readable account list and could not be moved aside; "
                              "starting with no account and saving none until it is mended.")
                   .arg(m_usersFilePath);
    }
}

bool UserManager::ensureDataFolder()
{
    if (const std::optional<QString> error = DataFile::ensureFolderFor(m_usersFilePath)) {
        // Nothing the server stores can be kept: worth more than a warning.
        qCCritical(lcAccounts).noquote() << *error;
        // Only a plain file standing in the folder's place is recorded; other failures, such as
        // missing permissions, leave the path empty.
        const QFileInfo folder(QFileInfo(m_usersFilePath).absolutePath());
        if (folder.exists() && !folder.isDir())
            m_fileInPlaceOfDataFolder = folder.filePath();
        return false;
    }
    return true;
}

void UserManager::takeOverLegacyStore()
{
    // The folder is made first, even with no legacy store present, so a new server learns at start
    // whether it can store anything.
    if (!ensureDataFolder() || !QFileInfo::exists(m_legacyStorePath))
        return;
    const std::optional<QList<User>> legacy = UserManager_CoreData::readUsers(m_legacyStorePath);
    // Nothing to take over: left as it is, and tried again next time.
    if (!legacy || legacy->isEmpty())
        return;
    {
        QMutexLocker lock(&m_mutex);
        for (const User& user : *legacy)
            appendLocked(std::make_shared<User>(user));
    }
    // All accounts, one save, and only then the old store is put away: a crash or a failed
    // write in between leaves it in place for the next start.
    if (!save())
        return;
    // A failed rename does not undo the takeover: users.xml now exists, so the next start reads it
    // and does not come back to the legacy store.
    const QString old = m_legacyStorePath + QStringLiteral(".old");
    if (!QFile::rename(m_legacyStorePath, old))
        qCWarning(lcAccounts).noquote()
            << QStringLiteral("Took over %1 accounts but could not rename %2 to %3.")
                   .arg(legacy->size())
                   .arg(m_legacyStorePath, old);
    else
        qCInfo(lcAccounts).noquote() << QStringLiteral("Took over %1 accounts from %2.")
                                            .arg(legacy->size())
                                            .arg(m_legacyStorePath);
}

bool UserManager::save()
{
    if (const std::optional<QString> error = trySave()) {
        qCWarning(lcAccounts).noquote() << *error;
        return false;
    }
    return true;
}

// Works in stages: snapshot under the lock, hash unlocked, build the dictionaries under the lock,
// write the file, then put the hashes into the records. Each early return comes before that last
// stage, so a failure leaves the records as they were and a later save can try again.
std::optional<QString> UserManager::trySave()
{
    if (m_saveRefused)
        return QStringLiteral("Not saving the accounts: %1 is unreadable and still in place.")
            .arg(m_usersFilePath);

    struct Pending
    {
        std::shared_ptr<User> user;
        // Kept to tell, after the write, whether the record still has the password that was
        // hashed.
        QString clearText;
        QString hash;
    };
    QList<std::shared_ptr<User>> snapshot;
    QList<Pending> pending;
    {
        QMutexLocker lock(&m_mutex);
        snapshot = m_users;
        for (const std::shared_ptr<User>& user : m_users) {
            const QString& password = user->password();
            // Existing hashes must not be hashed a second time, and an empty password is written
            // as it is. Of ten accounts with two in clear text, only those two cost a hash.
            if (!password.isEmpty() && !PasswordHasher::isHash(password))
                pending.append({user, password, QString()});
        }
    }
    // Hashing takes tens of milliseconds each: done unlocked so that logins go on meanwhile.
    for (Pending& entry : pending) {
        std::optional<QString> hash = m_hasher.hash(entry.clearText);
        if (!hash)
            return QStringLiteral("Could not hash a password; the accounts were not saved.");
        entry.hash = std::move(*hash);
    }

    QVariantList dictionaries;
    dictionaries.reserve(snapshot.size());
    {
        QMutexLocker lock(&m_mutex);
        for (const std::shared_ptr<User>& user : snapshot) {
            QVariantMap dictionary = user->toDictionnaryWithPassword(true);
            for (const Pending& entry : pending) {
                // Matches by record and not by e-mail, since two accounts may share an e-mail but
                // have different passwords.
                if (entry.user == user) {
                    dictionary.insert(kPassword, entry.hash);
                    break;
                }
            }
            dictionaries.append(dictionary);
        }
    }
    const std::optional<QByteArray> bytes =
        PropertyListCoder::serializeValueToXMLData(dictionaries);
    if (!bytes)
        return QStringLiteral("An account holds a value a property list cannot carry; the "
                              "accounts were not saved.");

    // Owner only: the file holds the password hashes.
    if (const std::optional<QString> error =
            DataFile::writeAtomically(m_usersFilePath, *bytes, true))
        return QStringLiteral("The accounts were not saved. %1").arg(*error);

    // Only what is on disk replaces the clear text in memory.
    QMutexLocker lock(&m_mutex);
    for (const Pending& entry : pending) {
        // A record whose password has changed since the snapshot keeps the newer one, which a
        // later save will hash.
        if (entry.user->password() == entry.clearText)
            entry.user->setPassword(entry.hash);
    }
    // A file that can be read again is there: the server is no longer missing its accounts.
    m_unreadableFile = false;
    return std::nullopt;
}
