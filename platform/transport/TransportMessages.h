#pragma once

#include "PreparedRequest.h"

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <functional>

// A request that arrived on a connection.
struct ReceivedRequest
{
    quint32 number = 0;
    bool wantsReply = true;
    QMap<QString, QString> properties;
    QByteArray body;

    QString property(const QString& name) const { return properties.value(name); }
};
Q_DECLARE_METATYPE(ReceivedRequest)

// What a completion gets: the reply, or an error text when none came (the connection closed).
struct TransportReply
{
    QString error;
    QMap<QString, QString> properties;
    QByteArray body;

    bool ok() const { return error.isEmpty(); }
    QString contentType() const { return properties.value(QStringLiteral("Content-Type")); }
};

using ReplyCompletion = std::function<void(const TransportReply&)>;

// A request as it went out on one connection.
struct SentRequest
{
    quint32 number = 0;
    PreparedRequestPtr request;
};
