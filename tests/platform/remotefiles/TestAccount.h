#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The local account "zeltosftp" the sshd and vsftpd peers log in as: made once, its password
// set by each peer for its run (so peers of it take turns). Root only.
namespace TestAccount {

QString user();
QString home();
// Makes the account when missing and sets its password; otherwise why not.
std::optional<QString> prepare(const QString& password);
// A new folder in the account's home, owned by it, for one peer's files: its name.
QString makeScratchFolder();

} // namespace TestAccount
