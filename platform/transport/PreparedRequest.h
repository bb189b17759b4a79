#pragma once

#include "FrameEncoder.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

// A request coded once, ready to go on any number of connections: the server sends every
// command to every client and compresses its body only once.
class PreparedRequest
{
public:
    PreparedRequest(const QMap<QString, QString>& properties, const QByteArray& body,
                    bool compressed, bool wantsReply);

    const QMap<QString, QString>& properties() const { return m_properties; }
    QString property(const QString& name) const { return m_properties.value(name); }
    const QByteArray& body() const { return m_body; }
    bool compressed() const { return m_flags & 0x1; }
    bool wantsReply() const { return !(m_flags & 0x2); }

    quint8 flags() const { return m_flags; }
    const FrameEncoder::Payload& payload() const { return m_payload; }

private:
    QMap<QString, QString> m_properties;
    QByteArray m_body;
    FrameEncoder::Payload m_payload;
    quint8 m_flags;
};

using PreparedRequestPtr = std::shared_ptr<const PreparedRequest>;
