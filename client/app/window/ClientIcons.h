#pragma once

#include <QIcon>

// The client's own images by name ("bt_connect"), from its resources.
inline QIcon clientIcon(const char* name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}
