#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <utility>

// Frames written field by field from docs/wire-format.md alone, independent of the encoder,
// so that the document and the code must agree.
namespace HandMadeFrame {

inline QByteArray be16(quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 2);
}

inline QByteArray be32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray frame(quint8 kind, quint8 flags, quint32 number,
                        const QList<std::pair<QByteArray, QByteArray>>& properties,
                        const QByteArray& body)
{
    QByteArray rest;
    rest += char(kind);
    rest += char(flags);
    rest += be32(number);
    rest += be16(quint16(properties.size()));
    for (const auto& [key, value] : properties)
        rest += be16(quint16(key.size())) + key + be32(quint32(value.size())) + value;
    rest += body;
    return be32(quint32(rest.size())) + rest;
}

} // namespace HandMadeFrame
