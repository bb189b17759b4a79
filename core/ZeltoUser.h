#pragma once

#include "ChangeStamp.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class ZeltoTask;

// A team member as the document knows it; the login account is User.
class ZeltoUser
{
public:
    explicit ZeltoUser(quint64 identifier) : m_ID(identifier) {}

    // Task identifiers equal to 0 are dropped; no "icon" means no icon.
    static std::unique_ptr<ZeltoUser> initFromDictionnary(const QVariantMap& dictionary);
    QVariantMap toDictionnary() const;

    // Appends without a duplicate check; removal takes every copy.
    void _addTask(const ZeltoTask& task);
    void _removeTask(const ZeltoTask& task);
    const QList<quint64>& tasks() const { return m_tasks; }

    const QString& name() const { return m_name; }
    void setName(const QString& name)
    {
        m_name = name;
        m_stamp.renew();
    }
    const QString& email() const { return m_email; }
    void setEmail(const QString& email)
    {
        m_email = email;
        m_stamp.renew();
    }
    // Base64 text of a PNG avatar; null when the member has none.
    const QString& iconBase64() const { return m_iconBase64; }
    void setIconBase64(const QString& iconBase64)
    {
        m_iconBase64 = iconBase64;
        m_stamp.renew();
    }
    quint64 ID() const { return m_ID; }
    void setID(quint64 identifier)
    {
        m_ID = identifier;
        m_stamp.renew();
    }
    // Changes with every change of what the member stores.
    quint64 changeStamp() const { return m_stamp.value(); }

    ZeltoUser(const ZeltoUser&) = delete;
    ZeltoUser& operator=(const ZeltoUser&) = delete;

private:
    QList<quint64> m_tasks;
    QString m_name = QStringLiteral("");
    QString m_email = QStringLiteral("");
    QString m_iconBase64;
    quint64 m_ID = 0;
    ChangeStamp m_stamp;
};
