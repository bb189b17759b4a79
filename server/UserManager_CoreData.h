#pragma once

#include "User.h"

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <optional>

// Reads the accounts of the older server's Core Data XML store ("Zelto.storedata"), for their
// one-time takeover into users.xml. Every USER object becomes an account with User's defaults
// overlaid by the record: name, e-mail, clear-text password, seven rights, the administrator
// flag and, when the record has one, the icon. The eighth right, kUserRightsCanEditAllTask,
// did not exist then and stays off.
class UserManager_CoreData
{
public:
    // The accounts sorted by name, descending (the order the older server fetched them in),
    // or none when the store cannot be read; the reason is logged, never the content.
    static std::optional<QList<User>> readUsers(const QString& storePath);

private:
    explicit UserManager_CoreData(QIODevice* device) : m_xml(device) {}

    std::optional<QList<User>> read();
    // Why read() gave none.
    QString failure() const;
    bool readNextStart();
    std::optional<User> readUserObject();
    std::optional<QString> readText();
    static void applyColumn(User& user, const QString& column, const QString& text);

    QXmlStreamReader m_xml;
    bool m_refusedEntity = false;
};
