#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What the privileged helper does for the updater, and nothing else: "check" (succeeds; it is
// how the updater asks for the right once), and "replace <program> <package> <signature>",
// which replaces the named program under the helper's own prefix from the package once the
// signature proves it. The prefix, the programs it may replace and the key come from the
// helper's installation, never from the caller.
class UpdateHelperOperation
{
public:
    struct Installation
    {
        QString prefix;
        QStringList programs;
        // The signing key of a program's updates (32 bytes); empty when none is configured.
        std::function<QByteArray(const QString& program)> publicKey;
    };

    explicit UpdateHelperOperation(Installation installation)
        : m_installation(std::move(installation))
    {}

    // The exit status: 0 when done; `report` gets what the caller is shown.
    int run(const QStringList& arguments, QString* report) const;

private:
    int replace(const QString& program, const QString& packagePath, const QString& signaturePath,
                QString* report) const;

    Installation m_installation;
};
