/*
 * Builds the key-value maps for requests, error replies and user commands, and tests the error
 * entry of a reply under the same key that makeErrorReply() writes.
 */
#include "ProtocolMessages.h"

#include "ProtocolConstants.h"

namespace {
const QString kActionKey = QStringLiteral("action");
const QString kVersionKey = QStringLiteral("version");
const QString kErrorKey = QStringLiteral("error");
const QString kCommandKey = QStringLiteral("command");
const QString kObjectKey = QStringLiteral("object");
} // namespace

RequestProperties makeRequestProperties(const QString& requestName)
{
    RequestProperties properties;
    properties.insert(kActionKey, requestName);
    properties.insert(kVersionKey, kZDProtocolVersion);
    return properties;
}

QVariantMap makeErrorReply(const QString& errorValue)
{
    return QVariantMap{{kErrorKey, errorValue}};
}

QVariantMap makeUserCommand(const QString& commandName, const QVariant& payload)
{
    QVariantMap command{{kCommandKey, commandName}};
    // Only an invalid variant counts as no payload; an empty string or map is valid and is
    // inserted.
    if (payload.isValid())
        command.insert(kObjectKey, payload);
    return command;
}

bool replyHasNoError(const QVariantMap& reply, std::optional<QString>* errorValue)
{
    const QVariant error = reply.value(kErrorKey);
    // Compares the stored type without converting, so a number under "error" gives false, as a
    // missing key does.
    const bool isString = error.typeId() == QMetaType::QString;
    if (errorValue)
        *errorValue = isString ? std::optional<QString>(error.toString()) : std::nullopt;
    return isString && error.toString() == kZDProtocolNoError;
}
