#pragma once

#include <QMetaType>
#include <QString>

// One service instance as the daemon reports it: the same name seen on two interfaces, or over
// IPv4 and IPv6, is two instances, each resolved on its own.
struct BonjourService
{
    enum class Protocol
    {
        IPv4,
        IPv6
    };

    QString name;
    QString type;
    QString domain;
    int interfaceIndex = -1;
    Protocol protocol = Protocol::IPv4;

    friend bool operator==(const BonjourService&, const BonjourService&) = default;
};

Q_DECLARE_METATYPE(BonjourService)
