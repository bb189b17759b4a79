#pragma once

#include <QString>
#include <QVariantList>

// The application's localisation table: the English text is the key, and a key without a
// translation is its own text. Translators install through QCoreApplication as usual.
//
// A few keys are not English text: the launch alert's ("Launch subject", "Launch message"),
// whose English text depends on the running program (the application's name), and the
// protocol's error values ("kZDProtocolWrongLoginError"), whose texts alerts show.
namespace Localization {

QString localizedString(const QString& key);

// Fills a format with `values` in order: "%@" takes the next value as text; "%d", "%ld",
// "%lld", "%u", "%lu" and "%llu" as a whole number; "%f" and "%0.Nf" as a real number with N
// decimals (6 for "%f"); "%%" is a percent sign. A value inserted is never scanned again, so
// a title holding "%@" stays as it is; a placeholder without a value left stays as written.
QString formatted(const QString& format, const QVariantList& values);

// localizedString(key), then formatted with `values`.
QString localizedFormat(const QString& key, const QVariantList& values);

} // namespace Localization
