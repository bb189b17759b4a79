/*
 * Converts between the storage form, whose port is free text, and the "ftpInfo" map, whose port is
 * a number. The two directions are not exact inverses: a hosted form loses its port text when read
 * back.
 */
#include "StorageSettingsForm.h"

// Takes an optional sign and the digits after it, ignoring the rest: " 21abc" gives 21 and "-5"
// gives -5, since no port range is applied. Text without leading digits gives 0, as does a number
// too large for int.
int portNumberOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    bool ok = false;
    const int value = trimmed.left(end).toInt(&ok);
    return ok ? value : 0;
}

QVariantMap StorageSettingsForm::toFtpInfo() const
{
    return {
        {QStringLiteral("enableDocumentFiles"), useDocuments},
        {QStringLiteral("useVUZOFtpServer"), hosted},
        {QStringLiteral("ftpServerAddress"), address},
        {QStringLiteral("ftpServerPort"), portNumberOf(port)},
        {QStringLiteral("ftpServerLogin"), login},
        {QStringLiteral("ftpServerPassword"), password},
        {QStringLiteral("ftpServerRemoteDirectory"), folder},
        {QStringLiteral("ftpServerProtocol"),
         sftp ? QStringLiteral("sftp") : QStringLiteral("ftp")},
    };
}

StorageSettingsForm StorageSettingsForm::fromFtpInfo(const QVariantMap& ftpInfo)
{
    StorageSettingsForm form;
    form.useDocuments = ftpInfo.value(QStringLiteral("enableDocumentFiles")).toBool();
    form.hosted = ftpInfo.value(QStringLiteral("useVUZOFtpServer")).toBool();
    form.address = ftpInfo.value(QStringLiteral("ftpServerAddress")).toString();
    // An own server without a port entry shows "0", because a missing value converts to zero.
    form.port = form.hosted
                    ? QString()
                    : QString::number(ftpInfo.value(QStringLiteral("ftpServerPort")).toInt());
    form.login = ftpInfo.value(QStringLiteral("ftpServerLogin")).toString();
    form.password = ftpInfo.value(QStringLiteral("ftpServerPassword")).toString();
    form.folder = ftpInfo.value(QStringLiteral("ftpServerRemoteDirectory")).toString();
    // The comparison is exact and case-sensitive: any protocol text other than "ftp" selects SFTP.
    form.sftp =
        ftpInfo.value(QStringLiteral("ftpServerProtocol"), QStringLiteral("ftp")).toString() !=
        QLatin1String("ftp");
    return form;
}
