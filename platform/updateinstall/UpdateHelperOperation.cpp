/*
 * Carries out the helper's two commands and turns the outcome into an exit status and a text for
 * the caller. run() picks the command by its arguments. replace() checks the program name against
 * the installation, copies the package into a work folder of its own, verifies that copy and only
 * then has it put in place of the installed program.
 */
#include "UpdateHelperOperation.h"

#include "InstallationReplacer.h"
#include "PackageSignature.h"
#include "UpdateRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The base64 of a 64-byte signature is 88 characters, so this leaves ample room.
constexpr qint64 kMaxSignatureBytes = 1024;

QString tr(const char* text)
{
    return QCoreApplication::translate("UpdateHelperOperation", text);
}

} // namespace

// Status 0 is success, 1 a refused or failed replacement, 2 a wrong command line; "check" leaves
// the report untouched.
int UpdateHelperOperation::run(const QStringList& arguments, QString* report) const
{
    if (arguments == QStringList{QStringLiteral("check")})
        return 0;
    if (arguments.size() == 4 && arguments.at(0) == QLatin1String("replace"))
        return replace(arguments.at(1), arguments.at(2), arguments.at(3), report);
    *report = tr("usage: check | replace <program> <package> <signature>");
    return 2;
}

int UpdateHelperOperation::replace(const QString& program, const QString& packagePath,
                                   const QString& signaturePath, QString* report) const
{
    // An exact match with a listed name also keeps path parts such as "../" out of the path built
    // below.
    if (!m_installation.programs.contains(program)) {
        *report = tr("%1 is not a program this helper updates.").arg(program);
        return 1;
    }
    const QString installed = QDir(m_installation.prefix).filePath(program);
    if (!QFileInfo(installed).isFile()) {
        *report = tr("%1 is not installed.").arg(installed);
        return 1;
    }
    // Everything is checked and unpacked from copies of our own, which the caller cannot
    // change between the check and the use.
    QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("zelto-update-XXXXXX")));
    if (!work.isValid()) {
        *report = work.errorString();
        return 1;
    }
    // Only the last part of the caller's path goes into the copy's name; when savedFileName()
    // gives nothing, the copy is called "package".
    const QString name =
        UpdateRules::savedFileName(QUrl::fromLocalFile(QFileInfo(packagePath).fileName()));
    const QString package = work.filePath(name.isEmpty() ? QStringLiteral("package") : name);
    if (!QFile::copy(packagePath, package)) {
        *report = tr("The update package cannot be read.");
        return 1;
    }
    QFile signatureFile(signaturePath);
    if (!signatureFile.open(QIODevice::ReadOnly) || signatureFile.size() > kMaxSignatureBytes) {
        *report = tr("The update's signature cannot be read.");
        return 1;
    }
    const QByteArray signature = signatureFile.read(kMaxSignatureBytes);
    const QString refused =
        PackageSignature::verifyFile(package, signature, m_installation.publicKey(program));
    if (!refused.isEmpty()) {
        *report = refused;
        return 1;
    }
    const QString failed = InstallationReplacer::replace(
        package, work.filePath(QStringLiteral("unpacked")), installed);
    if (!failed.isEmpty()) {
        *report = failed;
        return 1;
    }
    *report = tr("%1 replaced.").arg(installed);
    return 0;
}
