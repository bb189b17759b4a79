#include "SmtpSink.h"

#include "EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

std::optional<QString> SmtpSink::start(const QString& user, const QString& password)
{
    const QString python = pythonWithModule(QStringLiteral("aiosmtpd"));
    if (python.isEmpty())
        return QStringLiteral("python3 with aiosmtpd is not installed");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    QStringList arguments{QStringLiteral(ZELTO_SERVER_TEST_DIR "/smtp_sink.py"),
                          QStringLiteral("--folder"), m_dir.path()};
    if (!user.isEmpty())
        arguments << QStringLiteral("--user") << user;
    if (!m_process.start(python, arguments,
                         user.isEmpty() ? QByteArray() : password.toUtf8() + '\n'))
        return QStringLiteral("smtp_sink.py did not start");
    const QString line = m_process.waitForLine(QStringLiteral("PORT "));
    if (line.isEmpty())
        return QStringLiteral("smtp_sink.py is not listening: ") + m_process.output();
    m_port = line.section(QLatin1Char(' '), 1, 1).toUShort();
    return std::nullopt;
}

QList<QJsonObject> SmtpSink::mails() const
{
    QList<QJsonObject> mails;
    const QDir folder(m_dir.path());
    for (const QString& name :
         folder.entryList({QStringLiteral("mail-*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            mails.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return mails;
}

bool SmtpSink::waitForMails(int count, int timeoutMs) const
{
    return waitUntil([&] { return mails().size() >= count; }, timeoutMs);
}
