#include "AccountTableModel.h"

#include "Localization.h"
#include "ProtocolConstants.h"

#include <QIcon>
#include <QPixmap>

using Localization::localizedString;

namespace {

QIcon avatarOf(const User& user)
{
    const QString base64 = user.attributes().value(kUserAttributesBase64Icon).toString();
    QPixmap image;
    if (!base64.isEmpty() &&
        image.loadFromData(QByteArray::fromBase64(base64.toLatin1(), QByteArray::Base64Encoding)))
        return QIcon(image);
    return QIcon(QStringLiteral(":/admin/icon_team.svg"));
}

} // namespace

void AccountTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int AccountTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_accounts.count();
}

int AccountTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AccountTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_accounts.count())
        return {};
    const User& user = m_accounts.at(index.row());
    switch (index.column()) {
    case IconColumn:
        if (role == Qt::DecorationRole)
            return avatarOf(user);
        if (role == Qt::AccessibleTextRole)
            return localizedString(QStringLiteral("Avatar"));
        return {};
    case NameColumn:
        return role == Qt::DisplayRole ? QVariant(user.name()) : QVariant();
    case EmailColumn:
        return role == Qt::DisplayRole ? QVariant(user.email()) : QVariant();
    default:
        return {};
    }
}

QVariant AccountTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return localizedString(QStringLiteral("Name"));
    case EmailColumn:
        return localizedString(QStringLiteral("Email"));
    default:
        return QString();
    }
}
