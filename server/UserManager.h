#pragma once

#include "PasswordHasher.h"
#include "User.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The server's accounts, kept in "users.xml": an XML property list whose top level is an array
// of account dictionaries (User's form, with the password in hashed form). The store owns the
// records; a logged-in connection holds the store's own record, which outlives a delete.
//
// acceptLogin may run on any thread while the main thread changes the store; every other
// operation belongs to the main thread. A record's password changes only through the store
// (updateUser, save), which holds the lock that acceptLogin reads it under.
class UserManager
{
public:
    // The server's store, loaded on first use (main thread) and never freed.
    static UserManager& sharedInstance();

    // The folder of the application data is named after the bundle identifier,
    // "com.zelto.ZeltoServer" unless set before the first use of the paths.
    static void setBundleIdentifier(const QString& identifier);
    static QString bundleIdentifier();
    static QString applicationDataPath();
    static QString usersFilePath();
    static QString legacyStorePath();

    // Loads users.xml, or when there is none takes over the accounts of the legacy store.
    UserManager(const QString& usersFilePath, const QString& legacyStorePath,
                PasswordHasher::Limits limits = PasswordHasher::Limits::interactive());
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    bool isEmpty() const;
    // A first setup is refused while a users.xml that existed could not be read (whether it
    // was moved aside or not): starting empty then is a fault, not a new server.
    bool refusesFirstSetup() const { return m_unreadableFile; }
    bool acceptsFirstSetup() const { return isEmpty() && !m_unreadableFile; }
    const QString& filePath() const { return m_usersFilePath; }
    // The path where a file stands instead of the application data folder, found when the
    // store was made (no account could be taken over); empty when none. The program's window
    // tells the user.
    const QString& fileInPlaceOfDataFolder() const { return m_fileInPlaceOfDataFolder; }

    // By default every change is saved at once. A running server gives its own handler
    // instead, called after each change, and saves the changes of one turn together.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

    // The dictionary carries the password in clear; it is hashed by the save.
    void addUser(const QVariantMap& info);
    // Every account under that e-mail.
    void deleteUser(const QString& email);
    // The account under oldEmail takes the dictionary; an empty or missing password keeps the
    // stored one. An unknown oldEmail changes nothing.
    void updateUser(const QString& oldEmail, const QVariantMap& info);

    // The account when the password matches, else null. Takes tens of milliseconds by design;
    // safe from any thread.
    std::shared_ptr<User> acceptLogin(const QString& email, const QString& password) const;

    // A new hash of the password at the store's cost, or none (out of memory). Reentrant: for
    // hashing a new account's password off the main thread before it is stored.
    std::optional<QString> hashPassword(const QString& password) const
    {
        return m_hasher.hash(password);
    }

    std::shared_ptr<User> userForEmail(const QString& email) const;
    QList<std::shared_ptr<User>> allUsers() const;
    // With the stored password form for the data export; without ("password" empty) for
    // clients.
    QVariantList allUsersAsDictionnary(bool withPassword) const;

    void clearAllUsers();
    // Drops every account and reads users.xml again; a missing file leaves the store empty
    // (the legacy store is taken over only at creation).
    void reloadUsers();

    // Writes every account, hashing the passwords still in clear text; false (logged) when
    // the file could not be written, in which case the accounts in memory stay as they were.
    bool save();
    // The same without logging: none when written, else the reason.
    std::optional<QString> trySave();

private:
    // After each change: the handler, or a save.
    void changed();
    void load();
    void readUsersFile();
    void moveUnreadableFileAside();
    void takeOverLegacyStore();
    bool ensureDataFolder();
    void appendLocked(std::shared_ptr<User> user);
    const QString& unknownAccountHash() const;

    const QString m_usersFilePath;
    const QString m_legacyStorePath;
    const PasswordHasher m_hasher;

    // Guards the list, the index and the records' passwords: acceptLogin reads them from
    // worker threads.
    mutable QMutex m_mutex;
    QList<std::shared_ptr<User>> m_users;
    QHash<QString, std::shared_ptr<User>> m_usersByEmail;
    // Set when an unreadable users.xml could not be moved aside: saving would overwrite it.
    bool m_saveRefused = false;
    // Set while the account file that exists, or one moved aside, could not be read.
    bool m_unreadableFile = false;
    QString m_fileInPlaceOfDataFolder;
    std::function<void()> m_changeHandler;
    // Checked against by logins of unknown e-mails; made on the first one.
    mutable std::once_flag m_unknownAccountHashMade;
    mutable QString m_unknownAccountHash;
};
