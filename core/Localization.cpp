#include "Localization.h"

#include <QCoreApplication>

namespace Localization {

QString localizedString(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("Zelto", utf8.constData());
}

} // namespace Localization
