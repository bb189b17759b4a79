/*
 * Keeps an account's rights, settings and comment-read marks in maps and converts the account to
 * and from a dictionary. Loading builds the default account first and then overwrites it, so the
 * constructor's grants do not survive a load. The right getters look into the map on each call,
 * which lets changes made through the non-const accessors take effect at once.
 */
#include "User.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"

using namespace DictionaryValues;

namespace {
// Reading and writing share these keys; changing one makes data stored under the old key
// unreadable.
const QString kEmail = QStringLiteral("email");
const QString kPassword = QStringLiteral("password");
const QString kName = QStringLiteral("name");
const QString kRights = QStringLiteral("rights");
const QString kAttributes = QStringLiteral("attributes");
const QString kSettings = QStringLiteral("settings");
const QString kCommentFlags = QStringLiteral("commentFlags");
} // namespace

// The strings start empty but not null, the same state updateWithDictionnary keeps for name and
// e-mail.
User::User()
    : m_name(QStringLiteral("")), m_password(QStringLiteral("")), m_email(QStringLiteral(""))
{
    for (const QString& right :
         {kUserRightsCanCreateCategory, kUserRightsCanDeleteCategory, kUserRightsCanEditCategory,
          kUserRightsCanAddTask, kUserRightsCanDeleteTask, kUserRightsCanAssignTask,
          kUserRightsCanSeeOtherMember})
        m_rights.insert(right, true);
    // Stored as an explicit false, so the map has an entry for this right too.
    m_rights.insert(kUserRightsCanEditAllTask, false);
    for (const QString& setting :
         {kUserSettingsRescheduleNotification, kUserSettingsEditionNotification,
          kUserSettingsCompletedNotification, kUserSettingsAssignNotification,
          kUserSettingsUnassignNotification, kUserSettingsCommentNotification})
        m_settings.insert(setting, true);
}

User User::initFromDictionnary(const QVariantMap& dictionary)
{
    User user;
    user.updateWithDictionnary(dictionary);
    return user;
}

void User::updateWithDictionnary(const QVariantMap& dictionary)
{
    // Whole maps are swapped in, not merged: a right the dictionary leaves out disappears from the
    // account.
    m_rights = toMap(dictionary.value(kRights));
    m_attributes = toMap(dictionary.value(kAttributes));
    m_settings = toMap(dictionary.value(kSettings));

    m_commentFlags.clear();
    const QVariantList pairs = toList(dictionary.value(kCommentFlags));
    for (const QVariant& pair : pairs) {
        const QVariantList entries = toList(pair);
        // A pair that is short or of the wrong kinds says nothing and is skipped.
        if (entries.size() < 2 || !isNumber(entries[0]) ||
            entries[1].typeId() != QMetaType::QDateTime)
            continue;
        // When a task is listed twice, the later pair replaces the earlier one.
        m_commentFlags.insert(toUInt64(entries[0]), entries[1].toDateTime());
    }

    m_name = readString(dictionary, kName);
    if (m_name.isNull())
        m_name = QStringLiteral("");
    m_email = readString(dictionary, kEmail);
    if (m_email.isNull())
        m_email = QStringLiteral("");
    // isEmpty covers null and "" alike, so a dictionary written without the password can be
    // applied back without erasing the stored one.
    const QString password = readString(dictionary, kPassword);
    if (!password.isEmpty())
        m_password = password;
}

QVariantMap User::toDictionnaryWithPassword(bool withPassword) const
{
    // Written as a list of [task identifier, date] pairs, because QVariantMap takes only string
    // keys. The pairs follow the hash's order, which is unspecified, so equal accounts may list
    // them differently.
    QVariantList pairs;
    pairs.reserve(m_commentFlags.size());
    for (auto it = m_commentFlags.cbegin(); it != m_commentFlags.cend(); ++it)
        pairs.append(QVariant(QVariantList{QVariant(it.key()), QVariant(it.value())}));

    QVariantMap dictionary;
    dictionary.insert(kEmail, m_email);
    dictionary.insert(kPassword, withPassword ? m_password : QStringLiteral(""));
    dictionary.insert(kName, m_name);
    dictionary.insert(kRights, m_rights);
    dictionary.insert(kAttributes, m_attributes);
    dictionary.insert(kSettings, m_settings);
    dictionary.insert(kCommentFlags, pairs);
    return dictionary;
}

// Read from the attributes rather than the rights, so editing rights() leaves the administrator
// flag untouched.
bool User::isAdmin() const
{
    return toBool(m_attributes.value(kUserAttributesIsAdmin));
}

// A right missing from the map reaches toBool as an invalid QVariant; the same holds for the
// getters below.
bool User::canCreateCategory() const
{
    return toBool(m_rights.value(kUserRightsCanCreateCategory));
}

bool User::canDeleteCategory() const
{
    return toBool(m_rights.value(kUserRightsCanDeleteCategory));
}

bool User::canEditCategory() const
{
    return toBool(m_rights.value(kUserRightsCanEditCategory));
}

bool User::canAddTask() const
{
    return toBool(m_rights.value(kUserRightsCanAddTask));
}

bool User::canDeleteTask() const
{
    return toBool(m_rights.value(kUserRightsCanDeleteTask));
}

bool User::canAssignTask() const
{
    return toBool(m_rights.value(kUserRightsCanAssignTask));
}

bool User::canSeeOtherMember() const
{
    return toBool(m_rights.value(kUserRightsCanSeeOtherMember));
}

bool User::canEditAllTask() const
{
    return toBool(m_rights.value(kUserRightsCanEditAllTask));
}
