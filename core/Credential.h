#pragma once

#include <QString>

// A login for one answer to a server's challenge. Whoever receives one uses it for that
// answer and keeps it nowhere.
struct Credential
{
    QString user;
    QString password;
};
