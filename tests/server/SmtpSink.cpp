/*
 * Runs an SMTP server for tests as a child Python process and reads back what it received. The
 * process and this class share a temporary folder: the script is told to use it, and mails are
 * read from its JSON files afresh on each call. A test that wants TLS makes the certificate first
 * and passes it to the start, which learns the port from the script's output.
 */
#include "SmtpSink.h"

#include "EventLoopWait.h"
#include "NeededProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

std::optional<SmtpSink::Tls> SmtpSink::makeCertificate(const QString& folder)
{
    const Tls tls{QDir(folder).filePath(QStringLiteral("relay-cert.pem")),
                  QDir(folder).filePath(QStringLiteral("relay-key.pem"))};
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), tls.key, QStringLiteral("-out"), tls.certificate});
    // A failure here marks the test as failed but does not stop it, so the caller must still check
    // for an empty result.
    const ::testing::AssertionResult made = NeededProgram::ranToSuccess(openssl, 60000);
    EXPECT_TRUE(made);
    if (!made)
        return std::nullopt;
    return tls;
}

// Gives the reason for a failure, so an empty result means the server is listening and the port is
// known.
std::optional<QString> SmtpSink::start(const QString& user, const QString& password, const Tls& tls)
{
    const QString python = pythonWithModule(QStringLiteral("aiosmtpd"));
    if (python.isEmpty())
        return pythonModuleMissing(QStringLiteral("aiosmtpd"));
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    QStringList arguments{QStringLiteral(ZELTO_SERVER_TEST_DIR "/smtp_sink.py"),
                          QStringLiteral("--folder"), m_dir.path()};
    if (!user.isEmpty())
        arguments << QStringLiteral("--user") << user;
    if (!tls.certificate.isEmpty())
        arguments << QStringLiteral("--tls-cert") << tls.certificate << QStringLiteral("--tls-key")
                  << tls.key;
    // The password is kept out of the arguments, which other processes could list.
    if (!m_process.start(python, arguments,
                         user.isEmpty() ? QByteArray() : password.toUtf8() + '\n'))
        return m_process.output();
    const QString line = m_process.waitForLine(QStringLiteral("PORT "));
    if (line.isEmpty())
        return QStringLiteral("smtp_sink.py is not listening: ") + m_process.output();
    // "PORT 2525" gives 2525; text that is no number up to 65535 gives 0.
    m_port = line.section(QLatin1Char(' '), 1, 1).toUShort();
    return std::nullopt;
}

QList<QJsonObject> SmtpSink::mails() const
{
    QList<QJsonObject> mails;
    const QDir folder(m_dir.path());
    // Sorted by name as text: mail-10.json would come before mail-2.json.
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
    // More mails than asked for also end the wait.
    return waitUntil([&] { return mails().size() >= count; }, timeoutMs);
}
