#include "AccountList.h"

int AccountList::indexOf(const QString& email) const
{
    for (int row = 0; row < m_users.size(); ++row)
        if (m_users.at(row).email() == email)
            return row;
    return -1;
}

void AccountList::insert(const User& user)
{
    const int row = indexOf(user.email());
    if (row >= 0)
        m_users[row] = user;
    else
        m_users.append(user);
}

void AccountList::rekey(const QString& oldEmail, const User& user)
{
    const int row = indexOf(oldEmail);
    if (row < 0) {
        insert(user);
        return;
    }
    m_users[row] = user;
    for (int other = int(m_users.size()) - 1; other >= 0; --other)
        if (other != row && m_users.at(other).email() == user.email())
            m_users.removeAt(other);
}

void AccountList::remove(const QString& email)
{
    const int row = indexOf(email);
    if (row >= 0)
        m_users.removeAt(row);
}

bool AccountList::emailIsValid(const QString& email, bool isNew, const QString& editedEmail,
                               const QString& ownEmail) const
{
    if (!isNew && email == editedEmail)
        return true;
    return !contains(email) && email != ownEmail;
}
