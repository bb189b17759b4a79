/*
 * Replaces clear passwords in a list of accounts by their hashes without blocking the caller. The
 * pool thread works on its own copy of the list, then posts the result back to this object's
 * thread, where the callback runs if its context still exists. Entries that need no hashing pass
 * through unchanged and in place, so the result has the same length and order.
 */
#include "AccountPasswordHashing.h"

#include "UserManager.h"

#include <QPointer>
#include <QVariantMap>

namespace {
const QString kPassword = QStringLiteral("password");
} // namespace

AccountPasswordHashing::AccountPasswordHashing(const UserManager& accounts, QObject* parent)
    : QObject(parent), m_accounts(accounts)
{
    // Two at once: each hash takes 64 MiB.
    m_pool.setMaxThreadCount(2);
}

AccountPasswordHashing::~AccountPasswordHashing()
{
    // Jobs use this object and the account store, so neither may go while one runs.
    m_pool.waitForDone();
}

void AccountPasswordHashing::hash(const QVariantList& accounts, QObject* context, Done done)
{
    QPointer<QObject> guard(context);
    m_pool.start([this, accounts, guard, done = std::move(done)] {
        QVariantList hashedAccounts = accounts;
        for (QVariant& entry : hashedAccounts) {
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap account = entry.toMap();
            const QVariant password = account.value(kPassword);
            if (password.typeId() != QMetaType::QString || password.toString().isEmpty())
                continue;
            if (const std::optional<QString> hashed =
                    m_accounts.hashPassword(password.toString())) {
                account.insert(kPassword, *hashed);
                // toMap gave a copy, so the changed dictionary has to be written back into the
                // list.
                entry = account;
            }
        }
        QMetaObject::invokeMethod(
            this,
            [guard, hashedAccounts = std::move(hashedAccounts), done] {
                if (guard)
                    done(hashedAccounts);
            },
            Qt::QueuedConnection);
    });
}
