// The updater's privileged helper, started through pkexec when the programs' folder is not
// the user's to write. It does only what UpdateHelperOperation describes.

#include "PackageSignature.h"
#include "UpdateHelperOperation.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    UpdateHelperOperation::Installation installation;
    installation.prefix = QStringLiteral(ZELTO_LAUNCH_PREFIX);
    installation.programs = {QStringLiteral("ZeltoServer"), QStringLiteral("ZeltoClient")};
    // The deployment's system-wide settings (/etc/xdg/Zelto/<program>.conf), which only the
    // administrator writes; the calling user's own settings are not consulted.
    installation.publicKey = [](const QString& program) {
        const QSettings system(QSettings::SystemScope, QStringLiteral("Zelto"), program);
        return PackageSignature::decodePublicKey(
            system.value(QStringLiteral("updatePublicKey")).toString());
    };
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    QString report;
    const int status = UpdateHelperOperation(installation).run(arguments, &report);
    if (!report.isEmpty())
        std::fputs((report + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return status;
}
