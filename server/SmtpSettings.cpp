/*
 * Converts the untyped settings map into fields of fixed types and builds from host and port the
 * URL of the relay.
 */
#include "SmtpSettings.h"

#include "DictionaryValues.h"

#include <QUrl>

using namespace DictionaryValues;

namespace {

const QString kSmtpServerFrom = QStringLiteral("smtpServerFrom");
const QString kSmtpServerUsername = QStringLiteral("smtpServerUsername");
constexpr int kImplicitTlsPort = 465;

} // namespace

SmtpSettings SmtpSettings::fromInfo(const QVariantMap& info)
{
    SmtpSettings settings;
    settings.enabled = readBool(info, QStringLiteral("useEmailService"));
    settings.host = readString(info, QStringLiteral("smtpServerAddress"));
    const QVariant port = info.value(QStringLiteral("smtpServerPort"));
    // A port that is missing or not a number becomes 0, and url() then names no port.
    settings.port = isNumber(port) ? port.toInt() : 0;
    settings.useAuth = readBool(info, QStringLiteral("smtpUseAuth"));
    settings.username = readString(info, kSmtpServerUsername);
    settings.password = readString(info, QStringLiteral("smtpServerPassword"));
    settings.useTLS = readBool(info, QStringLiteral("smtpUseTLS"));
    // Present counts, even empty: such a relay gets the empty sender address.
    settings.from =
        info.contains(kSmtpServerFrom) ? readString(info, kSmtpServerFrom) : settings.username;
    return settings;
}

QString SmtpSettings::url() const
{
    QUrl url;
    url.setScheme(port == kImplicitTlsPort ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(host);
    if (port > 0 && port <= 0xffff)
        url.setPort(port);
    return url.toString();
}
