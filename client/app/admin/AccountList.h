#pragma once

#include "User.h"

#include <QList>
#include <QString>

// Accounts keyed by e-mail (case matters) in the order they were added, as the accounts table
// shows them; the same order maps a row back to its account.
class AccountList
{
public:
    int count() const { return int(m_users.size()); }
    bool contains(const QString& email) const { return indexOf(email) >= 0; }
    int indexOf(const QString& email) const;
    const User& at(int row) const { return m_users.at(row); }
    const QList<User>& users() const { return m_users; }

    // Replaces the account stored under that e-mail in place, or appends it.
    void insert(const User& user);
    // Moves the account stored under `oldEmail` to its own (possibly new) e-mail, keeping its
    // row; an account already stored under the new e-mail goes.
    void rekey(const QString& oldEmail, const User& user);
    void remove(const QString& email);
    void clear() { m_users.clear(); }

    // Whether a sheet may end with `email`: an existing account that keeps its e-mail may;
    // otherwise no listed account and not the administrator's own e-mail.
    bool emailIsValid(const QString& email, bool isNew, const QString& editedEmail,
                      const QString& ownEmail) const;

private:
    QList<User> m_users;
};
