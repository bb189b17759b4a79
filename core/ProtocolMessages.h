#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The string properties of a transport request ("action", "version", sometimes "email").
using RequestProperties = QMap<QString, QString>;

// {"action": name, "version": "5.1"}; callers add "email" where a request needs it.
RequestProperties makeRequestProperties(const QString& requestName);

// {"error": value}; the answering side adds the reply's further keys.
QVariantMap makeErrorReply(const QString& errorValue);

// {"command": name, "object": payload}; an invalid payload leaves "object" out.
QVariantMap makeUserCommand(const QString& commandName, const QVariant& payload = QVariant());

// True when the reply's "error" is exactly "kZDProtocolNoError". When given, *errorValue
// receives the reply's error value whatever the result, or none when the reply has no
// string "error".
bool replyHasNoError(const QVariantMap& reply, std::optional<QString>* errorValue = nullptr);
