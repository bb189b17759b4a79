#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// One unit on the wire; docs/wire-format.md gives the exact bytes.
struct Frame
{
    enum Kind : quint8
    {
        Request = 1,
        Reply = 2
    };
    enum Flag : quint8
    {
        Compressed = 0x1,
        NoReply = 0x2
    };
    static constexpr quint8 kKnownFlags = Compressed | NoReply;
    // The length field, kind, flags and number.
    static constexpr int kHeaderBytes = 4 + 1 + 1 + 4;

    Kind kind = Request;
    quint8 flags = 0;
    quint32 number = 0;
    QMap<QString, QString> properties;
    QByteArray body; // as sent; inflated by the reader when Compressed is set

    bool wantsReply() const { return kind == Request && !(flags & NoReply); }
};
