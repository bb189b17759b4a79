/*
 * Sends a crash report over real TLS to a small HTTPS server inside the test and checks what
 * becomes of the report file. The server stores each body it receives and answers with a fixed
 * status. CrashReporter picks up the file and passes it to HttpsReportSubmitter, and the test
 * waits for submissionFinished before it looks at the disk and the server. Client and server share
 * one thread, so both advance only while the event loop runs.
 */
#include "CrashReporter.h"
#include "EventLoopWait.h"
#include "NeededProgram.h"
#include "HttpsReportSubmitter.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A collector on 127.0.0.1 that answers every complete POST with the status it is given.
class Collector
{
public:
    Collector(const QString& certificates, int status) : m_status(status)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(
            QSslCertificate::fromPath(certificates + "/server.pem").value(0));
        QFile key(certificates + "/server.key");
        if (key.open(QIODevice::ReadOnly))
            configuration.setPrivateKey(QSslKey(&key, QSsl::Ec));
        m_server.setSslConfiguration(configuration);
        // QSslServer queues a connection only after its TLS handshake is done, so a client that
        // rejects the certificate never reaches accept().
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, [this] { accept(); });
        m_listening = m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return m_listening; }
    QUrl url() const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1/crash").arg(m_server.serverPort()));
    }
    const QByteArrayList& bodies() const { return m_bodies; }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // A request may arrive in several pieces, so the bytes are gathered in a buffer that
            // outlives each readyRead call and is freed with its socket.
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // Header names ignore case, so the search runs on a lowered copy. The body is
                // later cut from the untouched buffer.
                const QByteArray head = buffer->left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                // Skips the 15 characters of "content-length:" and reads up to the end of that
                // line. Without the header the length is 0 and the body counts as empty.
                const qsizetype length = at < 0
                                             ? 0
                                             : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15)
                                                   .trimmed()
                                                   .toLongLong();
                // The 4 is the blank line's "\r\n\r\n". With the headers ending at 100 and a body
                // of 21 bytes, the request is complete at 125 bytes.
                if (buffer->size() < end + 4 + length)
                    return;
                m_bodies << buffer->mid(end + 4, length);
                socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                              " Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                // Closes only after the pending answer has been written. Each connection therefore
                // serves one request, and the buffer needs no reset.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QSslServer m_server;
    int m_status;
    bool m_listening = false;
    QByteArrayList m_bodies;
};

// Three cases show that only an accepted report is deleted; a refusal or a failed handshake leaves
// the file in place.
TEST(HttpsSubmitterTest, ReportsGoToARealCollector)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QTemporaryDir certificates;
    QProcess make;
    make.start(QStringLiteral("bash"),
               {QStringLiteral(ZELTO_MAKE_CERTIFICATES), certificates.path()});
    ASSERT_TRUE(NeededProgram::ranToSuccess(make));
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    // Replaces the list of authorities, so this configuration trusts the test's own authority and
    // no other.
    trusting.setCaCertificates(QSslCertificate::fromPath(certificates.filePath("ca.pem")));

    const struct
    {
        const char* name;
        int status;
        bool trusted;
        bool deleted;
    } cases[] = {
        {"accepted", 201, true, true},
        {"refused by the collector", 503, true, false},
        {"collector not trusted", 200, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collector collector(certificates.path(), c.status);
        ASSERT_TRUE(collector.listening());
        QTemporaryDir reports;
        const QString path = reports.filePath(QStringLiteral("Zelto-1-1.crash"));
        {
            // The inner scope closes the file, so its content is on disk before the reporter looks
            // for it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("signal: SIGSEGV (11)\n");
        }
        auto submitter = std::make_unique<HttpsReportSubmitter>();
        // Without this the submitter keeps its default configuration, which does not know the
        // test's authority, and the handshake must fail.
        if (c.trusted)
            submitter->setSslConfiguration(trusting);
        CrashReporter reporter(reports.path(), std::move(submitter));
        QSignalSpy finished(&reporter, &CrashReporter::submissionFinished);
        ASSERT_EQ(reporter.submitPending(collector.url()), CrashReporter::SubmitStatus::Started);
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 30000));
        EXPECT_EQ(QFile::exists(path), !c.deleted);
        if (c.trusted) {
            // The 503 case lands here too: the collector did get the report, yet the file must
            // stay because the answer was no success.
            ASSERT_EQ(collector.bodies().size(), 1);
            EXPECT_EQ(collector.bodies().first(), "signal: SIGSEGV (11)\n");
        } else {
            EXPECT_TRUE(collector.bodies().isEmpty());
        }
    }
}

} // namespace
