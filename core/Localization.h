#pragma once

#include <QString>

// The application's localisation table: the English text is the key, and a key without a
// translation is its own text. Translators install through QCoreApplication as usual.
namespace Localization {
QString localizedString(const QString& key);
}
