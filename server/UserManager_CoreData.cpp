#include "UserManager_CoreData.h"

#include "AccountsLogging.h"
#include "ProtocolConstants.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

struct RightColumn
{
    QLatin1String attribute;
    const QString& right;
};

// The store's columns for the rights, lower-cased: the store itself is not consistent about
// case, so names are matched without it.
const RightColumn kRightColumns[] = {
    {QLatin1String("canaddtask"), kUserRightsCanAddTask},
    {QLatin1String("candeletetask"), kUserRightsCanDeleteTask},
    {QLatin1String("canassigntask"), kUserRightsCanAssignTask},
    {QLatin1String("cancreatelist"), kUserRightsCanCreateCategory},
    {QLatin1String("candeletelist"), kUserRightsCanDeleteCategory},
    {QLatin1String("caneditcategory"), kUserRightsCanEditCategory},
    {QLatin1String("canseeothermember"), kUserRightsCanSeeOtherMember},
};

// The boolean a column's text stands for; none for any other text, which keeps the default.
std::optional<bool> readBoolean(const QString& text)
{
    const QString value = text.trimmed();
    for (const char* yes : {"1", "YES", "true"}) {
        if (value.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const char* no : {"0", "NO", "false"}) {
        if (value.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

} // namespace

// Moves to the next start element; false at the end of the document, on an error, or on a
// DTD that declares entities (the store never does; such a file is not one to trust).
bool UserManager_CoreData::readNextStart()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::DTD:
            if (!m_xml.entityDeclarations().isEmpty()) {
                m_refusedEntity = true;
                return false;
            }
            break;
        case QXmlStreamReader::EntityReference:
            m_refusedEntity = true;
            return false;
        default:
            break;
        }
    }
    return false;
}

std::optional<QList<User>> UserManager_CoreData::read()
{
    if (!readNextStart() ||
        m_xml.name().compare(QLatin1String("database"), Qt::CaseInsensitive) != 0)
        return std::nullopt;

    QList<User> users;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("object") ||
            m_xml.attributes()
                    .value(QLatin1String("type"))
                    .compare(QLatin1String("user"), Qt::CaseInsensitive) != 0) {
            m_xml.skipCurrentElement();
            continue;
        }
        std::optional<User> user = readUserObject();
        if (!user)
            return std::nullopt;
        users.append(std::move(*user));
    }
    if (m_xml.hasError() || m_refusedEntity)
        return std::nullopt;
    // Read to the end so that anything malformed after the last object still refuses the file.
    while (!m_xml.atEnd()) {
        if (m_xml.readNext() == QXmlStreamReader::EntityReference)
            return std::nullopt;
    }
    if (m_xml.hasError())
        return std::nullopt;

    std::stable_sort(users.begin(), users.end(),
                     [](const User& a, const User& b) { return a.name() > b.name(); });
    return users;
}

std::optional<User> UserManager_CoreData::readUserObject()
{
    User user;
    // The flag is always written, as the older server did; the icon only when there is one.
    user.attributes().insert(kUserAttributesIsAdmin, false);
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("attribute")) {
            m_xml.skipCurrentElement();
            continue;
        }
        const QString column = m_xml.attributes().value(QLatin1String("name")).toString();
        const std::optional<QString> text = readText();
        if (!text)
            return std::nullopt;
        applyColumn(user, column, *text);
    }
    if (m_xml.hasError())
        return std::nullopt;
    return user;
}

// The text of the current element. Unlike readElementText it refuses entity references
// instead of passing them through unexpanded.
std::optional<QString> UserManager_CoreData::readText()
{
    QString text;
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += m_xml.text();
            break;
        case QXmlStreamReader::EntityReference:
            m_refusedEntity = true;
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            m_xml.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
            return text;
        default:
            break;
        }
    }
    return std::nullopt;
}

void UserManager_CoreData::applyColumn(User& user, const QString& column, const QString& text)
{
    // A column without text is how the store writes "no value": the default stays.
    if (text.isEmpty())
        return;
    const QString key = column.toLower();
    if (key == QLatin1String("name")) {
        user.setName(text);
    } else if (key == QLatin1String("email")) {
        user.setEmail(text);
    } else if (key == QLatin1String("password")) {
        user.setPassword(text);
    } else if (key == QLatin1String("base64icon")) {
        user.attributes().insert(kUserAttributesBase64Icon, text);
    } else if (key == QLatin1String("admin")) {
        if (const std::optional<bool> value = readBoolean(text))
            user.attributes().insert(kUserAttributesIsAdmin, *value);
    } else {
        for (const RightColumn& right : kRightColumns) {
            if (key == right.attribute) {
                if (const std::optional<bool> value = readBoolean(text))
                    user.rights().insert(right.right, *value);
                break;
            }
        }
    }
}

QString UserManager_CoreData::failure() const
{
    // Position only: the parser's message can quote the document, and this one holds
    // passwords.
    if (m_refusedEntity)
        return QStringLiteral("entity declaration or reference at line %1").arg(m_xml.lineNumber());
    if (m_xml.hasError())
        return QStringLiteral("malformed XML at line %1, column %2")
            .arg(m_xml.lineNumber())
            .arg(m_xml.columnNumber());
    return QStringLiteral("not a Core Data XML store");
}

std::optional<QList<User>> UserManager_CoreData::readUsers(const QString& storePath)
{
    QFile file(storePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAccounts).noquote()
            << QStringLiteral("Could not open the older account store %1: %2")
                   .arg(storePath, file.errorString());
        return std::nullopt;
    }
    UserManager_CoreData reader(&file);
    std::optional<QList<User>> users = reader.read();
    if (!users) {
        qCWarning(lcAccounts).noquote()
            << QStringLiteral("Could not read the older account store %1 (%2); no account is "
                              "taken over from it.")
                   .arg(storePath, reader.failure());
    }
    return users;
}
