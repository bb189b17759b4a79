#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The local account "zeltosftp" the sshd and vsftpd peers log in as: made once, with one
// password for every run of the machine. Root only.
namespace TestAccount {

QString user();
QString home();
// Makes the account when missing and sets its password; otherwise why not.
std::optional<QString> prepare();
// The account's password, once prepare() succeeded.
QString password();
// A new folder in the account's home, owned by it, for one peer's files: its name.
QString makeScratchFolder();

} // namespace TestAccount
