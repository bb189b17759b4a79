#pragma once

#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "LogReceiver.h"
#include "ServerSettings.h"
#include "TestClient.h"
#include "UserManager.h"

#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Keeps every line the server classes log, from any thread.
class RecordingLog : public LogReceiver
{
public:
    void printLog(const QString& message) override;
    void printDebugLog(const QString& message) override;

    QStringList lines() const;
    QStringList debugLines() const;
    int count(const QString& text) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
    QStringList m_debugLines;
};

// An account dictionary with every default right; `admin` sets the administrator flag.
QVariantMap accountInfo(const QString& name, const QString& email, const QString& password,
                        bool admin = false);

// A real document server on 127.0.0.1 with its files in a temporary folder, and helpers to
// make accounts and connect test clients.
class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Where the data folder is made; empty: the temporary folder.
    virtual QString dataParent() const { return QString(); }

    UserManager& accounts();
    // The cost of password checks, for the accounts made afterwards (tests choose the
    // minimum unless they need a check that takes real time).
    void setPasswordLimits(PasswordHasher::Limits limits) { m_limits = limits; }
    ServerSettings& settings() { return *m_settings; }
    DocumentUploader& uploader() { return *m_uploader; }
    DocumentServer& server() { return *m_server; }
    RecordingLog& log() { return m_log; }

    void addAccount(const QString& name, const QString& email, const QString& password,
                    bool admin = false);
    // Ann (administrator) and Bob (member), passwords "ann-pw" and "bob-pw".
    void addTeam();

    // Writes a document.xml with one member per account and `taskCount` tasks in one
    // category, assigned to the member of `assignee` (the last account's when empty); gives
    // the tasks' identifiers. `locked` leaves the edit lock on every task, as a server that
    // stopped mid-edit would.
    QList<quint64> seedDocument(int taskCount, bool locked = false,
                                const QString& assignee = QString());
    // The same with one task per entry, assigned to the member of that e-mail.
    QList<quint64> seedDocument(const QStringList& assignees, bool locked = false);

    // For the servers started afterwards: the mail notifier (none: the server's own) and where
    // the server's own mailer reports failures.
    void setMail(MailNotifier* mail, std::function<void(const QString&)> failureLog = {})
    {
        m_mail = mail;
        m_mailFailureLog = std::move(failureLog);
    }

    // For the servers started afterwards: changes the setup the fixture makes (budget, bounds).
    void setSetupAdjustment(std::function<void(DocumentServerSetup&)> adjust)
    {
        m_adjustSetup = std::move(adjust);
    }

    DocumentServer& startServer();
    void stopServer();
    DocumentServer& restartServer();

    std::unique_ptr<TestClient> connectClient();
    // Asserts (non-fatally) that the login succeeds.
    std::unique_ptr<TestClient> logIn(const QString& email, const QString& password);

    // The folder of every file of the server: users.xml, document.xml, settings.ini.
    QString dataFolder() const { return m_dir->path(); }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString documentPath() const { return path(QStringLiteral("document.xml")); }
    QString usersPath() const { return path(QStringLiteral("users.xml")); }
    // The document file's dictionary, or none when it is missing or unreadable.
    std::optional<QVariantMap> documentOnDisk() const;
    std::optional<QVariant> usersOnDisk() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingLog m_log;
    PasswordHasher::Limits m_limits = PasswordHasher::Limits::minimum();
    std::unique_ptr<UserManager> m_accounts;
    std::unique_ptr<ServerSettings> m_settings;
    std::unique_ptr<DocumentUploader> m_uploader;
    MailNotifier* m_mail = nullptr;
    std::function<void(const QString&)> m_mailFailureLog;
    std::function<void(DocumentServerSetup&)> m_adjustSetup;
    std::unique_ptr<DocumentServer> m_server;
};

inline const QString kAnnEmail = QStringLiteral("ann@example.com");
inline const QString kBobEmail = QStringLiteral("bob@example.com");
inline const QString kCarlEmail = QStringLiteral("carl@example.com");
