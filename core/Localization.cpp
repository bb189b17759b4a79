#include "Localization.h"

#include <QCoreApplication>

namespace {

// The English texts of the keys that are not English text themselves.
QString englishTextOf(const QString& key)
{
    if (key == QLatin1String("Launch subject"))
        return QStringLiteral("ZeltoServer is not installed");
    if (key == QLatin1String("Launch message"))
        return QStringLiteral("Please install ZeltoServer in its installation folder and start it "
                              "from there.");
    return key;
}

} // namespace

namespace Localization {

QString localizedString(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    const QString translated = QCoreApplication::translate("Zelto", utf8.constData());
    return translated == key ? englishTextOf(key) : translated;
}

} // namespace Localization
