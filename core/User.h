#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantMap>

// A login account: identity (e-mail, case matters) and password, eight rights and the
// administrator flag, six notification switches, and how far it has read each task's
// comments. The team member inside the document is ZeltoUser, joined by e-mail.
class User
{
public:
    // Empty name, e-mail and password; every right but kUserRightsCanEditAllTask; every
    // notification; no attributes and no comment-read marks.
    User();

    // init, then updateWithDictionnary.
    static User initFromDictionnary(const QVariantMap& dictionary);

    // Replaces rights, attributes, settings, comment-read marks, name and e-mail with those
    // of the dictionary (a missing one gives an empty value: the defaults are not kept). The
    // password is replaced only by a non-empty string, so an account change that leaves the
    // password empty keeps the stored one.
    void updateWithDictionnary(const QVariantMap& dictionary);

    // "password" is always written: the password when withPassword is set, else "".
    QVariantMap toDictionnaryWithPassword(bool withPassword) const;

    bool isEqual(const User& other) const { return m_email == other.m_email; }
    bool operator==(const User& other) const { return isEqual(other); }

    bool isAdmin() const;
    bool canCreateCategory() const;
    bool canDeleteCategory() const;
    bool canEditCategory() const;
    bool canAddTask() const;
    bool canDeleteTask() const;
    bool canAssignTask() const;
    bool canSeeOtherMember() const;
    bool canEditAllTask() const;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    const QString& email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }

    // Changed in place by the user editor (rights, settings) and the server (marks).
    QVariantMap& rights() { return m_rights; }
    const QVariantMap& rights() const { return m_rights; }
    QVariantMap& attributes() { return m_attributes; }
    const QVariantMap& attributes() const { return m_attributes; }
    QVariantMap& settings() { return m_settings; }
    const QVariantMap& settings() const { return m_settings; }
    QHash<quint64, QDateTime>& commentFlags() { return m_commentFlags; }
    const QHash<quint64, QDateTime>& commentFlags() const { return m_commentFlags; }

private:
    QString m_name;
    QString m_password;
    QString m_email;
    QVariantMap m_rights;
    QVariantMap m_attributes;
    QVariantMap m_settings;
    QHash<quint64, QDateTime> m_commentFlags;
};
