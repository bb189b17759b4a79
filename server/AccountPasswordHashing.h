#pragma once

#include <QObject>
#include <QThreadPool>
#include <QVariantList>

#include <functional>

class UserManager;

// Hashes the passwords of account dictionaries on a worker thread, so that a first setup or an
// account change never stalls the other clients: each takes tens of milliseconds by design.
class AccountPasswordHashing : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QVariantList& accounts)>;

    // The store (its hashing cost) must outlive this object.
    explicit AccountPasswordHashing(const UserManager& accounts, QObject* parent = nullptr);
    // Waits for the hashing under way; its results are dropped.
    ~AccountPasswordHashing() override;

    // Each dictionary with a non-empty "password" gets its hash instead (one that cannot be
    // made keeps the clear text, which the store's save hashes); `done` runs on this object's
    // thread while `context` exists.
    void hash(const QVariantList& accounts, QObject* context, Done done);

private:
    const UserManager& m_accounts;
    QThreadPool m_pool;
};
